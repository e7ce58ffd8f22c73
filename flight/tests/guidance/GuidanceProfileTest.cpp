#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "flight/guidance/ApproachProfile.h"

namespace {

float Above(float x) { return std::nextafter(x, std::numeric_limits<float>::infinity()); }

}  // namespace

// The pieces of the profile meet at their breakpoints in altitude and slope.
TEST(GuidanceProfileTest, ReferenceProfileIsContinuousAtBreakpoints) {
    struct Case {
        float range;
        float altitude;
        float slope;
    };
    const Case cases[] = {
        {6839.9233f, 300.0f, 0.0978f},
        {13445.459f, 1800.0f, 0.36397022f},
        {44217.207f, 13000.0f, 0.36397022f},
        {80000.0f, 24305.92f, 0.2679492f},
    };
    ApproachProfile profile;
    for (const Case& c : cases) {
        const float below = profile.ReferenceAltitude(c.range);
        const float above = profile.ReferenceAltitude(Above(c.range));
        EXPECT_NEAR(below, c.altitude, 0.06f) << c.range;
        EXPECT_NEAR(above, c.altitude, 0.06f) << c.range;
        EXPECT_NEAR(below, above, 0.06f) << c.range;

        const float slopeBelow = profile.ReferenceSlope(c.range);
        const float slopeAbove = profile.ReferenceSlope(Above(c.range));
        EXPECT_NEAR(slopeBelow, c.slope, 1e-4f) << c.range;
        EXPECT_NEAR(slopeAbove, slopeBelow, 1e-4f) << c.range;

        // The slope is the derivative of the altitude on either side.
        const float d = 5.0f;
        EXPECT_NEAR((profile.ReferenceAltitude(c.range) - profile.ReferenceAltitude(c.range - d)) / d, slopeBelow,
                    2e-3f)
            << c.range;
        EXPECT_NEAR((profile.ReferenceAltitude(c.range + d) - profile.ReferenceAltitude(Above(c.range))) / d,
                    slopeAbove, 2e-3f)
            << c.range;
    }
}

TEST(GuidanceProfileTest, ReferenceAltitudeAtAndBelowTheAimPoint) {
    ApproachProfile profile;
    EXPECT_EQ(profile.ReferenceAltitude(0.0f), 0.0f);
    EXPECT_EQ(profile.ReferenceAltitude(-100.0f), 0.0f);
    EXPECT_EQ(profile.ReferenceSlope(-100.0f), 0.0f);
    EXPECT_EQ(profile.ReferenceAirspeed, 300.0f);
    // Just past the aim point the shallow glide starts at its exponential term.
    EXPECT_NEAR(profile.ReferenceAltitude(1.0f), 0.026185922f + 2.0979598f * 1.0005928f, 1e-4f);
    // On the flare circle 8500 ft out.
    EXPECT_NEAR(profile.ReferenceAltitude(8500.0f), 514.52f, 0.05f);
    EXPECT_NEAR(profile.ReferenceAltitude(100000.0f), 24305.92f + 20000.0f * 0.2679492f, 0.01f);
}

TEST(GuidanceProfileTest, ReferenceAirspeedBlendsFrom270To300Knots) {
    ApproachProfile profile;
    struct Case {
        float range;
        float knots;
    };
    for (const Case c : {Case{90000.0f, 270.0f}, Case{80000.0f, 270.0f}, Case{(44217.207f + 80000.0f) / 2.0f, 285.0f},
                         Case{44217.207f, 300.0f}, Case{20000.0f, 300.0f}, Case{10000.0f, 300.0f},
                         Case{3000.0f, 300.0f}, Case{0.0f, 300.0f}}) {
        profile.ReferenceSlope(c.range);
        EXPECT_NEAR(profile.ReferenceAirspeed, c.knots, 0.01f) << c.range;
    }
}

TEST(GuidanceProfileTest, FlightPathAngleFollowsTheFlareCircleAndShallowGlide) {
    const ApproachProfile profile;
    const float halfPi = std::numbers::pi_v<float> / 2.0f;
    EXPECT_FLOAT_EQ(profile.FlightPathAngleAt(27171.702f), -halfPi);
    EXPECT_FLOAT_EQ(profile.FlightPathAngleAt(40000.0f), -halfPi);
    EXPECT_NEAR(profile.FlightPathAngleAt(27171.701f), -halfPi, 1e-3f);
    // Where the flare circle meets the 20 degree line.
    EXPECT_NEAR(profile.FlightPathAngleAt(1800.0f), -20.0f * std::numbers::pi_v<float> / 180.0f, 1e-4f);
    // The two branches meet at 300 ft.
    EXPECT_NEAR(profile.FlightPathAngleAt(300.0f), profile.FlightPathAngleAt(300.05f), 1e-4f);
    EXPECT_NEAR(profile.FlightPathAngleAt(300.0f), -std::atan(0.0978f), 2e-4f);
    // Near the ground: the slope of the shallow glide at its low end.
    EXPECT_NEAR(profile.FlightPathAngleAt(2.1f), -std::atan(ApproachProfile::ShallowGlideSlope(0.0f)), 1e-3f);
}

TEST(GuidanceProfileTest, ShallowGlideRangeInvertsTheShallowGlide) {
    for (float h : {-50.0f, 0.0f, 2.0979598f, 50.0f, 150.0f, 299.95f, 300.0f}) {
        const float r = ApproachProfile::ShallowGlideRange(h);
        EXPECT_NEAR(ApproachProfile::ShallowGlideAltitude(r), h, 1e-3f) << h;
    }
    EXPECT_NEAR(ApproachProfile::ShallowGlideRange(299.95008f), 6839.92f, 0.5f);
}

// Inputs that never meet the tolerance stop, and with the values they lead to:
// not a number stays at the iteration's start (half the shallow glide), an
// infinite height at the infinite range, and the angle far below the flare is
// the shallow glide's 1.5 degrees.
TEST(GuidanceProfileTest, ShallowGlideRangeStopsOnUnreachableAltitudes) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ApproachProfile::ShallowGlideRange(inf), inf);
    EXPECT_EQ(ApproachProfile::ShallowGlideRange(-inf), -inf);
    EXPECT_FLOAT_EQ(ApproachProfile::ShallowGlideRange(std::numeric_limits<float>::quiet_NaN()),
                    ApproachProfile::CIRCLE_TO_SHALLOW_RANGE / 2.0f);
    const ApproachProfile profile;
    EXPECT_NEAR(profile.FlightPathAngleAt(-inf), -std::atan(ApproachProfile::SHALLOW_SLOPE), 1e-6f);
}
