// The orbiter object as a landing scene has it, built in code.
#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "flight/gear/OrbiterGearSetup.h"

namespace engine {
class Object;
class Rigidbody;
class Transform;
class World;
}  // namespace engine

namespace KORV {

class HudBehaviour;
class OrbiterImplementation;
namespace Audio {
class AudioSourcesBehaviour;
}

struct OrbiterVehicle {
    engine::Object* object = nullptr;
    engine::Rigidbody* body = nullptr;
    OrbiterGear gear;  // empty without the gear
    engine::Transform* radarReference = nullptr;
    HudBehaviour* hud = nullptr;
    Audio::AudioSourcesBehaviour* audio = nullptr;
    OrbiterImplementation* orbiter = nullptr;
};

// Makes the object "Orbiter" with its rigid body, the gear (when `withGear`, its
// wheels casting against `groundMask`), the radar-altitude reference at the main
// wheels' contact plane (raised by the height the navigation takes off again),
// the head-up display, the twenty audio sources with the clip list, and the
// vehicle with both references set. Everything wakes when the caller's
// activation batch ends, so the caller can still add to it.
OrbiterVehicle BuildOrbiterVehicle(engine::World& world, bool withGear = true, engine::LayerMask groundMask = 1);

}  // namespace KORV
