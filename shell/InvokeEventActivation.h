// Raises the calls bound to `call` when the component starts, each time it is enabled, or each
// time it is disabled, as chosen by `activatonType`.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

namespace VXA::Events {

class InvokeEventActivation : public engine::Component {
public:
    enum class ActicationType { ON_START = 0, ON_ENABLE = 1, ON_DISABLE = 2, NONE = 3 };

    // Set by the scene builder.
    ActicationType activatonType = ActicationType::NONE;
    engine::Event<> call;

    void InvokeEvent() { call.Raise(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace VXA::Events
