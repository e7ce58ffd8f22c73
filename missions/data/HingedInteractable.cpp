/*
 * Hides or shows registered objects to match the door's state and passes listeners on to its
 * toggle event.
 */
#include "missions/data/HingedInteractable.h"

#include "engine/runtime/Remap.h"

namespace VXA::Orbital {

void HingedInteractable::CullObjectWhenClosed(engine::Object& object) {
    culledWhenClosed.emplace_back(&object);
    // Applied at once, so an object registered on a closed door disappears immediately.
    object.SetActive(isOpen);
}

void HingedInteractable::RegisterDoorEvent(DoorCallback callback, bool registering) {
    if (registering) {
        OnToggled.AddListener(std::move(callback));
    } else {
        OnToggled.RemoveListener(callback);
    }
}

void HingedInteractable::RemapReferences(const engine::RemapTable& table) {
    table.Remap(m_renderer);
    table.Remap(culledWhenClosed);
}

}  // namespace VXA::Orbital
