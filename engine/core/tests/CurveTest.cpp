#include "engine/core/Curve.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectColor(Color got, Color expected, float tol = 1e-5f) {
    EXPECT_NEAR(got.r, expected.r, tol);
    EXPECT_NEAR(got.g, expected.g, tol);
    EXPECT_NEAR(got.b, expected.b, tol);
    EXPECT_NEAR(got.a, expected.a, tol);
}
}  // namespace

TEST(AnimationCurve, HermiteSegmentsThroughKnownValues) {
    struct Case {
        AnimationCurve curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        // Flat tangents: the smooth step 3s^2 - 2s^3.
        {AnimationCurve{{0, 0}, {1, 1}}, 0.25f, 0.15625f},
        {AnimationCurve{{0, 0}, {1, 1}}, 0.5f, 0.5f},
        // Slopes +1 then -1 over a 2-unit segment: a hump of height 0.5.
        {AnimationCurve{{0, 0, 0, 1}, {2, 0, -1, 0}}, 1.0f, 0.5f},
        // Three keys: the middle one is hit exactly, the second segment is its own.
        {AnimationCurve{{0, 0}, {1, 10}, {3, 0}}, 1.0f, 10.0f},
        {AnimationCurve{{0, 0}, {1, 10}, {3, 0}}, 2.0f, 5.0f},
        // Clamped outside the keys.
        {AnimationCurve{{1, 2, 5, 5}, {2, 4, 5, 5}}, -10.0f, 2.0f},
        {AnimationCurve{{1, 2, 5, 5}, {2, 4, 5, 5}}, 10.0f, 4.0f},
        // An infinite tangent holds the left key (a step).
        {AnimationCurve{{0, 3, 0, kInf}, {1, 7, 0, 0}}, 0.99f, 3.0f},
        {AnimationCurve{{0, 3, 0, kInf}, {1, 7, 0, 0}}, 1.0f, 7.0f},
        // Keys sharing a time jump there; keys given out of order are sorted.
        {AnimationCurve{{1, 5}, {0, 0}, {1, 9}, {2, 9}}, 1.0f, 9.0f},
        {AnimationCurve{{2, 1}, {0, 1}}, 1.0f, 1.0f},
        // No keys, one key.
        {AnimationCurve{}, 3.0f, 0.0f},
        {AnimationCurve{{5, 2}}, -1.0f, 2.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.time;
}

TEST(AnimationCurve, LinearAndConstantHelpers) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    for (float t = 0.0f; t <= 2.0f; t += 0.125f) EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f) << t;
    // A fade with a linear curve: half way at half time, exactly the end value at the end.
    const AnimationCurve fade = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(fade.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(fade.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(AnimationCurve::Linear(1, 3, 1, 5).Evaluate(1.0f), 5.0f);

    const AnimationCurve constant = AnimationCurve::Constant(0, 1, 0.7f);
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) EXPECT_FLOAT_EQ(constant.Evaluate(t), 0.7f);
    EXPECT_EQ(constant.length(), 2);
    EXPECT_EQ(constant[1].time, 1.0f);
}

TEST(AnimationCurve, AddAndRemoveKeys) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2, 4), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 1), 1);
    EXPECT_EQ(c.AddKey(1, 8), -1);  // that time is taken
    EXPECT_EQ(c.AddKey(std::numeric_limits<float>::quiet_NaN(), 8), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].value, 1.0f);
    EXPECT_EQ(c.keys().back().time, 2.0f);
    c.RemoveKey(1);
    c.RemoveKey(7);
    EXPECT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 2.0f);
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
    // Colour keys main at 0 and rim at 1; alpha 1 at 0, 0.95 at 0.2, 0 at 1.
    const Color main{1, 0, 0, 1}, rim{0, 0, 1, 1};
    const Gradient g({{main, 0.0f}, {rim, 1.0f}}, {{1.0f, 0.0f}, {0.95f, 0.2f}, {0.0f, 1.0f}});
    struct Case {
        float t;
        Color expected;
    };
    const Case cases[] = {
        {0.0f, {1, 0, 0, 1}},           {0.1f, {0.9f, 0, 0.1f, 0.975f}},
        {0.2f, {0.8f, 0, 0.2f, 0.95f}}, {0.6f, {0.4f, 0, 0.6f, 0.475f}},
        {1.0f, {0, 0, 1, 0}},           {-3.0f, {1, 0, 0, 1}},
        {4.0f, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) ExpectColor(g.Evaluate(c.t), c.expected);
}

TEST(Gradient, FixedModeHoldsEachKeyUpToItsTime) {
    Gradient g({{Color::red(), 0.25f}, {Color::green(), 0.5f}, {Color::blue(), 1.0f}}, {{0.2f, 0.5f}, {0.8f, 0.9f}},
               GradientMode::Fixed);
    ExpectColor(g.Evaluate(0.1f), {1, 0, 0, 0.2f});
    ExpectColor(g.Evaluate(0.25f), {1, 0, 0, 0.2f});
    ExpectColor(g.Evaluate(0.3f), {0, 1, 0, 0.2f});
    ExpectColor(g.Evaluate(0.5f), {0, 1, 0, 0.2f});
    ExpectColor(g.Evaluate(0.75f), {0, 0, 1, 0.8f});
    ExpectColor(g.Evaluate(1.0f), {0, 0, 1, 0.8f});
    g.mode = GradientMode::Blend;
    ExpectColor(g.Evaluate(0.375f), {0.5f, 0.5f, 0, 0.2f});
}

TEST(Gradient, DefaultsAndUnsortedKeys) {
    ExpectColor(Gradient().Evaluate(0.3f), Color::white());
    // Keys out of order and outside 0..1 are sorted and clamped.
    const Gradient g({{Color::black(), 2.0f}, {Color::white(), -1.0f}}, {});
    EXPECT_EQ(g.colorKeys().front().time, 0.0f);
    EXPECT_EQ(g.colorKeys().back().time, 1.0f);
    ExpectColor(g.Evaluate(0.25f), {0.75f, 0.75f, 0.75f, 1});
    ExpectColor(g.Evaluate(std::numeric_limits<float>::quiet_NaN()), Color::white());
}
