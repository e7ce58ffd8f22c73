/*
 * Checks the lookup of coefficients by angle of attack, their fieldwise arithmetic and two
 * interpolation helpers. Two of the lookup tests use a synthetic table whose lift equals the entry
 * index, so Evaluate exposes the position that IndexOf picks. A hand-filled table checks the
 * blending itself, and captured log output shows which angles are reported.
 */
#include "flight/aero/AeroTable.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// Entry i holds (i, 2i, -i) so an evaluation reads back its fractional index.
AeroTable IndexTable() {
    std::array<AeroCoefficients, AeroTable::EntryCount> e;
    for (int i = 0; i < AeroTable::EntryCount; ++i) {
        const float f = static_cast<float>(i);
        e[static_cast<size_t>(i)] = AeroCoefficients(f, 2.0f * f, -f);
    }
    return AeroTable(e);
}

}  // namespace

TEST(AeroTable, BandSeamsAndEndsFallOnTheirEntries) {
    const AeroTable t = IndexTable();
    struct Case {
        float angle;
        float index;
    };
    // The expected indices imply one entry per degree outside -20..20 and ten per degree inside:
    // 5.5 gives 160 + 25.5 * 10 = 415, and 90 gives 560 + 70 = 630.
    const Case cases[] = {
        {-180.0f, 0.0f}, {-90.0f, 90.0f}, {-20.0f, 160.0f}, {0.0f, 360.0f},
        {5.5f, 415.0f},  {20.0f, 560.0f}, {90.0f, 630.0f},  {180.0f, 720.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AeroTable::IndexOf(c.angle), c.index) << c.angle;
        EXPECT_NEAR(t.Evaluate(c.angle).Lift, c.index, 1e-3f) << c.angle;
        EXPECT_FLOAT_EQ(AeroTable::AngleAt(static_cast<int>(c.index)), c.angle);
    }
    // Just either side of a seam the lookup stays next to the seam's entry.
    EXPECT_NEAR(t.Evaluate(-20.0001f).Lift, 160.0f, 1e-3f);
    // Inside the fine band 0.0001 deg is 0.001 of an index, against 0.0001 on the coarse side, so
    // the two checks within the band need the wider tolerance.
    EXPECT_NEAR(t.Evaluate(-19.9999f).Lift, 160.0f, 2e-3f);
    EXPECT_NEAR(t.Evaluate(19.9999f).Lift, 560.0f, 2e-3f);
    EXPECT_NEAR(t.Evaluate(20.0001f).Lift, 560.0f, 1e-3f);
}

TEST(AeroTable, InterpolatesFieldwiseAndWrapsFromTheLastEntryToTheFirst) {
    std::array<AeroCoefficients, AeroTable::EntryCount> e{};
    e[0] = AeroCoefficients(1.0f, 0.5f, -2.0f);
    e[719] = AeroCoefficients(3.0f, 1.0f, 4.0f);
    e[720] = AeroCoefficients(5.0f, 3.0f, 8.0f);
    const AeroTable t(e);
    // A quarter of the way from entry 719 to 720: lift 3 + 0.25 * 2, drag 1 + 0.25 * 2, moment 4 +
    // 0.25 * 4.
    const AeroCoefficients mid = t.Evaluate(179.25f);  // index 719.25
    EXPECT_FLOAT_EQ(mid.Lift, 3.5f);
    EXPECT_FLOAT_EQ(mid.Drag, 1.5f);
    EXPECT_FLOAT_EQ(mid.Moment, 5.0f);
    const AeroCoefficients end = t.Evaluate(180.0f);  // exactly the last entry
    EXPECT_FLOAT_EQ(end.Lift, 5.0f);
    EXPECT_FLOAT_EQ(end.Moment, 8.0f);
    EXPECT_FLOAT_EQ(t.Evaluate(-180.0f).Drag, 0.5f);
}

TEST(AeroTable, OutOfRangeAndNonFiniteAnglesAreReportedAndStayInsideTheTable) {
    const AeroTable t = IndexTable();
    engine::LogCapture log;
    // Finite angles wrap by whole turns: 190 becomes -170 and -540 becomes -180. The latter has to
    // land on entry 0, not on entry 720 at the other end.
    EXPECT_NEAR(t.Evaluate(190.0f).Lift, t.Evaluate(-170.0f).Lift, 1e-3f);
    EXPECT_NEAR(t.Evaluate(-540.0f).Lift, t.Evaluate(-180.0f).Lift, 1e-3f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        const AeroCoefficients c = t.Evaluate(bad);
        EXPECT_TRUE(std::isfinite(c.Lift) && std::isfinite(c.Drag) && std::isfinite(c.Moment));
        EXPECT_FLOAT_EQ(c.Lift, 360.0f);  // read at 0 deg
    }
    // Two wrapped angles and three non-finite ones make five reports; the comparison calls at -170
    // and -180 are in range and add none.
    EXPECT_EQ(log.Count("Assertion failed: angle of attack"), 5);
    log.Clear();
    t.Evaluate(-180.0f);
    t.Evaluate(180.0f);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(AeroCoefficients, ArithmeticIsFieldwise) {
    const AeroCoefficients a(1.0f, 2.0f, 3.0f), b(3.0f, 6.0f, -1.0f);
    const AeroCoefficients l = AeroCoefficients::Lerp(a, b, 0.25f);
    EXPECT_FLOAT_EQ(l.Lift, 1.5f);
    EXPECT_FLOAT_EQ(l.Drag, 3.0f);
    EXPECT_FLOAT_EQ(l.Moment, 2.0f);
    // Lift is 2 * (3 - 1) + 1 = 5 and moment 2 * (-1 - 3) + 3 = -5.
    const AeroCoefficients s = 2.0f * (b - a) + a * 1.0f;
    EXPECT_FLOAT_EQ(s.Lift, 5.0f);
    EXPECT_FLOAT_EQ(s.Drag, 10.0f);
    EXPECT_FLOAT_EQ(s.Moment, -5.0f);
}

TEST(Interpolation, InverseLerpClampsAndSmoothstepEases) {
    EXPECT_FLOAT_EQ(Interpolation::InverseLerpClamped(0.75f, 1.0f, 0.8125f), 0.25f);
    EXPECT_FLOAT_EQ(Interpolation::InverseLerpClamped(0.75f, 1.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Interpolation::InverseLerpClamped(0.75f, 1.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Interpolation::InverseLerpClamped(2.0f, 1.0f, 1.25f), 0.75f);  // reversed bounds
    EXPECT_FLOAT_EQ(Interpolation::Smoothstep(4.5f, 5.5f, 5.0f), 0.5f);
    // With t = 0.25, 3t^2 - 2t^3 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(Interpolation::Smoothstep(4.5f, 5.5f, 4.75f), 0.15625f);
    EXPECT_FLOAT_EQ(Interpolation::Smoothstep(4.5f, 5.5f, 9.0f), 1.0f);
}
