/*
 * Gathers the components that the delivery templates test for a handler interface, and logs the
 * exceptions they catch.
 */
#include "engine/ui/ExecuteEvents.h"

#include "engine/core/Log.h"

namespace engine::ui::ExecuteEvents::detail {

std::vector<Component*> HandlerCandidates(const Object& object) {
    std::vector<Component*> out;
    // Disabled components are dropped here, so they do not count as handlers.
    for (Component* c : object.GetComponents<Component>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void ReportException(const char* handler, const Component& component, const char* what) {
    Log::Error(std::string("Exception in ") + handler + " of " + component.TypeName() + " on '" + component.name() +
               "': " + what);
}

}  // namespace engine::ui::ExecuteEvents::detail
