// A door on a hinge: open or closed, the objects shown only while it is open, and the event
// raised when it starts to move. (The movement, the gaze and the fasteners come with the doors'
// own behaviour; here is what the registry and the units use.)
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "missions/data/MissionEvents.h"

namespace VXA::Orbital {

class HingedInteractable : public engine::Component {
public:
    using DoorCallback = engine::Delegate<HingedInteractable*, bool>;

    engine::Handle<engine::Object> m_renderer;
    bool isOpen = false;
    float m_closedRotation = 0.0f;
    float m_openRotation = 90.0f;
    std::vector<engine::Handle<engine::Object>> culledWhenClosed;
    Data::HingedInteractableEvent OnToggled;
    bool hasBeenInteractedWith = false;

    // Adds the object to those shown only while the door is open, and shows or hides it now.
    void CullObjectWhenClosed(engine::Object& object);
    // Adds (true) or removes (false) a listener of OnToggled.
    void RegisterDoorEvent(DoorCallback callback, bool registering);

    void RemapReferences(const engine::RemapTable& table) override;
};

}  // namespace VXA::Orbital
