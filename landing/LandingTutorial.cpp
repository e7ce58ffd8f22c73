/*
 * Runs the panel as a small state machine built from coroutines. Enabling starts the delayed
 * registration of CheckForInput, while Start shows the panel on its own timer. Trigger releases
 * reach CheckForInput, which turns the page through MoveIcon or goes on to TriggerSceneStart,
 * whose CloseSequence destroys the panel before it activates the player objects. registered_ pairs
 * a successful registration with its removal in OnDisable.
 */
#include "landing/LandingTutorial.h"

#include "engine/render/Animator.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/ui/Image.h"
#include "input/S_InputManager.h"
#include "landing/data/PersistentLandingSettings.h"

using ZELT::Input::S_InputManager;

void LandingTutorial::OnEnable() { acceptRoutine_ = StartRoutine(AcceptInputLater()); }

void LandingTutorial::OnDisable() {
    // The wait is stopped first, so an object disabled within the delay does not register its
    // callback afterwards.
    StopRoutine(acceptRoutine_);
    if (!registered_) return;
    registered_ = false;
    S_InputManager::TryRegisterAction(InputButtonType::RightTrigger, InputPressType::Up, this,
                                      &LandingTutorial::CheckForInput, false);
}

engine::Routine LandingTutorial::AcceptInputLater() {
    co_await engine::WaitRealSeconds{kInputDelay};
    if (engine::Object* blocker = buttonBlocker1.get()) blocker->SetActive(false);
    if (registered_) co_return;
    // The result is stored, so a refused registration leaves registered_ false and OnDisable has
    // nothing to remove.
    registered_ = S_InputManager::TryRegisterAction(InputButtonType::RightTrigger, InputPressType::Up, this,
                                                    &LandingTutorial::CheckForInput, true);
}

void LandingTutorial::Start() { StartRoutine(ShowPanel()); }

engine::Routine LandingTutorial::ShowPanel() {
    // Without a selection the image and icon keep what the scene gave them, but the panel still
    // appears.
    if (VXA::Ground::PersistentLandingSettings::SelectionSettings) {
        if (engine::ui::Image* image = InfoImage.get())
            image->SetSprite(VXA::Ground::PersistentLandingSettings::usingGyro ? GyroImage : JoystickImage);
        MoveIcon(0);
    }
    co_await engine::WaitRealSeconds{kPanelDelay};
    if (engine::Object* p = panel.get()) p->SetActive(true);
}

// position indexes a two-element array without a range check, so callers must pass 0 or 1. If the
// icon or the marker is missing, nothing moves.
void LandingTutorial::MoveIcon(size_t position) {
    engine::Transform* icon = buttonIcon.get();
    const engine::Transform* place = buttonIconPositions[position].get();
    if (icon && place) icon->SetPosition(place->position());
}

void LandingTutorial::CheckForInput() {
    // _loadLanding records that the second page is up, which decides between turning and closing.
    if (!_loadLanding) {
        if (engine::ui::Image* image = InfoImage.get()) image->SetSprite(InfoImage2);
        MoveIcon(1);
        _loadLanding = true;
        return;
    }
    TriggerSceneStart();
}

void LandingTutorial::TriggerSceneStart() {
    if (closingStarted_) return;
    closingStarted_ = true;
    closeRoutine_ = StartRoutine(CloseSequence());
}

engine::Routine LandingTutorial::CloseSequence() {
    if (engine::Animator* screen = InstructionScreenAnim.get()) screen->SetBool("on", false);
    co_await engine::WaitSeconds{0.5f};
    if (engine::Object* p = panel.get()) {
        p->SetActive(false);
        world().Destroy(*p);
    }
    co_await engine::WaitRealSeconds{1.0f};
    for (engine::Handle<engine::Object>* player : {&AppControl, &PlayerView, &PlayerPVVView})
        if (engine::Object* o = player->get()) o->SetActive(true);
    co_await engine::WaitRealSeconds{0.25f};
    if (engine::Animator* sphere = BGSphere.get()) sphere->SetTrigger("go");
    co_await engine::WaitRealSeconds{0.5f};
    if (engine::Object* cam = UICam.get()) cam->SetActive(false);
}

void LandingTutorial::RemapReferences(const engine::RemapTable& table) {
    table.Remap(AppControl);
    table.Remap(PlayerView);
    table.Remap(PlayerPVVView);
    table.Remap(UICam);
    table.Remap(BGSphere);
    table.Remap(InstructionScreenAnim);
    table.Remap(panel);
    table.Remap(buttonBlocker1);
    table.Remap(InfoImage);
    table.Remap(buttonIcon);
    for (auto& place : buttonIconPositions) table.Remap(place);
}
