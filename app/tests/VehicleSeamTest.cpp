// Where the vehicle's step feeds the parts that read it: the output channels
// the callouts read (a step late), the specific force the displays and brakes
// read, and the chute commands the autoland gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/LandingRunner.h"
#include "app/tests/VehicleFixture.h"
#include "cockpit/tests/AudioTestSupport.h"
#include "engine/core/Log.h"
#include "orbiter/VehicleAdapters.h"

namespace {

using KORV::TAEM_PHASE;
using KORV::Audio::testing::Playing;
using vehicle_test::FlightControlWorld;
using vehicle_test::VehicleScene;

TEST(VehicleOutputs, AStepWritesAltitudePhaseAndGlideslopeErrorForTheCalloutsToRead) {
    VehicleScene s(true);
    s.StartFlight();
    s.RunSteps(30);
    const KORV::OutputChannels& out = s.orbiter->OutputChannels();
    const KORV::Navigation& nav = *s.navigation;
    EXPECT_EQ(out.AltitudeFt, nav.AltitudeFt);
    EXPECT_GT(out.AltitudeFt, 30000.0f);
    EXPECT_EQ(out.TaemPhase, nav.mGuidance.mPhase);
    EXPECT_EQ(out.GlideslopeError, nav.mGlideslopeError);
    EXPECT_NE(out.GlideslopeError, 0.0f);
    EXPECT_EQ(out.EquivalentAirspeedKts, nav.EquivalentAirspeedKts);
    EXPECT_EQ(out.Attitude.pitch, nav.mVehicleAttitude.pitch);
    const std::optional<KORV::CalloutInputs> in = KORV::GatherCalloutInputs(*s.orbiter);
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->AltitudeFt, out.AltitudeFt);
    EXPECT_EQ(in->TaemPhase, out.TaemPhase);
    EXPECT_EQ(in->Pitch, out.Attitude.pitch);
}

// The callouts of a step read the outputs of the step before: outputs saying
// 950 ft on the pre-final leg call the 1,000 ft mark in the next step, though
// the vehicle flies at 5,000 ft; and that step's own outputs (5,000 ft) do not
// call it again in the step after.
TEST(VehicleOutputs, TheCalloutsReadTheOutputsOfTheStepBefore) {
    FlightControlWorld w;
    KORV::Audio::testing::GiveSilentClips(*w.audio, 30.0);
    w.orbiter->InputChannels().ArmGear = false;
    const auto step = [&w] {
        w.Place(engine::Vector3{0.0f, 1524.0f, -10000.0f}, engine::Vector3{0.0f, 0.0f, 150.0f});
        w.orbiter->Simulate();
        w.orbiter->FixedUpdate();
    };
    step();
    w.audio->SourceRadio->Stop();
    w.audio->Reset();
    KORV::OutputChannels& out = w.orbiter->OutputChannels();
    out.AltitudeFt = 950.0f;
    out.TaemPhase = TAEM_PHASE::PREFNL;
    step();
    EXPECT_EQ(Playing(*w.audio->SourceRadio), std::vector<std::string>{"H1000"});
    EXPECT_GT(out.AltitudeFt, 4000.0f);  // this step's outputs, written after the callouts

    w.audio->SourceRadio->Stop();
    w.audio->Reset();
    step();
    const std::vector<std::string> playing = Playing(*w.audio->SourceRadio);
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "H1000"), 0);
}

// Held in level unaccelerated flight the body feels the ground's reaction to
// gravity: +1 g along its up axis.
TEST(VehicleOutputs, LevelFlightReadsOneGUp) {
    FlightControlWorld w;
    w.SettleGroundRun(290.0f, 0.0f, 120);
    const engine::Vector3 f = w.orbiter->specificForce();
    EXPECT_NEAR(f.y, 9.81f, 0.05f);
    EXPECT_NEAR(f.x, 0.0f, 0.05f);
    EXPECT_NEAR(f.z, 0.0f, 0.05f);
    const KORV::HudBehaviour::HudInput in = [&w] {
        KORV::HudBehaviour::HudInput h;
        EXPECT_TRUE(KORV::GatherHudInput(*w.orbiter, h));
        return h;
    }();
    EXPECT_EQ(in.SpecificForce, f);
}

// Autoland arms the chute, deploys it after the main gear touches down and
// jettisons it below 55 KEAS; the vehicle acts on each command.
TEST(VehicleOutputs, UnderAutolandTheChuteDeploysAfterTouchdownAndIsJettisoned) {
    app::LandingOptions o;
    o.approach = app::ApproachKind::Short;
    o.writeReplay = true;
    o.quiet = true;
    engine::Log::SetStderr(false);
    const app::LandingResult r = app::FlyLanding(o, {});
    engine::Log::SetStderr(true);
    ASSERT_TRUE(r.finished);
    const KORV::Replay::ReplayMetadata& m = r.replayMetadata;
    EXPECT_GT(m.ChuteDeploymentTime, r.touchdownTime);
    EXPECT_LT(m.ChuteDeploymentTime, r.touchdownTime + 10.0f);
    EXPECT_GT(m.ChuteJettisonTime, m.ChuteDeploymentTime);
    EXPECT_LT(m.ChuteJettisonTime, r.wheelsStopTime + 0.1f);
    EXPECT_LT(m.GearDeploymentTime, r.touchdownTime);
}

}  // namespace
