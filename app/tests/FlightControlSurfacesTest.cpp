/*
 * Checks how UpdateControlSurfaces turns commands into actuator movement, and that into output
 * deflections, surface groups, nosewheel steering and wheel brakes. Apart from the check of the
 * trim table, the tests build a fresh FlightControlWorld per case, set commands, run one step of
 * kDt and read the results. Actuators move at limited rates, so a test that expects a final
 * position starts them close to it. Elevon commands follow (trim + pitch) x 35, plus 10 x roll on
 * the left and minus it on the right.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/tests/VehicleFixture.h"

using engine::Quaternion;
using engine::Vector3;
using vehicle_test::FlightControlWorld;
using vehicle_test::kDt;

namespace {

// Commands the flight control hands to the surfaces.
void SetCommands(FlightControlWorld& w, float pitch, float roll, float rudder, float speedbrake, float nosewheel,
                 float brakeLeft, float brakeRight) {
    // Writes straight into the flight control's own channels, so call it before
    // UpdateControlSurfaces. The speedbrake is a fraction, not degrees: callers divide by the full
    // travel of 49.3.
    KORV::InputChannels& c = w.control().Commands();
    c.Pitch = pitch;
    c.Roll = roll;
    c.Rudder = rudder;
    c.Speedbrake = speedbrake;
    c.Nosewheel = nosewheel;
    c.WheelbrakeLeft = brakeLeft;
    c.WheelbrakeRight = brakeRight;
}

void ExpectGroup(const ControlSurfaceGroup& group, float deflection, const char* name) {
    // Without this, an empty group would pass, as the loop would check nothing. The assertion
    // leaves this helper only; the calling test carries on.
    ASSERT_FALSE(group.mSurfaces.empty()) << name;
    for (const auto& s : group.mSurfaces) EXPECT_EQ(s->mDeflection, deflection) << name;
}

}  // namespace

TEST(FlightControlSurfacesTest, TrimTableFallsThroughZero) {
    const auto& t = FlightControlSystem::PitchTrimTable;
    EXPECT_EQ(t.front(), 0.095925f);
    EXPECT_EQ(t.back(), -0.078459f);
    // Strictly falling values mean that the sign change checked below, between index 74 and 75, is
    // the only one.
    for (size_t i = 1; i < t.size(); ++i) EXPECT_LT(t[i], t[i - 1]) << "index " << i;
    EXPECT_GT(t[74], 0.0f);
    EXPECT_LT(t[75], 0.0f);
}

// The pitch trim comes from the speedbrake's position: closed uses index 0,
// fully open index 100, in between the integer part of 100 x the fraction open.
TEST(FlightControlSurfacesTest, TrimFollowsTheSpeedbrakePosition) {
    struct Case {
        float speedbrake;  // degrees
        float trim;
    };
    // Each row tests the cut to an integer: 0.3 of 49.3 is 0.6 %, still index 0; 24.65 is half,
    // index 50; 49.29 is 99.98 %, index 99 and not rounded up to 100.
    const Case cases[] = {
        {0.0f, 0.095925f}, {0.3f, 0.095925f}, {24.65f, 0.053387f}, {49.29f, -0.075130f}, {49.3f, -0.078459f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speedbrake " + std::to_string(c.speedbrake));
        FlightControlWorld w;
        ActuatorSet& a = w.orbiter->actuators();
        a.Speedbrake.Position = c.speedbrake;
        // The speedbrake command equals its position, so it stays put during the step and the trim
        // index is the one intended.
        SetCommands(w, 0.1f, 0.2f, 0.0f, c.speedbrake / 49.3f, 0.0f, 0.0f, 0.0f);
        w.orbiter->UpdateControlSurfaces(kDt);
        // Checks the command, not the position, which may need more than one step to get there.
        // Closed: (0.095925 + 0.1) x 35 = 6.857, so about 8.857 on the left and 4.857 on the
        // right.
        EXPECT_NEAR(a.LeftElevon.Command, (c.trim + 0.1f) * 35.0f + 2.0f, 1e-5f);
        EXPECT_NEAR(a.RightElevon.Command, (c.trim + 0.1f) * 35.0f - 2.0f, 1e-5f);
        EXPECT_NEAR(a.Speedbrake.Position, c.speedbrake, 1e-5f);
    }
}

// Actuator positions become the four output deflections (the speedbrake splits
// the rudder halves, the rudder turns both), the six surface groups, nosewheel
// steering; the wheel brakes take the commands.
TEST(FlightControlSurfacesTest, ActuatorsDriveOutputsSurfacesAndGear) {
    FlightControlWorld w;
    ActuatorSet& a = w.orbiter->actuators();
    // Positions within one step of the commands, so each ends exactly on its command.
    const float trim = FlightControlSystem::PitchTrimTable[40];
    // The elevon angle before roll. The speedbrake set below, 19.9 of 49.3 degrees, is 40.4 %
    // open, hence index 40.
    const float base = (trim - 0.05f) * 35.0f;
    a.Speedbrake.Position = 19.9f;  // 40.4 % open
    // Both elevons start 0.05 degrees beyond their targets, on opposite sides, so they have to
    // move back in opposite directions.
    a.LeftElevon.Position = base + 3.0f + 0.05f;
    a.RightElevon.Position = base - 3.0f - 0.05f;
    a.Rudder.Position = 5.4f;
    a.NosewheelSteering.Position = -0.45f;
    SetCommands(w, -0.05f, 0.3f, 0.2f, 19.9f / 49.3f, -0.5f, 0.25f, 0.75f);
    w.orbiter->UpdateControlSurfaces(kDt);

    // Kept for the exact comparisons below, which require outputs and surfaces to carry the
    // actuator's very value.
    const float left = a.LeftElevon.Position;
    const float right = a.RightElevon.Position;
    EXPECT_NEAR(left, base + 3.0f, 1e-5f);
    EXPECT_NEAR(right, base - 3.0f, 1e-5f);
    EXPECT_NEAR(a.Rudder.Position, 5.42f, 1e-5f);
    EXPECT_NEAR(a.Speedbrake.Position, 19.9f, 1e-5f);
    EXPECT_NEAR(a.Speedbrake.NormalizedCommand(), 19.9f / 49.3f, 1e-6f);
    // The nosewheel actuator works in command units from the start value of -0.45; degrees come in
    // at the gear.
    EXPECT_EQ(a.NosewheelSteering.Position, -0.5f);

    const KORV::OutputChannels& out = w.orbiter->OutputChannels();
    EXPECT_EQ(out.LeftElevonDeflection, left);
    EXPECT_EQ(out.RightElevonDeflection, right);
    // The speedbrake enters the halves with opposite signs and the rudder with the same one: 19.9
    // - 5.42 = 14.48 on the left, -5.42 - 19.9 = -25.32 on the right.
    EXPECT_EQ(out.LeftRudderDeflection, a.Speedbrake.Position - a.Rudder.Position);
    EXPECT_EQ(out.RightRudderDeflection, -a.Rudder.Position - a.Speedbrake.Position);
    EXPECT_NEAR(out.LeftRudderDeflection, 14.48f, 1e-4f);
    EXPECT_NEAR(out.RightRudderDeflection, -25.32f, 1e-4f);

    ControlSurfaceGroups& g = w.orbiter->controlSurfaceGroups();
    ExpectGroup(g.LeftInnerElevon, left, "left inner elevon");
    ExpectGroup(g.LeftOuterElevon, left, "left outer elevon");
    ExpectGroup(g.RightInnerElevon, right, "right inner elevon");
    ExpectGroup(g.RightOuterElevon, right, "right outer elevon");
    ExpectGroup(g.LeftRudder, out.LeftRudderDeflection, "left rudder");
    ExpectGroup(g.RightRudder, out.RightRudderDeflection, "right rudder");

    const auto& gear = w.landingGear();
    // Compares the angle between the rotations, since two quaternions of opposite sign describe
    // the same rotation.
    EXPECT_LT(Quaternion::Angle(w.gear.noseWheel->transform().localRotation(),
                                Quaternion::Euler(0.0f, -0.5f * gear.MaxNosewheelDeflectionDeg, 0.0f)),
              1e-2f);
    // The full share of the torque is there after one step, as the brakes pass through no
    // rate-limited actuator.
    EXPECT_FLOAT_EQ(w.gear.leftMainWheel->axisBrake, 0.25f * gear.MaxBrakeTorque);
    EXPECT_FLOAT_EQ(w.gear.rightMainWheel->axisBrake, 0.75f * gear.MaxBrakeTorque);
}

// The actuators move at the rates of the pilot channels' number of active
// hydraulic systems, held to 0..3: with none (or fewer) every actuator holds.
TEST(FlightControlSurfacesTest, HydraulicSystemsFromThePilotChannels) {
    struct Case {
        int systems;
        float elevonTravel;  // per step toward a far command
        float speedbrakeTravel;
    };
    // The outer rows test the limits: -1 behaves like 0 and 7 like 3. One system moves the elevons
    // at 13.9 degrees per second, three at 20.
    const Case cases[] = {{-1, 0.0f, 0.0f},
                          {0, 0.0f, 0.0f},
                          {1, 13.9f * kDt, 5.47f * kDt},
                          {3, 20.0f * kDt, 6.1f * kDt},
                          {7, 20.0f * kDt, 6.1f * kDt}};
    for (const Case& c : cases) {
        SCOPED_TRACE("systems " + std::to_string(c.systems));
        FlightControlWorld w;
        w.pilot().ActiveHydraulicsSystems = c.systems;
        ActuatorSet& a = w.orbiter->actuators();
        // Targets far from the starting positions, so the distance covered in one step is set by
        // the rate and not by arrival.
        SetCommands(w, 0.8f, 0.0f, 0.8f, 1.0f, 1.0f, 0.0f, 0.0f);
        w.orbiter->UpdateControlSurfaces(kDt);
        // The elevons start at -11 degrees and the speedbrake at 25. Roll is zero, so both elevons
        // travel the same way.
        EXPECT_NEAR(a.LeftElevon.Position, -11.0f + c.elevonTravel, 1e-5f);
        EXPECT_NEAR(a.RightElevon.Position, -11.0f + c.elevonTravel, 1e-5f);
        EXPECT_NEAR(a.Speedbrake.Position, 25.0f + c.speedbrakeTravel, 1e-5f);
        if (c.systems <= 0) {
            // Exact zero, the starting value: without hydraulics there must be no movement at all.
            EXPECT_EQ(a.Rudder.Position, 0.0f);
            EXPECT_EQ(a.NosewheelSteering.Position, 0.0f);
        } else {
            // For the rudder and nosewheel the test checks the direction of movement, not the
            // rate.
            EXPECT_GT(a.Rudder.Position, 0.0f);
            EXPECT_GT(a.NosewheelSteering.Position, 0.0f);
        }
    }
}
