// An event carrying one bool. Listeners are added and removed at run time; raising calls each
// current listener with the value (a listener removed while the event is raised is not called).
#pragma once

#include "engine/runtime/Event.h"

namespace VXA::Data {

class BoolEvent : public engine::Event<bool> {
public:
    using Listener = engine::Delegate<bool>;

    void AddListener(Listener listener) { Add(std::move(listener)); }
    // Removes the latest subscription of the same identity (owner and member, or the same
    // callable); false when there was none.
    bool RemoveListener(const Listener& listener) { return Remove(listener); }
    void Invoke(bool value) { Raise(value); }
};

}  // namespace VXA::Data
