/*
 * Checks the seeded random generator from two sides: exact results for fixed seeds and states, and
 * the spread of many draws. Each draw advances the generator's state, so the exact tests set or
 * save a state first and then repeat the same calls in the same order. The statistical tests use
 * fixed seeds too, so they give the same outcome on each run. The static Random functions share
 * one generator, which is compared with a local one given the same seed.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace engine;

// The sequence is part of the system's repeatability: it must never change
// between builds or platforms (values computed by an independent implementation).
TEST(Random, KnownSequencesFromInitState) {
    struct Case {
        int start;
        RandomGenerator::State state;
        uint32_t draws[3];
    };
    const Case cases[] = {
        {42, {0xbdd73226, 0x28efe333, 0x47526757, 0x581ce1ff}, {0x5c5eaed8, 0x0bff281b, 0xdf439eec}},
        {0, {0xe220a839, 0x6e789e6a, 0x06c45d18, 0xf88bb8a8}, {0x1f0da6e0, 0xb52ce0a5, 0x91244785}},
        {-1, {0xe4d97177, 0xe99ff867, 0x382ff84c, 0x6d1db36c}, {0x42602571, 0x542ab19a, 0x1380cecb}},
    };
    for (const Case& c : cases) {
        RandomGenerator g(c.start);
        // The state must be compared before the draws, because drawing changes it.
        EXPECT_EQ(g.state(), c.state) << c.start;
        for (uint32_t d : c.draws) EXPECT_EQ(g.NextUInt(), d) << c.start;
    }
    RandomGenerator g(42);
    // Same seed as the first row above. The low 23 bits of its first draw, 0x5eaed8 = 6205144,
    // divided by 8388607 give 0.7397109.
    EXPECT_FLOAT_EQ(g.value(), 0.7397109f);
    EXPECT_FLOAT_EQ(g.value(), 0.99341154f);
}

TEST(Random, StateReplaysAndSharedGeneratorFollowsInitState) {
    RandomGenerator g(7);
    g.value();
    const RandomGenerator::State saved = g.state();
    const float a = g.Range(-5.0f, 5.0f);
    const int b = g.Range(0, 1000);
    g.setState(saved);
    EXPECT_EQ(g.Range(-5.0f, 5.0f), a);
    EXPECT_EQ(g.Range(0, 1000), b);

    Random::InitState(123);
    RandomGenerator local(123);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::value(), local.value());
    EXPECT_EQ(Random::state(), local.state());
    Random::setState(saved);
    EXPECT_EQ(Random::state(), saved);

    // The all-zero state would repeat zeros for ever.
    g.setState({});
    // An all-zero state is replaced by the one that seed 0 produces.
    EXPECT_EQ(g.state(), RandomGenerator(0).state());
    EXPECT_NE(RandomGenerator(1).state(), RandomGenerator(2).state());
}

TEST(Random, IntRangeExcludesItsTop) {
    RandomGenerator g(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = g.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The values are -2 to 2. With 2000 draws, missing one of five by chance is practically
    // impossible.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(g.Range(5, 5), 5);
    // Reversed bounds: from the top (excluded) up to the first (included).
    std::set<int> reversed;
    for (int i = 0; i < 500; ++i) reversed.insert(g.Range(5, 0));
    EXPECT_EQ(reversed, (std::set<int>{1, 2, 3, 4, 5}));
    for (int i = 0; i < 100; ++i) {
        // The span of these bounds is 4294967295, which does not fit in an int, so the width must
        // not be computed in signed arithmetic.
        const int v = g.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        EXPECT_GE(g.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(Random, ValueAndFloatRangeIncludeBothEnds) {
    RandomGenerator g;
    // States whose next draw is the lowest and the highest 23-bit value.
    const RandomGenerator::State lowest{0, 1, 1, 0}, highest{0, 1, 1, 0x7FFFF0};
    g.setState(lowest);
    EXPECT_EQ(g.value(), 0.0f);
    g.setState(highest);
    EXPECT_EQ(g.value(), 1.0f);
    // Set again before each check, since the previous draw has moved the state on.
    g.setState(lowest);
    EXPECT_EQ(g.Range(0.2f, 1.0f), 0.2f);
    g.setState(highest);
    EXPECT_EQ(g.Range(0.2f, 1.0f), 1.0f);
    g.setState(highest);
    // Interpolating in float can round to just beside the bound; the highest draw must still give
    // exactly 0.65.
    EXPECT_EQ(g.Range(0.6f, 0.65f), 0.65f);

    g.InitState(9);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = g.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = g.Range(0.6f, 0.65f);
        ASSERT_GE(r, 0.6f);
        ASSERT_LE(r, 0.65f);
        const float back = g.Range(3.0f, -1.0f);
        ASSERT_GE(back, -1.0f);
        ASSERT_LE(back, 3.0f);
        sum += v;
    }
    // The standard error of this mean is about 0.003, so 0.02 leaves ample room.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST(Random, PointsInsideAndOnTheUnitSphere) {
    RandomGenerator g(5);
    // The sums rely on a default-constructed Vector3 being zero. Means close to zero show that no
    // direction is favoured.
    Vector3 meanIn, meanOn;
    int innerHalf = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const Vector3 in = g.insideUnitSphere();
        ASSERT_LE(in.sqrMagnitude(), 1.0f + 1e-6f);
        if (in.magnitude() < 0.5f) ++innerHalf;
        meanIn += in / static_cast<float>(n);
        const Vector3 on = g.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-6f);
        meanOn += on / static_cast<float>(n);
    }
    EXPECT_LT(meanIn.magnitude(), 0.02f);
    EXPECT_LT(meanOn.magnitude(), 0.03f);
    // A uniform ball has 1/8 of its volume within half the radius.
    EXPECT_NEAR(innerHalf / static_cast<double>(n), 0.125, 0.01);
}
