// Raises `eventToTrigger` each time the component is enabled, disabled, or both.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

namespace ZELT::Utility {

class TriggerEventOnActivation : public engine::Component {
public:
    enum class ActivationType { OnEnable = 0, OnDisable = 1, Both = 2 };

    ActivationType m_activationType = ActivationType::OnEnable;
    engine::Event<> eventToTrigger;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ZELT::Utility
