#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"

using namespace engine;

TEST(PerlinNoise, StaysInRangeVariesAndIsContinuous) {
    float lo = 1.0f, hi = 0.0f, maxStep = 0.0f;
    float previous = Mathf::PerlinNoise(0.0f, 0.37f);
    for (int i = 1; i <= 4000; ++i) {
        const float x = static_cast<float>(i) * 0.01f;
        const float n = Mathf::PerlinNoise(x, 0.37f);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        maxStep = std::max(maxStep, std::fabs(n - previous));
        previous = n;
    }
    // Real variation, but no jumps between neighbouring samples (cell edges included).
    EXPECT_GT(hi - lo, 0.3f);
    EXPECT_LT(maxStep, 0.05f);
    // The second coordinate matters too, and the same point gives the same value.
    EXPECT_NE(Mathf::PerlinNoise(3.3f, 0.2f), Mathf::PerlinNoise(3.3f, 0.7f));
    EXPECT_EQ(Mathf::PerlinNoise(12.25f, 0.5f), Mathf::PerlinNoise(12.25f, 0.5f));
}

TEST(PerlinNoise, NonFiniteAndFarPointsAreSafe) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 0.0f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(0.0f, inf), 0.5f);
    for (float far : {3.0e9f, -3.0e9f, 1.0e30f}) {
        const float n = Mathf::PerlinNoise(far, far);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
    }
}

TEST(AnimationCurve, MoveKeyKeepsOrderAndRefusesClashes) {
    struct Case {
        int index;
        Keyframe key;
        int expectedIndex;
        float timesAfter[3];
    };
    const Case cases[] = {
        {0, {0.0f, 5.0f}, 0, {0.0f, 0.5f, 1.0f}},    // same time, new value
        {0, {0.75f, 1.0f}, 1, {0.5f, 0.75f, 1.0f}},  // walks right
        {2, {-1.0f, 1.0f}, 0, {-1.0f, 0.0f, 0.5f}},  // walks left
        {1, {1.0f, 1.0f}, -1, {0.0f, 0.5f, 1.0f}},   // clashes with key 2
        {3, {2.0f, 1.0f}, -1, {0.0f, 0.5f, 1.0f}},   // out of range
        {0, {std::nanf(""), 1.0f}, -1, {0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        AnimationCurve curve{{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
        EXPECT_EQ(curve.MoveKey(c.index, c.key), c.expectedIndex) << c.index << " " << c.key.time;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(curve[i].time, c.timesAfter[i]) << c.index << " " << c.key.time;
    }
    // The moved key's value is what the curve then gives.
    AnimationCurve fade{{0.0f, 0.0f}, {0.1f, 0.0f}};
    fade.MoveKey(0, {0.0f, 3.0f});
    EXPECT_FLOAT_EQ(fade.Evaluate(0.0f), 3.0f);
    EXPECT_FLOAT_EQ(fade.Evaluate(0.1f), 0.0f);
}
