#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/tests/VehicleFixture.h"

using engine::Vector3;
using KORV::AttitudeDirection;
using vehicle_test::FlightControlWorld;
using vehicle_test::kDt;
using CHUTE = KORV::AutoPilotConfiguration::CHUTE_AUTO_MODE;

namespace {

bool AllFinite(const KORV::InputChannels& c) {
    for (float v : {c.Roll, c.Pitch, c.Yaw, c.Rudder, c.Speedbrake, c.WheelbrakeLeft, c.WheelbrakeRight, c.Nosewheel})
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

// Per axis the difference is wrapped into -180..180 before it is divided by dt.
TEST(FlightControlTest, AngleRatesWrapIntoHalfATurn) {
    struct Case {
        Vector3 angles, previous, rates;  // rates at dt = 0.5 s
    };
    const Case cases[] = {
        {{10, 20, 30}, {5, 25, 30}, {10, -10, 0}},
        {{179, -179, 350}, {-179, 179, 10}, {-4, 4, -40}},
        {{10, 0, -180}, {350, 200, 0}, {40, 320, -360}},
        {{180, 0, 0}, {0, 0, 0}, {360, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 r = FlightControlSystem::AngleRates(c.angles, c.previous, 0.5f);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(r[i], c.rates[i]) << "axis " << i << " of " << c.angles[i];
    }
}

TEST(FlightControlTest, ShapeInputKeepsTheSign) {
    struct Case {
        float x, p, y;
    };
    const Case cases[] = {{0.5f, 2, 0.25f}, {-0.5f, 2, -0.25f}, {1, 2, 1},           {-1, 2, -1},
                          {0, 2, 0},        {-0.8f, 1, -0.8f},  {0.25f, 0.5f, 0.5f}, {-0.25f, 0.5f, -0.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(FlightControlSystem::ShapeInput(c.x, c.p), c.y) << c.x << "^" << c.p;
    // sign(0) is +1: neither zero comes out negative.
    EXPECT_FALSE(std::signbit(FlightControlSystem::ShapeInput(0.0f, 2.0f)));
    EXPECT_FALSE(std::signbit(FlightControlSystem::ShapeInput(-0.0f, 2.0f)));
}

// Without augmentation or autoland the stick goes through the square law, the
// speedbrake and wheel brakes straight from the pilot (no wheel brakes in the air).
TEST(FlightControlTest, DirectControlShapesTheStick) {
    FlightControlWorld w;
    w.autopilot->StabilityAugmentation = false;
    w.autopilot->Speedbrake = false;
    w.autopilot->Wheelbrakes = false;
    auto& p = w.pilot();
    p.Pitch = -0.5f;
    p.Roll = 0.3f;
    p.Rudder = -1.0f;
    p.Yaw = 0.6f;
    p.Speedbrake = 0.7f;
    p.WheelbrakeLeft = 0.4f;
    p.WheelbrakeRight = 0.9f;
    p.Nosewheel = 0.2f;
    w.Navigate(1000.0f, 250.0f, {20.0f, -5.0f, 90.0f});
    w.Step(3);
    const auto& c = w.commands();
    EXPECT_FLOAT_EQ(c.Pitch, -0.25f);
    EXPECT_FLOAT_EQ(c.Roll, 0.09f);
    EXPECT_FLOAT_EQ(c.Rudder, -1.0f);
    EXPECT_FLOAT_EQ(c.Yaw, 0.36f);
    EXPECT_FLOAT_EQ(c.Speedbrake, 0.7f);
    EXPECT_EQ(c.WheelbrakeLeft, 0.0f);
    EXPECT_EQ(c.WheelbrakeRight, 0.0f);
    EXPECT_FLOAT_EQ(c.Nosewheel, 0.2f);
    EXPECT_EQ(c.Wind, p.Wind);
    // The pilot's stick is left alone.
    EXPECT_EQ(p.Roll, 0.3f);
    EXPECT_EQ(p.Pitch, -0.5f);
}

// The first augmented step starts from rest (no rates, no accelerations, even
// from an attitude far from zero) with an authority of dt; the authority grows by
// dt a step and is full after one second. Errors of exactly zero take the minus
// side of the constant term.
TEST(FlightControlTest, AuthorityRampsOverTheFirstSecond) {
    FlightControlWorld w;
    w.autopilot->Speedbrake = false;
    FlightControlSystem& f = w.control();
    EXPECT_TRUE(f.mFirstStep);
    EXPECT_EQ(f.mAuthority, 0.0f);
    EXPECT_EQ(w.commands().Speedbrake, 0.5f);

    const AttitudeDirection attitude{0.0f, -10.0f, 123.0f};
    w.Navigate(5000.0f, 250.0f, attitude);
    w.pilot().Pitch = 0.5f;
    w.Step();
    EXPECT_FALSE(f.mFirstStep);
    EXPECT_FLOAT_EQ(f.mAuthority, kDt);
    EXPECT_EQ(f.mLastRates, Vector3::zero());
    EXPECT_EQ(f.mLastAttitude, (Vector3{0.0f, -10.0f, 123.0f}));
    // Had the step used the jump from the zero attitude (-10 degrees of pitch in
    // 1/180 s) the pitch error would be in the thousands.
    EXPECT_GT(w.commands().Pitch, 0.0f);
    EXPECT_LT(w.commands().Pitch, 1e-4f);
    EXPECT_LT(std::fabs(w.commands().Roll), 1e-5f);

    float lastPitch = w.commands().Pitch;
    for (int step = 2; step <= 179; ++step) {
        w.Step();
        ASSERT_NEAR(f.mAuthority, static_cast<float>(step) * kDt, 1e-5f) << "step " << step;
        ASSERT_LT(f.mAuthority, 1.0f);
        ASSERT_GT(w.commands().Pitch, lastPitch);
        lastPitch = w.commands().Pitch;
    }
    // Scaled by the authority every step, the command is still small after a second.
    EXPECT_LT(lastPitch, 0.3f);
    w.Step(2);
    EXPECT_EQ(f.mAuthority, 1.0f);
    w.Step(180 * 4);
    EXPECT_EQ(f.mAuthority, 1.0f);
    // Positive pitch error: pitch up, held within 0.8; zero roll and yaw errors:
    // roll and rudder drift to the minus side.
    EXPECT_EQ(w.commands().Pitch, 0.8f);
    EXPECT_LT(w.commands().Roll, -0.2f);
    EXPECT_LT(w.commands().Rudder, -0.02f);
    EXPECT_GE(w.commands().Roll, -0.8f);
}

// The roll command fades to zero as the bank, led by one second of roll rate,
// nears 55 degrees; the limited value is written back into the pilot channels.
TEST(FlightControlTest, BankLimitFadesTheRollCommand) {
    struct Case {
        float roll;      // degrees
        float rollRate;  // degrees per second
        float stick;
        float limited;
    };
    const Case cases[] = {
        {0, 0, 1, 0.75f},   {0, 0, -1, -0.75f}, {50, 0, 1, 0.25f},      {50, 0, -1, -0.75f}, {-50, 0, -1, -0.25f},
        {60, 0, 1, -0.25f}, {40, 10, 1, 0.25f}, {-40, -10, -1, -0.25f}, {30, 0, 0.4f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("roll " + std::to_string(c.roll) + " rate " + std::to_string(c.rollRate) + " stick " +
                     std::to_string(c.stick));
        FlightControlWorld w;
        w.Navigate(5000.0f, 250.0f, {c.roll - c.rollRate * kDt, 0.0f, 0.0f});
        w.Step();
        w.Navigate(5000.0f, 250.0f, {c.roll, 0.0f, 0.0f});
        w.pilot().Roll = c.stick;
        w.Step();
        EXPECT_NEAR(w.pilot().Roll, c.limited, 2e-3f);
    }
}

// Coordinated turn: the yaw error is the turn rate of the bank at the horizontal
// speed minus the heading rate; the pitch error scales with cos^2 of the bank.
TEST(FlightControlTest, ErrorsUseTheBankInDegrees) {
    const float speed = 100.0f;
    const float turnRate = 57.29578f * 9.81f * std::tan(30.0f * engine::Mathf::Deg2Rad) / speed;
    const auto rudderAfter = [&](float headingRate) {
        FlightControlWorld w;
        w.autopilot->Speedbrake = false;
        w.Place(Vector3{0.0f, 1524.0f, 0.0f}, Vector3{0.0f, -30.0f, speed});  // climb or sink does not count
        for (int i = 0; i < 360; ++i) {
            w.Navigate(5000.0f, 250.0f, {30.0f, 0.0f, 10.0f + headingRate * kDt * static_cast<float>(i)});
            w.Step();
        }
        return w.commands().Rudder;
    };
    // Turning at the coordinated rate: only the small constant drift.
    EXPECT_LT(std::fabs(rudderAfter(turnRate)), 0.03f);
    // Not turning: the rudder pushes into the turn.
    EXPECT_GT(rudderAfter(0.0f), 0.25f);

    const auto pitchAfter = [](float roll) {
        FlightControlWorld w;
        w.autopilot->Speedbrake = false;
        w.pilot().Pitch = 0.2f;
        w.Navigate(5000.0f, 250.0f, {roll, 0.0f, 0.0f});
        w.Step(60);
        return w.commands().Pitch;
    };
    // Errors 1.0 and 0.25 with the +0.1 constant: per step 0.3 dt and 0.15 dt.
    EXPECT_NEAR(pitchAfter(60.0f) / pitchAfter(0.0f), 0.5f, 1e-3f);
}

// At rest the horizontal speed in the coordinated-turn term has a floor,
// so no infinity or NaN reaches the integrators (0/0 at zero bank would poison
// them for the rest of the flight).
TEST(FlightControlTest, NoNotANumberAtRest) {
    for (float roll : {0.0f, 1e-3f, -2.0f}) {
        SCOPED_TRACE("roll " + std::to_string(roll));
        FlightControlWorld w;
        w.Place(Vector3{0.0f, 10.0f, 0.0f}, Vector3::zero());
        w.Navigate(3.0f, 0.0f, {roll, 0.0f, 0.0f});
        for (int i = 0; i < 360; ++i) {
            w.Step();
            ASSERT_TRUE(AllFinite(w.commands())) << "step " << i;
        }
        // Moving off again, the commands are those of a healthy integrator.
        w.Place(Vector3{0.0f, 10.0f, 0.0f}, Vector3{0.0f, 0.0f, 50.0f});
        w.Step(180);
        EXPECT_TRUE(AllFinite(w.commands()));
        EXPECT_LE(std::fabs(w.commands().Rudder), 0.8f);
    }
    // Below the floor the term is that of the floor speed.
    const auto rudderAt = [](float speed) {
        FlightControlWorld w;
        w.Place(Vector3{0.0f, 10.0f, 0.0f}, Vector3{speed, 0.0f, 0.0f});
        w.Navigate(3.0f, 0.0f, {0.5f, 0.0f, 0.0f});
        w.Step(20);
        return w.commands().Rudder;
    };
    EXPECT_EQ(rudderAt(0.0f), rudderAt(FlightControlSystem::MIN_TURN_SPEED));
    EXPECT_EQ(rudderAt(0.5f * FlightControlSystem::MIN_TURN_SPEED), rudderAt(FlightControlSystem::MIN_TURN_SPEED));
}

// Weight on the wheels overrides the control laws whatever the pilot does: the
// main gear opens the speedbrake fully, zeroes roll and hands the rudder to the
// pilot's yaw; the nose gear also pushes the nose down and steers the nosewheel
// with the yaw. At rest on the runway the rudder still comes from the yaw.
TEST(FlightControlTest, WeightOnWheelsOverrides) {
    enum Mode { AUGMENTED, DIRECT, AUTOLAND };
    struct Case {
        Mode mode;
        bool nose;
        float speed;  // m/s along the runway
    };
    std::vector<Case> cases;
    for (Mode m : {AUGMENTED, DIRECT, AUTOLAND})
        for (bool nose : {false, true})
            for (float speed : {80.0f, 0.0f}) cases.push_back({m, nose, speed});
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.nose ? " nose gear" : " main gear") + " speed " +
                     std::to_string(c.speed));
        FlightControlWorld w;
        w.autopilot->StabilityAugmentation = c.mode != DIRECT;
        w.autopilot->FullAutoland = c.mode == AUTOLAND;
        w.navigation->mGuidance.mBankCommand = 10.0f;
        w.Place(Vector3{0.0f, 5.0f, 0.0f}, Vector3{0.0f, 0.0f, c.speed});
        w.Navigate(2.0f, c.speed * 1.9438444f, {2.0f, 3.0f, 0.0f});
        w.Touch(true, c.nose);
        ASSERT_TRUE(w.landingGear().WOW());
        ASSERT_EQ(w.landingGear().WONG(), c.nose);
        auto& p = w.pilot();
        for (int i = 0; i < 90; ++i) {
            p.Roll = 0.6f;
            p.Pitch = 0.7f;
            p.Yaw = -0.4f;
            p.Rudder = 0.9f;
            p.Nosewheel = 0.3f;
            p.Speedbrake = 0.1f;
            w.Step();
            ASSERT_TRUE(AllFinite(w.commands()));
        }
        const auto& cmd = w.commands();
        // Autoland on the nose gear steers with its roll command: 0.05 (10 - 2).
        const float yaw = c.mode == AUTOLAND && c.nose ? 0.4f : -0.4f;
        EXPECT_FLOAT_EQ(p.Yaw, yaw);
        EXPECT_EQ(cmd.Speedbrake, 1.0f);
        EXPECT_EQ(cmd.Roll, 0.0f);
        EXPECT_EQ(cmd.Rudder, p.Yaw);
        if (c.nose) {
            EXPECT_EQ(cmd.Pitch, -0.2857f);
            EXPECT_EQ(cmd.Nosewheel, p.Yaw);
        } else {
            EXPECT_NE(cmd.Pitch, -0.2857f);
            EXPECT_EQ(cmd.Nosewheel, 0.3f);
        }
    }
}

// Commanded wheel brakes: none in the air; on the main gear either the pilot's
// or the automatic command split by the yaw, both held to 0..1.
TEST(FlightControlTest, WheelBrakeCommands) {
    struct Case {
        bool onGround;
        bool automatic;
        float left, right, yaw;
        float wantLeft, wantRight;
    };
    const Case cases[] = {
        {false, false, 0.7f, 0.7f, 0.0f, 0.0f, 0.0f},
        {false, true, 0.7f, 0.7f, 0.0f, 0.0f, 0.0f},
        {true, false, 0.25f, 0.6f, 0.0f, 0.25f, 0.6f},
        {true, false, 1.4f, -0.3f, 0.0f, 1.0f, 0.0f},
        // Automatic, main gear only: the brake command is 0, the yaw splits it.
        {true, true, 0.9f, 0.9f, -0.4f, 0.2f, 0.0f},
        {true, true, 0.0f, 0.0f, 0.5f, 0.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.onGround ? "ground" : "air") + (c.automatic ? " automatic" : " pilot"));
        FlightControlWorld w;
        w.autopilot->Wheelbrakes = c.automatic;
        if (c.onGround) w.Touch(true, false);
        w.control().mBrakeCommand = 0.5f;
        w.pilot().WheelbrakeLeft = c.left;
        w.pilot().WheelbrakeRight = c.right;
        w.pilot().Yaw = c.yaw;
        w.Step();
        EXPECT_FLOAT_EQ(w.commands().WheelbrakeLeft, c.wantLeft);
        EXPECT_FLOAT_EQ(w.commands().WheelbrakeRight, c.wantRight);
        // Without the nose gear on the ground the automatic brake is released.
        EXPECT_EQ(w.control().mBrakeCommand, 0.0f);
    }
}

// Autoland pitch: the guidance law (with the low-altitude terms below 1,900 ft)
// down to 90 ft, blended into the sink-rate law aiming at 0.5 m/s, fully at 45 ft.
TEST(FlightControlTest, FlareBlendsFrom90To45Feet) {
    struct Case {
        float altitude;
        float pitch;
    };
    // Guidance term 0.2 * 0.1 + 0.8 * 0.05 = 0.06; sink rate -2 m/s.
    const Case cases[] = {
        {2500.0f, 0.06f},                                         // guidance only
        {1000.0f, 0.06f + 0.06172839f + 0.15f - 0.03f},           // with the low-altitude terms
        {90.0f, 0.06f + 0.0005f + 0.045f - 0.03f},                // the blend starts
        {67.5f, 0.5f * (0.06403125f + 0.05f * (-2.75f + 2.0f))},  // halfway, aiming at 2.75 m/s
        {45.0f, 0.05f * (-0.5f + 2.0f)},                          // sink-rate law only
        {10.0f, 0.05f * (-0.5f + 2.0f)},
        {-3.0f, 0.05f * (-0.5f + 2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("altitude " + std::to_string(c.altitude));
        FlightControlWorld w;
        w.autopilot->FullAutoland = true;
        w.navigation->mGuidance.mVerticalCommand = 0.1f;
        w.navigation->mGuidance.mVerticalCommandDelta = 0.05f;
        w.navigation->mVelocity = Vector3{0.0f, -2.0f, 100.0f};
        w.Navigate(c.altitude, 200.0f, {0.0f, 0.0f, 0.0f});
        w.pilot().Pitch = -1.0f;  // whatever the pilot does
        w.Step();
        EXPECT_NEAR(w.pilot().Pitch, c.pitch, 1e-6f);
    }
}

// After main-gear touchdown the autoland lowers the nose: pitch -0.4 at 185 kt
// rising to -0.2 at 155 kt and below. In the air the flare law stays.
TEST(FlightControlTest, DerotationOnTheMainGear) {
    struct Case {
        bool mainGear;
        float eas;
        float pitch;
    };
    const float flare = 0.05f * -0.5f;  // sink rate 0 at ground level
    const Case cases[] = {{true, 200.0f, flare}, {true, 185.0f, flare}, {true, 184.0f, -0.4f + 0.2f / 30.0f},
                          {true, 170.0f, -0.3f}, {true, 155.0f, -0.2f}, {true, 100.0f, -0.2f},
                          {false, 170.0f, flare}};
    for (const Case& c : cases) {
        SCOPED_TRACE("EAS " + std::to_string(c.eas) + (c.mainGear ? " on the main gear" : " in the air"));
        FlightControlWorld w;
        w.autopilot->FullAutoland = true;
        w.navigation->mVelocity = Vector3{0.0f, 0.0f, 100.0f};
        w.Navigate(0.0f, c.eas, {0.0f, 5.0f, 0.0f});
        if (c.mainGear) w.Touch(true, false);
        w.Step();
        EXPECT_NEAR(w.pilot().Pitch, c.pitch, 1e-6f);
    }
}

// Automatic gear: armed below 3,000 ft and deployed below 300 ft, overriding the
// pilot; without the automation the pilot's flags stay. The commanded flags are
// copies of the pilot's.
TEST(FlightControlTest, GearAutomation) {
    struct Case {
        bool autoArm, autoDeploy;
        float altitude;
        bool pilotArm, pilotDeploy;
        bool arm, deploy;
    };
    const Case cases[] = {
        {true, true, 3500.0f, true, true, false, false},  {true, true, 3000.0f, false, false, false, false},
        {true, true, 2999.0f, false, false, true, false}, {true, true, 300.0f, false, false, true, false},
        {true, true, 299.0f, false, false, true, true},   {false, false, 100.0f, false, true, false, true},
        {false, true, 100.0f, true, false, true, true},   {true, false, 5000.0f, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("altitude " + std::to_string(c.altitude));
        FlightControlWorld w;
        w.autopilot->ArmGear = c.autoArm;
        w.autopilot->DeployGear = c.autoDeploy;
        w.pilot().ArmGear = c.pilotArm;
        w.pilot().DeployGear = c.pilotDeploy;
        w.Navigate(c.altitude, 250.0f, {0.0f, 0.0f, 0.0f});
        w.Step();
        EXPECT_EQ(w.pilot().ArmGear, c.arm);
        EXPECT_EQ(w.pilot().DeployGear, c.deploy);
        EXPECT_EQ(w.commands().ArmGear, c.arm);
        EXPECT_EQ(w.commands().DeployGear, c.deploy);
    }
}

// Chute automation: armed and (nominal) deployed on the main gear, late deployed
// on the nose gear, jettisoned below 55 KEAS. Each step starts again from the
// pilot's flags, which the automation leaves alone.
TEST(FlightControlTest, ChuteAutomation) {
    struct Case {
        int ground;  // 0 air, 1 main gear, 2 nose gear
        bool autoArm;
        CHUTE deploy;
        bool autoJettison;
        float eas;
        bool arm, deployed, jettison;
    };
    const Case cases[] = {
        {0, true, CHUTE::NOMINAL_DEPLOY, true, 60.0f, false, false, false},
        {1, true, CHUTE::NOMINAL_DEPLOY, true, 60.0f, true, true, false},
        {1, false, CHUTE::LATE_DEPLOY, true, 60.0f, false, false, false},
        {2, true, CHUTE::LATE_DEPLOY, true, 60.0f, true, true, false},
        {2, true, CHUTE::NOMINAL_DEPLOY, true, 60.0f, true, true, false},
        {2, true, CHUTE::OFF, true, 54.0f, true, false, true},
        {0, true, CHUTE::OFF, true, 54.0f, false, false, true},
        {2, true, CHUTE::OFF, true, 55.0f, true, false, false},
        {2, true, CHUTE::OFF, false, 10.0f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ground " + std::to_string(c.ground) + " deploy mode " + std::to_string(int(c.deploy)) + " EAS " +
                     std::to_string(c.eas));
        FlightControlWorld w;
        w.autopilot->ArmChute = c.autoArm;
        w.autopilot->DeployChute = c.deploy;
        w.autopilot->JettisonChute = c.autoJettison;
        if (c.ground > 0) w.Touch(true, c.ground == 2);
        w.Navigate(0.0f, c.eas, {0.0f, 0.0f, 0.0f});
        w.Step();
        EXPECT_EQ(w.commands().ArmChute, c.arm);
        EXPECT_EQ(w.commands().DeployChute, c.deployed);
        EXPECT_EQ(w.commands().JettisonChute, c.jettison);
        EXPECT_FALSE(w.pilot().ArmChute);
        EXPECT_FALSE(w.pilot().DeployChute);
        EXPECT_FALSE(w.pilot().JettisonChute);
        // Faster again: the jettison command is gone the next step.
        w.Navigate(0.0f, 60.0f, {0.0f, 0.0f, 0.0f});
        w.Step();
        EXPECT_FALSE(w.commands().JettisonChute);
    }
}

// Automatic braking with the nose gear down past the threshold: below 40 kt it
// aims at 6 ft/s^2 of deceleration, from 40 to 140 kt at 9 ft/s^2, at 140 kt or
// more it brakes fully once more than 2,500 ft down the runway. Before the
// threshold it is released.
TEST(FlightControlTest, AutobrakeBands) {
    struct Case {
        float speedKts;
        float decelFtS2;
        float zFt;
        float brake;  // after one step from 0.3
    };
    const float k = 0.1f * kDt;
    const Case cases[] = {
        {20.0f, 4.0f, 1000.0f, 0.3f + 2.0f * k},
        {20.0f, 8.0f, 1000.0f, 0.3f - 2.0f * k},
        {39.0f, 6.0f, 1000.0f, 0.3f},
        {41.0f, 6.0f, 1000.0f, 0.3f + 3.0f * k},
        {100.0f, 12.0f, 1000.0f, 0.3f - 3.0f * k},
        {139.0f, 9.0f, 1000.0f, 0.3f},
        {141.0f, 0.0f, 3000.0f, 1.0f},
        {200.0f, 0.0f, 2600.0f, 1.0f},
        {200.0f, 0.0f, 2400.0f, 0.3f},
        {100.0f, 4.0f, 0.0f, 0.0f},
        {20.0f, 4.0f, -500.0f, 0.0f},
    };
    FlightControlWorld w;
    w.autopilot->FullAutoland = false;
    w.Touch(true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speedKts) + " kt, deceleration " + std::to_string(c.decelFtS2) +
                     " ft/s2, " + std::to_string(c.zFt) + " ft down the runway");
        w.SettleGroundRun(c.speedKts, c.decelFtS2);
        ASSERT_NEAR(w.orbiter->lastVelocity().magnitude() * 1.9438444f, c.speedKts, 1e-3f);
        const Vector3 sf = w.orbiter->specificForce();
        ASSERT_NEAR(std::sqrt(sf.x * sf.x + sf.z * sf.z) * 3.28084f, c.decelFtS2, 1e-3f);

        w.navigation->mPositionFt = Vector3{0.0f, 0.0f, c.zFt};
        w.Navigate(0.0f, c.speedKts, {0.0f, 0.0f, 0.0f});
        FlightControlSystem f;
        f.mBrakeCommand = 0.3f;
        w.pilot().Yaw = 0.4f;
        f.ProcessInputs(w.pilot(), *w.orbiter, kDt);
        EXPECT_NEAR(f.mBrakeCommand, c.brake, 1e-6f);
        // Split by the yaw and held to 0..1.
        EXPECT_NEAR(f.Commands().WheelbrakeLeft, std::clamp(c.brake - 0.2f, 0.0f, 1.0f), 1e-6f);
        EXPECT_NEAR(f.Commands().WheelbrakeRight, std::clamp(c.brake + 0.2f, 0.0f, 1.0f), 1e-6f);
    }
}

// Automatic speedbrake: integrates the speed error against min(0.9 Mach, the
// profile's reference airspeed) above 2,900 ft and holds 0.23 below.
TEST(FlightControlTest, AutomaticSpeedbrake) {
    struct Case {
        float altitude, eas, sonicEas, reference;
        int steps;
        float want;  // < 0: below 0.5 and above 0, > 1: above 0.5 and below 1
    };
    const Case cases[] = {
        {2899.0f, 250.0f, 600.0f, 250.0f, 1, 0.23f},       {1000.0f, 400.0f, 600.0f, 250.0f, 50, 0.23f},
        {0.0f, 100.0f, 600.0f, 250.0f, 50, 0.23f},         {5000.0f, 250.0f, 600.0f, 250.0f, 180, 0.5f},
        {5000.0f, 270.0f, 300.0f, 285.0f, 180, 0.5f},      {5000.0f, 254.0f, 600.0f, 250.0f, 180, 2.0f},
        {5000.0f, 246.0f, 600.0f, 250.0f, 180, -1.0f},     {5000.0f, 300.0f, 600.0f, 250.0f, 180 * 60, 1.0f},
        {5000.0f, 200.0f, 600.0f, 250.0f, 180 * 60, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("altitude " + std::to_string(c.altitude) + " EAS " + std::to_string(c.eas));
        FlightControlWorld w;
        w.navigation->mSonicEasKts = c.sonicEas;
        w.navigation->mProfile.ReferenceAirspeed = c.reference;
        w.Navigate(c.altitude, c.eas, {0.0f, 0.0f, 0.0f});
        w.pilot().Speedbrake = 0.9f;
        w.Step(c.steps);
        const float s = w.commands().Speedbrake;
        if (c.want > 1.0f) {
            EXPECT_GT(s, 0.5f);
            EXPECT_LT(s, 1.0f);
        } else if (c.want < 0.0f) {
            EXPECT_LT(s, 0.5f);
            EXPECT_GT(s, 0.0f);
        } else {
            EXPECT_NEAR(s, c.want, 1e-4f);
        }
    }

    // The speed-error rate is a filtered derivative: a steady 2 kt/s change reads 2.
    FlightControlWorld w;
    for (int i = 0; i < 180 * 5; ++i) {
        w.Navigate(5000.0f, 250.0f + 2.0f * kDt * static_cast<float>(i), {0.0f, 0.0f, 0.0f});
        w.Step();
    }
    EXPECT_NEAR(w.control().mSpeedErrorRate, 2.0f, 1e-2f);

    // Without the automation the pilot's speedbrake passes, at any height.
    FlightControlWorld manual;
    manual.autopilot->Speedbrake = false;
    manual.pilot().Speedbrake = 0.65f;
    manual.Navigate(100.0f, 250.0f, {0.0f, 0.0f, 0.0f});
    manual.Step();
    EXPECT_EQ(manual.commands().Speedbrake, 0.65f);
}
