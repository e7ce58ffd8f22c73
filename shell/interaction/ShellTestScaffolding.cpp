/*
 * Provides test controls for changing scenes and for flying an object about. TEMP_ExitToMainMenu
 * and the selectors built by Temp_SceneSelector load through the framework loader, while TestLoad
 * asks the scene manager directly. Button actions are added in OnEnable and removed in OnDisable,
 * so they follow the component's enabled state. Where the hub, loader or scene manager is absent,
 * the operation that needs it does nothing.
 */
#include "shell/interaction/ShellTestScaffolding.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/S_InputManager.h"
#include "input/TriggerEventOnGaze.h"
#include "shell/S_SceneLoader.h"

namespace {

using ZELT::Input::S_InputManager;
using ZELT::SceneManagement::S_SceneLoader;

// Calls LoadNewScene, not the LoadNewSceneWithFade used by the product loader, and leaves that
// loader's card and currentSceneIndex as they were.
void LoadThroughLoader(int buildIndex) {
    if (S_SceneLoader* loader = S_SceneLoader::Instance()) loader->LoadNewScene(buildIndex);
}

}  // namespace

// ---- TEMP_ExitToMainMenu ----

void TEMP_ExitToMainMenu::ExitToMainMenu() { LoadThroughLoader(kMainMenuIndex); }

void TEMP_ExitToMainMenu::OnEnable() {
    S_InputManager::TryRegisterAction(InputButtonType::Button3, InputPressType::Down, this,
                                      &TEMP_ExitToMainMenu::ExitToMainMenu, true);
}

void TEMP_ExitToMainMenu::OnDisable() {
    if (S_InputManager* hub = S_InputManager::Instance())
        hub->RegisterAction(InputButtonType::Button3, InputPressType::Down, this, &TEMP_ExitToMainMenu::ExitToMainMenu,
                            false);
}

// ---- Temp_SceneSelector ----

std::string Temp_SceneSelector::FileNameOf(const std::string& path) {
    // "Scenes/Menus/Main" gives "Main"; a path without a slash is returned whole, and one ending
    // in a slash gives an empty name.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Builds one gaze button for each named scene of the build settings from kFirstIndex on, as
// children of selectorParent. Label and target come from the same index.
void Temp_SceneSelector::Start() {
    engine::SceneManager* scenes = engine::SceneManager::CurrentOrNull();
    if (scenes == nullptr) return;
    const int count = scenes->sceneCountInBuildSettings();
    for (int index = kFirstIndex; index < count; ++index) {
        const std::optional<std::string> path = scenes->BuildSceneName(index);
        // Skipping an unnamed entry does not shift the rest, since the loop index itself is the
        // build index to load.
        if (!path) continue;
        const std::string name = FileNameOf(*path);
        engine::Object& selector = world().CreateObject("Selector_" + name, selectorParent.get());
        selector.SetLayer(kLayer);
        selector.transform().SetLocalScale(engine::Vector3{1.0f, 1.0f, 1.0f});
        selector.AddComponent<engine::ui::RectTransform>().SetSizeDelta(engine::Vector2{1200.0f, 200.0f});
        auto& text = selector.AddComponent<engine::ui::Text>();
        text.SetFontSize(kFontSize);
        text.SetText(name);
        engine::Log::Message(name);
        // Same 1200 by 200 area as the rectangle above, so the gaze can hit the whole label; the
        // depth is a mere 0.01.
        selector.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{1200.0f, 200.0f, 0.01f});
        auto& trigger = selector.AddComponent<ZELT::Input::Gaze::TriggerEventOnGaze>();
        // The index is captured by value: the handler runs after Start has returned, when a
        // reference to the loop variable would dangle.
        trigger.OnGazeSelectDown.Add(engine::Delegate<>([index] { LoadThroughLoader(index); }));
    }
}

// ---- TestLoad ----

void TestLoad::Update() {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    engine::SceneManager* scenes = engine::SceneManager::CurrentOrNull();
    if (input == nullptr || scenes == nullptr) return;
    // Three separate tests, not a chain: E and R going down in the same frame request scene 0 and
    // then scene 1.
    if (input->GetKeyDown(engine::KeyCode::E)) scenes->LoadSceneAsync(0, engine::LoadSceneMode::Single);
    if (input->GetKeyDown(engine::KeyCode::R)) scenes->LoadSceneAsync(1, engine::LoadSceneMode::Single);
    if (input->GetKeyDown(engine::KeyCode::T)) scenes->LoadSceneAsync(2, engine::LoadSceneMode::Single);
}

// ---- Test_ExteriorMovement ----

void Test_ExteriorMovement::TrianglePressed() { engine::Log::Message("Triangle pressed every frame"); }

void Test_ExteriorMovement::OnEnable() {
    S_InputManager::TryRegisterAction(InputButtonType::Button3, InputPressType::Held, this,
                                      &Test_ExteriorMovement::TrianglePressed, true);
}

void Test_ExteriorMovement::OnDisable() {
    if (S_InputManager* hub = S_InputManager::Instance())
        hub->RegisterAction(InputButtonType::Button3, InputPressType::Held, this,
                            &Test_ExteriorMovement::TrianglePressed, false);
}

// Reads sticks and triggers as speeds and scales them by the frame time. With leftX at 1 and a
// frame of 0.02 s, the object moves 0.02 units along x; both triggers pressed equally cancel out
// on z.
void Test_ExteriorMovement::Update() {
    S_InputManager* hub = S_InputManager::Instance();
    if (hub == nullptr) return;
    const float leftX = hub->GetAxis(InputAxisType::LeftStick_X);
    const float leftY = hub->GetAxis(InputAxisType::LeftStick_Y);
    const float rightX = hub->GetAxis(InputAxisType::RightStick_X);
    const float rightY = hub->GetAxis(InputAxisType::RightStick_Y);
    const float leftTrigger = hub->GetAxis(InputAxisType::LeftTrigger);
    const float rightTrigger = hub->GetAxis(InputAxisType::RightTrigger);
    if (hub->selectButton) engine::Log::Message("SELECT");
    const float dt = engine::Time::deltaTime();
    transform().Translate(engine::Vector3{leftX, leftY, rightTrigger - leftTrigger} * dt);
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    // Button5 counts +1 and Button4 -1, so both together give no roll. A missing input system
    // stops only the roll, whereas a missing hub has already ended the update above.
    const float roll =
        input ? (input->GetButton("Button5") ? 1.0f : 0.0f) - (input->GetButton("Button4") ? 1.0f : 0.0f) : 0.0f;
    // The right stick's vertical axis turns about x and its horizontal axis about y. Full
    // deflection turns kTurnDegreesPerSecond degrees in a second, whatever the frame rate.
    transform().Rotate(engine::Vector3{rightY, rightX, roll} * (dt * kTurnDegreesPerSecond));
}
