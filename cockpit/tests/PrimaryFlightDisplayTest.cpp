/*
 * Checks the flight display record: how Compute fills it from one step's input, how Lerp blends
 * two records and how GenerateRandom makes up values. The Compute tests start from the input that
 * Flying returns and change just the sources under test, so the expected numbers can be traced to
 * that function. Numbers gives the float fields as member pointers, which lets the default and
 * Lerp tests loop over them by name. Tests that draw random numbers hold a RandomStateGuard, since
 * the generator is shared with other tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cockpit/PrimaryFlightDisplay.h"
#include "engine/core/Random.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using KORV::Instruments::PrimaryFlightDisplay;
using KORV::Instruments::PrimaryFlightDisplayInput;

namespace {

constexpr float kFeetPerMetre = 3.28084f;

using Member = float PrimaryFlightDisplay::*;

// The 21 numbers of the record, in field order.
const std::vector<std::pair<const char*, Member>>& Numbers() {
    // Built on the first call and shared afterwards. A float field added to the record needs a row
    // here too, or the default and Lerp tests will pass without looking at it.
    static const std::vector<std::pair<const char*, Member>> numbers = {
        {"Heading", &PrimaryFlightDisplay::Heading},
        {"Pitch", &PrimaryFlightDisplay::Pitch},
        {"Roll", &PrimaryFlightDisplay::Roll},
        {"AdfHeading", &PrimaryFlightDisplay::AdfHeading},
        {"AdfOffset", &PrimaryFlightDisplay::AdfOffset},
        {"Velocity", &PrimaryFlightDisplay::Velocity},
        {"Alpha", &PrimaryFlightDisplay::Alpha},
        {"Altitude", &PrimaryFlightDisplay::Altitude},
        {"VerticalSpeed", &PrimaryFlightDisplay::VerticalSpeed},
        {"Acceleration", &PrimaryFlightDisplay::Acceleration},
        {"DeltaIncline", &PrimaryFlightDisplay::DeltaIncline},
        {"XTrack", &PrimaryFlightDisplay::XTrack},
        {"KEAS", &PrimaryFlightDisplay::KEAS},
        {"Beta", &PrimaryFlightDisplay::Beta},
        {"glideslopeError", &PrimaryFlightDisplay::glideslopeError},
        {"groundtrackError", &PrimaryFlightDisplay::groundtrackError},
        {"bankError", &PrimaryFlightDisplay::bankError},
        {"AltASL", &PrimaryFlightDisplay::AltASL},
        {"AltitudeDot", &PrimaryFlightDisplay::AltitudeDot},
        {"AltitudeDoubleDot", &PrimaryFlightDisplay::AltitudeDoubleDot},
        {"Mach", &PrimaryFlightDisplay::Mach},
    };
    return numbers;
}

// A running step: every source set to a value of its own.
PrimaryFlightDisplayInput Flying() {
    PrimaryFlightDisplayInput in;
    in.HasNavigation = true;
    in.HasOutputChannels = true;
    // Feeds Altitude, which is already in feet. It differs from the 2600 m in Position, about
    // 8530.18 ft, so a mix-up with AltASL would show.
    in.AltitudeFt = 8500.0f;
    in.EquivalentAirspeedKts = 290.0f;
    // The arguments come out as Roll -15, Pitch -18 and Heading 272.5.
    in.Attitude = KORV::AttitudeDirection(-15.0f, -18.0f, 272.5f);
    // One knot less than the airspeed above, so that the test can tell the source of KEAS from the
    // source of Velocity.
    in.OutputEquivalentAirspeedKts = 289.0f;
    in.GlideslopeIndicator = -1.5f;
    in.Guidance = Vector2{333.3335f, 80.0f};
    in.Position = Vector3{100.0f, 2600.0f, -9000.0f};
    in.Velocity = Vector3{0.0f, -60.0f, 140.0f};
    in.SpecificForce = Vector3{0.0f, 9.81f, 0.0f};
    in.Airspeed = 155.0f;
    // With the airspeed above this gives Mach 155 / 310 = 0.5.
    in.SpeedOfSound = 310.0f;
    return in;
}

// Keeps the shared generator's sequence as it was for the other tests.
struct RandomStateGuard {
    // The state is saved when the guard is constructed, so declare the guard before calling
    // InitState; otherwise the seeded state would be what gets restored.
    engine::RandomGenerator::State saved = engine::Random::state();
    // Runs on the early return of a failed ASSERT as well, so a failing test still hands back the
    // old sequence.
    ~RandomStateGuard() { engine::Random::setState(saved); }
};

// Copies are plain memory copies: filling, copying and interpolating never allocate.
static_assert(std::is_trivially_copyable_v<PrimaryFlightDisplay>);

}  // namespace

TEST(PrimaryFlightDisplayTest, DefaultRecordWithoutNavigationOrOutputs) {
    const PrimaryFlightDisplay zero{};
    for (const auto& [name, member] : Numbers()) EXPECT_EQ(zero.*member, 0.0f) << name;
    EXPECT_FALSE(zero.DAP.HasValue());
    EXPECT_FALSE(zero.Throttle.HasValue());

    // Flying has both flags set; each copy clears one, to show that either missing source is
    // enough to give the default record even though the other inputs hold values.
    PrimaryFlightDisplayInput noNavigation = Flying();
    noNavigation.HasNavigation = false;
    PrimaryFlightDisplayInput noOutputs = Flying();
    noOutputs.HasOutputChannels = false;
    for (const PrimaryFlightDisplayInput& in : {noNavigation, noOutputs}) {
        const PrimaryFlightDisplay r = PrimaryFlightDisplay::Compute(in);
        EXPECT_EQ(r, zero);
        EXPECT_FALSE(r.Throttle.HasValue());  // not "AUTO"
    }
}

TEST(PrimaryFlightDisplayTest, FieldsOfARunningStep) {
    const PrimaryFlightDisplay r = PrimaryFlightDisplay::Compute(Flying());
    EXPECT_FLOAT_EQ(r.Heading, 272.5f);
    EXPECT_FLOAT_EQ(r.Pitch, -18.0f);
    EXPECT_FLOAT_EQ(r.Roll, -15.0f);
    EXPECT_FLOAT_EQ(r.Velocity, 290.0f);
    EXPECT_FLOAT_EQ(r.KEAS, 289.0f);
    EXPECT_FLOAT_EQ(r.Altitude, 8500.0f);
    EXPECT_FLOAT_EQ(r.Acceleration, 1.0f);
    EXPECT_FLOAT_EQ(r.glideslopeError, -0.75f);
    EXPECT_NEAR(r.bankError, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(r.AltASL, 2600.0f * kFeetPerMetre);
    EXPECT_FLOAT_EQ(r.AltitudeDot, -60.0f * kFeetPerMetre);
    // The roll of -15 in Attitude has no effect here; the force is turned into the world frame by
    // BodyToWorld, which Flying leaves at its default.
    EXPECT_NEAR(r.AltitudeDoubleDot, 0.0f, 1e-5f);  // 1 g up in level attitude: no vertical acceleration
    EXPECT_FLOAT_EQ(r.Mach, 0.5f);
    EXPECT_FALSE(r.DAP.HasValue());
    EXPECT_EQ(r.Throttle.view(), "AUTO");
    for (const Member always0 :
         {&PrimaryFlightDisplay::AdfHeading, &PrimaryFlightDisplay::AdfOffset, &PrimaryFlightDisplay::VerticalSpeed,
          &PrimaryFlightDisplay::DeltaIncline, &PrimaryFlightDisplay::XTrack, &PrimaryFlightDisplay::groundtrackError})
        EXPECT_EQ(r.*always0, 0.0f);

    // No air data yet: no Mach number instead of a division by zero.
    PrimaryFlightDisplayInput noAir = Flying();
    noAir.SpeedOfSound = 0.0f;
    EXPECT_EQ(PrimaryFlightDisplay::Compute(noAir).Mach, 0.0f);
}

TEST(PrimaryFlightDisplayTest, VerticalAccelerationUsesTheWorldFrame) {
    // Rolled 90 degrees: the body's up axis is horizontal, so a body-y specific
    // force of 1 g gives no lift and the vehicle falls at 1 g.
    PrimaryFlightDisplayInput in = Flying();
    const Matrix4x4 bodyToWorld = Matrix4x4::Rotate(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    in.BodyToWorld = bodyToWorld;
    // Both matrices describe the same attitude, so a test that sets one must set the other to its
    // inverse.
    in.WorldToBody = bodyToWorld.inverse();
    PrimaryFlightDisplay r = PrimaryFlightDisplay::Compute(in);
    EXPECT_NEAR(r.AltitudeDoubleDot, -9.81f * kFeetPerMetre, 1e-3f);
    EXPECT_FLOAT_EQ(r.Acceleration, 1.0f);  // the load factor stays in the body frame

    in = Flying();
    in.SpecificForce = Vector3{0.0f, 19.62f, 0.0f};
    in.Gravity = Vector3{0.0f, -9.81f, 0.0f};
    r = PrimaryFlightDisplay::Compute(in);
    // Level again with 2 g of lift: 19.62 - 9.81 = 9.81 m/s² upwards, about 32.19 ft/s², while the
    // load factor is 19.62 / 9.81 = 2.
    EXPECT_NEAR(r.AltitudeDoubleDot, 9.81f * kFeetPerMetre, 1e-3f);
    EXPECT_FLOAT_EQ(r.Acceleration, 2.0f);
}

TEST(PrimaryFlightDisplayTest, SignsOfAlphaAndBeta) {
    const float d = engine::Mathf::Deg2Rad;
    struct Case {
        const char* name;
        Quaternion bodyRotation;
        Vector3 velocity;
        float alpha, beta;
    };
    // Alpha is positive when the velocity points below the nose in the body frame, Beta when it
    // points to the body's right. The barely moving row has components that would give an Alpha of
    // 45 degrees, yet 0 is expected: a speed of about 7e-6 counts as rest. In the rising flat row
    // body and velocity are turned together, so the velocity stays on the body's y axis, apart
    // from rounding.
    const Case cases[] = {
        {"at rest", Quaternion::identity(), Vector3::zero(), 0.0f, 0.0f},
        {"barely moving", Quaternion::identity(), Vector3{0.0f, -5e-6f, 5e-6f}, 0.0f, 0.0f},
        {"along the nose", Quaternion::identity(), Vector3{0.0f, 0.0f, 150.0f}, 0.0f, 0.0f},
        // Nose 10 degrees above a level flight path.
        {"nose up 10", Quaternion::Euler(-10.0f, 0.0f, 0.0f), Vector3{0.0f, 0.0f, 150.0f}, 10.0f, 0.0f},
        // Level nose, descending 8 degrees: air from below.
        {"sinking 8", Quaternion::identity(), Vector3{0.0f, -std::sin(8 * d), std::cos(8 * d)} * 120.0f, 8.0f, 0.0f},
        {"climbing 8", Quaternion::identity(), Vector3{0.0f, std::sin(8 * d), std::cos(8 * d)} * 120.0f, -8.0f, 0.0f},
        // Moving toward the body's right: positive sideslip; left: negative.
        {"right 4", Quaternion::identity(), Vector3{std::sin(4 * d), 0.0f, std::cos(4 * d)} * 120.0f, 0.0f, 4.0f},
        {"left 4", Quaternion::identity(), Vector3{-std::sin(4 * d), 0.0f, std::cos(4 * d)} * 120.0f, 0.0f, -4.0f},
        // Yawed 4 degrees left of the flight path: the velocity is to the body's right.
        {"yawed left 4", Quaternion::Euler(0.0f, -4.0f, 0.0f), Vector3{0.0f, 0.0f, 120.0f}, 0.0f, 4.0f},
        // Along the body's y axis: a full +-90, not NaN from rounding.
        {"falling flat", Quaternion::identity(), Vector3{0.0f, -50.0f, 0.0f}, 90.0f, 0.0f},
        {"rising flat", Quaternion::Euler(-37.0f, 0.0f, 0.0f),
         Quaternion::Euler(-37.0f, 0.0f, 0.0f) * Vector3{0.0f, 70.0f, 0.0f}, -90.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PrimaryFlightDisplayInput in = Flying();
        const Matrix4x4 bodyToWorld = Matrix4x4::Rotate(k.bodyRotation);
        in.BodyToWorld = bodyToWorld;
        in.WorldToBody = bodyToWorld.inverse();
        in.Velocity = k.velocity;
        const PrimaryFlightDisplay r = PrimaryFlightDisplay::Compute(in);
        ASSERT_TRUE(std::isfinite(r.Alpha) && std::isfinite(r.Beta));
        EXPECT_NEAR(r.Alpha, k.alpha, 2e-3f);
        EXPECT_NEAR(r.Beta, k.beta, 2e-3f);
    }
}

TEST(PrimaryFlightDisplayTest, LerpInterpolatesEveryNumber) {
    PrimaryFlightDisplay a;
    PrimaryFlightDisplay b;
    // Counts up by one per field, so the fields get different values and two swapped in Lerp would
    // not match.
    float value = 1.0f;
    for (const auto& [name, member] : Numbers()) {
        a.*member = value;
        // For the first field a is 1 and b is 5, so halfway is 3, which is 2 * 1 + 1.
        b.*member = 3.0f * value + 2.0f;  // halfway: 2 value + 1
        value += 1.0f;
    }
    // Replaces the values from the loop, so Mach no longer follows the 2 value + 1 rule; it is
    // skipped below and checked on its own.
    a.Mach = 0.4f;
    b.Mach = 0.6f;
    const PrimaryFlightDisplay half = PrimaryFlightDisplay::Lerp(a, b, 0.5f);
    for (const auto& [name, member] : Numbers()) {
        if (member == &PrimaryFlightDisplay::Mach) continue;
        EXPECT_FLOAT_EQ(half.*member, 2.0f * (a.*member) + 1.0f) << name;
    }
    EXPECT_FLOAT_EQ(half.Mach, 0.5f);

    // The fraction is clamped: past the ends the record is the end's.
    const PrimaryFlightDisplay beyond = PrimaryFlightDisplay::Lerp(a, b, 2.0f);
    const PrimaryFlightDisplay before = PrimaryFlightDisplay::Lerp(a, b, -1.0f);
    for (const auto& [name, member] : Numbers()) {
        // Rounding can keep a + (b - a) from giving back exactly b, so this end is compared with a
        // tolerance of a few float steps, the lower end exactly.
        EXPECT_FLOAT_EQ(beyond.*member, b.*member) << name;
        EXPECT_EQ(before.*member, a.*member) << name;
    }
}

TEST(PrimaryFlightDisplayTest, LerpSwitchesTextsJustPastHalfway) {
    PrimaryFlightDisplay a;  // no texts
    PrimaryFlightDisplay b;
    b.DAP = "AUTO";
    b.Throttle = "AUTO";
    struct Case {
        float t;
        bool fromB;
    };
    // The case 0.5 pins the switch: exactly halfway still takes the texts of a, and 0.5001 takes
    // those of b. The values -1 and 7 cover fractions outside 0 to 1.
    for (const Case k : {Case{-1.0f, false}, Case{0.0f, false}, Case{0.5f, false}, Case{0.5001f, true},
                         Case{1.0f, true}, Case{7.0f, true}}) {
        const PrimaryFlightDisplay r = PrimaryFlightDisplay::Lerp(a, b, k.t);
        EXPECT_EQ(r.DAP.HasValue(), k.fromB) << k.t;
        EXPECT_EQ(r.Throttle.HasValue(), k.fromB) << k.t;
    }
    // Both texts always come from the same record.
    PrimaryFlightDisplay c;
    c.DAP = "CSS";
    // At 0.75 both texts come from c, and its missing Throttle must stay missing rather than fall
    // back to the AUTO of b.
    const PrimaryFlightDisplay r = PrimaryFlightDisplay::Lerp(b, c, 0.75f);
    EXPECT_EQ(r.DAP.view(), "CSS");
    EXPECT_FALSE(r.Throttle.HasValue());
}

TEST(PrimaryFlightDisplayTest, GenerateRandomRanges) {
    RandomStateGuard guard;
    // The fixed seed makes the 3000 records repeatable, which the checks after the loop need: if
    // values are evenly spread, Velocity 499 turns up about 3000 / 500 = 6 times, so another seed
    // or order of draws could miss a bound.
    engine::Random::InitState(2024);
    std::set<float> adfOffsets;
    float maxVelocity = 0.0f, maxHeading = 0.0f, minPitch = 0.0f, maxPitch = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        const PrimaryFlightDisplay r = PrimaryFlightDisplay::GenerateRandom();
        SCOPED_TRACE(i);
        // Whole numbers from the lower bound up to, not including, the upper one.
        struct Range {
            const char* name;
            float value, lowest, beyond;
        };
        const Range ranges[] = {{"Velocity", r.Velocity, 0, 500},     {"Heading", r.Heading, 0, 360},
                                {"Pitch", r.Pitch, -60, 60},          {"Roll", r.Roll, -70, 70},
                                {"AdfHeading", r.AdfHeading, 0, 360}, {"AdfOffset", r.AdfOffset, -1, 1},
                                {"Altitude", r.Altitude, 0, 500000},  {"KEAS", r.KEAS, 0, 13320},
                                {"Alpha", r.Alpha, -90, 90}};
        for (const Range& g : ranges) {
            ASSERT_EQ(g.value, std::floor(g.value)) << g.name;
            ASSERT_GE(g.value, g.lowest) << g.name;
            ASSERT_LT(g.value, g.beyond) << g.name;
        }
        // Vertical speed lies between a fifth of the velocity and the whole of it: for a velocity
        // of 400, from 80 to 400. The margin absorbs float rounding.
        ASSERT_GE(r.VerticalSpeed, 0.2f * r.Velocity - 1e-3f);
        ASSERT_LE(r.VerticalSpeed, r.Velocity + 1e-3f);
        // 100 times a whole number from 0 to 3999.
        const float steps = r.DeltaIncline / 100.0f;
        // Exact comparison works because whole multiples of 100 up to 399900 fit in a float
        // without rounding.
        ASSERT_EQ(steps, std::floor(steps)) << r.DeltaIncline;
        ASSERT_GE(steps, 0.0f);
        ASSERT_LE(steps, 3999.0f);
        ASSERT_EQ(r.DAP.view(), "AUTO");
        ASSERT_EQ(r.Throttle.view(), "AUTO");
        for (const Member zero :
             {&PrimaryFlightDisplay::Acceleration, &PrimaryFlightDisplay::XTrack, &PrimaryFlightDisplay::Beta,
              &PrimaryFlightDisplay::glideslopeError, &PrimaryFlightDisplay::groundtrackError,
              &PrimaryFlightDisplay::bankError, &PrimaryFlightDisplay::AltASL, &PrimaryFlightDisplay::AltitudeDot,
              &PrimaryFlightDisplay::AltitudeDoubleDot, &PrimaryFlightDisplay::Mach})
            ASSERT_EQ(r.*zero, 0.0f);
        adfOffsets.insert(r.AdfOffset);
        maxVelocity = std::max(maxVelocity, r.Velocity);
        maxHeading = std::max(maxHeading, r.Heading);
        minPitch = std::min(minPitch, r.Pitch);
        maxPitch = std::max(maxPitch, r.Pitch);
    }
    // The ranges are reached: the last values below the upper bounds come up.
    EXPECT_EQ(adfOffsets, (std::set<float>{-1.0f, 0.0f}));
    EXPECT_EQ(maxVelocity, 499.0f);
    EXPECT_EQ(maxHeading, 359.0f);
    EXPECT_EQ(minPitch, -60.0f);
    EXPECT_EQ(maxPitch, 59.0f);
}

TEST(PrimaryFlightDisplayTest, GenerateRandomRepeatsFromTheSameGeneratorState) {
    RandomStateGuard guard;
    engine::Random::InitState(7);
    const PrimaryFlightDisplay first = PrimaryFlightDisplay::GenerateRandom();
    const PrimaryFlightDisplay second = PrimaryFlightDisplay::GenerateRandom();
    engine::Random::InitState(7);
    EXPECT_EQ(PrimaryFlightDisplay::GenerateRandom(), first);
    EXPECT_EQ(PrimaryFlightDisplay::GenerateRandom(), second);
    // Without this a generator that returned one constant record would pass the two checks above.
    EXPECT_NE(first, second);
}
