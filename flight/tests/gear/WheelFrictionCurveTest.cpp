/*
 * Checks the tyre friction curve against a formula written out separately here, so a wrong sample
 * shows up as a difference. The constructor fills a table with one entry per 0.01 of slip, and
 * look-ups read it by the slip's magnitude. The variables can be changed later and the table
 * rebuilt.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "flight/gear/FrictionCurve.h"

namespace {

using KORV::FrictionCurve;

float Formula(float b, float c, float d, float e, float x) {
    return d * std::sin(c * std::atan(b * (1.0f - e) * x + e * std::atan(b * x)));
}

TEST(FrictionCurve, TableSamplesTheFormulaAtHundredthsOfSlip) {
    const FrictionCurve f(1.5f, 1.5f, 1.0f, -1.0f);
    EXPECT_FLOAT_EQ(f.b, 1.5f);
    EXPECT_FLOAT_EQ(f.e, -1.0f);
    for (int i : {0, 1, 37, 100, 250, 998, 999}) {
        const float x = static_cast<float>(i) * 0.01f;
        EXPECT_NEAR(f.curve[static_cast<size_t>(i)], Formula(1.5f, 1.5f, 1.0f, -1.0f, x), 1e-6f) << i;
        EXPECT_NEAR(f.SetFriction(x), f.curve[static_cast<size_t>(i)], 1e-6f) << i;
    }
    EXPECT_FLOAT_EQ(f.curve[0], 0.0f);
    // The forward curve peaks near its coefficient d.
    float peak = 0.0f;
    for (float v : f.curve) peak = std::max(peak, v);
    // With c = 1.5 the sine reaches 1 near slip 0.885, well inside the table.
    EXPECT_NEAR(peak, 1.0f, 1e-3f);
}

TEST(FrictionCurve, LookUpTruncatesTakesMagnitudeAndSaturates) {
    const FrictionCurve f(0.714f, 1.4f, 1.0f, -0.2f);
    struct Case {
        float slip;
        int entry;
    };
    // The index is the magnitude times 100, truncated: 2.345 reads entry 234. Slip 9.0 still reads
    // entry 900, but just above it the look-up jumps to the last entry, 999.
    const Case cases[] = {
        {0.0f, 0},      {0.009f, 0},   {0.019f, 1},  {-0.5f, 50},
        {0.5f, 50},     {2.345f, 234}, {-7.5f, 750}, {9.0f, 900},
        {9.0001f, 999}, {12.0f, 999},  {-1e6f, 999}, {std::numeric_limits<float>::infinity(), 999},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(f.GetFriction(c.slip), f.curve[static_cast<size_t>(c.entry)]) << c.slip;
    }
    // A slip that is not a number reads no friction rather than an index out of range.
    EXPECT_FLOAT_EQ(f.GetFriction(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(FrictionCurve, ZeroVariablesGiveNoFriction) {
    const FrictionCurve f(0.0f, 0.0f, 0.0f, 0.0f);
    for (float v : f.curve) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(f.GetFriction(3.0f), 0.0f);
}

TEST(FrictionCurve, RebuildAfterChangingVariables) {
    FrictionCurve f(0.0f, 0.0f, 0.0f, 0.0f);
    f.b = 0.714f;
    f.c = 1.4f;
    f.d = 1.0f;
    f.e = -0.2f;
    // Assigning the fields leaves the zero table in place until this call resamples it.
    f.CreateFrictionArray();
    EXPECT_NEAR(f.GetFriction(1.0f), Formula(0.714f, 1.4f, 1.0f, -0.2f, 1.0f), 1e-6f);
}

}  // namespace
