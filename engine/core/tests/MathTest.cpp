/*
 * Pins down the results of the engine's scalar, vector, quaternion, matrix and colour maths with
 * chosen inputs and known answers. Many tests are tables: a local struct holds the input and the
 * expected result, and one loop checks the rows. Rotations are compared through the vectors they
 * turn, through RotationError or with the quaternion's own ==, because q and -q are the same turn.
 * The damping tests instead step a motion at 90 steps a second and carry position and velocity
 * from call to call. No test leaves state behind for another, so their order does not matter.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

using namespace engine;

namespace {
// The tolerance is absolute and applies to each component on its own, so two vectors that pass may
// be up to sqrt(3) * tol apart. The checks are non-fatal, so one call can report all three
// components. Failures are reported at these lines, not at the caller's, which is why a table loop
// may need a trace message.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Largest distance between the images of the three axes: 0 for the same rotation
// (whatever the sign of the quaternion), about the angle in radians otherwise.
float RotationError(Quaternion a, Quaternion b) {
    float e = 0.0f;
    // A turn about one of the axes leaves that axis in place, so a single probe vector could miss
    // it; the largest of the three cannot. For a 90 degree yaw against identity, up moves by 0 but
    // right and forward each move by sqrt(2), so the result is about 1.414.
    for (Vector3 v : {Vector3::right(), Vector3::up(), Vector3::forward()})
        e = Mathf::Max(e, (a * v - b * v).magnitude());
    return e;
}
}  // namespace

TEST(Quaternion, EulerTurnsVectorsAsTheLeftHandedFrameExpects) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    // The single-angle rows fix the sign of each axis. The two-angle rows also catch a wrong
    // order: with {90, 90, 0} the pitch first sends forward to down, which the yaw then leaves
    // alone. With the yaw first, forward would become right, and the pitch about that same axis
    // would keep it there.
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward(), Vector3::down()}, {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},     {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},  {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},      {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
    };
    for (const auto& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    // A product applies its rightmost factor to the vector first, so this reads as roll 50, then
    // pitch 30, then yaw 40.
    const Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
    EXPECT_TRUE(q == composed);
}

TEST(Quaternion, EulerReadBackRoundTripsInto0To360) {
    // The pitches stay within -90 to 90, where the angles read back are the ones put in, apart
    // from wrapping. A steeper pitch comes back as a different triple for the same rotation.
    const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 200, 350}, {0, 0, 0}, {45, 0, 0}};
    for (const Vector3& e : cases) {
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The upper bound is strict on purpose: a tiny negative angle plus 360 rounds to
            // exactly 360 in float, and that has to come back as 0.
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e));
        // Checks the triple itself, where the line above checks only the rotation it stands for.
        // For -10, -20, -30 the expected reading is 350, 340, 330.
        ExpectNear(back, {Mathf::Repeat(e.x, 360), Mathf::Repeat(e.y, 360), Mathf::Repeat(e.z, 360)}, 2e-3f);
    }
}

TEST(Mathf, ScalarSemantics) {
    // Zero counts as positive here; there is no third result of 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::Round(-2.5f), -2.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
    // Equal bounds leave no span to divide by, and the agreed answer is 0 instead of NaN or
    // infinity.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    // A plain fmod would keep the sign and give -1; Repeat has to land in the range from 0 up to
    // the length.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
}

TEST(Vector3, NormalizedIsZeroBelowTheFloor) {
    // A vector this short is treated as having no direction, so callers get zero and not (1, 0,
    // 0).
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    ExpectNear(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
}

TEST(Matrix4x4, TrsInverseAndPoints) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    const Vector3 p{0.5f, -1, 4};
    // The inverse has to undo translation, rotation and scale together; an error in one of them,
    // or in their order, moves the point.
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    // The expected value holds only the rotation and the scale of 2. If the translation {1, 2, 3}
    // leaked into MultiplyVector, this would fail.
    ExpectNear(m.MultiplyVector(Vector3::forward()), Quaternion::Euler(10, 20, 30) * Vector3::forward() * 2.0f);
    // The matrix columns have length 2 here, so the scale must be taken out before the rotation is
    // read.
    EXPECT_TRUE(m.rotation() == Quaternion::Euler(10, 20, 30));
}

TEST(Quaternion, EulerReadBackKnownValuesAndPoles) {
    struct Case {
        Vector3 euler;
        Vector3 back;
    };
    // At pitch 90 only the difference of heading and roll survives: 30 - 40 = -10, read as 350
    // with roll 0. At pitch -90 it is the sum: 30 + 40 = 70. Whole turns drop out as well: -400 +
    // 720 = 320, and a roll of 720 reads as 0.
    const Case cases[] = {
        {{-10, -20, -30}, {350, 340, 330}},
        {{179, 0, 0}, {1, 180, 180}},  // pitch past the vertical reads as a turned-over heading
        {{0, -400, 720}, {0, 320, 0}},
        // Straight up or down the roll folds into the heading.
        {{90, 30, 40}, {90, 350, 0}},
        {{-90, 30, 40}, {270, 70, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 back = Quaternion::Euler(c.euler).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Compare as angles: 359.9999 and 0 are the same reading.
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], c.back[i]), 0.0f, 2e-3f)
                << c.euler.x << " " << c.euler.y << " " << c.euler.z << " axis " << i;
        }
    }
    // Close to the poles the read-back must still rebuild the same rotation.
    const Vector3 nearPoles[] = {{89.8f, 10, 20}, {89.95f, 10, 20}, {89.99f, 0, 45}, {-89.9f, 100, -50},
                                 {89.5f, 10, 80}, {-89.999f, 5, 5}, {45, 45, 45},    {300, 200, 100}};
    // Only the rebuilt rotation is compared, not the angles: near a pole a small error can shift
    // heading and roll by large, nearly cancelling amounts. The last two rows are ordinary
    // attitudes held to the same tight bound.
    for (const Vector3& e : nearPoles) {
        const Quaternion q = Quaternion::Euler(e);
        EXPECT_LT(RotationError(Quaternion::Euler(q.eulerAngles()), q), 2e-6f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Quaternion, KnownRotations) {
    struct Case {
        const char* what;
        Quaternion got;
        Quaternion expected;
    };
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    // Flipping all four components gives the same rotation, but its dot product with identity is
    // negative. Interpolation must flip one side back to go the short way; otherwise the half-way
    // Slerp would end at yaw -135 instead of 45.
    const Quaternion negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    // Input that gives no direction, such as a zero axis or a zero look vector, must yield
    // identity. Axes and directions need not be unit length. Looking straight up is the case where
    // the view direction is parallel to the usual up vector, and it must still give a definite
    // pitch of 270. Lerp is compared with an exact angle only at the half point and at a clamped
    // end, where it agrees with Slerp; in between, the two differ slightly.
    const Case cases[] = {
        {"AngleAxis up", Quaternion::AngleAxis(90, Vector3::up()), yaw90},
        {"AngleAxis normalises", Quaternion::AngleAxis(30, {0, 0, 5}), Quaternion::Euler(0, 0, 30)},
        {"AngleAxis zero axis", Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity()},
        {"Slerp half", Quaternion::Slerp(Quaternion::identity(), yaw90, 0.5f), Quaternion::Euler(0, 45, 0)},
        {"Slerp quarter", Quaternion::Slerp(Quaternion::identity(), yaw90, 0.25f), Quaternion::Euler(0, 22.5f, 0)},
        {"Slerp clamps", Quaternion::Slerp(Quaternion::identity(), yaw90, 2.0f), yaw90},
        {"SlerpUnclamped", Quaternion::SlerpUnclamped(Quaternion::identity(), yaw90, 2.0f),
         Quaternion::Euler(0, 180, 0)},
        {"Slerp short way", Quaternion::Slerp(Quaternion::identity(), negated, 0.5f), Quaternion::Euler(0, 45, 0)},
        {"Lerp half", Quaternion::Lerp(Quaternion::identity(), yaw90, 0.5f), Quaternion::Euler(0, 45, 0)},
        {"Lerp short way", Quaternion::Lerp(Quaternion::identity(), negated, 0.5f), Quaternion::Euler(0, 45, 0)},
        {"Lerp clamps", Quaternion::Lerp(Quaternion::identity(), yaw90, -1.0f), Quaternion::identity()},
        {"LookRotation right", Quaternion::LookRotation(Vector3::right()), yaw90},
        {"LookRotation rolled", Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
         Quaternion::Euler(0, 0, -90)},
        {"LookRotation up", Quaternion::LookRotation(Vector3::up()), Quaternion::Euler(270, 0, 0)},
        {"LookRotation zero", Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()},
        {"LookRotation long", Quaternion::LookRotation({0, 0, 7}, {0, 3, 0}), Quaternion::identity()},
        {"FromTo right up", Quaternion::FromToRotation(Vector3::right(), Vector3::up()), Quaternion::Euler(0, 0, 90)},
        {"FromTo same", Quaternion::FromToRotation({1, 2, 3}, {2, 4, 6}), Quaternion::identity()},
        {"FromTo zero", Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()},
        {"Inverse", yaw90 * Quaternion::Inverse(yaw90), Quaternion::identity()},
    };
    for (const Case& c : cases) EXPECT_LT(RotationError(c.got, c.expected), 1e-5f) << c.what;

    // Opposite directions: some half turn that maps one onto the other.
    for (Vector3 v : {Vector3::forward(), Vector3::right(), Vector3::up(), Vector3{1, 2, -3}.normalized()})
        ExpectNear(Quaternion::FromToRotation(v, -v) * v, -v, 1e-5f);
    // Neither input is unit length and their lengths differ, so this checks that only the
    // directions count. The expected side is normalised for the same reason.
    ExpectNear(Quaternion::FromToRotation({1, 2, 3}, {-2, 0.5f, 1}) * Vector3{1, 2, 3}.normalized(),
               Vector3{-2, 0.5f, 1}.normalized(), 1e-5f);

    float angle = 0.0f;
    Vector3 axis;
    // ToAngleAxis writes to both arguments. The angle comes back in degrees and the axis in unit
    // length, so {1, 1, 0} returns as about (0.707, 0.707, 0).
    Quaternion::AngleAxis(40, {1, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 40.0f, 1e-3f);
    ExpectNear(axis, Vector3{1, 1, 0}.normalized(), 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), yaw90), 90.0f, 1e-3f);
}

TEST(Mathf, RoundingHalvesToEven) {
    struct Case {
        float v;
        float round;
        int toInt;
        int floor;
        int ceil;
    };
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2. These halves are exact in float,
    // so they are real ties, while 2.4999 and 2.5001 show that the rule stops right beside them.
    // The negative rows tell floor from a plain cast: -0.5 floors to -1, but a cast would give 0.
    const Case cases[] = {
        {0.5f, 0, 0, 0, 1},      {1.5f, 2, 2, 1, 2},      {2.5f, 2, 2, 2, 3},    {-0.5f, 0, 0, -1, 0},
        {-1.5f, -2, -2, -2, -1}, {-2.5f, -2, -2, -3, -2}, {2.4999f, 2, 2, 2, 3}, {2.5001f, 3, 3, 2, 3},
        {-3.7f, -4, -4, -4, -3}, {0.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.v), c.round) << c.v;
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.toInt) << c.v;
        EXPECT_EQ(Mathf::FloorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(Mathf::CeilToInt(c.v), c.ceil) << c.v;
    }
}

TEST(Mathf, WrappingAndEasingTables) {
    struct Case {
        const char* what;
        float got;
        float expected;
    };
    // Worked rows: Repeat(-725, 360) adds three turns, -725 + 1080 = 355. PingPong with length 2
    // has a period of 4, so 2.5 is already on the way down at 1.5. SmoothStep at 0.25 is 3 *
    // 0.0625 - 2 * 0.015625 = 0.15625. DeltaAngle reports a half turn as +180, not -180. LerpAngle
    // adds half of the 20 degree gap to 350 and gives 360 without wrapping it to 0.
    const Case cases[] = {
        {"Repeat in range", Mathf::Repeat(3.5f, 5), 3.5f},
        {"Repeat past length", Mathf::Repeat(7.5f, 5), 2.5f},
        {"Repeat at length", Mathf::Repeat(5.0f, 5), 0.0f},
        {"Repeat negative", Mathf::Repeat(-0.5f, 5), 4.5f},
        {"Repeat far negative", Mathf::Repeat(-725.0f, 360), 355.0f},
        {"PingPong rising", Mathf::PingPong(0.5f, 2), 0.5f},
        {"PingPong top", Mathf::PingPong(2.0f, 2), 2.0f},
        {"PingPong falling", Mathf::PingPong(2.5f, 2), 1.5f},
        {"PingPong back at 0", Mathf::PingPong(4.0f, 2), 0.0f},
        {"PingPong negative", Mathf::PingPong(-0.5f, 2), 0.5f},
        {"SmoothStep start", Mathf::SmoothStep(2, 4, 0), 2.0f},
        {"SmoothStep quarter", Mathf::SmoothStep(0, 1, 0.25f), 0.15625f},
        {"SmoothStep half", Mathf::SmoothStep(2, 4, 0.5f), 3.0f},
        {"SmoothStep clamps", Mathf::SmoothStep(2, 4, 1.5f), 4.0f},
        {"SmoothStep clamps below", Mathf::SmoothStep(2, 4, -1), 2.0f},
        {"SmoothStep down", Mathf::SmoothStep(10, 0, 0.75f), 1.5625f},
        {"DeltaAngle wraps", Mathf::DeltaAngle(350, 10), 20.0f},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0, 180), 180.0f},
        {"DeltaAngle negative", Mathf::DeltaAngle(10, 350), -20.0f},
        {"LerpAngle", Mathf::LerpAngle(350, 10, 0.5f), 360.0f},
        {"Lerp mid", Mathf::Lerp(2, 4, 0.25f), 2.5f},
        {"LerpUnclamped", Mathf::LerpUnclamped(2, 4, 2), 6.0f},
        {"InverseLerp", Mathf::InverseLerp(2, 4, 3.5f), 0.75f},
        {"InverseLerp clamps", Mathf::InverseLerp(2, 4, 9), 1.0f},
        {"Clamp", Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f},
        {"Sign negative", Mathf::Sign(-0.1f), -1.0f},
        {"MoveTowards", Mathf::MoveTowards(0, 10, 3), 3.0f},
        {"MoveTowards arrives", Mathf::MoveTowards(9, 10, 3), 10.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-5f) << c.what;
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    for (const float target : {10.0f, -4.0f}) {
        float x = 0.0f, v = 0.0f;
        float previousDistance = std::fabs(target);
        for (int i = 0; i < 270; ++i) {  // 3 s at 90 steps a second
            // The velocity in v is carried from step to step, so it must belong to the same x and
            // must not be reset inside the loop.
            x = Mathf::SmoothDamp(x, target, v, 0.3f, 1.0f / 90.0f);
            const float distance = std::fabs(target - x);
            // Fatal on purpose: the first bad step ends the test instead of printing up to 270
            // follow-on failures.
            ASSERT_LE(distance, previousDistance) << "step " << i;
            // The distance check alone would accept a small overshoot, since the distance could
            // still shrink. Multiplying by the target's sign lets one test serve both directions:
            // for target -4, x = -4.1 becomes 4.1, which is more than 4.
            ASSERT_LE(x * Mathf::Sign(target), std::fabs(target)) << "passed the target at step " << i;
            previousDistance = distance;
        }
        EXPECT_NEAR(x, target, 1e-3f);
        EXPECT_NEAR(v, 0.0f, 1e-2f);
    }
    // Speed limit and a zero time step.
    float x = 0.0f, v = 0.0f, fastest = 0.0f;
    // 900 steps are 10 s, and at 5 units a second x covers at most about 50 of the 100 units. The
    // target stays far away, so the limit has time to show.
    for (int i = 0; i < 900; ++i) {
        const float before = x;
        x = Mathf::SmoothDamp(x, 100.0f, v, 0.5f, 5.0f, 1.0f / 90.0f);
        // The speed is measured from the distance really moved, not from v, so a limit applied
        // only to the stored velocity would not pass.
        fastest = Mathf::Max(fastest, (x - before) * 90.0f);
    }
    EXPECT_LE(fastest, 5.0f + 1e-3f);
    // Without this lower bound, a motion that is merely too slow would pass the limit check.
    EXPECT_GT(fastest, 4.5f);
    float still = 3.0f, sv = 0.0f;
    // With a step of 0 the position must not move, and a velocity found by dividing by that step
    // would be NaN or infinite.
    EXPECT_EQ(Mathf::SmoothDamp(still, 7.0f, sv, 0.3f, 0.0f), 3.0f);
    EXPECT_TRUE(std::isfinite(sv));
}

TEST(Vector3, SmoothDampLimitsTheSpeedOfTheWholeVector) {
    // Diagonal target: limiting each axis alone would allow sqrt(2) times the speed.
    Vector3 p, v;
    // The target is about 14.14 away, roughly 3 s at full speed, so the 10 s run both reaches the
    // limit and arrives. The start point relies on a default-constructed Vector3 being zero.
    const Vector3 target{10, 10, 0};
    float fastest = 0.0f;
    for (int i = 0; i < 900; ++i) {
        const Vector3 before = p;
        p = Vector3::SmoothDamp(p, target, v, 0.3f, 5.0f, 1.0f / 90.0f);
        fastest = Mathf::Max(fastest, (p - before).magnitude() * 90.0f);
    }
    EXPECT_LE(fastest, 5.0f + 1e-3f);
    ExpectNear(p, target, 1e-3f);
    // Without a limit it converges like the scalar form on each axis.
    Vector3 q, qv;
    float x = 0.0f, xv = 0.0f;
    for (int i = 0; i < 100; ++i) {
        q = Vector3::SmoothDamp(q, {3, 0, 0}, qv, 0.3f, Mathf::Infinity, 1.0f / 90.0f);
        x = Mathf::SmoothDamp(x, 3.0f, xv, 0.3f, 1.0f / 90.0f);
    }
    // After 100 steps, about 1.1 s, both are still more than the tolerance short of 3, so this
    // compares the course of the motion and not just its end.
    EXPECT_NEAR(q.x, x, 1e-5f);
}

TEST(Vector3, SlerpTurnsTheDirectionEvenlyAndLerpsTheLength) {
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    const float h = std::sqrt(0.5f);
    // One third of a quarter turn is 30 degrees, hence (cos 30, sin 30) = (0.866, 0.5). A zero
    // vector has no direction to turn, so that row falls back to a straight blend: 0.25 * 2 = 0.5.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, 0.5f, {h, 0, h}},          // quarter turn, unit
        {{2, 0, 0}, {0, 4, 0}, 0.5f, {3 * h, 3 * h, 0}},  // length 2 -> 4, halfway 3
        {{1, 0, 0}, {0, 1, 0}, 1.0f / 3.0f, {std::cos(Mathf::PI / 6), 0.5f, 0}},
        {{1, 0, 0}, {0, 1, 0}, -1.0f, {1, 0, 0}},  // t clamped
        {{1, 0, 0}, {0, 1, 0}, 2.0f, {0, 1, 0}},
        {{0, 0, 0}, {0, 2, 0}, 0.25f, {0, 0.5f, 0}},  // zero vector: Lerp
        {{0, 3, 0}, {0, 3, 0}, 0.7f, {0, 3, 0}},      // same direction
    };
    for (const Case& c : cases) {
        // ExpectNear reports its own lines, so the trace is what tells which row failed.
        SCOPED_TRACE(testing::Message() << "t " << c.t << " to (" << c.b.x << ", " << c.b.y << ", " << c.b.z << ")");
        ExpectNear(Vector3::Slerp(c.a, c.b, c.t), c.expected);
    }
    // Opposite directions turn through a perpendicular, keeping the length.
    const Vector3 mid = Vector3::Slerp({0, 0, 2}, {0, 0, -2}, 0.5f);
    // Many perpendiculars are equally valid, so only the length and the zero z are checked, not
    // the direction chosen.
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(mid.z, 0.0f, 1e-4f);
}

TEST(Color, GrayscaleWeighsTheChannelsByBrightness) {
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    // Alpha is 0 here and the result is still the full red weight, so alpha takes no part.
    EXPECT_NEAR(Color(1, 0, 0, 0).grayscale(), 0.299f, 1e-6f);
    EXPECT_NEAR(Color(0, 1, 0).grayscale(), 0.587f, 1e-6f);
    EXPECT_NEAR(Color(0, 0, 1).grayscale(), 0.114f, 1e-6f);
    // Each weight times its channel: 0.587 * 0.9 = 0.5283 and 0.114 * 0.6 = 0.0684, about 0.7957
    // in total.
    EXPECT_NEAR(Color(1.0f, 0.9f, 0.6f, 0.2f).grayscale(), 0.299f + 0.5283f + 0.0684f, 1e-6f);
}
