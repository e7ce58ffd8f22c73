// The primary-flight-display record's view of the orbiter: the only code that
// reads the vehicle for the record. The orbiter's UpdatePrimaryFlightDisplay is
//     mPrimaryFlightDisplay = Instruments::ComputePrimaryFlightDisplay(*this);
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Transform.h"
#include "flight/guidance/Navigation.h"
#include "orbiter/OrbiterImplementation.h"
#include "orbiter/VehicleAdapters.h"

namespace KORV::Instruments {

PrimaryFlightDisplayInput GatherPrimaryFlightDisplayInput(const OrbiterImplementation& orbiter) {
    PrimaryFlightDisplayInput in;
    const Navigation* navigation = orbiter.navigation();
    const engine::Rigidbody* body = orbiter.Rigidbody();
    // The vehicle makes its output channels at construction, so they always exist.
    in.HasOutputChannels = true;
    // A vehicle without its rigid body has no state to show either.
    in.HasNavigation = navigation != nullptr && body != nullptr;
    if (!in.HasNavigation) return in;

    in.AltitudeFt = navigation->AltitudeFt;
    in.EquivalentAirspeedKts = navigation->EquivalentAirspeedKts;
    const KORV::OutputChannels& outputs = orbiter.OutputChannels();
    in.Attitude = outputs.Attitude;
    in.OutputEquivalentAirspeedKts = outputs.EquivalentAirspeedKts;
    if (orbiter.HUD) {
        const HudBehaviour::HudConfig& hud = orbiter.HUD->Config();
        in.GlideslopeIndicator = hud.glideslopeIndicator;
        in.Guidance = hud.guidance;
    }
    in.Position = body->position();
    in.Velocity = body->velocity();
    const engine::Transform& transform = orbiter.transform();
    in.WorldToBody = transform.worldToLocalMatrix();
    in.BodyToWorld = transform.localToWorldMatrix();
    in.SpecificForce = orbiter.specificForce();
    in.Gravity = engine::Physics::gravity();
    in.Airspeed = orbiter.airspeed();
    in.SpeedOfSound = orbiter.airData().SpeedOfSound();
    return in;
}

PrimaryFlightDisplay ComputePrimaryFlightDisplay(const OrbiterImplementation& orbiter) {
    return PrimaryFlightDisplay::Compute(GatherPrimaryFlightDisplayInput(orbiter));
}

}  // namespace KORV::Instruments
