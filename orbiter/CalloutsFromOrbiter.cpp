// The callouts' view of the orbiter: the gathering of one step's inputs.
#include "flight/gear/ILandingGear.h"
#include "flight/guidance/Navigation.h"
#include "orbiter/OrbiterImplementation.h"
#include "orbiter/VehicleAdapters.h"

namespace KORV {

// Returns nothing unless both the gear and the navigation exist, so callers never see a
// half-filled set. Two sources of different age meet here: the output channels still hold what the
// last FixedUpdate wrote, while navigation has already been updated by this step's force task.
std::optional<CalloutInputs> GatherCalloutInputs(const OrbiterImplementation& orbiter) {
    const ILandingGear* gear = orbiter.LandingGear();
    const Navigation* navigation = orbiter.navigation();
    if (!gear || !navigation) return std::nullopt;

    const KORV::OutputChannels& outputs = orbiter.OutputChannels();
    const KORV::InputChannels& inputs = orbiter.InputChannels();
    const TaemGuidance& guidance = navigation->mGuidance;

    CalloutInputs in;
    in.TaemPhase = outputs.TaemPhase;
    in.AltitudeFt = outputs.AltitudeFt;
    in.Pitch = outputs.Attitude.pitch;
    in.Yaw = inputs.Yaw;
    in.ArmGear = inputs.ArmGear;
    in.WOW = gear->WOW();
    in.GearContactML = gear->GearContactML();
    in.GearContactN = gear->GearContactN();
    in.GearContactMR = gear->GearContactMR();
    in.GearDeployed = gear->GearDeployed();
    in.ChuteDeployed = gear->ChuteDeployed();
    in.ChuteJettisoned = gear->ChuteJettisoned();
    in.EquivalentAirspeedKts = navigation->EquivalentAirspeedKts;
    // Kept beside the altitude from the output channels, which is one step older.
    in.NavigationAltitudeFt = navigation->AltitudeFt;
    in.HacTurnAngle = guidance.mHacTurnAngle;
    in.SecondsToRollIn = guidance.mSecondsToRollIn;
    // The raw guidance value; the field of the same name in the output channels is set to zero
    // outside the heading phases.
    in.HacRadiusError = guidance.mHacRadiusError;
    in.BankCommandHalf = guidance.mBankCommandHalf;
    in.VerticalCommandScaled = guidance.mVerticalCommandScaled;
    in.InterceptAngle = navigation->mInterceptAngle;
    in.LastVelocity = orbiter.lastVelocity();
    return in;
}

}  // namespace KORV
