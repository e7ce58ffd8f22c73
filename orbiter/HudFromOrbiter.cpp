// The head-up display's view of the orbiter: the only code that reads the
// vehicle for the display. Everything in the display works on the gathered HudInput.
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "flight/control/SurfaceActuator.h"
#include "flight/gear/ILandingGear.h"
#include "flight/guidance/Navigation.h"
#include "orbiter/OrbiterImplementation.h"
#include "orbiter/VehicleAdapters.h"

namespace KORV {

// Needs navigation, gear and body together; if one is missing it returns false before touching
// out, so the caller keeps its earlier input.
bool GatherHudInput(const OrbiterImplementation& orbiter, HudBehaviour::HudInput& out) {
    const Navigation* navigation = orbiter.navigation();
    const ILandingGear* gear = orbiter.LandingGear();
    const engine::Rigidbody* body = orbiter.Rigidbody();
    if (!navigation || !gear || !body) return false;

    // Filled locally and copied to out in one go at the end.
    HudBehaviour::HudInput in;
    in.AltitudeFt = navigation->AltitudeFt;
    in.EquivalentAirspeedKts = navigation->EquivalentAirspeedKts;
    in.Attitude = navigation->mVehicleAttitude;
    in.GlideslopeErrorFt = navigation->mGlideslopeError;
    const TaemGuidance& guidance = navigation->mGuidance;
    in.Phase = guidance.mPhase;
    in.BankCommand = guidance.mBankCommand;
    in.VerticalCommandScaled = guidance.mVerticalCommandScaled;
    in.ReferenceFlightPathAngle = guidance.mReferenceFlightPathAngle;
    in.WOW = gear->WOW();
    in.WONG = gear->WONG();
    in.GearDeployed = gear->GearDeployed();
    in.GearDownAndLocked = gear->GearDownAndLocked();
    const SurfaceActuator& speedbrake = orbiter.actuators().Speedbrake;
    in.SpeedbrakeCommand = speedbrake.NormalizedCommand();
    in.SpeedbrakePosition = speedbrake.NormalizedPosition();
    in.Velocity = body->velocity();
    in.WorldToLocal = orbiter.transform().worldToLocalMatrix();
    // The smoothed value that Simulate maintains, not the acceleration of this single step.
    in.SpecificForce = orbiter.specificForce();
    // Simulate sets this clock from the fixed time and a replay sets it from the recorded frame,
    // so the display follows whichever is active.
    in.SimulatedTime = KorvTime::SimulatedTime();
    // The fixed step, matching the pace at which FixedUpdate refreshes the display.
    in.DeltaTime = engine::Time::fixedDeltaTime();
    out = in;
    return true;
}

}  // namespace KORV
