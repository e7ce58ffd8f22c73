/*
 * Forwards one hub button event to eventToInvoke. Both fields must keep their values while
 * enabled, since OnDisable uses them to find the event to remove from.
 */
#include "input/TriggerEventOnInputPress.h"

#include "input/S_InputManager.h"

namespace ZELT::Input {

void TriggerEventOnInputPress::OnEnable() {
    S_InputManager::TryRegisterAction(inputType, pressType, this, &TriggerEventOnInputPress::InvokeEvent, true);
}

void TriggerEventOnInputPress::OnDisable() {
    if (S_InputManager* hub = S_InputManager::Instance()) {
        hub->RegisterAction(inputType, pressType, this, &TriggerEventOnInputPress::InvokeEvent, false);
    }
}

void TriggerEventOnInputPress::InvokeEvent() { eventToInvoke.Raise(); }

}  // namespace ZELT::Input
