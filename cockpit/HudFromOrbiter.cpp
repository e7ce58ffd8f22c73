// The head-up display's view of the orbiter: the only part of the display that
// reads the vehicle. Everything else works on the gathered HudInput.
#include "cockpit/HudBehaviour.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "flight/ILandingGear.h"
#include "flight/Navigation.h"
#include "flight/OrbiterImplementation.h"
#include "flight/SurfaceActuator.h"

namespace KORV {

// UpdateConfig and RunwayToHud both read this reference and test it for null on each call, so the
// display copes with having no orbiter.
void HudBehaviour::SetOrbiter(OrbiterImplementation* orbiter) { mOrbiter.Reset(orbiter); }

// Returns false and leaves out untouched if the navigation, gear or body is missing. The values
// are collected in a local record and copied over in one step at the end, so a caller never sees a
// half-filled input.
bool HudBehaviour::GatherInput(const OrbiterImplementation& orbiter, HudInput& out) {
    const Navigation* navigation = orbiter.navigation();
    const ILandingGear* gear = orbiter.LandingGear();
    const engine::Rigidbody* body = orbiter.Rigidbody();
    if (!navigation || !gear || !body) return false;

    HudInput in;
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
    // Command and position are gathered separately because DrawSpeedbrake has a pointer for each,
    // and the two can differ.
    const SurfaceActuator& speedbrake = orbiter.actuators().Speedbrake;
    in.SpeedbrakeCommand = speedbrake.NormalizedCommand();
    in.SpeedbrakePosition = speedbrake.NormalizedPosition();
    in.Velocity = body->velocity();
    in.WorldToLocal = orbiter.transform().worldToLocalMatrix();
    in.SpecificForce = orbiter.specificForce();
    in.SimulatedTime = KorvTime::SimulatedTime();
    in.DeltaTime = engine::Time::fixedDeltaTime();
    out = in;
    return true;
}

// With no orbiter, or an incomplete one, this changes nothing, and DrawFrame goes on drawing
// mHudConfig as it stands.
void HudBehaviour::UpdateConfig() {
    const OrbiterImplementation* orbiter = mOrbiter.get();
    if (!orbiter) return;
    HudInput input;
    // Calls the overload that takes a HudInput, not this method again.
    if (GatherInput(*orbiter, input)) UpdateConfig(input);
}

}  // namespace KORV
