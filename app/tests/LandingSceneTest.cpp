// The landing scenes loaded by build index and flown headless: autoland to wheel stop on each
// runway of each site by day and at night, and the pilot's buttons on a scripted input timeline.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/LandingOptions.h"
#include "app/tests/LandingSceneFixture.h"
#include "cockpit/AnalogInstruments.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "landing/GreenScreenPromptController.h"
#include "landing/WarningLamps.h"

using namespace app;
using namespace app::testing;

namespace {

// One row of the flight table. The scenery and runway go into the selection, the build index goes
// to Load, and the site name is expected both in the controller and as a log line of its own.
struct Flight {
    const char* name;
    const char* scenery;
    int runway;
    int build;
    const char* siteName;
};

class LandingSceneFlight : public ::testing::TestWithParam<Flight> {};

// Joins the last 30 log lines for a failure message. With 100 lines it starts at index 70; with 30
// or fewer it starts at 0, and the test on the size keeps the unsigned subtraction from wrapping.
std::string Tail(const std::vector<std::string>& log) {
    std::string s;
    for (size_t i = log.size() > 30 ? log.size() - 30 : 0; i < log.size(); ++i) s += log[i] + "\n";
    return s;
}

}  // namespace

TEST_P(LandingSceneFlight, AutolandReachesWheelStopOnTheRunwayWithItsCheckpointsInOrder) {
    const Flight f = GetParam();
    LandingSceneWorld w(AutolandSelection(f.scenery, f.runway));
    // The later lines use the controller and the contact counter without null checks, so a failed
    // load has to end the test here.
    ASSERT_TRUE(w.Load(f.build)) << Tail(w.log);
    OrbiterBehaviour* c = w.controller();
    EXPECT_EQ(c->LandingSiteName, f.siteName);
    // Comparing two truth values checks both directions: the night build must have night scenery,
    // and a day build must not.
    EXPECT_EQ(c->Scenery()->TimeOfDay == KORV::SceneryDescriptor::TIME_OF_DAY::NIGHT,
              f.build == kLandingNightBuildIndex);
    // The pointer is fetched once and then polled for its active flag during the whole flight.
    engine::Object* corridor = w.world.Find("Glideslope");
    ASSERT_NE(corridor, nullptr);
    // The selection asks for the corridor, so its mesh must have been built by the time the
    // controller has its scenery.
    EXPECT_GT(c->Scenery()->Glideslope->mesh().vertexCount(), 0);

    // The corridor goes out once, within 4500 m of the runway at or below 1000 ft.
    bool corridorHidden = false;
    float hiddenAltitude = 0.0f, hiddenDistance = 0.0f;
    // The condition also works as a probe: it watches the corridor each time it is evaluated and
    // ends the run only on the wheel stop.
    const bool stopped = w.world.RunUntil(
        [&] {
            // The flag lets only the first sighting through, so altitude and distance are those of
            // the moment the corridor went out and not of a later point in the flight.
            if (!corridorHidden && !corridor->activeSelf()) {
                corridorHidden = true;
                hiddenAltitude = w.orbiter()->OutputChannels().AltitudeFt;
                hiddenDistance = c->distanceToRunway();
            }
            return w.wheelsStopped;
        },
        90 * 900);
    // Everything below describes a finished landing, so a flight that ran out of its limit stops
    // here and prints the end of the log.
    ASSERT_TRUE(stopped) << Tail(w.log);
    // Written to the test report only; nothing is compared with it.
    RecordProperty("wheelStopSeconds", std::to_string(KORV::KorvTime::SimulatedTime()));
    // On a failure the message names the first object that the structure touched.
    EXPECT_EQ(w.contacts->contacts, 0) << w.contacts->first;
    EXPECT_TRUE(c->overRunway());
    EXPECT_TRUE(c->runwayEndCollidersEnabled());
    // The controller's flag and the colliders themselves are checked separately, since the flag
    // alone would not show that each box was switched on.
    for (const auto& box : c->RunwayEndColliders()) {
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->enabled());
    }
    // Stopped on the runway: inside its length and half width.
    const engine::Vector3 p =
        c->RunwayCenterAndOrientation()->InverseTransformPoint(w.orbiter()->Rigidbody()->position());
    // The point is in the runway's own frame with the origin at its centre, so x runs across and z
    // along. The bounds accept an area 92 wide and 4572 long.
    EXPECT_LT(std::abs(p.x), 46.0f);
    EXPECT_LT(std::abs(p.z), 2286.0f);

    // LineOf gives -1 for a missing line. The first assertion rules that out for the site, and
    // because the second needs a larger index, it also fails when the touchdown line is missing.
    const int site = w.LineOf(f.siteName);
    const int ends = w.LineOf("Touched Down on THE RUNWAY, enabling runway end colliders!");
    ASSERT_GE(site, 0);
    ASSERT_GT(ends, site);
    // With the touchdown line at index 9, a value of 10 or more means it was already logged when
    // the wheels stopped; 9 means it was the very next line.
    EXPECT_GE(w.wheelsStopLine, ends);

    // Needed beside the two limits below: altitude and distance start at 0, so a corridor that
    // never went out would pass both of them.
    EXPECT_TRUE(corridorHidden);
    EXPECT_LE(hiddenAltitude, 1000.0f);
    EXPECT_LE(hiddenDistance, 4500.0f);
    // Main-gear touchdown silences the shake.
    EXPECT_EQ(c->shakeLevel(), 0.0f);
}

// Nine flights: both runways of the three sites by day, and one runway of each site at night. The
// last argument turns the row's name into the test's suffix, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EverySiteAndRunway, LandingSceneFlight,
    ::testing::Values(Flight{"KennedyDay0", "KennedySpaceCenter Day", 0, kLandingDayBuildIndex, "Kennedy SC"},
                      Flight{"KennedyDay1", "KennedySpaceCenter Day", 1, kLandingDayBuildIndex, "Kennedy SC"},
                      Flight{"EdwardsDay0", "EdwardsAirforceBase Day", 0, kLandingDayBuildIndex, "Edwards AFB"},
                      Flight{"EdwardsDay1", "EdwardsAirforceBase Day", 1, kLandingDayBuildIndex, "Edwards AFB"},
                      Flight{"WhiteSandsDay0", "WhiteSandsSpaceHarbor Day", 0, kLandingDayBuildIndex, "White Sands"},
                      Flight{"WhiteSandsDay1", "WhiteSandsSpaceHarbor Day", 1, kLandingDayBuildIndex, "White Sands"},
                      Flight{"KennedyNight", "KennedySpaceCenter Night", 0, kLandingNightBuildIndex, "Kennedy SC"},
                      Flight{"EdwardsNight", "EdwardsAirforceBase Night", 1, kLandingNightBuildIndex, "Edwards AFB"},
                      Flight{"WhiteSandsNight", "WhiteSandsSpaceHarbor Night", 0, kLandingNightBuildIndex,
                             "White Sands"}),
    [](const ::testing::TestParamInfo<Flight>& info) { return std::string(info.param.name); });

namespace {

// A pilot-flown start (no automation of the gear or chute), the gyro off.
struct PilotButtons : ::testing::Test {
    // Held by pointer so that TearDown decides when the world goes.
    std::unique_ptr<LandingSceneWorld> w;
    // Points into the world's scene and is not valid after w is reset.
    KORV::OrbiterAnalogInstrumentRenderBehaviour* analog = nullptr;

    void SetUp() override {
        // A static setting, so it is written before the scene loads and put back in TearDown for
        // the tests that follow.
        VXA::Ground::PersistentLandingSettings::usingGyro = false;
        auto selection = AutolandSelection("KennedySpaceCenter Day", 0);
        // The selection is shared and not copied by the caller, so all flags are cleared before
        // the world gets it. With these off, a gear or chute action seen in a test comes from a
        // button.
        selection->autoPilotConfig->FullAutoland = false;
        selection->autoPilotConfig->ArmGear = false;
        selection->autoPilotConfig->DeployGear = false;
        selection->autoPilotConfig->ArmChute = false;
        selection->autoPilotConfig->DeployChute = KORV::AutoPilotConfiguration::CHUTE_AUTO_MODE::OFF;
        selection->autoPilotConfig->JettisonChute = false;
        w = std::make_unique<LandingSceneWorld>(selection);
        ASSERT_TRUE(w->Load(kLandingDayBuildIndex));
        // The shown velocity is set by the test.
        analog = w->world.Find("AnalogRenderer")->GetComponent<KORV::OrbiterAnalogInstrumentRenderBehaviour>();
        // Disabled, the component no longer updates itself, so the velocity a test writes stays
        // until the test writes another. The gear's speed limit follows this value, not the
        // orbiter's real speed.
        analog->SetEnabled(false);
    }
    // The world is destroyed before the static setting changes back, so no object of this scene
    // sees the other value.
    void TearDown() override {
        w.reset();
        VXA::Ground::PersistentLandingSettings::usingGyro = true;
    }
    // Sets a control from the next input read on.
    void Set(const char* control, float value) {
        // The value holds until a later entry for the same control, so a button counts as held
        // down until a test sets it to 0.
        w->timeline->At(engine::Time::unscaledTimeAsDouble(), control, value);
    }
    void Frames(int n) { w->world.RunFrames(n); }
};

}  // namespace

// One flight walks through the whole sequence, so each stage relies on the buttons and flags left
// by the stage before it. Moving a block changes what the later ones prove.
TEST_F(PilotButtons, GearArmsThenDeploysOnlyBelow350KnotsAndTheChuteNeedsItsOrder) {
    OrbiterBehaviour* c = w->controller();
    KORV::ILandingGear* gear = w->orbiter()->LandingGear();
    auto* armLamp = w->world.Find("ArmLandingLightOff")->GetComponent<ArmLandingLightController>();
    auto* prompts = w->world.Find("GreenScreenPrompts")->GetComponent<GreenScreenPromptController>();
    // Starts above the gear's speed limit, so that arming alone cannot lead to a deployment.
    analog->Current.Velocity = 360.0f;

    // Button0 (deploy chute) before Button1 (arm) and Button4 (jettison) before the chute: nothing.
    Set("right.one", 1.0f);
    Set("right.grip", 1.0f);
    Frames(5);
    EXPECT_FALSE(c->ChuteDeployed);
    EXPECT_FALSE(c->ChuteJettisoned);
    EXPECT_FALSE(gear->ChuteDeployed());
    // Both are released again; held on, they would still be requesting the chute when it is armed
    // further down.
    Set("right.one", 0.0f);
    Set("right.grip", 0.0f);

    // Button2 before the gear is armed: nothing.
    Set("left.one", 1.0f);
    // This button is not released again in the test. Once the gear is armed, the same press turns
    // into a repeated request to deploy.
    Frames(3);
    EXPECT_EQ(w->CountOf("Deploy of Loading Gear"), 0);

    // Button3 arms and lights the lamp.
    Set("left.two", 1.0f);
    Frames(3);
    EXPECT_TRUE(c->LandingGearArmed);
    EXPECT_TRUE(armLamp->LandingGearArmed);
    EXPECT_TRUE(armLamp->ArmLandingLightsMeshRenderer->enabled());

    // Held Button2 at 350 kt or more: the request line each step, no deployment.
    const int before = w->CountOf("Deploy of Loading Gear");
    // The request line is written per physics step, and four frames need not run four steps, so
    // the real number of steps is measured.
    const int64_t steps = w->world.physicsStepCount();
    Frames(4);
    const int64_t stepsRun = w->world.physicsStepCount() - steps;
    EXPECT_EQ(w->CountOf("Deploy of Loading Gear") - before, stepsRun);
    EXPECT_FALSE(c->LandingGearDeployed);
    // Exactly 350 is still refused: the limit is a strict less-than, which the pair 350 and 349
    // pins down.
    analog->Current.Velocity = 350.0f;
    Frames(2);
    EXPECT_FALSE(c->LandingGearDeployed);
    EXPECT_EQ(w->CountOf("Deploy Loading Gear Initiated"), 0);

    // Below 350 while still held: deployed once.
    analog->Current.Velocity = 349.0f;
    // Runs several frames with the button still held, so the count of 1 below shows that the
    // deployment does not repeat.
    Frames(3);
    EXPECT_TRUE(c->LandingGearDeployed);
    EXPECT_TRUE(gear->GearDeployed());
    EXPECT_EQ(w->CountOf("Deploy Loading Gear Initiated"), 1);

    // Arm, deploy, then jettison in order.
    Set("right.two", 1.0f);
    Frames(3);
    EXPECT_TRUE(c->ChuteArmed);
    EXPECT_EQ(w->CountOf("Arming Chute"), 1);
    // The arm button stays down while the next one is pressed; the sequence needs the order, not a
    // release in between.
    Set("right.one", 1.0f);
    Frames(3);
    EXPECT_TRUE(c->ChuteDeployed);
    EXPECT_TRUE(prompts->CanJettisonChute);
    EXPECT_EQ(w->CountOf("Deploying Chute"), 1);
    Set("right.grip", 1.0f);
    Frames(3);
    EXPECT_TRUE(c->ChuteJettisoned);
}

TEST_F(PilotButtons, InAReplayTheButtonsChangeNothing) {
    OrbiterBehaviour* c = w->controller();
    KORV::OrbiterImplementation* orbiter = w->orbiter();
    // Flies first so that the recorder has frames, because a replay of fewer than two frames rests
    // paused.
    Frames(90);
    orbiter->ChangeState(KORV::OrbiterImplementation::State::REPLAY_RUNNING);
    // Puts playback at the first position, so the ten frames below run inside the replay.
    orbiter->SetReplayFrame(0);
    Set("left.two", 1.0f);
    Set("right.two", 1.0f);
    Set("right.one", 1.0f);
    Set("right.grip", 1.0f);
    Frames(10);
    // The same four buttons work in a running flight, so these flags can stay false only because
    // of the replay state.
    EXPECT_FALSE(c->LandingGearArmed);
    EXPECT_FALSE(c->ChuteArmed);
    EXPECT_FALSE(c->ChuteDeployed);
    EXPECT_FALSE(c->ChuteJettisoned);
}

// The stick value is positive and the expected pitch negative, which is the inversion named in the
// title.
TEST_F(PilotButtons, StickForwardPitchesDownWithInvertYAndTheTriggerIsTheSpeedbrake) {
    KORV::OrbiterImplementation* orbiter = w->orbiter();
    Set("left.stick.y", 0.8f);
    Set("left.trigger", 0.6f);
    Frames(3);
    EXPECT_LT(orbiter->InputChannels().Pitch, 0.0f);
    // The speedbrake channel has a default of 0.5, so the strict comparison tells the trigger's
    // 0.6 from an untouched channel.
    EXPECT_GT(orbiter->InputChannels().Speedbrake, 0.5f);
    // One trigger feeds both values, so the wheel brake must equal the speedbrake.
    EXPECT_FLOAT_EQ(w->controller()->wheelBrake, orbiter->InputChannels().Speedbrake);
}

TEST(LandingSceneRepeat, TheSameStartValueFliesTheSameLanding) {
    struct Outcome {
        float stopTime = 0.0f;
        engine::Vector3 position;
    };
    // Each call builds its own world and tears it down on return, so the second flight starts from
    // the same cleared settings as the first.
    auto fly = [](unsigned startValue) {
        LandingSceneWorld w(AutolandSelection("WhiteSandsSpaceHarbor Day", 1, 90.0f), startValue);
        Outcome o;
        // A failed load returns the default outcome with a stop time of 0.
        if (!w.Load(kLandingDayBuildIndex)) return o;
        w.world.RunUntil([&] { return w.wheelsStopped; }, 90 * 900);
        o.stopTime = KORV::KorvTime::SimulatedTime();
        o.position = w.orbiter()->Rigidbody()->position();
        return o;
    };
    const Outcome a = fly(11);
    const Outcome b = fly(11);
    // Without this, two failed loads would compare equal, 0 with 0, and the test would pass.
    EXPECT_GT(a.stopTime, 0.0f);
    // Time and position are compared without a tolerance: a repeat has to follow the same steps
    // with the same numbers, not just end nearby.
    EXPECT_EQ(a.stopTime, b.stopTime);
    EXPECT_EQ(a.position, b.position);
}
