// The pause menu of every experience scene (build index 3 and above). One lives on a persistent
// object beside the overlay renderer that draws it. Opening fades the backdrop and the canvas in
// over one second of unscaled time and only then raises the pause event; closing fades them out
// and then raises the resume event. The menu stops nothing itself: each mode scene carries a pause
// handler that registers here and decides what pausing means there.
//
// The toggled event carries the open state before the toggle: false when the menu starts opening,
// true when it starts closing.
#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "shell/BoolEvent.h"
#include "shell/BoolVariable.h"
#include "shell/OverlayCameraRenderer.h"
#include "shell/ScriptableEvent.h"

namespace ZELT::ApplicationControl {
class ApplicationController;
}

namespace VXA::UI {

class IngameMenuBehaviour : public engine::Component {
public:
    enum class MenuState { Main = 0, QuitConfirm = 1, Settings = 2, Disabled = 3 };

    static constexpr float MENU_FADE_TIME = 1.0f;
    static constexpr int kFirstExperienceIndex = 3;
    static constexpr int kMainMenuIndex = 2;

    // Set by the scene builder.
    std::shared_ptr<BoolVariable> canUseInGameMenu;
    std::shared_ptr<VXA::Events::ScriptableEvent> OnEnableExitMenu;
    std::shared_ptr<VXA::Events::ScriptableEvent> OnDisableExitMenu;
    std::shared_ptr<VXA::Events::ScriptableEvent> ShowInGameControllers;
    std::shared_ptr<VXA::Events::ScriptableEvent> HideInGameControllers;
    std::shared_ptr<VXA::Events::ScriptableEvent> ShowMenuControllers;
    std::shared_ptr<VXA::Events::ScriptableEvent> HideMenuControllers;
    engine::Handle<engine::Object> mainStateParent;
    engine::Handle<engine::Object> quitConfirmParent;
    engine::Handle<engine::ui::Selectable> highlightedButton;
    engine::Handle<engine::ui::Selectable> quitConfirmButton;
    engine::Handle<engine::Object> leftController;
    engine::Handle<engine::Object> rightController;
    engine::Handle<engine::ui::Image> controlsImage;

    int currentSceneIndex = 0;
    bool canToggleMenu = true;
    bool menuShown = false;

    engine::Event<> OnPause;
    engine::Event<> OnResume;
    VXA::Data::BoolEvent OnMenuToggled;

    IngameMenuBehaviour() = default;
    IngameMenuBehaviour(const IngameMenuBehaviour&) = delete;

    // The live menu; nullptr before one is created and once it has been destroyed.
    static IngameMenuBehaviour* instance() { return instance_.get(); }

    // Every static operation does nothing while no menu is live; a registration lost that way is
    // not retried.
    static void ToggleMenu();
    static void RegisterPauseEvent(engine::Delegate<> call, bool registering);
    static void RegisterResumeEvent(engine::Delegate<> call, bool registering);
    static void RegisterOnMenuToggledEvent(engine::Delegate<bool> call, bool registering);
    static void RegisterAppController(ZELT::ApplicationControl::ApplicationController* controller);
    static void DeregisterAppController();
    // The picture's object is active exactly when a sprite is given.
    static void SetMenuControls(std::shared_ptr<engine::ui::Sprite> sprite);

    void ToggleInstanceMenu();
    void SetMenuState(MenuState state);
    void SetMenuState(int state);
    // Acts only while the menu is open and no toggle runs.
    void QuitToMainMenu();
    void OnNewSceneLoaded();

    ZELT::ApplicationControl::ApplicationController* appController() const { return m_appController; }
    OverlayCameraRenderer* overlayRenderer() const { return overlayRenderer_.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ToggleMenuRoutine();
    engine::Routine QuitToMainMenuRoutine();
    // One fade step of the toggle at t, then the half-way test.
    void FadeAt(float t, float current, float target);
    void RaiseHalfway(const std::shared_ptr<VXA::Events::ScriptableEvent>& event);
    static void Raise(const std::shared_ptr<VXA::Events::ScriptableEvent>& event);
    void Select(engine::Object* selection);

    engine::Handle<OverlayCameraRenderer> overlayRenderer_;
    ZELT::ApplicationControl::ApplicationController* m_appController = nullptr;
    bool openingHalfway_ = false;
    bool closingHalfway_ = false;
    inline static engine::Handle<IngameMenuBehaviour> instance_;
};

}  // namespace VXA::UI
