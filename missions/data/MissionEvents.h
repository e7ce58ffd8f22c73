// The small event types of the orbital missions: listeners added in code run after the responses
// bound as data, in the order they were added.
#pragma once

#include "engine/events/PersistentEvent.h"
#include "missions/data/Enumerations.h"

namespace VXA::Orbital {
class HingedInteractable;
}

namespace VXA::Data {

// The player-state change.
class PlayerStateEvent : public engine::PersistentEvent<Orbital::PlayerState> {};

// A door starting to move: the door, and whether it is opening.
class HingedInteractableEvent : public engine::PersistentEvent<Orbital::HingedInteractable*, bool> {};

}  // namespace VXA::Data
