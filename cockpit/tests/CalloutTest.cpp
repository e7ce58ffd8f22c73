// The landing callouts: which requests each step makes from the orbiter's state
// (altitude bands, turn calls, the cone-deviation cycle, touchdown, wheel
// contact smoothing, loop levels), and how they sound on the real sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/AudioController.h"
#include "cockpit/tests/AudioTestSupport.h"

namespace KORV {
namespace {

using Audio::AudioReplayEntry;
using Audio::AudioReplayFrame;
using Audio::EAudioPriority;
using Audio::Setup::EAudioClips;
using Audio::Setup::ERadioClips;
using Q = EAudioPriority;
using Strings = std::vector<std::string>;

// Requests written as "Name/Mode/prio" (effects as "fx:Name/Mode/prio").
const char* ModeName(Q q) {
    // A value outside the five modes matches no case and reads as "?", so a wrong mode shows up in
    // the compared strings.
    switch (q) {
        case Q::Idle: return "Idle";
        case Q::Now: return "Now";
        case Q::Next: return "Next";
        case Q::Queue: return "Queue";
        case Q::Repeat: return "Repeat";
    }
    return "?";
}

// Notes requests instead of playing them. It has no queue and no played-once list, so a call the
// controller repeats on each step appears on each step, where the real sources would refuse it.
struct Recorder final : AudioController::ISounds {
    // Radio calls and effects go to separate lists. Order is checked within a list, not between
    // the two.
    Strings radio;
    Strings effects;
    AudioController::LoopLevels levels;
    int levelCalls = 0;

    void Play(ERadioClips c, Q q, std::int32_t p) override {
        radio.push_back(std::string(Audio::Setup::ToString(c)) + "/" + ModeName(q) + "/" + std::to_string(p));
    }
    void Play(EAudioClips c, Q q, std::int32_t p) override {
        effects.push_back(std::string(Audio::Setup::ToString(c)) + "/" + ModeName(q) + "/" + std::to_string(p));
    }
    void SetLoopLevels(const AudioController::LoopLevels& l) override {
        levels = l;
        ++levelCalls;
    }
    // Leaves levels and levelCalls alone; only the request lists belong to a single step.
    void Clear() {
        radio.clear();
        effects.clear();
    }
};

// A state that requests nothing: high, wide of the runway-in-sight yaw limit, no turn.
CalloutInputs Quiet() {
    // Tests start from this state and change only what they need. Yaw 1.0 holds back the runway
    // calls, which pass at 0.1 and are held back again at -0.35; tests that expect them have to
    // lower it.
    CalloutInputs in;
    in.TaemPhase = TAEM_PHASE::STURN;
    in.AltitudeFt = 20000.0f;
    in.NavigationAltitudeFt = 20000.0f;
    in.Yaw = 1.0f;
    in.EquivalentAirspeedKts = 280.0f;
    in.LastVelocity = engine::Vector3(0.0f, -40.0f, 150.0f);
    return in;
}

// The controller is built from the scene's component, so scene must stay declared before it:
// members are initialised in declaration order.
struct CalloutScene {
    Audio::testing::AudioScene scene;
    AudioController controller{scene.b()};
    Recorder rec;

    Strings Step(const CalloutInputs& in) {
        // Clearing first makes the lists hold one step only. The controller itself is kept, so its
        // deviation flag and smoothed wheel contact carry over from step to step. Effects are not
        // returned; tests read them from rec.
        rec.Clear();
        controller.Step(in, rec);
        return rec.radio;
    }
};

TEST(Callouts, AltitudeBandEdges) {
    struct Case {
        float altitude;
        float pitch;
        Strings expected;
    };
    // The 8000 ft band leaves out both ends: 8000 and 7900 are silent, 7999 and 7900.5 call. The
    // 100 ft band includes its top: 100 and 80.5 call, 80 does not. Bands may overlap, as at 2920
    // ft, where two calls are made; at 2860 ft only the longer band is left. The nose call also
    // needs a pitch clearly below zero: -1 gives it at 50 ft, -0.1 does not.
    const Case cases[] = {
        {39950.0f, 0.0f, {"Ok40000/Idle/0"}},
        {16150.0f, 0.0f, {"OkComing16000ForMls/Idle/0"}},
        {8450.0f, 0.0f, {"Okay/Idle/0"}},
        {8000.0f, 0.0f, {}},
        {7999.0f, 0.0f, {"H8000/Next/0"}},
        {7900.5f, 0.0f, {"H8000/Next/0"}},
        {7900.0f, 0.0f, {}},
        {4950.0f, 0.0f, {"Ok5000YourRadarGoodMyRadarGood/Next/0"}},
        {2920.0f, 0.0f, {"H3000/Next/0", "SpeedbreaksMoving3/Queue/1"}},
        {2860.0f, 0.0f, {"SpeedbreaksMoving3/Queue/1"}},
        {695.0f, 0.0f, {"H700/Next/0"}},
        {140.0f, 0.0f, {"ComingDownOnBallBar/Idle/0"}},
        {100.0f, 0.0f, {"The100Ft/Next/0"}},
        {80.5f, 0.0f, {"The100Ft/Next/0"}},
        {80.0f, 0.0f, {}},
        {80.0f, -1.0f, {}},
        {50.0f, -1.0f, {"SeeTheNoseComingUp/Idle/0"}},
        {50.0f, -0.1f, {}},
        {5.0f, -1.0f, {"Five/Idle/0"}},
        {7.0f, 0.0f, {"Seven/Idle/0"}},
        {6.5f, 0.0f, {}},
        {1.0f, 0.0f, {"AddedOne/Idle/0"}},
        {0.5f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        // A new controller for each row, so no state from the previous altitude can affect the
        // result.
        CalloutScene s;
        CalloutInputs in = Quiet();
        // Both altitudes get the same value, so a row holds whichever of the two a call is judged
        // by.
        in.AltitudeFt = c.altitude;
        in.NavigationAltitudeFt = c.altitude;
        in.Pitch = c.pitch;
        in.EquivalentAirspeedKts = 150.0f;  // outside every speed window
        EXPECT_EQ(s.Step(in), c.expected);
    }
}

TEST(Callouts, SpeedWindowsNearTheGround) {
    struct Case {
        float altitude;
        float speed;
        Strings expected;
    };
    // Speed calls come in addition to the altitude calls and follow or precede them in a fixed
    // order: at 90 ft the altitude call is first, at 3 ft the countdown is last. At 30 ft, 230 kt
    // calls and 240 kt does not, which shows the upper side of that window.
    const Case cases[] = {
        {90.0f, 255.0f, {"The100Ft/Next/0", "TwoFiftyFive/Next/0"}},
        {30.0f, 230.0f, {"ThirtyTwoThirty/Idle/0"}},
        {8.0f, 230.0f, {"NotYet/Idle/0"}},
        {20.0f, 205.0f, {"YouCanStartSetItDown/Idle/0"}},
        {3.0f, 205.0f, {"YouCanStartSetItDown/Idle/0", "Three/Idle/0"}},
        {30.0f, 240.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        CalloutScene s;
        CalloutInputs in = Quiet();
        in.AltitudeFt = c.altitude;
        in.NavigationAltitudeFt = c.altitude;
        in.EquivalentAirspeedKts = c.speed;
        EXPECT_EQ(s.Step(in), c.expected);
    }
}

TEST(Callouts, OnTheGroundOnlyTouchdownChuteAndWheelStopCalls) {
    CalloutScene s;
    CalloutInputs in = Quiet();
    // Weight on wheels silences the countdown and gear calls that the altitude and gear flags
    // below would give in the air.
    in.WOW = true;
    in.AltitudeFt = 3.0f;  // would count down in the air
    in.ArmGear = true;     // and call the gear
    in.GearDeployed = true;
    in.GearContactN = true;
    in.ChuteDeployed = true;
    in.EquivalentAirspeedKts = 50.0f;
    in.LastVelocity = engine::Vector3(0.0f, 0.0f, 0.2f);  // still rolling
    // At 0.2 the orbiter still counts as rolling, so the wheel-stop group is missing.
    EXPECT_EQ(s.Step(in),
              (Strings{"OkTouch/Now/0", "StandByOnTheChute/Next/0", "ThatsTheChute/Next/0", "ThereIsTheChute/Next/0"}));
    // 0.05 counts as stopped and adds three calls. Their modes set the order on the radio:
    // WheelStopHouston goes ahead, and the two with Queue follow what is already waiting.
    in.LastVelocity = engine::Vector3(0.0f, 0.0f, 0.05f);
    EXPECT_EQ(s.Step(in),
              (Strings{"OkTouch/Now/0", "StandByOnTheChute/Next/0", "ThatsTheChute/Next/0", "WheelStopHouston/Next/0",
                       "WelcomeBackEct/Queue/2", "NoPostLandingDeltas/Queue/3", "ThereIsTheChute/Next/0"}));
    in.GearContactN = false;
    in.ChuteDeployed = false;
    in.ChuteJettisoned = true;
    // The speed is still 0.05, but with nose contact and chute gone the touchdown and wheel-stop
    // calls are no longer made.
    EXPECT_EQ(s.Step(in), Strings{"ThatsTheChute/Next/0"});
    // The gear effects are requested on the ground too; only their radio calls are left out. No
    // squeak or rumble appears, because the nose contact was cleared for this step.
    EXPECT_EQ(s.rec.effects, (Strings{"GearDeploy/Now/0", "GearDeployOutside/Now/0", "ChuteJettisonOutside/Now/0"}));
}

TEST(Callouts, GearCallsInTheAir) {
    CalloutScene s;
    CalloutInputs in = Quiet();
    // The altitude is still 20000 ft, so the armed call depends on the flag and not on the height
    // its name mentions.
    in.ArmGear = true;
    EXPECT_EQ(s.Step(in), Strings{"H2000GearArmed/Queue/1"});
    in.GearDeployed = true;
    // The armed call is requested again: the controller does not remember it and relies on the
    // sources to play it once. GearDown with Now cuts in, and HereComesTheGear with Next is placed
    // to follow it.
    EXPECT_EQ(s.Step(in), (Strings{"H2000GearArmed/Queue/1", "GearDown/Now/0", "HereComesTheGear/Next/0"}));
    EXPECT_EQ(s.rec.effects, (Strings{"GearDeploy/Now/0", "GearDeployOutside/Now/0"}));
}

TEST(Callouts, TurnCalls) {
    struct Case {
        const char* name;
        TAEM_PHASE phase;
        float angle;
        float secondsToRollIn;
        float altitude;
        Strings expected;
    };
    // This pair opens each runway group. The last calls differ by altitude: overlays at 11000 ft
    // and above, the two ditching calls at 9500 ft.
    const Strings runway = {"HoustonRunwayIsInSight/Queue/4", "AtlantisHoustonCopyFieldInSight/Queue/4"};
    // Takes the first list by value and appends to that copy, so runway stays unchanged for the
    // other rows.
    auto with = [](Strings a, const Strings& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The roll-in calls need a turn of some size: 20 degrees at 21.5 s gives them, 14 degrees at
    // the same time does not. In HDG270 the call changes with the angle: 205 is coming up on the
    // 180, 190 is silent, 180 is on it. In PREFNL the angle no longer holds back the runway calls,
    // as the 200 degree row shows.
    const Case cases[] = {
        {"roll-in, high", TAEM_PHASE::ACQ, 20.0f, 21.5f, 11000.0f,
         with({"H20SecToLeftHandRollCorrected/Next/0", "AtlantisHoustonEnergyApproachingHac/Queue/0", "Okay/Queue/0"},
              with(runway, {"IHavePrettyDarnGoodOverlays/Queue/4"}))},
        {"roll-in, lower", TAEM_PHASE::ACQ, 30.0f, 9.5f, 9500.0f, {"About7SecLeftRollEditedCorrected/Next/0"}},
        {"roll-in, small turn", TAEM_PHASE::ACQ, 14.0f, 21.5f, 9500.0f,
         with(runway, {"IAmDitchingUpForNow/Queue/4", "IAmDitchingThemAsWell/Queue/4"})},
        {"coming up on the 180",
         TAEM_PHASE::HDG270,
         205.0f,
         0.0f,
         20000.0f,
         {"O321RollingLeft/Next/0", "ComingUpOnThe180/Idle/0"}},
        {"on at the 180",
         TAEM_PHASE::HDG270,
         180.0f,
         0.0f,
         20000.0f,
         {"O321RollingLeft/Next/0", "AtlantisHoustonOnAt180/Now/0", "CopyOnAt180/Next/0"}},
        {"between the calls", TAEM_PHASE::HDG270, 190.0f, 0.0f, 20000.0f, {"O321RollingLeft/Next/0"}},
        {"on at the 90",
         TAEM_PHASE::HDG180,
         90.0f,
         0.0f,
         20000.0f,
         {"O321RollingLeft/Next/0", "AtlantisHoustonYoureOnAt90/Now/0", "CopyOnAt90/Queue/0"}},
        // A turn call leaves out the runway calls that the small angle would give.
        {"turn call first",
         TAEM_PHASE::HDG180,
         20.0f,
         0.0f,
         20000.0f,
         {"O321RollingLeft/Next/0", "AtlantisHoustonYoureOnAt90/Now/0", "CopyOnAt90/Queue/0"}},
        {"past the cone", TAEM_PHASE::PREFNL, 200.0f, 0.0f, 20000.0f,
         with(runway, {"IHavePrettyDarnGoodOverlays/Queue/4"})},
        {"runway not yet in reach", TAEM_PHASE::PREFNL, 0.0f, 0.0f, 8000.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalloutScene s;
        CalloutInputs in = Quiet();
        in.TaemPhase = c.phase;
        in.HacTurnAngle = c.angle;
        in.SecondsToRollIn = c.secondsToRollIn;
        in.AltitudeFt = c.altitude;
        in.NavigationAltitudeFt = c.altitude;
        // Small enough to let the runway calls through; the value from Quiet would suppress them
        // in all rows.
        in.Yaw = 0.1f;
        in.InterceptAngle = 0.0f;  // no cone-deviation calls here
        in.BankCommandHalf = 5.0f;
        EXPECT_EQ(s.Step(in), c.expected);
    }
    // A large yaw input keeps the runway calls back.
    CalloutScene s;
    CalloutInputs in = Quiet();
    in.TaemPhase = TAEM_PHASE::PREFNL;
    // Negative, to show that the limit applies to the size of the yaw input and not just to
    // positive values.
    in.Yaw = -0.35f;
    EXPECT_EQ(s.Step(in), Strings{});
}

// One controller runs through the whole cycle, and the order of the steps matters: a deviation is
// called, stays open until the orbiter is back on the cone with little bank, and is then closed by
// its own call.
TEST(Callouts, ConeDeviationCycle) {
    CalloutScene s;
    CalloutInputs in = Quiet();
    in.TaemPhase = TAEM_PHASE::HDG;
    in.HacTurnAngle = 100.0f;
    in.InterceptAngle = 200.0f;
    in.BankCommandHalf = 2.0f;
    in.VerticalCommandScaled = 2.0f;

    // More than 500 outside the cone, so the deviation is called and the flag is set.
    in.HacRadiusError = 600.0f;
    EXPECT_EQ(s.Step(in), (Strings{"O321RollingLeft/Next/0", "LittleOutside/Next/0"}));
    EXPECT_TRUE(s.controller.HacDeviationCalled());
    in.HacRadiusError = 0.0f;  // back on the cone, but still banking hard: no call yet
    EXPECT_EQ(s.Step(in), Strings{"O321RollingLeft/Next/0"});
    in.HacRadiusError = -501.0f;
    EXPECT_EQ(s.Step(in), (Strings{"O321RollingLeft/Next/0", "LittleInside/Next/0"}));
    // Exactly 500 counts as on the cone, while -501 one step earlier was a deviation. With the
    // bank command down from 2.0 to 0.8 the return is called and the flag cleared.
    in.HacRadiusError = -500.0f;
    in.BankCommandHalf = 0.8f;
    EXPECT_EQ(s.Step(in), (Strings{"O321RollingLeft/Next/0", "OnTheHac/Next/0", "YouGotIt/Idle/0"}));
    EXPECT_FALSE(s.controller.HacDeviationCalled());
    // With no deviation open and both commands small, being on the cone gets the steady call
    // instead of OnTheHac.
    in.BankCommandHalf = 0.2f;
    in.VerticalCommandScaled = 0.2f;
    EXPECT_EQ(s.Step(in), (Strings{"O321RollingLeft/Next/0", "YoureOnAndOn/Next/0"}));

    // Within 10 degrees of the intercept, and below 15 degrees of turn, no cone calls.
    in.HacRadiusError = 900.0f;
    // 190 is exactly 10 degrees from the intercept angle of 200, which is still inside the quiet
    // zone, so an error of 900 goes uncalled.
    in.HacTurnAngle = 190.0f;
    EXPECT_EQ(s.Step(in), Strings{"O321RollingLeft/Next/0"});
    in.HacTurnAngle = 14.0f;
    // Below 15 degrees the rolling call stops as well. The flag stays false, so the uncalled error
    // was not stored as a deviation either.
    EXPECT_EQ(s.Step(in), Strings{});
    EXPECT_FALSE(s.controller.HacDeviationCalled());
}

TEST(Callouts, SqueakSmoothing) {
    CalloutScene s;
    CalloutInputs in = Quiet();
    in.WOW = true;
    in.GearContactML = true;
    s.Step(in);
    EXPECT_EQ(s.rec.effects, (Strings{"SqueakMainLeft/Repeat/0", "RumbleMain/Now/0"}));
    // Each step moves the contact three quarters of the way to its target: from 0 to 0.75, then
    // 0.75 + 0.75 * 0.25 = 0.9375, then 0.984375.
    EXPECT_FLOAT_EQ(s.controller.WheelContact().x, 0.75f);
    for (float expected : {0.9375f, 0.984375f}) {
        s.Step(in);
        // The wheel still touches, but the contact before the step was already high, so neither
        // squeak nor rumble start is requested again.
        EXPECT_TRUE(s.rec.effects.empty());
        EXPECT_FLOAT_EQ(s.controller.WheelContact().x, expected);
    }
    // A bounce of one step drops the contact to 0.25 or so; the next contact squeaks again.
    in.GearContactML = false;
    s.Step(in);
    // A quarter of 0.984375 remains after one step without contact. That is low enough for the
    // next touch to count as new.
    EXPECT_NEAR(s.controller.WheelContact().x, 0.24609375f, 1e-6f);
    in.GearContactML = true;
    s.Step(in);
    EXPECT_EQ(s.rec.effects, (Strings{"SqueakMainLeft/Repeat/0", "RumbleMain/Now/0"}));

    // The three wheels at once: left main, nose, right main.
    CalloutScene all;
    in = Quiet();
    in.WOW = true;
    in.GearContactML = in.GearContactN = in.GearContactMR = true;
    all.Step(in);
    // RumbleMain is requested once per main wheel. On the real sources the second start leaves the
    // running loop alone.
    EXPECT_EQ(all.rec.effects, (Strings{"SqueakMainLeft/Repeat/0", "RumbleMain/Now/0", "SqueakNose/Repeat/0",
                                        "RumbleNose/Now/0", "SqueakMainRight/Repeat/0", "RumbleMain/Now/0"}));
}

TEST(Callouts, LoopLevelsFollowTheAirspeed) {
    using L = AudioController::LoopLevels;
    // At 40 kt the rumble is at half, the outside wind at 40 / 300 = 0.133, the inside wind at 0.4
    // of that, about 0.053, and the wind pitch at zero.
    EXPECT_EQ(L::ForAirspeed(40.0f), (L{0.5f, 0.5f, 0.4f * 40.0f / 300.0f, 40.0f / 300.0f, 0.0f}));
    EXPECT_EQ(L::ForAirspeed(0.0f), (L{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
    // A negative airspeed gives zeros, not negative volumes.
    EXPECT_EQ(L::ForAirspeed(-20.0f), (L{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
    const L fast = L::ForAirspeed(300.0f);
    EXPECT_FLOAT_EQ(fast.RumbleVolume, 1.0f);
    // 0.4 is also the volume that wake gives this source, so at 300 kt the inside wind is back at
    // its set-up level.
    EXPECT_FLOAT_EQ(fast.AirframeWindInsideVolume, 0.4f);
    EXPECT_FLOAT_EQ(fast.AirframeWindOutsideVolume, 1.0f);
    EXPECT_FLOAT_EQ(fast.AirframeWindPitch, 1.0f);
    // The pitch goes on rising past 300 kt.
    EXPECT_FLOAT_EQ(L::ForAirspeed(500.0f).AirframeWindPitch, 2.0f);

    // On the orbiter's sources.
    Audio::testing::AudioScene scene;
    AudioController controller(scene.b());
    CalloutInputs in = Quiet();
    in.EquivalentAirspeedKts = 40.0f;
    // Without a recorder the step acts on the component passed to the constructor, so the levels
    // can be read from its sources.
    controller.Step(in);
    Audio::AudioSourcesBehaviour& b = scene.b();
    EXPECT_FLOAT_EQ(b.SourceRumbleMainInside->volume(), 0.5f);
    EXPECT_FLOAT_EQ(b.SourceRumbleNoseInside->pitch(), 0.5f);
    in.EquivalentAirspeedKts = 300.0f;
    controller.Step(in);
    EXPECT_FLOAT_EQ(b.SourceAirframeWindInside->volume(), 0.4f);
    EXPECT_FLOAT_EQ(b.SourceAirframeWindInside->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(b.SourceAirframeWindOutside->volume(), 1.0f);
}

TEST(Callouts, ConstructionMutesTheOutsideSounds) {
    Audio::testing::AudioScene scene;
    Audio::AudioSourcesBehaviour& b = scene.b();
    // Puts the inside group in the opposite state first. The checks then show that construction
    // actively enables the inside and mutes the outside, rather than leaving what it finds.
    b.DisableInside();
    AudioController controller(b);
    EXPECT_TRUE(b.SourceAirframeWindOutside->mute());
    EXPECT_TRUE(b.SourceApuOutside->mute());
    EXPECT_FALSE(b.SourceAirframeWindInside->mute());
    EXPECT_FALSE(b.SourceRadio->mute());
}

// Descending through 8000 ft on the real sources, with calls of 2 s: the runway
// calls queue up above 8000 ft; H8000 is requested on every step in its band,
// sounds once, and goes ahead of the calls still queued.
TEST(Callouts, DescentThroughTheBandSoundsEachCallOnce) {
    // Calls of 2 s are longer than the time between requests, so the queue fills while the orbiter
    // descends.
    Audio::testing::AudioScene scene(2.0);
    AudioController controller(scene.b());
    CalloutInputs in = Quiet();
    in.TaemPhase = TAEM_PHASE::PREFNL;
    in.Yaw = 0.0f;
    Strings started;
    // 5 ft per step of 0.05 s from 8300 ft: the band is entered at 3.05 s, while
    // the second runway call plays.
    for (float h = 8300.0f; h > 7600.0f; h -= 5.0f) {
        in.AltitudeFt = in.NavigationAltitudeFt = h;
        // The request comes before time moves. HoustonRunwayIsInSight therefore starts inside Step
        // on an idle radio and is missing from started, which collects only what Run sees the
        // queue start.
        controller.Step(in);
        for (const std::string& name : scene.Run(0.05)) started.push_back(name);
    }
    // The loop covers 140 steps, 7 s. The last call starts at about 8 s, so the queue needs this
    // extra time to empty.
    for (const std::string& name : scene.Run(10.0)) started.push_back(name);
    // H8000 is requested at 3.05 s, waits for the call running from 2 to 4 s, and then goes ahead
    // of the two ditching calls.
    EXPECT_EQ(started,
              (Strings{"AtlantisHoustonCopyFieldInSight", "H8000", "IAmDitchingUpForNow", "IAmDitchingThemAsWell"}));
    Strings recorded;
    for (const AudioReplayEntry& e : AudioReplayFrame::Collect().Entries) {
        // The cast to ERadioClips holds because this descent requests no effects, so the recorded
        // clip numbers are all radio clips.
        recorded.push_back(std::string(Audio::Setup::ToString(static_cast<ERadioClips>(e.mClip))) + "/" +
                           ModeName(e.Queue) + "/" + std::to_string(e.Priority));
    }
    // Order of request, not of sound: H8000 comes last here but was heard third. It is asked for
    // on 19 steps, 7995 down to 7905 ft, and recorded once, because a clip is blocked from the
    // moment it is queued.
    EXPECT_EQ(recorded, (Strings{"HoustonRunwayIsInSight/Queue/4", "AtlantisHoustonCopyFieldInSight/Queue/4",
                                 "IAmDitchingUpForNow/Queue/4", "IAmDitchingThemAsWell/Queue/4", "H8000/Next/0"}));
}

}  // namespace
}  // namespace KORV
