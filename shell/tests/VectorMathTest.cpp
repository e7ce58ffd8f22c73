// Shaping curves, angle wrap, segment projections, azimuth, word wrap and line counts.
#include "shell/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/runtime/World.h"
#include "shell/Text.h"
#include "shell/VectorUtil.h"

namespace {

using engine::Vector3;
using ZELT::Helpers::Text;
using ZELT::Helpers::VectorMath;

// Azimuths are in radians, while the Euler angles given to a transform are in degrees.
constexpr float kPi = 3.14159265f;

TEST(VectorMath, ScalarTable) {
    struct Case {
        const char* what;
        float (*fn)(float);
        float in;
        float out;
    };
    // SmoothStep is 3x² - 2x³: 0.25 gives 0.1875 - 0.03125 = 0.15625, and 2 gives 12 - 16 = -4, as
    // the input is not clamped. SmootherStep is 6x⁵ - 15x⁴ + 10x³, so 2 gives 192 - 240 + 80 = 32.
    // GetAngle adds or subtracts 360 at most once, and only beyond ±180: 190 becomes -170, 600
    // stops at 240, and both 180 and -180 stay as they are.
    const Case cases[] = {
        {"SmoothStep", &VectorMath::SmoothStep, 0.0f, 0.0f},
        {"SmoothStep", &VectorMath::SmoothStep, 0.25f, 0.15625f},
        {"SmoothStep", &VectorMath::SmoothStep, 0.5f, 0.5f},
        {"SmoothStep", &VectorMath::SmoothStep, 1.0f, 1.0f},
        {"SmoothStep unclamped", &VectorMath::SmoothStep, 2.0f, -4.0f},
        {"SmoothStep unclamped", &VectorMath::SmoothStep, -1.0f, 5.0f},
        {"SmootherStep", &VectorMath::SmootherStep, 0.0f, 0.0f},
        {"SmootherStep", &VectorMath::SmootherStep, 0.25f, 0.103515625f},
        {"SmootherStep", &VectorMath::SmootherStep, 0.5f, 0.5f},
        {"SmootherStep", &VectorMath::SmootherStep, 1.0f, 1.0f},
        {"SmootherStep unclamped", &VectorMath::SmootherStep, 2.0f, 32.0f},
        {"SmootherStep unclamped", &VectorMath::SmootherStep, -1.0f, -31.0f},
        {"GetAngle", &VectorMath::GetAngle, 190.0f, -170.0f},
        {"GetAngle", &VectorMath::GetAngle, -190.0f, 170.0f},
        {"GetAngle", &VectorMath::GetAngle, 540.0f, 180.0f},
        {"GetAngle", &VectorMath::GetAngle, -540.0f, -180.0f},
        {"GetAngle one wrap only", &VectorMath::GetAngle, 600.0f, 240.0f},
        {"GetAngle", &VectorMath::GetAngle, 180.0f, 180.0f},
        {"GetAngle", &VectorMath::GetAngle, -180.0f, -180.0f},
        {"GetAngle", &VectorMath::GetAngle, 45.0f, 45.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.fn(c.in), c.out) << c.what << "(" << c.in << ")";
    }
}

TEST(VectorMath, SegmentTable) {
    const Vector3 a{1.0f, 0.0f, 0.0f};
    const Vector3 b{5.0f, 0.0f, 0.0f};
    struct Case {
        const char* what;
        Vector3 point;
        Vector3 closest;
        float interpolant;
    };
    // The interpolant is dot(point - a, b - a) / |b - a|². For x = 3 that is 2 × 4 / 16 = 0.5, and
    // for x = 9 it is 8 × 4 / 16 = 2. The returned point is held to the segment, but the
    // interpolant is not, so a caller can tell on which side a point overshoots.
    const Case cases[] = {
        {"at a", a, a, 0.0f},
        {"at b", b, b, 1.0f},
        {"beside the middle", {3.0f, 2.0f, -1.0f}, {3.0f, 0.0f, 0.0f}, 0.5f},
        {"beyond b", {9.0f, 1.0f, 0.0f}, b, 2.0f},
        {"behind a", {-1.0f, 0.0f, 3.0f}, a, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No row expects 123, so a call that left t unwritten would fail.
        float t = 123.0f;
        const Vector3 p = VectorMath::ClosestPointOnLine(a, b, c.point, t);
        EXPECT_NEAR(p.x, c.closest.x, 1e-6f);
        EXPECT_NEAR(p.y, c.closest.y, 1e-6f);
        EXPECT_NEAR(p.z, c.closest.z, 1e-6f);
        EXPECT_FLOAT_EQ(t, c.interpolant);
        EXPECT_FLOAT_EQ(VectorMath::InverseLerp(a, b, c.point), c.interpolant);
    }
    // A slanted segment: the interpolant is the projection's fraction.
    EXPECT_FLOAT_EQ(VectorMath::InverseLerp({0, 0, 0}, {2, 2, 0}, {2, 0, 0}), 0.5f);
    // The dot product and the squared length are both zero, and 0 / 0 is NaN; callers with
    // coinciding ends must be ready for it.
    EXPECT_TRUE(std::isnan(VectorMath::InverseLerp(a, a, b))) << "a segment of no length";
}

TEST(VectorMath, AzimuthTable) {
    engine::World world;
    engine::Object& observer = world.CreateObject("Observer");
    engine::Object& target = world.CreateObject("Target");
    struct Case {
        const char* what;
        Vector3 observerPosition;
        Vector3 observerEuler;
        Vector3 observerScale;
        Vector3 target;
        float azimuth;
    };
    const Vector3 one{1, 1, 1};
    // The target is taken into the observer's local space, its height is dropped, and the angle is
    // -atan2(x, z), so left is positive. In the scale row, z = 2 shrinks to 2 / 2 = 1, and (1, 1)
    // gives -π/4; without the scale it would be about -0.46.
    const Case cases[] = {
        {"ahead", {}, {}, one, {0, 0, 5}, 0.0f},
        {"right at equal height", {}, {}, one, {1, 0, 0}, -kPi / 2},
        {"left, above", {}, {}, one, {-1, 3, 0}, kPi / 2},
        {"behind", {}, {}, one, {0, 0, -2}, kPi},
        {"ahead-left diagonal", {}, {}, one, {-1, 0, 1}, kPi / 4},
        {"observer turned right: a target ahead in the world lies left", {}, {0, 90, 0}, one, {0, 0, 4}, kPi / 2},
        {"observer moved", {10, 0, 10}, {}, one, {11, 0, 10}, -kPi / 2},
        {"observer scale counts", {}, {}, {1, 1, 2}, {1, 0, 2}, -kPi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        observer.transform().SetPosition(c.observerPosition);
        observer.transform().SetEulerAngles(c.observerEuler);
        observer.transform().SetLocalScale(c.observerScale);
        target.transform().SetPosition(c.target);
        EXPECT_NEAR(std::fabs(VectorMath::GetAzimuth(&observer.transform(), &target.transform())), std::fabs(c.azimuth),
                    1e-5f);
        // Straight behind, π and -π name the same direction, and rounding or the sign of a zero
        // can decide which comes out. Only the size is compared there; the other rows check the
        // sign too.
        if (std::fabs(c.azimuth) < kPi - 1e-3f) {
            EXPECT_NEAR(VectorMath::GetAzimuth(&observer.transform(), &target.transform()), c.azimuth, 1e-5f);
        }
    }
    // A missing transform on either side gives 0, the same value as a target dead ahead.
    EXPECT_EQ(VectorMath::GetAzimuth(nullptr, &target.transform()), 0.0f);
    EXPECT_EQ(VectorMath::GetAzimuth(&observer.transform(), nullptr), 0.0f);
}

TEST(Text, WrappedTextCases) {
    const std::string four = "aaaaa bbbbb ccccc ddddd";
    struct Case {
        const char* what;
        std::string in;
        int chars;
        std::string out;
    };
    // Text no longer than the limit comes back untouched; four has 4 × 5 + 3 = 23 characters.
    // Otherwise it breaks at spaces and never inside a word. "aaaaa bbbbb" is 11 long, yet at
    // limit 11 it is refused as the first line while "bbbbb ccccc" is accepted as the second; at
    // 12 both fit.
    const Case cases[] = {
        {"fits: unchanged", four, 23, four},
        {"fits with room: unchanged", "short  text ", 40, "short  text "},
        {"two words a line", four, 12, "aaaaa bbbbb\nccccc ddddd"},
        {"the first line holds one character less", four, 11, "aaaaa\nbbbbb ccccc\nddddd"},
        {"one word a line", four, 5, "aaaaa\nbbbbb\nccccc\nddddd"},
        {"a long first word stands alone, no empty line before it", "abcdefghijkl xy z", 5, "abcdefghijkl\nxy z"},
        {"a long word in the middle", "ab abcdefghijkl cd", 6, "ab\nabcdefghijkl\ncd"},
        {"a single long word", "abcdefghijkl", 4, "abcdefghijkl"},
        {"double spaces give an empty word", "aaaaa  bbbbb", 8, "aaaaa \nbbbbb"},
        {"zero width", "ab cd", 0, "ab\ncd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text::GetWrappedText(c.in, c.chars), c.out) << c.what;
    }
    // No line of a wrapped single-spaced sentence is longer than the limit unless it is one word.
    const std::string sentence = "the quick brown fox jumps over the lazy dog near the river bank";
    // The sentence has 63 characters, so each limit forces a wrap. At 4 the five-letter words
    // exceed the limit and must stand alone.
    for (int chars = 4; chars < 30; ++chars) {
        const std::string wrapped = Text::GetWrappedText(sentence, chars);
        size_t start = 0;
        // With <= the loop also visits the empty line that a trailing newline would leave, so the
        // check below catches it. After the last line, start becomes size + 1 and the loop ends.
        while (start <= wrapped.size()) {
            const size_t end = std::min(wrapped.find('\n', start), wrapped.size());
            const std::string line = wrapped.substr(start, end - start);
            EXPECT_FALSE(line.empty()) << chars;
            EXPECT_NE(line.front(), ' ') << chars;
            EXPECT_NE(line.back(), ' ') << chars;
            if (line.find(' ') != std::string::npos) {
                EXPECT_LE(static_cast<int>(line.size()), chars) << line;
            }
            start = end + 1;
        }
    }
}

TEST(Text, LineCount) {
    struct Case {
        const char* in;
        int lines;
    };
    // The count is the number of newlines plus one, so empty text has one line and a trailing
    // newline opens another.
    for (const Case& c : {Case{"", 1}, Case{"one line", 1}, Case{"a\nb", 2}, Case{"a\nb\n", 3}, Case{"\n\n", 3}}) {
        EXPECT_EQ(Text::GetLineCount(c.in), c.lines) << c.in;
    }
}

TEST(VectorUtil, RectToVector) {
    // The four values keep their order, and the negative height passes through without being
    // normalised.
    const engine::Vector4 v = VectorUtil::ToVector(engine::Rect(1.0f, 2.0f, 3.0f, -4.0f));
    EXPECT_EQ(v, engine::Vector4(1.0f, 2.0f, 3.0f, -4.0f));
}

}  // namespace
