/*
 * Ties registration with an event asset to the component's enabled state and passes each
 * invocation on to the bound response.
 */
#include "shell/EventListener.h"

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"

namespace VXA::Events {

void EventListener::OnEnable() {
    if (!_event) return;
    _event->RegisterListener(*this);
    engine::Log::Message("<color=green> GameObject " + object().name() +
                         " has REGISTERED to event: " + _event->ToString() + " </color>");
}

void EventListener::OnDisable() {
    if (!_event) return;
    // Unregisters from the asset set at this moment, so `_event` must stay the same between enable
    // and disable, or the earlier asset keeps this listener registered.
    _event->UnRegisterListener(*this);
    engine::Log::Message("<color=red> GameObject " + object().name() +
                         " has UNREGISTERED from event: " + _event->ToString() + " </color>");
}

void EventListener::OnEventInvoked() {
    response.Raise();
    // The response may have destroyed this listener's object; the event asset is held here.
    const std::string eventText = _event ? _event->ToString() : std::string();
    engine::Log::Message("Event: " + eventText + " invoked from " + object().name());
}

}  // namespace VXA::Events
