/*
 * Checks the arctangent in degrees, in its single float and its four-lane form, against
 * double-precision std::atan2. One shared set of points drives two of the tests: the first bounds
 * the error of the float form, the other demands that the lanes repeat the float form bit for bit,
 * so the same bound carries over to them. Signed zeros are compared by their bits, since ordinary
 * equality cannot tell -0 from 0.
 */
#include "flight/aero/AeroMath.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using AeroMath::Atan2Degrees;
using AeroMath::Float4;

namespace {

constexpr double kPi = 3.14159265358979323846;

double ExactDegrees(float y, float x) {
    return std::atan2(static_cast<double>(y), static_cast<double>(x)) * 180.0 / kPi;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Points all round the circle at radii from tiny to huge, plus the axes and the
// diagonals, where the reduction switches branch.
std::vector<std::pair<float, float>> Sweep() {
    std::vector<std::pair<float, float>> points;
    const int steps = 200000;
    // Squared, the outermost radii leave the float range (1e30 gives 1e60, 1e-30 gives 1e-60), so
    // an arctangent that went through x*x + y*y would fail here.
    for (const double r : {1e-30, 1e-3, 0.7, 1.0, 150.0, 3e4, 1e30}) {
        for (int i = 0; i <= steps; ++i) {
            const double a = -kPi + 2.0 * kPi * i / steps;
            points.emplace_back(static_cast<float>(r * std::sin(a)), static_cast<float>(r * std::cos(a)));
        }
        for (const float s : {1.0f, -1.0f}) {
            const float v = static_cast<float>(r) * s;
            points.insert(points.end(), {{v, 0.0f}, {0.0f, v}, {v, v}, {v, -v}});
        }
    }
    // Either side of tan(22.5 deg), where the quotient is reduced.
    for (float t = 0.4140f; t < 0.4145f; t += 1e-6f) points.insert(points.end(), {{t, 1.0f}, {1.0f, -t}, {-t, -1.0f}});
    return points;
}

}  // namespace

TEST(AeroMath, Atan2DegreesIsWithinTwoHundredThousandthsOfADegreeEverywhere) {
    for (const auto& [y, x] : Sweep()) {
        const float got = Atan2Degrees(y, x);
        const double error = std::fabs(got - ExactDegrees(y, x));
        // Near 180 neighbouring floats lie about 1.5e-5 apart, so the bound leaves room for little
        // more than one step there.
        ASSERT_LT(error, 2e-5) << "atan2(" << y << ", " << x << ") = " << got;
        ASSERT_LE(std::fabs(got), 180.0f);
    }
}

TEST(AeroMath, Atan2DegreesTakesTheSignsOfZeroAsStdAtan2) {
    const float z = 0.0f;
    struct Case {
        float y, x, want;
    };
    const Case cases[] = {{z, z, 0.0f},     {-z, z, -0.0f},      {z, -z, 180.0f},    {-z, -z, -180.0f},
                          {1.0f, z, 90.0f}, {-1.0f, -z, -90.0f}, {z, -1.0f, 180.0f}, {-z, -1.0f, -180.0f}};
    for (const Case& c : cases) {
        EXPECT_TRUE(SameBits(Atan2Degrees(c.y, c.x), c.want)) << c.y << ", " << c.x << " -> " << Atan2Degrees(c.y, c.x);
        // Takes the sign from std::atan2 and not from the table, so a wrong sign in want cannot go
        // unnoticed.
        EXPECT_EQ(std::signbit(Atan2Degrees(c.y, c.x)), std::signbit(static_cast<float>(ExactDegrees(c.y, c.x))));
    }
}

TEST(AeroMath, EveryLaneOfAFloat4GivesTheFloatResult) {
    const std::vector<std::pair<float, float>> points = Sweep();
    // Whole groups of four only: up to three points at the end are left out.
    for (size_t i = 0; i + 4 <= points.size(); i += 4) {
        Float4 y, x;
        for (int n = 0; n < 4; ++n) {
            y[n] = points[i + static_cast<size_t>(n)].first;
            x[n] = points[i + static_cast<size_t>(n)].second;
        }
        const Float4 lanes = Atan2Degrees(y, x);
        for (int n = 0; n < 4; ++n) ASSERT_TRUE(SameBits(lanes[n], Atan2Degrees(y[n], x[n]))) << y[n] << ", " << x[n];
    }
    const Float4 zeros = Atan2Degrees(Float4{0.0f, -0.0f, 0.0f, -0.0f}, Float4{0.0f, 0.0f, -0.0f, -0.0f});
    EXPECT_TRUE(SameBits(zeros[1], -0.0f));
    EXPECT_TRUE(SameBits(zeros[3], -180.0f));
}
