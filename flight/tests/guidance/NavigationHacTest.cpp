#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "flight/guidance/HAC.h"

using engine::Vector3;
using KORV::HAC;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Ground point of the spiral at turn angle `a` in runway-frame feet.
engine::Vector2 Ground(const HAC& hac, float a) {
    const Vector3 p = hac.Position(a);
    return {p.x + hac.mCentreX, p.y + hac.mCentreY};
}

}  // namespace

TEST(NavigationHacTest, NominalConesExitOntoTheExtendedCentreLine) {
    for (const HAC* hac : {&HAC::NominalLeft, &HAC::NominalRight}) {
        const engine::Vector2 exit = Ground(*hac, 0.0f);
        EXPECT_NEAR(exit.x, 0.0f, 1e-3f);
        EXPECT_NEAR(exit.y, -42532.0f, 1e-3f);
        const Vector3 t = hac->Tangent(0.0f);
        EXPECT_NEAR(t.x, 0.0f, 1e-6f);
        EXPECT_NEAR(t.y, 1.0f, 1e-6f);
        EXPECT_NEAR(t.z, 0.0f, 1e-6f);  // heading along the runway
        EXPECT_FLOAT_EQ(hac->FinalLength(), 36032.0f);
    }
    EXPECT_FLOAT_EQ(HAC::NominalLeft.mSide, -1.0f);
    EXPECT_FLOAT_EQ(HAC::NominalRight.mSide, 1.0f);
}

TEST(NavigationHacTest, RadiusGrowsWithTheSquareOfTheTurnAngle) {
    const HAC& hac = HAC::NominalLeft;
    EXPECT_FLOAT_EQ(hac.Radius(0.0f), 14000.0f);
    EXPECT_FLOAT_EQ(hac.Radius(270.0f), 14000.0f + 0.093f * 270.0f * 270.0f);
    for (float a : {0.0f, 45.0f, 180.0f, 405.0f}) {
        const Vector3 p = hac.Position(a);
        EXPECT_NEAR(std::hypot(p.x, p.y), hac.Radius(a), 0.01f) << a;
        EXPECT_FLOAT_EQ(p.z, hac.Radius(a)) << a;
    }
}

TEST(NavigationHacTest, TrackLengthIsTheIntegralOfTheRadius) {
    const HAC& hac = HAC::NominalRight;
    EXPECT_FLOAT_EQ(hac.TrackLength(0.0f), 0.0f);
    // (14000 + 0.093 * 90^2 / 3) * pi / 2
    EXPECT_NEAR(hac.TrackLength(90.0f), 14251.1f * kPi / 2.0f, 0.5f);
    // Midpoint sum of r(a) da over 0..270 degrees.
    double sum = 0.0;
    for (int i = 0; i < 2700; ++i) sum += hac.Radius(0.1f * (static_cast<float>(i) + 0.5f)) * 0.1 * kPi / 180.0;
    EXPECT_NEAR(hac.TrackLength(270.0f), sum, 1.0);
}

TEST(NavigationHacTest, TangentPointsAlongTheFlownTurn) {
    // Left cone: south of the centre the track runs east, turning left onto
    // the final; right cone: west, turning right. Both lean inwards (north) by
    // the spiral's angle atan(dr / (r da)).
    const float inward = std::atan(2.0f * 0.093f * 90.0f * (180.0f / kPi) / HAC::NominalLeft.Radius(90.0f));
    EXPECT_NEAR(inward, 0.0649f, 1e-3f);
    const Vector3 left = HAC::NominalLeft.Tangent(90.0f);
    EXPECT_NEAR(left.x, std::cos(inward), 1e-4f);
    EXPECT_NEAR(left.y, std::sin(inward), 1e-4f);
    EXPECT_NEAR(left.z, kPi / 2.0f - inward, 1e-4f);
    const Vector3 right = HAC::NominalRight.Tangent(90.0f);
    EXPECT_NEAR(right.x, -std::cos(inward), 1e-4f);
    EXPECT_NEAR(right.y, std::sin(inward), 1e-4f);
    EXPECT_NEAR(right.z, 3.0f * kPi / 2.0f + inward, 1e-4f);

    // The tangent follows the chord from a slightly larger to a slightly
    // smaller turn angle, and its heading is that of its direction in 0..2pi.
    for (const HAC* hac : {&HAC::NominalLeft, &HAC::NominalRight}) {
        for (float a : {5.0f, 100.0f, 222.0f, 300.0f, 405.0f}) {
            const Vector3 t = hac->Tangent(a);
            const engine::Vector2 chord = Ground(*hac, a - 1.0f) - Ground(*hac, a + 1.0f);
            const engine::Vector2 unit = chord.normalized();
            EXPECT_NEAR(t.x, unit.x, 1e-3f) << a;
            EXPECT_NEAR(t.y, unit.y, 1e-3f) << a;
            EXPECT_NEAR(std::hypot(t.x, t.y), 1.0f, 1e-5f);
            EXPECT_GE(t.z, 0.0f);
            EXPECT_LT(t.z, 2.0f * kPi);
            EXPECT_NEAR(std::sin(t.z), t.x, 1e-4f);
            EXPECT_NEAR(std::cos(t.z), t.y, 1e-4f);
        }
    }
}
