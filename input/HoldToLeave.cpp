/*
 * Measures how long button 1 stays held and loads the main menu once the hold exceeds the limit.
 * The press callback stamps the start time, the held callback compares against it, and isQuitting
 * stops everything after the first request.
 */
#include "input/HoldToLeave.h"

#include "engine/runtime/Time.h"
#include "input/S_InputManager.h"
#include "shell/S_SceneLoader.h"

namespace ZELT::Input {

using B = ::InputButtonType;
using P = ::InputPressType;

void HoldToLeaveGesture::OnEnable() {
    S_InputManager::TryRegisterAction(B::Button1, P::Down, this, &HoldToLeaveGesture::OnCircleHoldStart, true);
    S_InputManager::TryRegisterAction(B::Button1, P::Held, this, &HoldToLeaveGesture::OnCircleHold, true);
    S_InputManager::TryRegisterAction(B::Button1, P::Up, this, &HoldToLeaveGesture::OnCircleHoldRelease, true);
}

void HoldToLeaveGesture::OnDisable() {
    S_InputManager* hub = S_InputManager::Instance();
    if (!hub) return;
    hub->RegisterAction(B::Button1, P::Down, this, &HoldToLeaveGesture::OnCircleHoldStart, false);
    hub->RegisterAction(B::Button1, P::Held, this, &HoldToLeaveGesture::OnCircleHold, false);
    hub->RegisterAction(B::Button1, P::Up, this, &HoldToLeaveGesture::OnCircleHoldRelease, false);
}

void HoldToLeaveGesture::OnCircleHoldStart() { holdTimeStart = engine::Time::time(); }

void HoldToLeaveGesture::OnCircleHoldRelease() { holdTimeStart = engine::Time::time(); }

void HoldToLeaveGesture::OnCircleHold() {
    if (isQuitting) return;
    // The comparison is strict: a press at 10.0 s does nothing at 12.0 s and leaves at the first
    // held callback after that.
    if (engine::Time::time() - holdTimeStart > kHoldSeconds) End();
}

void HoldToLeaveGesture::End() {
    // Set before the load is requested, so held callbacks arriving while the button is still down
    // cannot request it again.
    isQuitting = true;
    if (auto* loader = SceneManagement::S_SceneLoader::Instance()) loader->LoadNewScene(kMainMenuBuildIndex);
}

}  // namespace ZELT::Input
