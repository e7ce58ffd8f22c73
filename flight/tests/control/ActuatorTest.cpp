#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "flight/control/SurfaceActuator.h"
#include "flight/records/StepOrder.h"

namespace {

constexpr float kDt = KORV::StepOrder::FixedDeltaTime;

struct ActuatorCase {
    std::string name;
    SurfaceActuator ActuatorSet::*member;
    float start;
    float min;
    float max;
    float up[4];
    float down[4];
};

const std::vector<ActuatorCase>& Actuators() {
    static const std::vector<ActuatorCase> cases = {
        {"Rudder", &ActuatorSet::Rudder, 0.0f, -27.1f, 27.1f, {0, 7, 12, 14}, {0, 7, 12, 14}},
        {"Speedbrake", &ActuatorSet::Speedbrake, 25.0f, 0.0f, 49.3f, {0, 5.47f, 6.1f, 6.1f}, {0, 6, 10.86f, 10.86f}},
        {"LeftElevon", &ActuatorSet::LeftElevon, -11.0f, -33.0f, 18.0f, {0, 13.9f, 20, 20}, {0, 13.9f, 20, 20}},
        {"RightElevon", &ActuatorSet::RightElevon, -11.0f, -33.0f, 18.0f, {0, 13.9f, 20, 20}, {0, 13.9f, 20, 20}},
        {"NosewheelSteering", &ActuatorSet::NosewheelSteering, 0.0f, -1.0f, 1.0f, {0, 7, 12, 14}, {0, 7, 12, 14}},
    };
    return cases;
}

// Drives `a` toward `command` for `steps` steps and returns the travel.
float Travel(SurfaceActuator& a, float command, int systems, int steps) {
    const float from = a.Position;
    for (int i = 0; i < steps; ++i) a.Drive(command, systems, kDt);
    return a.Position - from;
}

}  // namespace

// Each actuator of the set starts where it should and travels at the rate of the
// number of working hydraulic systems, in each direction; with none it holds.
TEST(ActuatorTest, SetStartsAtItsPositionsAndTravelsAtTheTableRates) {
    for (const ActuatorCase& c : Actuators()) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n <= 3; ++n) {
            SCOPED_TRACE("systems " + std::to_string(n));
            ActuatorSet set;
            SurfaceActuator& a = set.*c.member;
            EXPECT_EQ(a.Position, c.start);
            EXPECT_EQ(a.mMin, c.min);
            EXPECT_EQ(a.mMax, c.max);
            // A twentieth of a second toward each limit stays inside the range.
            const float span = c.max - c.min;
            const float upTravel = Travel(a, c.max + span, n, 9);
            EXPECT_NEAR(upTravel, c.up[n] * 0.05f, 1e-5f);
            const float downTravel = Travel(a, c.min - span, n, 9);
            EXPECT_NEAR(downTravel, -c.down[n] * 0.05f, 1e-5f);
        }
    }
}

// A command beyond a limit stops the position exactly at the limit, however long
// it is held; the command itself is kept as given.
TEST(ActuatorTest, StopsAtItsLimits) {
    for (const ActuatorCase& c : Actuators()) {
        SCOPED_TRACE(c.name);
        ActuatorSet set;
        SurfaceActuator& a = set.*c.member;
        const float beyondMax = c.max + 100.0f;
        for (int i = 0; i < 180 * 20; ++i) {
            a.Drive(beyondMax, 3, kDt);
            ASSERT_LE(a.Position, c.max);
        }
        EXPECT_EQ(a.Position, c.max);
        EXPECT_EQ(a.Command, beyondMax);
        EXPECT_FLOAT_EQ(a.NormalizedPosition(), 1.0f);
        EXPECT_GT(a.NormalizedCommand(), 1.0f);

        const float beyondMin = c.min - 100.0f;
        for (int i = 0; i < 180 * 20; ++i) {
            a.Drive(beyondMin, 3, kDt);
            ASSERT_GE(a.Position, c.min);
        }
        EXPECT_EQ(a.Position, c.min);
        EXPECT_EQ(a.NormalizedPosition(), 0.0f);
        EXPECT_LT(a.NormalizedCommand(), 0.0f);

        // Infinite commands are limits too.
        a.Drive(std::numeric_limits<float>::infinity(), 3, 10.0f);
        EXPECT_EQ(a.Position, c.max);
        a.Drive(-std::numeric_limits<float>::infinity(), 3, 10.0f);
        EXPECT_EQ(a.Position, c.min);
    }
}

// A command within one step of travel is met exactly, from either side, and the
// position then stays on it.
TEST(ActuatorTest, MeetsACommandWithoutOvershoot) {
    SurfaceActuator a(0.0f, -10.0f, 10.0f, {6.0f, 12.0f, 18.0f}, {3.0f, 6.0f, 9.0f});
    // Up at 18/s: 0.1 per step at dt = 1/180.
    a.Drive(0.05f, 3, kDt);
    EXPECT_EQ(a.Position, 0.05f);
    a.Drive(0.05f, 3, kDt);
    EXPECT_EQ(a.Position, 0.05f);

    // Approach from far: the last step lands on the command.
    a.Drive(1.234f, 3, kDt);
    EXPECT_NEAR(a.Position, 0.15f, 1e-6f);
    for (int i = 0; i < 20; ++i) {
        a.Drive(1.234f, 3, kDt);
        ASSERT_LE(a.Position, 1.234f);
    }
    EXPECT_EQ(a.Position, 1.234f);

    // Down at 9/s: 0.05 per step.
    a.Drive(1.2f, 3, kDt);
    EXPECT_EQ(a.Position, 1.2f);
    for (int i = 0; i < 40; ++i) {
        a.Drive(-0.5f, 3, kDt);
        ASSERT_GE(a.Position, -0.5f);
    }
    EXPECT_EQ(a.Position, -0.5f);
    EXPECT_EQ(a.Command, -0.5f);
    EXPECT_FLOAT_EQ(a.NormalizedCommand(), 0.475f);
    EXPECT_FLOAT_EQ(a.NormalizedPosition(), 0.475f);
}

// The single-rate constructor uses the same rates both ways.
TEST(ActuatorTest, SingleRateConstructorIsSymmetric) {
    SurfaceActuator a(0.0f, -5.0f, 5.0f, {1.0f, 2.0f, 3.0f});
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(a.mUpRates[static_cast<size_t>(n)], static_cast<float>(n));
        EXPECT_EQ(a.mDownRates[static_cast<size_t>(n)], static_cast<float>(n));
    }
    EXPECT_EQ(a.mUpRates[0], 0.0f);
    EXPECT_EQ(a.mDownRates[0], 0.0f);
}

// The number of active systems outside 0..3 is held to that range: fewer than
// none holds the position, more than three moves at the three-system rate.
TEST(ActuatorTest, HydraulicSystemsOutsideTheRangeAreClamped) {
    struct Case {
        int systems;
        float travel;  // after one second toward +10 at rates 6/12/18
    };
    const Case cases[] = {{-1, 0.0f}, {INT_MIN, 0.0f}, {0, 0.0f}, {4, 10.0f}, {INT_MAX, 10.0f}, {2, 10.0f}, {1, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("systems " + std::to_string(c.systems));
        SurfaceActuator a(0.0f, -10.0f, 10.0f, {6.0f, 12.0f, 18.0f});
        EXPECT_NEAR(Travel(a, 10.0f, c.systems, 180), c.travel, 1e-4f);
        EXPECT_EQ(a.Command, 10.0f);
        // The way back holds too when no system works.
        SurfaceActuator b(0.0f, -10.0f, 10.0f, {6.0f, 12.0f, 18.0f});
        EXPECT_NEAR(Travel(b, -10.0f, c.systems, 180), -c.travel, 1e-4f);
    }
}

// A command that is not a number moves nothing: without the guard every
// comparison fails and the position would jump to the lower limit in one step.
TEST(ActuatorTest, NotANumberCommandHoldsThePosition) {
    SurfaceActuator a(2.0f, -10.0f, 10.0f, {6.0f, 12.0f, 18.0f});
    a.Drive(std::numeric_limits<float>::quiet_NaN(), 3, kDt);
    EXPECT_EQ(a.Position, 2.0f);
    a.Drive(5.0f, 3, kDt);
    EXPECT_NEAR(a.Position, 2.1f, 1e-6f);
    EXPECT_EQ(a.Command, 5.0f);
}
