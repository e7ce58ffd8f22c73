/*
 * Raises one event on a left, right or combined stick press, depending on the mode. Four hub
 * callbacks keep a down flag per stick, and the Down callbacks decide whether to raise.
 */
#include "input/TriggerEventOnStickPress.h"

#include "input/S_InputManager.h"

namespace ZELT::Input {

void TriggerEventOnStickPress::OnEnable() {
    using T = TriggerEventOnStickPress;
    S_InputManager::TryRegisterAction(InputButtonType::LeftStickPress, InputPressType::Down, this, &T::OnLeftStickDown,
                                      true);
    S_InputManager::TryRegisterAction(InputButtonType::LeftStickPress, InputPressType::Up, this, &T::OnLeftStickUp,
                                      true);
    S_InputManager::TryRegisterAction(InputButtonType::RightStickPress, InputPressType::Down, this,
                                      &T::OnRightStickDown, true);
    S_InputManager::TryRegisterAction(InputButtonType::RightStickPress, InputPressType::Up, this, &T::OnRightStickUp,
                                      true);
}

void TriggerEventOnStickPress::OnDisable() {
    using T = TriggerEventOnStickPress;
    S_InputManager* hub = S_InputManager::Instance();
    // No hub means no events to remove from, so all four removals are skipped together.
    if (hub == nullptr) return;
    hub->RegisterAction(InputButtonType::LeftStickPress, InputPressType::Down, this, &T::OnLeftStickDown, false);
    hub->RegisterAction(InputButtonType::LeftStickPress, InputPressType::Up, this, &T::OnLeftStickUp, false);
    hub->RegisterAction(InputButtonType::RightStickPress, InputPressType::Down, this, &T::OnRightStickDown, false);
    hub->RegisterAction(InputButtonType::RightStickPress, InputPressType::Up, this, &T::OnRightStickUp, false);
}

void TriggerEventOnStickPress::OnLeftStickDown() {
    // Recorded in every mode and before the test, so the other stick's handler can rely on it.
    leftStickDown = true;
    // In Both mode the second stick to go down raises the event: left then right raises it once,
    // from the right handler. While left stays held, each new right press raises it again.
    if (m_stickPressMode == StickPressMode::Left || (m_stickPressMode == StickPressMode::Both && rightStickDown)) {
        m_eventToTrigger.Raise();
    }
}

void TriggerEventOnStickPress::OnRightStickDown() {
    rightStickDown = true;
    if (m_stickPressMode == StickPressMode::Right || (m_stickPressMode == StickPressMode::Both && leftStickDown)) {
        m_eventToTrigger.Raise();
    }
}

// Releasing raises nothing; it only clears the flag, so Both needs this stick pressed again.
void TriggerEventOnStickPress::OnLeftStickUp() { leftStickDown = false; }
void TriggerEventOnStickPress::OnRightStickUp() { rightStickDown = false; }

}  // namespace ZELT::Input
