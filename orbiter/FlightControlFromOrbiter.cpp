// The flight control's view of the orbiter: one step's input gathered, and the
// step on the vehicle itself.
#include "engine/physics/Rigidbody.h"
#include "flight/gear/ILandingGear.h"
#include "orbiter/OrbiterImplementation.h"
#include "orbiter/VehicleAdapters.h"

namespace KORV {

FlightControlInput GatherFlightControlInput(const OrbiterImplementation& orbiter) {
    FlightControlInput in;
    in.Navigation = orbiter.navigation();
    if (const ILandingGear* gear = orbiter.LandingGear()) {
        in.WOW = gear->WOW();
        in.WONG = gear->WONG();
    }
    in.LastVelocity = orbiter.lastVelocity();
    in.SpecificForce = orbiter.specificForce();
    if (const engine::Rigidbody* body = orbiter.Rigidbody()) in.BodyVelocity = body->velocity();
    return in;
}

}  // namespace KORV

void FlightControlSystem::ProcessInputs(KORV::InputChannels& pilot, const KORV::OrbiterImplementation& orbiter,
                                        float dt) {
    ProcessInputs(pilot, KORV::GatherFlightControlInput(orbiter), dt);
}
