#include "shell/ScriptableEvent.h"

#include <algorithm>

#include "shell/EventListener.h"

namespace VXA::Events {

bool ScriptableEvent::IsRegistered(const EventListener& listener) const {
    return std::any_of(eventListeners_.begin(), eventListeners_.end(),
                       [&](const engine::Handle<EventListener>& h) { return h.get() == &listener; });
}

void ScriptableEvent::RegisterListener(EventListener& listener) {
    // Destroyed listeners unregister when disabled; drop any stale entry all the same.
    std::erase_if(eventListeners_, [](const engine::Handle<EventListener>& h) { return !h; });
    if (!IsRegistered(listener)) eventListeners_.emplace_back(&listener);
}

void ScriptableEvent::UnRegisterListener(EventListener& listener) {
    std::erase_if(eventListeners_, [&](const engine::Handle<EventListener>& h) { return !h || h.get() == &listener; });
}

void ScriptableEvent::InvokeEvent() {
    // Responses may register or remove listeners: walk a copy and ask the live list before each call.
    const std::vector<engine::Handle<EventListener>> snapshot = eventListeners_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        EventListener* listener = it->get();
        if (listener != nullptr && IsRegistered(*listener)) listener->OnEventInvoked();
    }
}

std::string ScriptableEvent::ToString() const { return name + " (VXA.Events.ScriptableEvent)"; }

}  // namespace VXA::Events
