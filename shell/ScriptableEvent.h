// An event asset: components raise it by reference, and the EventListener components that are
// enabled in any scene answer it. The scene builders make one object per event and hand it to
// its raisers and listeners.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Handle.h"

namespace VXA::Events {

class EventListener;

class ScriptableEvent {
public:
    ScriptableEvent() = default;
    explicit ScriptableEvent(std::string assetName) : name(std::move(assetName)) {}
    ScriptableEvent(const ScriptableEvent&) = delete;
    ScriptableEvent& operator=(const ScriptableEvent&) = delete;

    // The asset's name.
    std::string name;

    // Appends the listener unless it is registered already.
    void RegisterListener(EventListener& listener);
    // Removes the listener when it is registered.
    void UnRegisterListener(EventListener& listener);
    // Answers the registered listeners from the last registered to the first. A listener that a
    // response removes (or destroys) before its turn is not called; one that a response adds is
    // first called at the next raise; none is called twice.
    void InvokeEvent();

    // The registered listeners, in registration order.
    const std::vector<engine::Handle<EventListener>>& eventListeners() const { return eventListeners_; }
    bool IsRegistered(const EventListener& listener) const;

    // Name and type: "MenuOpened (VXA.Events.ScriptableEvent)".
    std::string ToString() const;

private:
    std::vector<engine::Handle<EventListener>> eventListeners_;
};

}  // namespace VXA::Events
