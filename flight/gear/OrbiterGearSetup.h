// The orbiter's landing-gear scene data: the three gear legs with their pivots,
// the three ray-cast wheels with their visible wheels, the drag-chute mount and
// canopy, the leg animation and the gear component, with the per-wheel values of
// the orbiter.
//
// Body frame: x right, y up, z forward, origin at the centre of mass. The values
// make the 90,572 kg vehicle rest level on its gear, the main struts 59 % and the
// nose strut 51 % compressed.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "flight/gear/UniversalWheelLandingGear.h"

namespace engine {
class Object;
class Rigidbody;
}  // namespace engine

namespace KORV {

class UniversalWheel;
class GearControl;
class ChuteBehaviour;

// The values of one of the orbiter's wheels.
struct OrbiterWheelValues {
    // Suspension mount of the extended leg (the wheel transform), body frame, m.
    engine::Vector3 mount;
    float radius;            // m
    float suspensionTravel;  // m
    float springRate;        // N at full compression
    float springPreload;     // fraction of springRate
    float damping;           // damper rate (force = rate of compression x damping / 10)
    float mass;              // kg, rotating mass of the wheel pair
    float forwardFrictionCoef;
    float sidewayFrictionCoef;
    float forwardSlipCoef;
    float sidewaySlipCoef;
    engine::Vector4 forwardFrictionVars;
    engine::Vector4 sidewaysFrictionVars;
    // How far the leg lifts the mount into the wheel well when stowed, m.
    float stowLift;
};

struct OrbiterGearValues {
    static OrbiterWheelValues LeftMain();
    static OrbiterWheelValues RightMain();
    static OrbiterWheelValues Nose();
    // Where the chute hangs and pulls: the base of the vertical tail, body frame.
    static engine::Vector3 ChuteMount();
};

// What BuildOrbiterGear made.
struct OrbiterGear {
    UniversalWheelLandingGear* gear = nullptr;
    GearControl* gearControl = nullptr;
    UniversalWheel* noseWheel = nullptr;
    UniversalWheel* leftMainWheel = nullptr;
    UniversalWheel* rightMainWheel = nullptr;
    ChuteBehaviour* chute = nullptr;
    // Touchdown effect templates (not yet given to the wheels: the landing scene
    // picks the set for its surface with InitParticleEffects).
    ParticleFX effects;
};

// Adds the gear to the orbiter object: the UniversalWheelLandingGear and
// GearControl components on it and the legs (each with an Animator and its
// extension clip), pivots, wheels, visible wheels, chute mount and canopy (with
// a skinned mesh of nine blend shapes) as its children, every wheel pushing
// `body`; and templates of the touchdown effects (particle systems that do not
// play on awake). The wheels' rays
// hit the layers of `groundMask`, so the orbiter's own colliders belong on a layer
// outside it. The components wake when the caller's activation batch ends (or
// when this returns, without one).
OrbiterGear BuildOrbiterGear(engine::Object& orbiter, engine::Rigidbody& body, engine::LayerMask groundMask = 1);

}  // namespace KORV
