/*
 * Each hook reads the activation type when it runs, so a type changed at run time counts from the
 * next enable or disable.
 */
#include "shell/TriggerEventOnActivation.h"

namespace ZELT::Utility {

void TriggerEventOnActivation::OnEnable() {
    if (m_activationType == ActivationType::OnEnable || m_activationType == ActivationType::Both)
        eventToTrigger.Raise();
}

void TriggerEventOnActivation::OnDisable() {
    if (m_activationType == ActivationType::OnDisable || m_activationType == ActivationType::Both)
        eventToTrigger.Raise();
}

}  // namespace ZELT::Utility
