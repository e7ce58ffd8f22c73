/*
 * Feeds hand-made HudInput records to HudBehaviour::UpdateConfig and checks the HudConfig it
 * leaves behind. Cruise supplies a plain starting input, and the tests change the fields their
 * rule depends on. The object carries state between updates, such as the cage factor, the last
 * symbol positions and the moment the gear locked, so some tests use a new object per case while
 * the sequence tests depend on the order of their updates. The blink state is static and follows
 * the global simulated clock, which has to be set before UpdateBlink is called. The last test
 * covers HudConfig::Lerp without any HudBehaviour object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "cockpit/HudBehaviour.h"
#include "flight/records/StepOrder.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using KORV::HudBehaviour;
using KORV::TAEM_PHASE;
using Visibility = HudBehaviour::ElementVisibility;
using Mode = Visibility::Mode;

namespace {

// The cage test counts on a step of 1/180 s: its 450 updates are meant to be 2.5 s, so another
// step size would change the cage factor it expects.
constexpr float kStep = KORV::StepOrder::FixedDeltaTime;
// 8000 * tan(5 degrees): where a velocity along the body's nose sits in the tilted display.
constexpr float kNoseHeight = 699.9093f;

const char* ModeName(Mode m) {
    switch (m) {
        case Mode::OFF: return "OFF";
        case Mode::ON: return "ON";
        case Mode::FLASH: return "FLASH";
    }
    // Reached for a value outside the three enumerators, which the underlying type can hold;
    // without it the function would end with no return value.
    return "?";
}

::testing::AssertionResult IsMode(const Visibility& v, Mode expected) {
    // Compares the stored mode instead of converting to bool, because the bool value of FLASH
    // changes with the blink clock and could not tell FLASH from ON or OFF.
    if (v._mode == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mode " << ModeName(v._mode) << ", expected " << ModeName(expected);
}

// Level flight high on the approach, gear up, 1 g.
HudBehaviour::HudInput Cruise() {
    // Fields not set here keep the HudInput defaults. At 20000 ft the automatic declutter gives
    // level 0, so a test that needs the digital readouts has to lower the altitude.
    HudBehaviour::HudInput in;
    in.AltitudeFt = 20000.0f;
    in.EquivalentAirspeedKts = 280.0f;
    // The first two arguments are roll and pitch, in that order: CopiesTheFlightValues expects 3
    // as the roll and -12 as the pitch.
    in.Attitude = KORV::AttitudeDirection(3.0f, -12.0f, 90.0f);
    in.Phase = TAEM_PHASE::ACQ;
    in.Velocity = Vector3{0.0f, 0.0f, 150.0f};
    // Divided by 9.81 this gives 1 g, inside the limits, so the acceleration readout does not
    // flash unless a test changes it.
    in.SpecificForce = Vector3{0.0f, 9.81f, 0.0f};
    // This time drives the gear-locked message; the blinking runs on the separate KorvTime clock.
    in.SimulatedTime = 10.0f;
    in.DeltaTime = kStep;
    return in;
}

// Replay frames copy the record: plain memory copies, no allocation.
static_assert(std::is_trivially_copyable_v<HudBehaviour::HudConfig>);

// Puts the process-wide clock and blink state back when the test's scope ends, also after an early
// return, so later tests do not inherit a dark phase. The clock is set before UpdateBlink because
// the blink state is worked out from it.
struct ClockReset {
    ~ClockReset() {
        KORV::KorvTime::SetSimulatedTime(0.0f);
        Visibility::UpdateBlink();
    }
};

}  // namespace

TEST(HudConfigTest, ConstructionIsAllOffAndZero) {
    const HudBehaviour hud;
    EXPECT_EQ(hud.DeclutterLevel, 0);
    EXPECT_TRUE(hud.AutoDeclutter);
    EXPECT_FALSE(hud.AutoDeclutterRunway);
    // UpdateConfig works from the HudInput record, so the tests run without an orbiter.
    EXPECT_EQ(hud.Orbiter(), nullptr);
    EXPECT_EQ(hud.Config(), HudBehaviour::HudConfig{});
    EXPECT_TRUE(IsMode(hud.Config().showBoresight, Mode::OFF));
    EXPECT_FALSE(hud.Config().taemPhase.HasValue());
    EXPECT_FALSE(hud.Config().gearStatus.HasValue());
}

TEST(HudConfigTest, CopiesTheFlightValues) {
    HudBehaviour hud;
    HudBehaviour::HudInput in = Cruise();
    in.Velocity = Vector3{3.0f, -40.0f, 120.0f};
    // Command and position get different values, so a mix-up between the two would show.
    in.SpeedbrakeCommand = 0.65f;
    in.SpeedbrakePosition = 0.4f;
    in.ReferenceFlightPathAngle = -0.3f;
    in.WONG = true;
    in.SpecificForce = Vector3{0.5f, 14.715f, -2.0f};
    hud.UpdateConfig(in);
    const HudBehaviour::HudConfig& c = hud.Config();
    EXPECT_FLOAT_EQ(c.roll, 3.0f);
    EXPECT_FLOAT_EQ(c.pitch, -12.0f);
    EXPECT_FLOAT_EQ(c.altitude, 20000.0f);
    EXPECT_TRUE(c.altitudeIsRadar);
    EXPECT_FLOAT_EQ(c.airspeed, 280.0f);
    // The components are 3, -40 and 120 m/s, so the length is sqrt(16009), about 126.53, and times
    // 1.9438444 that is about 245.9 kt. The vertical part counts as well.
    EXPECT_NEAR(c.groundspeed, std::sqrt(9.0f + 1600.0f + 14400.0f) * 1.9438444f, 1e-3f);
    EXPECT_FLOAT_EQ(c.speedbrakeCommand, 0.65f);
    EXPECT_FLOAT_EQ(c.speedbrakeActual, 0.4f);
    EXPECT_FLOAT_EQ(c.flareAngle, -0.3f);
    EXPECT_TRUE(c.rolloutSpeedIsGroundSpeed);
    // Only the y component enters: 14.715 / 9.81 = 1.5. The length of the whole vector would give
    // about 1.515 and fail.
    EXPECT_FLOAT_EQ(c.normalAcceleration, 1.5f);
    EXPECT_EQ(c.taemPhase.view(), "ACQ");
    for (const Visibility* always : {&c.showSpeedbrake, &c.showHorizon, &c.showBoresight, &c.showCss})
        EXPECT_TRUE(IsMode(*always, Mode::ON));
}

TEST(HudConfigTest, DeclutterLevelFollowsTheAltitude) {
    struct Case {
        float alt;
        bool runwayDeclutter;
        int level;
    };
    // Below 4000 ft the level is 2 whichever way the flag is set. From 4000 ft to just under 10000
    // ft it is 1 with AutoDeclutterRunway and 0 without, and from 10000 ft it is 0 even with the
    // flag. The pairs 3999/4000 and 9999/10000 show that each limit belongs to the band above it.
    const Case cases[] = {
        {3999.0f, false, 2}, {3999.0f, true, 2},  {4000.0f, true, 1},  {6000.0f, true, 1},
        {9999.0f, true, 1},  {10000.0f, true, 0}, {6000.0f, false, 0}, {4000.0f, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("alt " + std::to_string(k.alt) + (k.runwayDeclutter ? " runway" : ""));
        HudBehaviour hud;
        hud.AutoDeclutterRunway = k.runwayDeclutter;
        HudBehaviour::HudInput in = Cruise();
        in.AltitudeFt = k.alt;
        hud.UpdateConfig(in);
        const HudBehaviour::HudConfig& c = hud.Config();
        // Stops here on a wrong level, since the expected modes below are derived from k.level and
        // would only repeat the same failure.
        ASSERT_EQ(hud.DeclutterLevel, k.level);
        // Tapes and digital readouts replace each other at level 2. The runway overlay is already
        // gone at level 1, the pitch ladder only at level 2.
        const Mode tapes = k.level < 2 ? Mode::ON : Mode::OFF;
        const Mode digital = k.level == 2 ? Mode::ON : Mode::OFF;
        EXPECT_TRUE(IsMode(c.showAltitudeTape, tapes));
        EXPECT_TRUE(IsMode(c.showAirspeedTape, tapes));
        EXPECT_TRUE(IsMode(c.showGlideslopeIndicator, tapes));
        // The acceleration readout can follow the tapes here because Cruise flies in ACQ;
        // PhaseDependentElements shows it off at level 0 from PREFNL on.
        EXPECT_TRUE(IsMode(c.showNormalAcceleration, tapes));
        EXPECT_TRUE(IsMode(c.showDigitalAltitude, digital));
        EXPECT_TRUE(IsMode(c.showDigitalAirspeed, digital));
        EXPECT_TRUE(IsMode(c.showRunwayOverlay, k.level == 0 ? Mode::ON : Mode::OFF));
        EXPECT_TRUE(IsMode(c.showPitchScales, k.level <= 1 ? Mode::ON : Mode::OFF));
    }
}

TEST(HudConfigTest, ManualDeclutterLevelIsKept) {
    HudBehaviour hud;
    hud.AutoDeclutter = false;
    // At 500 ft the automatic rule would choose 2, so a level still at 1 after the update shows
    // that AutoDeclutter gates it. Level 1 keeps the tapes but drops the runway overlay.
    hud.DeclutterLevel = 1;
    HudBehaviour::HudInput in = Cruise();
    in.AltitudeFt = 500.0f;
    hud.UpdateConfig(in);
    EXPECT_EQ(hud.DeclutterLevel, 1);
    EXPECT_TRUE(IsMode(hud.Config().showAltitudeTape, Mode::ON));
    EXPECT_TRUE(IsMode(hud.Config().showRunwayOverlay, Mode::OFF));
    EXPECT_TRUE(IsMode(hud.Config().showDigitalAltitude, Mode::OFF));
}

TEST(HudConfigTest, OnTheGround) {
    struct Case {
        bool wow, wong;
        Mode ladder;
    };
    // Level 2 (low): the ladder comes back after main-gear touchdown until the nose is down.
    for (const Case k : {Case{false, false, Mode::OFF}, Case{true, false, Mode::ON}, Case{true, true, Mode::OFF}}) {
        SCOPED_TRACE(std::string("wow ") + (k.wow ? "1" : "0") + " wong " + (k.wong ? "1" : "0"));
        HudBehaviour hud;
        HudBehaviour::HudInput in = Cruise();
        // 5 ft gives level 2, so in the air it is the digital readouts that are shown, not the
        // tapes.
        in.AltitudeFt = 5.0f;
        in.Phase = k.wow ? TAEM_PHASE::WOW : TAEM_PHASE::FNLFLR;
        in.WOW = k.wow;
        in.WONG = k.wong;
        in.GearDeployed = in.GearDownAndLocked = true;
        hud.UpdateConfig(in);
        const HudBehaviour::HudConfig& c = hud.Config();
        // With WOW set, the altitude, airspeed, phase and velocity vector elements go off and the
        // rollout speed takes their place. The ground speed flag follows WONG instead, so it is
        // still false between the two touchdowns.
        const Mode air = k.wow ? Mode::OFF : Mode::ON;
        EXPECT_TRUE(IsMode(c.showPitchScales, k.ladder));
        EXPECT_TRUE(IsMode(c.showDigitalAltitude, air));
        EXPECT_TRUE(IsMode(c.showDigitalAirspeed, air));
        EXPECT_TRUE(IsMode(c.showTaemPhase, air));
        EXPECT_TRUE(IsMode(c.showVelocityVector, air));
        EXPECT_TRUE(IsMode(c.showRolloutSpeed, k.wow ? Mode::ON : Mode::OFF));
        EXPECT_EQ(c.rolloutSpeedIsGroundSpeed, k.wong);
        EXPECT_TRUE(IsMode(c.showGuidance, Mode::OFF));  // past FLARE
    }
}

TEST(HudConfigTest, PhaseDependentElements) {
    struct Case {
        TAEM_PHASE phase;
        float alt;
        float fpa;
        Mode accel, guidance, flare, ogs;
    };
    // The two PREFNL rows differ only in height, so at a reference angle of -0.2 the flare
    // indicator goes off somewhere between 5000 and 5400 ft. The two FLARE rows are one foot apart
    // and place the OGS indicator's lower limit: off at 1800 ft, on just above it. Guidance is
    // still on in FLARE and off in FNLFLR.
    const Case cases[] = {
        {TAEM_PHASE::HDG90, 5000.0f, -0.2f, Mode::ON, Mode::ON, Mode::OFF, Mode::OFF},
        {TAEM_PHASE::PREFNL, 5000.0f, -0.2f, Mode::OFF, Mode::ON, Mode::ON, Mode::ON},
        {TAEM_PHASE::PREFNL, 5400.0f, -0.2f, Mode::OFF, Mode::ON, Mode::OFF, Mode::ON},
        {TAEM_PHASE::OGS, 5000.0f, -0.6f, Mode::OFF, Mode::ON, Mode::OFF, Mode::ON},
        {TAEM_PHASE::FLARE, 1800.0f, -0.05f, Mode::OFF, Mode::ON, Mode::ON, Mode::OFF},
        {TAEM_PHASE::FLARE, 1801.0f, -0.05f, Mode::OFF, Mode::ON, Mode::ON, Mode::ON},
        {TAEM_PHASE::FNLFLR, 100.0f, -0.05f, Mode::OFF, Mode::OFF, Mode::OFF, Mode::OFF},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(KORV::ToString(k.phase)) + " at " + std::to_string(k.alt));
        HudBehaviour hud;
        hud.AutoDeclutter = false;  // level 0 everywhere: only the phase rules differ
        HudBehaviour::HudInput in = Cruise();
        in.Phase = k.phase;
        in.AltitudeFt = k.alt;
        in.ReferenceFlightPathAngle = k.fpa;
        hud.UpdateConfig(in);
        const HudBehaviour::HudConfig& c = hud.Config();
        EXPECT_TRUE(IsMode(c.showNormalAcceleration, k.accel));
        EXPECT_TRUE(IsMode(c.showGuidance, k.guidance));
        EXPECT_TRUE(IsMode(c.showFlareIndicator, k.flare));
        EXPECT_TRUE(IsMode(c.showOGSIndicator, k.ogs));
    }
}

TEST(HudConfigTest, PhaseTexts) {
    // The HDG phases share one text, so a recorded text cannot be mapped back to a single phase.
    const std::pair<TAEM_PHASE, const char*> cases[] = {
        {TAEM_PHASE::STURN, "STURN"}, {TAEM_PHASE::ACQ, "ACQ"},       {TAEM_PHASE::HDG, "HDG"},
        {TAEM_PHASE::HDG360, "HDG"},  {TAEM_PHASE::HDG270, "HDG"},    {TAEM_PHASE::HDG180, "HDG"},
        {TAEM_PHASE::HDG90, "HDG"},   {TAEM_PHASE::PREFNL, "PREFNL"}, {TAEM_PHASE::CAPT, "CAPT"},
        {TAEM_PHASE::OGS, "OGS"},     {TAEM_PHASE::FLARE, "FLARE"},   {TAEM_PHASE::FNLFLR, "FNLFLR"},
        {TAEM_PHASE::WOW, "WOW"},
    };
    // One object serves all phases, because each update has to replace the text left by the phase
    // before it.
    HudBehaviour hud;
    HudBehaviour::HudInput in = Cruise();
    for (const auto& [phase, text] : cases) {
        in.Phase = phase;
        hud.UpdateConfig(in);
        EXPECT_EQ(hud.Config().taemPhase.view(), text);
    }
}

TEST(HudConfigTest, VelocityVectorIsCagedUntilPrefinalThenOpensOverFiveSeconds) {
    HudBehaviour hud;
    HudBehaviour::HudInput in = Cruise();
    in.Phase = TAEM_PHASE::HDG180;
    in.Velocity = Vector3{0.0f, 0.0f, 150.0f};
    // The cage factor starts at 0, so the 1 after a single update shows that caging is immediate;
    // only the opening is gradual.
    hud.UpdateConfig(in);
    EXPECT_EQ(hud.Config().velocityVector, Vector2::zero());
    EXPECT_FLOAT_EQ(hud.Config().velocityVectorIsCaged, 1.0f);

    in.Phase = TAEM_PHASE::PREFNL;
    // The factor falls by DeltaTime / 5 per update: 450 steps of 1/180 s take 2.5 s off the 5 s,
    // leaving 0.5.
    for (int i = 0; i < 450; ++i) hud.UpdateConfig(in);  // 2.5 s
    EXPECT_NEAR(hud.Config().velocityVectorIsCaged, 0.5f, 1e-4f);
    EXPECT_NEAR(hud.Config().velocityVector.x, 0.0f, 1e-3f);
    // The symbol sits at (1 - cage) times its free position: 0.5 * 699.91 is about 349.95 above
    // the centre. The velocity is along the nose, so x stays 0.
    EXPECT_NEAR(hud.Config().velocityVector.y, 0.5f * kNoseHeight, 0.1f);

    // Brings the total to 1050 steps, or 5.83 s; without the clamp the factor would be about -0.17
    // and push the symbol past its true place.
    for (int i = 0; i < 600; ++i) hud.UpdateConfig(in);  // well past 5 s: fully open, never below 0
    EXPECT_FLOAT_EQ(hud.Config().velocityVectorIsCaged, 0.0f);
    EXPECT_NEAR(hud.Config().velocityVector.y, kNoseHeight, 1e-2f);

    in.Phase = TAEM_PHASE::HDG;  // a phase before PREFNL cages again at once
    hud.UpdateConfig(in);
    EXPECT_FLOAT_EQ(hud.Config().velocityVectorIsCaged, 1.0f);
    EXPECT_EQ(hud.Config().velocityVector, Vector2::zero());
}

TEST(HudConfigTest, VelocityVectorPointsAlongTheFlightPath) {
    // Uncaged (PREFNL from construction: the cage factor starts at 0).
    struct Case {
        const char* name;
        Vector3 bodyVelocity;
        Vector2 expected;
    };
    const float s10 = std::sin(10.0f * engine::Mathf::Deg2Rad), c10 = std::cos(10.0f * engine::Mathf::Deg2Rad);
    // The display's axis is tilted 5 degrees below the nose, and a position is 8000 times the
    // sideways or upward speed over the forward speed in that tilted frame. Drifting right, the
    // forward part is c10 * cos(5 degrees), which gives x = 8000 * tan(10 degrees) / cos(5
    // degrees), about 1416, while the height stays that of the nose.
    const Case cases[] = {
        // Descending 10 degrees below the nose: 5 degrees below the display's centre.
        {"down 10", Vector3{0.0f, -s10, c10} * 120.0f, Vector2{0.0f, -kNoseHeight}},
        // Drifting right: to the right of the centre.
        {"right 10", Vector3{s10, 0.0f, c10} * 120.0f,
         Vector2{8000.0f * std::tan(10.0f * engine::Mathf::Deg2Rad) / std::cos(5.0f * engine::Mathf::Deg2Rad),
                 kNoseHeight}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HudBehaviour hud;
        HudBehaviour::HudInput in = Cruise();
        in.Phase = TAEM_PHASE::PREFNL;
        // WorldToLocal keeps its default here, so the vector counts as a body velocity.
        in.Velocity = k.bodyVelocity;
        hud.UpdateConfig(in);
        EXPECT_NEAR(hud.Config().velocityVector.x, k.expected.x, 0.05f);
        EXPECT_NEAR(hud.Config().velocityVector.y, k.expected.y, 0.05f);
    }

    // The same flight path seen from a vehicle pitched 10 degrees nose up: the
    // body transform turns the world velocity into the body frame first.
    HudBehaviour hud;
    HudBehaviour::HudInput in = Cruise();
    in.Phase = TAEM_PHASE::PREFNL;
    in.Velocity = Vector3{0.0f, 0.0f, 120.0f};
    // A negative x angle is nose up, and the inverse takes world vectors into the body. Level
    // motion then runs 10 degrees below the nose, as in the "down 10" case, so the same height is
    // expected.
    in.WorldToLocal = Matrix4x4::Rotate(Quaternion::Euler(-10.0f, 0.0f, 0.0f)).inverse();
    hud.UpdateConfig(in);
    EXPECT_NEAR(hud.Config().velocityVector.y, -kNoseHeight, 0.05f);
}

TEST(HudConfigTest, VelocityVectorHoldsWithoutForwardMotion) {
    HudBehaviour hud;
    HudBehaviour::HudInput in = Cruise();
    in.Phase = TAEM_PHASE::PREFNL;

    // At rest before any motion: centred.
    in.Velocity = Vector3::zero();
    hud.UpdateConfig(in);
    EXPECT_EQ(hud.Config().velocityVector, Vector2::zero());

    in.Velocity = Vector3{0.0f, 0.0f, 100.0f};
    hud.UpdateConfig(in);
    const Vector2 flying = hud.Config().velocityVector;
    // A fatal check, since the loop below compares with this place and a centred start would prove
    // little about holding.
    ASSERT_NEAR(flying.y, kNoseHeight, 0.05f);

    // At rest, backwards, sideways, or a vanishing forward speed: the last place holds.
    const Vector3 held[] = {Vector3::zero(), Vector3{0.0f, 0.0f, -30.0f}, Vector3{0.0f, -5.0f, -30.0f},
                            Vector3{20.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1e-7f}};
    // One object is used throughout because holding needs its memory of the last valid place.
    // Without the hold, zero velocity would divide 0 by 0 and the sideways one 20 by 0, and the
    // backward ones would place a symbol ahead for motion that goes behind.
    for (const Vector3& v : held) {
        in.Velocity = v;
        hud.UpdateConfig(in);
        const Vector2 p = hud.Config().velocityVector;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_FLOAT_EQ(p.x, flying.x);
        EXPECT_FLOAT_EQ(p.y, flying.y);
    }
}

TEST(HudConfigTest, GuidanceSymbol) {
    HudBehaviour hud;
    HudBehaviour::HudInput in = Cruise();
    in.Attitude.roll = 20.0f;
    in.BankCommand = 30.0f;
    in.VerticalCommandScaled = 0.0f;
    hud.UpdateConfig(in);
    EXPECT_TRUE(IsMode(hud.Config().showGuidance, Mode::ON));
    // x is the bank command minus the roll, at 16 per degree: (30 - 20) * 16 = 160.
    EXPECT_NEAR(hud.Config().guidance.x, 160.0f, 1e-3f);
    EXPECT_FLOAT_EQ(hud.Config().guidance.y, 0.0f);

    // Too far: cut back to 669.375 along the same direction, and flashing.
    in.BankCommand = -10.0f;
    // A command of -10 against a roll of 20 gives -30 * 16 = -480. The vertical command counts 80
    // a unit, so 5 gives 400.
    in.VerticalCommandScaled = 5.0f;  // g = (-480, 400), length 624.8: not cut yet
    hud.UpdateConfig(in);
    EXPECT_TRUE(IsMode(hud.Config().showGuidance, Mode::ON));
    in.VerticalCommandScaled = 8.0f;  // g = (-480, 640), length 800
    hud.UpdateConfig(in);
    EXPECT_TRUE(IsMode(hud.Config().showGuidance, Mode::FLASH));
    // Both components are scaled by 669.375 / 800 = 0.8367, giving about (-401.6, 535.5). Limiting
    // each one by itself would change the direction the symbol shows.
    EXPECT_NEAR(hud.Config().guidance.magnitude(), 669.375f, 1e-2f);
    EXPECT_NEAR(hud.Config().guidance.x, -480.0f * 669.375f / 800.0f, 1e-2f);
    EXPECT_NEAR(hud.Config().guidance.y, 640.0f * 669.375f / 800.0f, 1e-2f);

    // Off after the flare: the symbol keeps its last place.
    const Vector2 last = hud.Config().guidance;
    in.Phase = TAEM_PHASE::FNLFLR;
    // Worked out afresh, these commands against the roll of 20 would give (-320, 0), so an
    // unchanged position shows that the hidden symbol is not updated.
    in.BankCommand = 0.0f;
    in.VerticalCommandScaled = 0.0f;
    hud.UpdateConfig(in);
    EXPECT_TRUE(IsMode(hud.Config().showGuidance, Mode::OFF));
    EXPECT_EQ(hud.Config().guidance, last);
}

TEST(HudConfigTest, GearStatusSequence) {
    // The steps run on one object in this order, because the lock message is timed from the first
    // update that sees GearDownAndLocked.
    HudBehaviour hud;
    HudBehaviour::HudInput in = Cruise();
    in.Phase = TAEM_PHASE::FLARE;

    in.AltitudeFt = 2000.0f;  // gear up, high enough: no status
    hud.UpdateConfig(in);
    EXPECT_TRUE(IsMode(hud.Config().showGearStatus, Mode::OFF));
    EXPECT_FALSE(hud.Config().gearStatus.HasValue());

    in.AltitudeFt = 200.0f;  // low with the gear up
    hud.UpdateConfig(in);
    EXPECT_TRUE(IsMode(hud.Config().showGearStatus, Mode::FLASH));
    EXPECT_EQ(hud.Config().gearStatus.view(), "GEAR");

    in.GearDeployed = true;  // on its way down
    hud.UpdateConfig(in);
    EXPECT_TRUE(IsMode(hud.Config().showGearStatus, Mode::ON));
    EXPECT_EQ(hud.Config().gearStatus.view(), "/GR//");

    in.GearDownAndLocked = true;  // locked at t = 100: "GR-DN" for 5 s
    for (const float t : {100.0f, 102.0f, 104.99f}) {
        in.SimulatedTime = t;
        hud.UpdateConfig(in);
        EXPECT_TRUE(IsMode(hud.Config().showGearStatus, Mode::ON)) << t;
        EXPECT_EQ(hud.Config().gearStatus.view(), "GR-DN");
    }
    // The message lasts from 100 up to but not including 105. Later updates still report the lock
    // and must not restart the timing, or the message would never end.
    for (const float t : {105.0f, 200.0f}) {
        in.SimulatedTime = t;
        hud.UpdateConfig(in);
        EXPECT_TRUE(IsMode(hud.Config().showGearStatus, Mode::OFF)) << t;
        EXPECT_EQ(hud.Config().gearStatus.view(), "GR-DN");  // the text stays as it was
    }
}

TEST(HudConfigTest, GlideslopeScale) {
    struct Case {
        float alt, error, dots;
    };
    // A dot is 125 ft up to 5000 ft and 2500 ft from 10000 ft, with a straight line between: 7500
    // ft gives (125 + 2500) / 2 = 1312.5. The result is limited to two dots either way, so -400 /
    // 125 = -3.2 becomes -2 and 6000 / 2500 = 2.4 becomes 2.
    const Case cases[] = {
        {7500.0f, 1312.5f, 1.0f},   // 1312.5 ft a dot halfway up
        {3000.0f, -400.0f, -2.0f},  // 125 ft a dot low down, clamped
        {5000.0f, 125.0f, 1.0f},   {3000.0f, 62.5f, 0.5f},    {10000.0f, -2500.0f, -1.0f},
        {20000.0f, 2500.0f, 1.0f}, {20000.0f, 6000.0f, 2.0f}, {20000.0f, 1250.0f, 0.5f},
    };
    HudBehaviour hud;
    HudBehaviour::HudInput in = Cruise();
    for (const Case& k : cases) {
        in.AltitudeFt = k.alt;
        in.GlideslopeErrorFt = k.error;
        hud.UpdateConfig(in);
        EXPECT_NEAR(hud.Config().glideslopeIndicator, k.dots, 1e-5f) << k.alt << " ft, " << k.error << " ft";
    }
}

TEST(HudConfigTest, AirspeedFlashesAboveItsLimit) {
    struct Case {
        float kts;
        bool gearDown;
        float alt;  // 3000 ft: level 2, digital readout shown; 20000 ft: readout off
        Mode expected;
    };
    // With the gear out, 322 kt is still steady and 322.5 kt flashes; with it up, the same holds
    // for 350 and 350.5 kt. The last row is over the limit with the readout hidden: flashing must
    // not bring a hidden element back.
    const Case cases[] = {
        {330.0f, true, 3000.0f, Mode::FLASH}, {330.0f, false, 3000.0f, Mode::ON}, {322.0f, true, 3000.0f, Mode::ON},
        {322.5f, true, 3000.0f, Mode::FLASH}, {350.0f, false, 3000.0f, Mode::ON}, {350.5f, false, 3000.0f, Mode::FLASH},
        {400.0f, false, 20000.0f, Mode::OFF},
    };
    for (const Case& k : cases) {
        HudBehaviour hud;
        HudBehaviour::HudInput in = Cruise();
        in.EquivalentAirspeedKts = k.kts;
        // This flag alone selects the lower limit; GearDownAndLocked keeps its default, so the
        // limit applies while the gear is still on its way down.
        in.GearDeployed = k.gearDown;
        in.AltitudeFt = k.alt;
        hud.UpdateConfig(in);
        EXPECT_TRUE(IsMode(hud.Config().showDigitalAirspeed, k.expected))
            << k.kts << " kt, gear " << (k.gearDown ? "down" : "up") << ", " << k.alt << " ft";
    }
}

TEST(HudConfigTest, NormalAccelerationFlashesOutsideItsLimits) {
    struct Case {
        float g;
        float alt;  // 20000 ft: level 0, readout shown; 3000 ft: level 2, readout off
        Mode expected;
    };
    // The limits themselves count as inside: 2.5 g and -1 g stay steady, while 2.51 g and -1.2 g
    // flash. Level 2 hides the readout even when a limit is passed.
    const Case cases[] = {
        {1.0f, 20000.0f, Mode::ON},  {2.5f, 20000.0f, Mode::ON},     {2.51f, 20000.0f, Mode::FLASH},
        {-1.0f, 20000.0f, Mode::ON}, {-1.2f, 20000.0f, Mode::FLASH}, {-1.2f, 3000.0f, Mode::OFF},
        {3.0f, 3000.0f, Mode::OFF},
    };
    for (const Case& k : cases) {
        HudBehaviour hud;
        HudBehaviour::HudInput in = Cruise();
        // Multiplied by 9.81 so that the conversion to g in UpdateConfig gives back k.g.
        in.SpecificForce = Vector3{0.0f, k.g * 9.81f, 0.0f};
        in.AltitudeFt = k.alt;
        hud.UpdateConfig(in);
        EXPECT_TRUE(IsMode(hud.Config().showNormalAcceleration, k.expected)) << k.g << " g at " << k.alt << " ft";
    }
}

TEST(HudConfigTest, BlinkFollowsSimulatedTime) {
    ClockReset reset;
    struct Case {
        float t;
        bool lit;
    };
    // The period is 0.5 s with the first half lit, so 0.25 is already dark and 0.5 is lit again.
    // Going from 2.25 back to 2.1 shows that the state comes from the time itself and not from
    // counted toggles. Negative times mirror the positive ones: -0.1 is lit, and -2.6 leaves a
    // remainder of -0.1 and is lit too.
    const Case cases[] = {{0.0f, true}, {0.2f, true},   {0.25f, false}, {0.3f, false}, {0.5f, true},   {0.8f, false},
                          {1.1f, true}, {2.25f, false}, {2.1f, true},   {-0.1f, true}, {-0.3f, false}, {-2.6f, true}};
    for (const Case& k : cases) {
        KORV::KorvTime::SetSimulatedTime(k.t);
        Visibility::UpdateBlink();
        EXPECT_EQ(Visibility::BlinkState(), k.lit) << k.t;
        // Only flash converts to the blink state; on and off give the same bool at every time in
        // the table.
        EXPECT_EQ(static_cast<bool>(Visibility::flash), k.lit) << k.t;
        EXPECT_TRUE(static_cast<bool>(Visibility::on));
        EXPECT_FALSE(static_cast<bool>(Visibility::off));
    }
    // A bool can give only ON or OFF, and a default element is OFF, so FLASH has to be chosen
    // explicitly.
    EXPECT_EQ(Visibility(true), Visibility::on);
    EXPECT_EQ(Visibility(false), Visibility::off);
    EXPECT_EQ(Visibility{}, Visibility::off);
}

TEST(HudConfigTest, LerpInterpolatesNumbersAndKeepsTheFirstRecordsState) {
    // A visibility set in one record is left off in the other, and b has no gear status, so taking
    // state from the wrong side would break a check below.
    HudBehaviour::HudConfig a;
    a.showBoresight = Visibility::on;
    a.showGuidance = Visibility::flash;
    a.taemPhase = "OGS";
    a.gearStatus = "GEAR";
    a.altitudeIsRadar = true;
    a.rolloutSpeedIsGroundSpeed = false;
    a.pitch = -10.0f;
    a.roll = 4.0f;
    a.velocityVector = Vector2{10.0f, -20.0f};
    a.velocityVectorIsCaged = 1.0f;
    a.speedbrakeCommand = 0.2f;
    a.speedbrakeActual = 0.1f;
    a.altitude = 3000.0f;
    a.airspeed = 300.0f;
    a.groundspeed = 310.0f;
    a.flareAngle = -0.3f;
    a.guidance = Vector2{100.0f, 0.0f};
    a.normalAcceleration = 1.0f;
    a.glideslopeIndicator = -1.0f;

    HudBehaviour::HudConfig b;
    b.showHorizon = Visibility::on;
    b.taemPhase = "FLARE";
    b.rolloutSpeedIsGroundSpeed = true;
    b.pitch = -2.0f;
    b.roll = -4.0f;
    b.velocityVector = Vector2{30.0f, 20.0f};
    b.velocityVectorIsCaged = 0.0f;
    b.speedbrakeCommand = 0.6f;
    b.speedbrakeActual = 0.5f;
    b.altitude = 1000.0f;
    b.airspeed = 280.0f;
    b.groundspeed = 290.0f;
    b.flareAngle = -0.1f;
    b.guidance = Vector2{0.0f, 50.0f};
    b.normalAcceleration = 2.0f;
    b.glideslopeIndicator = 1.0f;

    const HudBehaviour::HudConfig m = HudBehaviour::HudConfig::Lerp(a, b, 0.5f);
    // Halfway is the plain mean of each pair, for example (-10 + -2) / 2 = -6 for the pitch and
    // (3000 + 1000) / 2 = 2000 for the altitude.
    EXPECT_FLOAT_EQ(m.pitch, -6.0f);
    EXPECT_FLOAT_EQ(m.roll, 0.0f);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(m.velocityVector, (Vector2{20.0f, 0.0f}));
    EXPECT_FLOAT_EQ(m.velocityVectorIsCaged, 0.5f);
    EXPECT_FLOAT_EQ(m.speedbrakeCommand, 0.4f);
    EXPECT_FLOAT_EQ(m.speedbrakeActual, 0.3f);
    EXPECT_FLOAT_EQ(m.altitude, 2000.0f);
    EXPECT_FLOAT_EQ(m.airspeed, 290.0f);
    EXPECT_FLOAT_EQ(m.groundspeed, 300.0f);
    EXPECT_FLOAT_EQ(m.flareAngle, -0.2f);
    EXPECT_EQ(m.guidance, (Vector2{50.0f, 25.0f}));
    EXPECT_FLOAT_EQ(m.normalAcceleration, 1.5f);
    EXPECT_FLOAT_EQ(m.glideslopeIndicator, 0.0f);
    // Visibilities, texts and flags are the first record's, even past halfway.
    for (const float t : {0.5f, 0.9f, 1.0f}) {
        // At t = 1 the numbers are b's but the phase is still OGS, so the result is not equal to
        // b. A change of state appears only once the later record is passed as the first argument.
        const HudBehaviour::HudConfig r = HudBehaviour::HudConfig::Lerp(a, b, t);
        EXPECT_TRUE(IsMode(r.showBoresight, Mode::ON));
        EXPECT_TRUE(IsMode(r.showHorizon, Mode::OFF));
        EXPECT_TRUE(IsMode(r.showGuidance, Mode::FLASH));
        EXPECT_EQ(r.taemPhase.view(), "OGS");
        EXPECT_EQ(r.gearStatus.view(), "GEAR");
        EXPECT_TRUE(r.altitudeIsRadar);
        EXPECT_FALSE(r.rolloutSpeedIsGroundSpeed);
    }
    // The fraction is clamped.
    EXPECT_EQ(HudBehaviour::HudConfig::Lerp(a, b, -1.0f), a);
    // A fraction of 3 acts as 1: the altitude is 1000, where an unclamped one would give 3000 - 3
    // * 2000 = -3000. Only numbers are compared with b, as the rest stays a's.
    const HudBehaviour::HudConfig beyond = HudBehaviour::HudConfig::Lerp(a, b, 3.0f);
    EXPECT_FLOAT_EQ(beyond.altitude, b.altitude);
    EXPECT_FLOAT_EQ(beyond.glideslopeIndicator, b.glideslopeIndicator);
    EXPECT_EQ(beyond.guidance, b.guidance);
}
