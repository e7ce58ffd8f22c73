/*
 * Turns per-frame gaze calls into start and end events, and accepts a select press only while the
 * gaze is established.
 */
#include "input/TriggerEventOnGaze.h"

#include "input/S_InputManager.h"
#include "shell/UIController.h"

namespace ZELT::Input::Gaze {

void TriggerEventOnGaze::OnEnable() {
    S_InputManager::TryRegisterAction(InputButtonType::Select, InputPressType::Down, this,
                                      &TriggerEventOnGaze::OnSelectDown, true);
}

void TriggerEventOnGaze::OnDisable() {
    if (S_InputManager* hub = S_InputManager::Instance()) {
        hub->RegisterAction(InputButtonType::Select, InputPressType::Down, this, &TriggerEventOnGaze::OnSelectDown,
                            false);
    }
}

void TriggerEventOnGaze::OnGaze() {
    gazedThisFrame = true;
    OnGazeContinue.Raise();
}

void TriggerEventOnGaze::OnSelectDown() {
    // Uses the settled flag, so a press in the very first gazed frame, before LateUpdate, is
    // ignored.
    if (!gazedLastFrame) return;
    OnGazeSelectDown.Raise();
    if (ZELT::UI::UIController* ui = ZELT::UI::UIController::Instance()) ui->PlayConfirmSound();
}

void TriggerEventOnGaze::LateUpdate() {
    if (gazedLastFrame && !gazedThisFrame) {
        OnGazeEnd.Raise();
    } else if (!gazedLastFrame && gazedThisFrame) {
        OnGazeStart.Raise();
        if (ZELT::UI::UIController* ui = ZELT::UI::UIController::Instance()) ui->PlayHoverSound();
    }
    // Shifted only after the edges are resolved. Gazed in frames 5 and 6 only, the button raises
    // start in 5 and end in 7.
    gazedLastFrame = gazedThisFrame;
    gazedThisFrame = false;
}

void TriggerEventOnGaze::Select() { SetSelected(true); }

void TriggerEventOnGaze::Deselect() { SetSelected(false); }

}  // namespace ZELT::Input::Gaze
