// Answers an event asset with the calls bound to `response`, while the component is enabled.
#pragma once

#include <memory>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "shell/ScriptableEvent.h"

namespace VXA::Events {

class EventListener : public engine::Component {
public:
    // Set by the scene builder.
    std::shared_ptr<ScriptableEvent> _event;
    engine::Event<> response;

    // Registers with the event (when one is set) and logs it.
    void OnEnable() override;
    // Removes itself from the event (when one is set) and logs it.
    void OnDisable() override;
    // Called by the event: raises the response and logs it.
    void OnEventInvoked();
};

}  // namespace VXA::Events
