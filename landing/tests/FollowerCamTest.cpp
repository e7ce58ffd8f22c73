// The chase rig on a body of its own: at rest, at speed, and with a headset present.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "landing/FollowerCamBehaviour.h"

namespace {

using engine::Vector3;

// Checks the chase rig against positions worked out by hand, on an orbiter that nothing but the
// follower and its own rigid body moves. The rest pose is a child of the body and travels with it,
// while the rig is a separate root object that goes where the follower puts it. Each test sets a
// velocity or adds an input system, runs frames, and then compares the rig's position and view
// direction.
class FollowerCamTest : public testing::Test {
protected:
    engine::World world;
    engine::Object* body = nullptr;
    engine::Rigidbody* rb = nullptr;
    engine::Object* rest = nullptr;
    engine::Object* rig = nullptr;
    FollowerCamBehaviour* follower = nullptr;

    FollowerCamTest() {
        // Time is global and would otherwise carry over from a test that ran earlier.
        engine::Time::Reset();
        body = &world.CreateObject("Orbiter");
        body->transform().SetPosition({10.0f, 20.0f, 30.0f});
        rb = &body->AddComponent<engine::Rigidbody>();
        // Without gravity the velocity a test sets stays as it is, which the smoothing formula
        // relies on.
        rb->SetUseGravity(false);
        rest = &world.CreateObject("ChaseRest", &body->transform());
        rest->transform().SetLocalPosition({0.0f, 3.0f, -12.0f});
        rig = &world.CreateObject("ChaseRig");
        follower = &body->AddComponent<FollowerCamBehaviour>();
        follower->FollowerCameraRoot = &rig->transform();
        follower->DefaultPosition = &rest->transform();
    }

    Vector3 LookDirection() const { return rig->transform().forward(); }
};

TEST_F(FollowerCamTest, AtRestTheRigSitsAtItsRestPose) {
    world.RunFrame();
    EXPECT_EQ(rig->transform().position(), rest->transform().position());
    const Vector3 towards = (body->transform().position() - rig->transform().position()).normalized();
    EXPECT_NEAR(Vector3::Dot(LookDirection(), towards), 1.0f, 1e-5f);

    // Slow drift (smoothed speed at most 1) still counts as rest.
    rb->SetVelocity({0.0f, 0.0f, 1.0f});
    // After 30 frames the smoothed speed is 1 - 0.9^30, about 0.96, so it stays under the limit
    // however long the drift lasts.
    world.RunFrames(30);
    EXPECT_LE(follower->velocity.magnitude(), 1.0f);
    EXPECT_EQ(rig->transform().position(), rest->transform().position());
}

TEST_F(FollowerCamTest, AtSpeedTheRigTrailsAlongTheSmoothedVelocity) {
    rb->SetVelocity({0.0f, 0.0f, 50.0f});
    const int frames = 12;
    world.RunFrames(frames);
    // Smoothing: 50 × (1 − 0.9^n).
    const float v = 50.0f * (1.0f - std::pow(0.9f, static_cast<float>(frames)));
    EXPECT_NEAR(follower->velocity.z, v, 1e-3f);

    // The weight blends from the rest pose to the trailing target and is full from a speed of 11
    // on. At 35.9 it is 1, so the rig sits on the target.
    const float w = std::min(1.0f, (v - 1.0f) * 0.1f);
    // At 35.9 this comes to about 17.6 units behind the body, against 12 at rest. The divisor v -
    // 1 makes the formula valid just above speed 1.
    const Vector3 offset = Vector3{0.0f, 0.0f, v} * (1.0f / (v - 1.0f)) * -12.0f * (std::sqrt(v * 0.005f) + 1.0f);
    const Vector3 target = body->transform().position() + offset + Vector3{0.0f, 3.0f, 0.0f};
    const Vector3 expected = Vector3::Lerp(rest->transform().position(), target, w);
    EXPECT_NEAR(rig->transform().position().x, expected.x, 1e-3f);
    EXPECT_NEAR(rig->transform().position().y, expected.y, 1e-3f);
    EXPECT_NEAR(rig->transform().position().z, expected.z, 1e-3f);
    // Faster means further back than the rest pose.
    EXPECT_LT(rig->transform().position().z, rest->transform().position().z);
    const Vector3 towards = (body->transform().position() - rig->transform().position()).normalized();
    EXPECT_NEAR(Vector3::Dot(LookDirection(), towards), 1.0f, 1e-5f);
}

TEST_F(FollowerCamTest, WithAHeadsetTheRigLooksAtHalfHeight) {
    // Its existence stands for the headset, so it must stay alive while the frame runs.
    engine::InputSystem input{world};
    world.RunFrame();
    const Vector3 r = rig->transform().position();
    const Vector3 b = body->transform().position();
    // The aim point is above the body, halfway up to the rig: body at 20 and rig at 23 give 21.5,
    // a flatter view than looking straight at the body.
    const Vector3 aim{b.x, (b.y + r.y) * 0.5f, b.z};
    EXPECT_NEAR(Vector3::Dot(LookDirection(), (aim - r).normalized()), 1.0f, 1e-5f);
}

}  // namespace
