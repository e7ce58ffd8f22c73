/*
 * Runs the pause menu with two routines that fade the overlay frame by frame. The static functions
 * forward to the live instance; ToggleMenu leads through ToggleInstanceMenu to ToggleMenuRoutine,
 * which fades with FadeAt, switches panels with SetMenuState and ends with the pause or resume
 * event. QuitToMainMenu fades out, asks the scene loader for the main menu and waits for its
 * loaded event. Both routines share canToggleMenu as a lock, cleared while one runs and set again
 * once the toggle has ended or the new scene has loaded.
 */
#include "shell/interaction/IngameMenuBehaviour.h"
#include "shell/interaction/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "shell/S_SceneLoader.h"
#include "shell/VectorMath.h"

namespace VXA::UI {

using engine::Time;

void IngameMenuBehaviour::Awake() {
    instance_ = this;
    overlayRenderer_ = object().GetComponent<OverlayCameraRenderer>();
}

void IngameMenuBehaviour::Start() {
    if (OverlayCameraRenderer* overlay = overlayRenderer_.get()) {
        overlay->SetSkyboxAlpha(0.0f);
        overlay->SetCanvasAlpha(0.0f);
    }
    SetMenuState(MenuState::Disabled);
}

void IngameMenuBehaviour::OnDestroy() {
    // A destroyed menu is no longer live: the statics must not reach it.
    if (instance_.get() == this) instance_.Reset();
}

void IngameMenuBehaviour::ToggleMenu() {
    if (IngameMenuBehaviour* menu = instance()) menu->ToggleInstanceMenu();
}

void IngameMenuBehaviour::RegisterPauseEvent(engine::Delegate<> call, bool registering) {
    if (IngameMenuBehaviour* menu = instance()) menu->OnPause.Register(std::move(call), registering);
}

void IngameMenuBehaviour::RegisterResumeEvent(engine::Delegate<> call, bool registering) {
    if (IngameMenuBehaviour* menu = instance()) menu->OnResume.Register(std::move(call), registering);
}

void IngameMenuBehaviour::RegisterOnMenuToggledEvent(engine::Delegate<bool> call, bool registering) {
    IngameMenuBehaviour* menu = instance();
    if (menu == nullptr) return;
    if (registering) {
        menu->OnMenuToggled.AddListener(std::move(call));
    } else {
        menu->OnMenuToggled.RemoveListener(call);
    }
}

void IngameMenuBehaviour::RegisterAppController(ZELT::ApplicationControl::ApplicationController* controller) {
    if (IngameMenuBehaviour* menu = instance()) menu->m_appController = controller;
}

void IngameMenuBehaviour::DeregisterAppController() {
    if (IngameMenuBehaviour* menu = instance()) menu->m_appController = nullptr;
}

void IngameMenuBehaviour::SetMenuControls(std::shared_ptr<engine::ui::Sprite> sprite) {
    IngameMenuBehaviour* menu = instance();
    if (menu == nullptr) return;
    engine::ui::Image* image = menu->controlsImage.get();
    if (image == nullptr) return;
    // The null test has to come before the move below, which can leave sprite empty.
    image->object().SetActive(sprite != nullptr);
    image->SetSprite(std::move(sprite));
}

void IngameMenuBehaviour::ToggleInstanceMenu() {
    // A missing variable forbids the menu just as a false one does.
    if (!canUseInGameMenu || !canUseInGameMenu->Value) return;
    // Without a scene manager the last stored index counts; it starts at 0, below
    // kFirstExperienceIndex, so the menu stays shut.
    if (engine::SceneManager* scenes = engine::SceneManager::CurrentOrNull())
        currentSceneIndex = scenes->GetActiveScene().buildIndex();
    if (currentSceneIndex >= kFirstExperienceIndex && canToggleMenu) StartRoutine(ToggleMenuRoutine());
}

void IngameMenuBehaviour::Raise(const std::shared_ptr<VXA::Events::ScriptableEvent>& event) {
    if (event) event->InvokeEvent();
}

void IngameMenuBehaviour::Select(engine::Object* selection) {
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::current()) events->SetSelectedGameObject(selection);
}

void IngameMenuBehaviour::SetMenuState(MenuState state) {
    auto setActive = [](const engine::Handle<engine::Object>& o, bool active) {
        if (engine::Object* obj = o.get()) obj->SetActive(active);
    };
    auto objectOf = [](const engine::Handle<engine::ui::Selectable>& s) -> engine::Object* {
        engine::ui::Selectable* selectable = s.get();
        return selectable != nullptr ? &selectable->object() : nullptr;
    };
    switch (state) {
        case MenuState::Main:
            Raise(HideInGameControllers);
            Raise(ShowMenuControllers);
            setActive(mainStateParent, true);
            setActive(quitConfirmParent, false);
            Select(objectOf(highlightedButton));
            break;
        // No controller events are raised here, so the menu controllers are shown only if Main was
        // entered before.
        case MenuState::QuitConfirm:
            setActive(mainStateParent, false);
            setActive(quitConfirmParent, true);
            Select(objectOf(quitConfirmButton));
            break;
        case MenuState::Settings: break;
        case MenuState::Disabled:
            Raise(HideMenuControllers);
            Raise(ShowInGameControllers);
            setActive(mainStateParent, false);
            setActive(quitConfirmParent, false);
            Select(nullptr);
            break;
    }
}

void IngameMenuBehaviour::SetMenuState(int state) {
    // The bounds follow MenuState, 0 for Main to 3 for Disabled; a new enumerator needs the upper
    // one raised.
    if (state < 0 || state > 3) {
        engine::Log::Warning("IngameMenuBehaviour: no menu state " + std::to_string(state));
        return;
    }
    SetMenuState(static_cast<MenuState>(state));
}

void IngameMenuBehaviour::RaiseHalfway(const std::shared_ptr<VXA::Events::ScriptableEvent>& event) {
    if (!event) return;
    engine::Log::Message("ToggleMenuRoutine  Event " + event->ToString() + " Invoked from " + name());
    event->InvokeEvent();
}

// current and target are the alphas at the two ends of the fade, not the present alpha. With s =
// 0.25, opening (0 to 1) gives a = 0.25 and closing (1 to 0) gives 0.75. t is in seconds and
// serves as the fraction directly because MENU_FADE_TIME is 1.
void IngameMenuBehaviour::FadeAt(float t, float current, float target) {
    const float s = ZELT::Helpers::VectorMath::SmootherStep(t);
    const float a = current + (target - current) * s;
    if (OverlayCameraRenderer* overlay = overlayRenderer_.get()) {
        overlay->SetSkyboxAlpha(a);
        overlay->SetCanvasAlpha(a);
    }
    if (s <= 0.5f) return;
    // s stays above one half on later frames, so the flags limit the event to once per fade. The
    // exact float comparisons hold because the routine passes exactly 0 or 1.
    if (target == 0.0f && !closingHalfway_) {
        closingHalfway_ = true;
        RaiseHalfway(OnDisableExitMenu);
    } else if (target == 1.0f && !openingHalfway_) {
        openingHalfway_ = true;
        RaiseHalfway(OnEnableExitMenu);
    }
}

engine::Routine IngameMenuBehaviour::ToggleMenuRoutine() {
    OverlayCameraRenderer* overlay = overlayRenderer_.get();
    if (overlay != nullptr) overlay->SetSkyboxColorLerp(0.0f);
    // menuShown still holds the state before the toggle, so the controllers go on when opening and
    // off when closing.
    if (engine::Object* left = leftController.get()) left->SetActive(!menuShown);
    if (engine::Object* right = rightController.get()) right->SetActive(!menuShown);
    // Cleared before the listeners run and before the first wait, so a toggle requested from a
    // listener or during the fade is turned away.
    canToggleMenu = false;
    OnMenuToggled.Invoke(menuShown);
    const float target = menuShown ? 0.0f : 1.0f;
    const float current = 1.0f - target;
    if (!menuShown) {
        co_await engine::EndOfFrame{};
        // The overlay is fetched again after each wait, because it may have been destroyed in the
        // meantime.
        if ((overlay = overlayRenderer_.get()) != nullptr) overlay->SetCanvasPosition();
        SetMenuState(MenuState::Main);
    }
    openingHalfway_ = false;
    closingHalfway_ = false;
    float t = 0.0f;
    FadeAt(t, current, target);
    co_await engine::NextFrame{};
    for (;;) {
        t += Time::unscaledDeltaTime();
        // The step that reaches the end is not passed to FadeAt: with frames of 0.4 s, t = 0, 0.4
        // and 0.8 each draw a step, and 1.2 goes on to the landing below.
        if (t < MENU_FADE_TIME) {
            FadeAt(t, current, target);
            co_await engine::NextFrame{};
            continue;
        }
        // The canvas lands exactly; the backdrop keeps the alpha of the last fade step.
        if ((overlay = overlayRenderer_.get()) != nullptr) overlay->SetCanvasAlpha(target);
        const bool wasShown = menuShown;
        // Flipped before the events, so a pause or resume handler that reads menuShown sees the
        // new state.
        menuShown = !menuShown;
        if (wasShown) {
            OnResume.Raise();
            // The panels are switched off only now, so they stay visible while they fade out.
            SetMenuState(MenuState::Disabled);
        } else {
            OnPause.Raise();
        }
        // Released after the handlers have run, so none of them can start another toggle from
        // inside its event.
        canToggleMenu = true;
        co_return;
    }
}

void IngameMenuBehaviour::QuitToMainMenu() {
    // Only from the open, idle menu: a quit during a fade would run beside the toggle routine.
    if (!menuShown || !canToggleMenu) return;
    StartRoutine(QuitToMainMenuRoutine());
}

engine::Routine IngameMenuBehaviour::QuitToMainMenuRoutine() {
    if (engine::Object* left = leftController.get()) left->SetActive(false);
    if (engine::Object* right = rightController.get()) right->SetActive(true);
    canToggleMenu = false;
    // Only the canvas fades here; the skybox keeps its alpha and has its colour blended instead. s
    // = 0.25 gives a blend of 0.25 and a canvas alpha of 0.75.
    auto apply = [this](float t) {
        const float s = ZELT::Helpers::VectorMath::SmootherStep(t);
        if (OverlayCameraRenderer* overlay = overlayRenderer_.get()) {
            overlay->SetSkyboxColorLerp(s);
            overlay->SetCanvasAlpha(1.0f - s);
        }
    };
    float t = 0.0f;
    apply(t);
    co_await engine::NextFrame{};
    for (;;) {
        t += Time::unscaledDeltaTime();
        if (t >= MENU_FADE_TIME) break;
        apply(t);
        co_await engine::NextFrame{};
    }
    // The loop leaves without applying the step that reaches the end, so the exact end values are
    // set here.
    if (OverlayCameraRenderer* overlay = overlayRenderer_.get()) {
        overlay->SetSkyboxColorLerp(1.0f);
        overlay->SetCanvasAlpha(0.0f);
    }
    SetMenuState(MenuState::Disabled);
    // The menu counts as closed without OnResume being raised, and canToggleMenu stays false until
    // OnNewSceneLoaded.
    menuShown = false;
    if (auto* productLoader = VXA::SceneLoader::Instance()) productLoader->HasFullExperienceBeenStarted = false;
    auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance();
    if (loader != nullptr) loader->LoadNewScene(kMainMenuIndex);
    // Scaled: runs on once the old scene's pause handler has put the time scale back to 1.
    co_await engine::WaitSeconds{1.0f};
    if ((loader = ZELT::SceneManagement::S_SceneLoader::Instance()) != nullptr) {
        loader->RegisterOnSceneLoadedEvent(engine::Delegate<>(this, &IngameMenuBehaviour::OnNewSceneLoaded), true);
    } else {
        // No loader to report the change's end: nothing would ever allow toggling again.
        OnNewSceneLoaded();
    }
}

// Ends the lock taken by QuitToMainMenuRoutine. It then removes its own registration, so later
// scene changes that have nothing to do with a quit do not call it.
void IngameMenuBehaviour::OnNewSceneLoaded() {
    canToggleMenu = true;
    SetMenuState(MenuState::Disabled);
    if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance())
        loader->RegisterOnSceneLoadedEvent(engine::Delegate<>(this, &IngameMenuBehaviour::OnNewSceneLoaded), false);
}

}  // namespace VXA::UI
