#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Quaternion, EulerTurnsVectorsAsTheLeftHandedFrameExpects) {
    struct Case { Vector3 euler; Vector3 in; Vector3 out; };
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
    };
    for (const auto& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    const Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) *
                                Quaternion::Euler(0, 0, 50);
    EXPECT_TRUE(q == composed);
}

TEST(Quaternion, EulerReadBackRoundTripsInto0To360) {
    const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 200, 350}, {0, 0, 0}, {45, 0, 0}};
    for (const Vector3& e : cases) {
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e));
        ExpectNear(back, {Mathf::Repeat(e.x, 360), Mathf::Repeat(e.y, 360), Mathf::Repeat(e.z, 360)}, 2e-3f);
    }
}

TEST(Mathf, ScalarSemantics) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::Round(-2.5f), -2.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
}

TEST(Vector3, NormalizedIsZeroBelowTheFloor) {
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    ExpectNear(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
}

TEST(Matrix4x4, TrsInverseAndPoints) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    const Vector3 p{0.5f, -1, 4};
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    ExpectNear(m.MultiplyVector(Vector3::forward()), Quaternion::Euler(10, 20, 30) * Vector3::forward() * 2.0f);
    EXPECT_TRUE(m.rotation() == Quaternion::Euler(10, 20, 30));
}
