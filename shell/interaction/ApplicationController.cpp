/*
 * Ties the options button, the recentre event and the headset's presence state to two actions:
 * toggling the in-game menu and aligning the player rig with targetCameraPosition. Input actions
 * and the recentre event are registered in OnEnable and withdrawn with the same arguments in
 * OnDisable, while the menu registration and the shared event pointer last from Awake to
 * OnDestroy. Player moves run as a routine that fades out, recentres, optionally reparents the rig
 * and fades back in.
 */
#include "shell/interaction/ApplicationController.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "input/S_InputManager.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/S_SceneLoader.h"
#include "shell/UIController.h"
#include "shell/interaction/IngameMenuBehaviour.h"
#include "shell/interaction/PSVRManager.h"

namespace ZELT::ApplicationControl {

using engine::Log;
using ZELT::Input::S_InputManager;

void ApplicationController::Awake() {
    if (S_InputManager* hub = S_InputManager::Instance()) hub->VRResCorrect();
    // The static pointer refers to a member of this component, so it must not outlive it;
    // OnDestroy clears it.
    onIngameMenuShown_ = &m_OnIngameMenuShown;
    VXA::UI::IngameMenuBehaviour::RegisterAppController(this);
}

void ApplicationController::OnEnable() {
    if (S_InputManager* hub = S_InputManager::Instance()) {
        hub->RegisterAction(InputButtonType::Options, InputPressType::Held, this,
                            &ApplicationController::OnOptionsButtonPressed, true);
        hub->RegisterAction(InputButtonType::Options, InputPressType::Up, this,
                            &ApplicationController::OnOptionsButtonUp, true);
    }
    if (ZELT::PSVR::PSVRManager* manager = ZELT::PSVR::PSVRManager::instance())
        manager->RegisterRecentreEvent(engine::Delegate<>(this, &ApplicationController::RecentrePlayer), true);
}

void ApplicationController::OnDisable() {
    if (S_InputManager* hub = S_InputManager::Instance()) {
        hub->RegisterAction(InputButtonType::Options, InputPressType::Held, this,
                            &ApplicationController::OnOptionsButtonPressed, false);
        hub->RegisterAction(InputButtonType::Options, InputPressType::Up, this,
                            &ApplicationController::OnOptionsButtonUp, false);
    }
    if (ZELT::PSVR::PSVRManager* manager = ZELT::PSVR::PSVRManager::instance())
        manager->RegisterRecentreEvent(engine::Delegate<>(this, &ApplicationController::RecentrePlayer), false);
}

void ApplicationController::OnDestroy() {
    VXA::UI::IngameMenuBehaviour::DeregisterAppController();
    // Cleared only while it still points to this controller's own event, so a newer controller
    // that has already run Awake keeps its pointer.
    if (onIngameMenuShown_ == &m_OnIngameMenuShown) onIngameMenuShown_ = nullptr;
}

void ApplicationController::OnOptionsButtonPressed() { recentreTimer += engine::Time::deltaTime(); }

void ApplicationController::OnOptionsButtonUp() {
    // The held time is summed by OnOptionsButtonPressed: 0.4 s toggles the menu, while 1 s or more
    // does nothing on release. The timer is cleared either way, or short presses would add up to a
    // long one.
    if (recentreTimer < TIME_TO_RECENTRE) VXA::UI::IngameMenuBehaviour::ToggleMenu();
    recentreTimer = 0.0f;
}

void ApplicationController::OnMenuButtonPressed() { VXA::UI::IngameMenuBehaviour::ToggleMenu(); }

void ApplicationController::RecentrePlayer() {
    engine::Transform* rig = ZELT::PlayerReferenceHolder::PlayerPivot();
    engine::Transform* head = ZELT::PlayerReferenceHolder::Camera();
    engine::Transform* target = targetCameraPosition.get();
    if (rig == nullptr || head == nullptr || target == nullptr) {
        Log::Warning("ApplicationController on " + name() + ": recentre skipped, " +
                     (target == nullptr ? "no target camera position" : "no player rig"));
        return;
    }
    // The rig starts from the target's position each time, so the head offset added below does not
    // build up over repeated recentres.
    rig->SetPosition(target->position());
    // A head at local (0.2, 1.6, 0) gives an offset of (-0.2, -1.6, 0), which TransformVector then
    // turns from the target's space into world space.
    _cameraBaseOffset = -head->localPosition();
    rig->SetPosition(rig->position() + target->TransformVector(_cameraBaseOffset));
    const float turn = target->eulerAngles().y - rig->eulerAngles().y;
    // Turning about the head and not the rig's origin leaves the head in place while the heading
    // changes. A target at 90 degrees and a rig at 30 give a turn of 60.
    rig->RotateAround(head->position(), engine::Vector3::up(), turn);
    // Keeps only the yaw, so the rig stands upright relative to its parent even if the target is
    // tilted.
    rig->SetLocalEulerAngles(engine::Vector3{0.0f, rig->localEulerAngles().y, 0.0f});
    OnRecentredPlayer.Raise();
}

void ApplicationController::MovePlayerTo(engine::Transform* target, float fadeTime, bool setParent) {
    if (target == nullptr) {
        Log::Warning("ApplicationController on " + name() + ": MovePlayerTo without a target, nothing moved");
        return;
    }
    // The new target stays in force after the move, so later recentres from the event or the
    // headset also bring the player here.
    targetCameraPosition = target;
    StartRoutine(MovePlayerRoutine(fadeTime, setParent));
}

engine::Routine ApplicationController::MovePlayerRoutine(float fadeTime, bool setParent) {
    if (ZELT::UI::UIController* ui = ZELT::UI::UIController::Instance()) {
        engine::RoutineHandle fade = ui->FadeTo(engine::Color{0.0f, 0.0f, 0.0f, 1.0f}, fadeTime);
        // The rig must not jump before the view is dark, so the fade is awaited first. Without an
        // interface controller the move happens at once.
        co_await fade;
    }
    RecentrePlayer();
    // The member is read after the fade, so another MovePlayerTo call made meanwhile changes both
    // the place and the parent used here.
    if (setParent) Reparent(targetCameraPosition.get());
    if (ZELT::UI::UIController* ui = ZELT::UI::UIController::Instance()) {
        engine::RoutineHandle fade = ui->FadeTo(engine::Color{0.0f, 0.0f, 0.0f, 0.0f}, fadeTime);
        co_await fade;
    }
}

void ApplicationController::Reparent(engine::Transform* newParent) {
    engine::Transform* rig = ZELT::PlayerReferenceHolder::PlayerPivot();
    if (rig == nullptr) {
        Log::Warning("ApplicationController: no player rig to reparent");
        return;
    }
    rig->SetParent(newParent, true);
}

void ApplicationController::ReparentPlayerObject(engine::Transform* newParent, float time) {
    if (time == 0.0f) {
        Reparent(newParent);
        return;
    }
    // A handle crosses the wait instead of the raw pointer, so a parent destroyed in the meantime
    // reads as null and does not dangle.
    StartRoutine(ReparentAfter(engine::Handle<engine::Transform>(newParent), time));
}

engine::Routine ApplicationController::ReparentAfter(engine::Handle<engine::Transform> newParent, float time) {
    co_await engine::WaitSeconds{time};
    Reparent(newParent.get());
}

void ApplicationController::ExitToMainMenu() { StartRoutine(ExitToMainMenuRoutine()); }

engine::Routine ApplicationController::ExitToMainMenuRoutine() {
    // A menu may have stopped time, so the scale is restored before the load and before the wait
    // below.
    engine::Time::SetTimeScale(1.0f);
    if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance()) loader->LoadNewScene(kMainMenuIndex);
    co_await engine::WaitSeconds{kExitWait};
}

void ApplicationController::CheckUserHeadsetStart() {
    engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    if (input == nullptr) return;
    const engine::UserPresenceState presence = input->xr().userPresence();
    // Only Present counts as worn, while the removal branch needs an explicit NotPresent. A state
    // that is neither recentres nothing, yet still clears wasUserPresent, so the next Present
    // counts as putting the headset on.
    const bool worn = presence == engine::UserPresenceState::Present;
    if (!wasUserPresent) {
        if (worn) {
            Log::Message("Headset Worn");
            RecentrePlayer();
        }
    } else if (presence == engine::UserPresenceState::NotPresent) {
        Log::Message("Headset Removed");
        RecentrePlayer();
    }
    wasUserPresent = worn;
}

}  // namespace ZELT::ApplicationControl
