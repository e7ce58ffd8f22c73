/*
 * Each engine callback compares its own moment with `activatonType`, so at most one of them raises
 * the call; with NONE only a direct InvokeEvent does.
 */
#include "shell/InvokeEventActivation.h"

namespace VXA::Events {

void InvokeEventActivation::Start() {
    if (activatonType == ActicationType::ON_START) InvokeEvent();
}

void InvokeEventActivation::OnEnable() {
    if (activatonType == ActicationType::ON_ENABLE) InvokeEvent();
}

void InvokeEventActivation::OnDisable() {
    if (activatonType == ActicationType::ON_DISABLE) InvokeEvent();
}

}  // namespace VXA::Events
