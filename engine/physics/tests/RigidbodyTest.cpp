// Rigid-body dynamics against closed forms: the world integrates velocity
// first, then position (v += a·dt; x += v·dt), so after n steps of dt from rest
// v = n·a·dt and x = a·dt²·n(n+1)/2.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/tests/PhysicsTestUtil.h"

namespace engine::testing {
namespace {

constexpr float kDt = 1.0f / 180.0f;
constexpr int kSteps = 180;  // one second
constexpr float kOrbiterMass = 90572.0f;
const Vector3 kOrbiterInertia = Vector3{102.5f, 106.5f, 13.1f} * kOrbiterMass;

double DiscreteDistance(double a, int n, double dt) { return a * dt * dt * n * (n + 1) / 2.0; }

using RigidbodyDynamics = PhysicsTest;

TEST_F(RigidbodyDynamics, FreeFallMatchesTheClosedFormOverOneSecond) {
    Object& o = Body("orbiter", {10.0f, 1000.0f, -20.0f}, kOrbiterMass);
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetInertiaTensor(kOrbiterInertia);
    Steps(kSteps, kDt);

    const double g = -9.81;
    EXPECT_NEAR(rb.velocity().y, g * kSteps * kDt, 2e-5);
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-9);
    // 4.93 m down; float positions near 1000 m resolve 6e-5 m.
    EXPECT_NEAR(o.transform().position().y, 1000.0 + DiscreteDistance(g, kSteps, kDt), 2e-4);
    EXPECT_NEAR(rb.position().y, o.transform().position().y, 1e-9);
    EXPECT_EQ(o.transform().position().x, 10.0f);
    EXPECT_EQ(o.transform().position().z, -20.0f);
    EXPECT_EQ(rb.rotation(), Quaternion::identity());
}

TEST_F(RigidbodyDynamics, ConstantBodyFrameForceMatchesTheClosedForm) {
    Object& o = Body("orbiter", {0.0f, 0.0f, 0.0f}, kOrbiterMass);
    const Quaternion attitude = Quaternion::Euler(20.0f, 35.0f, -10.0f);
    o.transform().SetRotation(attitude);
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetInertiaTensor(kOrbiterInertia);
    rb.SetUseGravity(false);
    const Vector3 bodyForce{30000.0f, -12000.0f, 250000.0f};
    for (int i = 0; i < kSteps; ++i) {
        rb.AddRelativeForce(bodyForce);
        Physics::Simulate(kDt);
    }
    const Vector3 a = attitude * bodyForce / kOrbiterMass;  // world acceleration
    ExpectNear(rb.velocity(), a * (kSteps * kDt), 2e-5f, "velocity");
    const auto d = [&](float ai) { return static_cast<float>(DiscreteDistance(ai, kSteps, kDt)); };
    ExpectNear(o.transform().position(), {d(a.x), d(a.y), d(a.z)}, 2e-5f, "position");
    EXPECT_EQ(o.transform().rotation(), attitude);

    // Forces were cleared after each step: a step without one changes nothing.
    const Vector3 v = rb.velocity();
    Physics::Simulate(kDt);
    ExpectNear(rb.velocity(), v, 1e-7f, "after the force stopped");
}

// A positive torque about a principal axis gives angular acceleration τ / I
// about it, in the engine's rotation sense: about +z, +x turns towards +y.
TEST_F(RigidbodyDynamics, TorqueAboutAPrincipalAxisGivesTheExpectedAngularAcceleration) {
    struct Case {
        Vector3 bodyAxis;
        float inertia;
        Vector3 from, towards;  // body axes: `from` turns towards `towards`
    };
    const Case cases[] = {
        {{1, 0, 0}, kOrbiterInertia.x, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, kOrbiterInertia.y, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, kOrbiterInertia.z, {1, 0, 0}, {0, 1, 0}},
    };
    const Quaternion attitude = Quaternion::Euler(-15.0f, 60.0f, 5.0f);
    for (const Case& c : cases) {
        World w;
        Physics::SetAutoSimulation(false);
        Object& o = w.CreateObject("body");
        o.transform().SetRotation(attitude);
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(kOrbiterMass);
        rb.SetInertiaTensor(kOrbiterInertia);
        rb.SetUseGravity(false);
        const float alpha = 2.0f;  // rad/s², about 1 rad of turn in the second
        const float torque = alpha * c.inertia;
        for (int i = 0; i < kSteps; ++i) {
            rb.AddRelativeTorque(c.bodyAxis * torque);
            Physics::Simulate(kDt);
        }
        const Vector3 expected = attitude * c.bodyAxis * (alpha * kSteps * kDt);
        ExpectNear(rb.angularVelocity(), expected, 1e-5f * expected.magnitude(), "angular velocity");
        // Turned by alpha·dt²·n(n+1)/2 about the axis, in the positive sense.
        const float angle = static_cast<float>(DiscreteDistance(alpha, kSteps, kDt));
        const Quaternion relative = Quaternion::Inverse(attitude) * o.transform().rotation();
        const Vector3 v{relative.x, relative.y, relative.z};
        EXPECT_NEAR(2.0f * std::atan2(v.magnitude(), relative.w), angle, 1e-4f);
        ExpectNear(v.normalized(), c.bodyAxis, 1e-5f, "turn axis");
        EXPECT_GT(Vector3::Dot(relative * c.from, c.towards), 0.0f);
        // The world-torque form gives the same turn.
        EXPECT_NEAR(Vector3::Dot(rb.angularVelocity(), attitude * c.bodyAxis), alpha * kSteps * kDt, 1e-5f);
    }
}

// Each mode's velocity change after one step from rest, mass 2, dt 0.1.
TEST_F(RigidbodyDynamics, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedDv;  // for an input of 4 along x
    };
    const float dt = 0.1f;
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * dt},
        {ForceMode::Acceleration, 4.0f * dt},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        Object& o = Body("b", {0, 0, 0}, 2.0f);
        Rigidbody& rb = *o.GetComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetInertiaTensor({2.0f, 4.0f, 8.0f});
        rb.AddForce({4.0f, 0.0f, 0.0f}, c.mode);
        rb.AddTorque({0.0f, 0.0f, 4.0f}, c.mode);
        // Nothing takes effect before the step.
        EXPECT_EQ(rb.velocity(), Vector3::zero());
        Physics::Simulate(dt);
        EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-6f) << static_cast<int>(c.mode);
        // Torque about z, inertia 8: the force modes divide by inertia, not mass.
        const float expectedW = c.mode == ForceMode::Force     ? 4.0f / 8.0f * dt
                                : c.mode == ForceMode::Impulse ? 4.0f / 8.0f
                                                               : c.expectedDv;
        EXPECT_NEAR(rb.angularVelocity().z, expectedW, 1e-6f) << static_cast<int>(c.mode);
        world.DestroyImmediate(o);
    }
}

TEST_F(RigidbodyDynamics, ForceAtPositionAddsTheMomentAboutTheCentreOfMass) {
    Object& o = Body("b", {1.0f, 2.0f, 3.0f}, 10.0f);
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetInertiaTensor({5.0f, 5.0f, 5.0f});
    const float dt = 0.01f;
    // Push +z at a point 2 m along +x: moment r × F = (2,0,0) × (0,0,50) = (0,-100,0).
    rb.AddForceAtPosition({0.0f, 0.0f, 50.0f}, {3.0f, 2.0f, 3.0f});
    Physics::Simulate(dt);
    ExpectNear(rb.velocity(), {0.0f, 0.0f, 50.0f / 10.0f * dt}, 1e-6f, "velocity");
    ExpectNear(rb.angularVelocity(), {0.0f, -100.0f / 5.0f * dt, 0.0f}, 1e-6f, "angular velocity");
    // A point 1 m along +x from the centre moves with v + ω × r.
    const Vector3 p = rb.worldCenterOfMass() + Vector3{1.0f, 0.0f, 0.0f};
    const Vector3 expected = rb.velocity() + Vector3::Cross(rb.angularVelocity(), {1.0f, 0.0f, 0.0f});
    ExpectNear(rb.GetPointVelocity(p), expected, 1e-7f, "point velocity");
    EXPECT_GT(rb.GetPointVelocity(p).z, rb.velocity().z);
}

TEST_F(RigidbodyDynamics, DragFollowsItsClosedForm) {
    Object& o = Body("b", {0, 0, 0}, 3.0f);
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetDrag(0.5f);
    rb.SetAngularDrag(2.0f);
    rb.SetVelocity({10.0f, 0.0f, 0.0f});
    rb.SetAngularVelocity({0.0f, 3.0f, 0.0f});
    Steps(kSteps, kDt);
    EXPECT_NEAR(rb.velocity().x, 10.0 / std::pow(1.0 + kDt * 0.5, kSteps), 1e-4);
    EXPECT_NEAR(rb.angularVelocity().y, 3.0 / std::pow(1.0 + kDt * 2.0, kSteps), 1e-5);
}

TEST_F(RigidbodyDynamics, CentreOfMassOffsetMovesTheBodyFrameNotTheTransform) {
    Object& o = Body("b", {0.0f, 0.0f, 0.0f}, 1.0f);
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetInertiaTensor({1.0f, 1.0f, 1.0f});
    rb.SetCenterOfMass({2.0f, 0.0f, 0.0f});
    ExpectNear(rb.worldCenterOfMass(), {2.0f, 0.0f, 0.0f}, 1e-6f, "world centre");
    // Spinning about the centre swings the transform's origin around it.
    rb.SetAngularVelocity({0.0f, 0.0f, Mathf::PI});
    Steps(100, 0.01f);
    ExpectNear(o.transform().position(), {4.0f, 0.0f, 0.0f}, 1e-3f, "origin after half a turn");
    ExpectNear(rb.worldCenterOfMass(), {2.0f, 0.0f, 0.0f}, 1e-5f, "centre stays");
    rb.ResetCenterOfMass();
    EXPECT_EQ(rb.centerOfMass(), Vector3::zero());
    ExpectNear(rb.worldCenterOfMass(), o.transform().position(), 1e-6f, "reset to the origin");
}

TEST_F(RigidbodyDynamics, LimitsAndFreezesHoldEveryStep) {
    Object& o = Body("b", {0, 5, 0}, 1.0f);
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetAngularVelocity({0.0f, 20.0f, 0.0f});
    Physics::Simulate(0.01f);
    EXPECT_NEAR(rb.angularVelocity().magnitude(), 7.0f, 1e-5f);  // the default limit
    rb.SetMaxAngularVelocity(100.0f);
    rb.SetAngularVelocity({0.0f, 20.0f, 0.0f});
    Physics::Simulate(0.01f);
    EXPECT_NEAR(rb.angularVelocity().y, 20.0f, 1e-5f);

    rb.SetVelocity({1.0f, -3.0f, 2.0f});
    const float y = o.transform().position().y;
    const float x = o.transform().position().x;
    rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(rb.velocity(), Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(rb.angularVelocity(), Vector3::zero());
    const Quaternion q = o.transform().rotation();
    Steps(10, 0.01f);
    EXPECT_EQ(o.transform().position().y, y);  // gravity held off too
    EXPECT_NEAR(o.transform().position().x, x + 0.1f, 1e-5f);
    EXPECT_EQ(o.transform().rotation(), q);
    rb.SetConstraints(RigidbodyConstraints::FreezeAll);
    const Vector3 p = o.transform().position();
    rb.AddForce({100, 100, 100}, ForceMode::VelocityChange);
    Steps(10, 0.01f);
    EXPECT_EQ(o.transform().position(), p);
    EXPECT_EQ(rb.velocity(), Vector3::zero());
}

TEST_F(RigidbodyDynamics, KinematicBodiesFollowTheirTransformOnly) {
    Object& o = Body("k", {0, 10, 0}, 5.0f);
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    rb.AddForce({0, 1000, 0});
    Steps(10, 0.02f);
    EXPECT_EQ(o.transform().position(), Vector3(0, 10, 0));
    o.transform().SetPosition({1, 10, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(rb.position(), Vector3(1, 10, 0));
    EXPECT_EQ(rb.velocity(), Vector3::zero());  // placed, not flung
    // Becoming dynamic starts it at rest, then gravity acts.
    rb.SetIsKinematic(false);
    EXPECT_EQ(rb.velocity(), Vector3::zero());
    Physics::Simulate(0.02f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-6f);
}

TEST_F(RigidbodyDynamics, BadValuesAreRefusedWithAWarning) {
    Object& o = Body("b", {0, 0, 0}, 4.0f);
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    LogCapture log;
    rb.SetMass(-1.0f);
    rb.SetMass(std::nanf(""));
    rb.SetInertiaTensor({1.0f, -2.0f, 1.0f});
    rb.SetDrag(-0.1f);
    rb.SetVelocity({Mathf::Infinity, 0.0f, 0.0f});
    rb.AddForce({std::nanf(""), 0.0f, 0.0f});
    EXPECT_EQ(rb.mass(), 4.0f);
    EXPECT_EQ(rb.drag(), 0.0f);
    EXPECT_EQ(rb.velocity(), Vector3::zero());
    EXPECT_EQ(log.Entries().size(), 6u);
    Physics::Simulate(0.01f);
    EXPECT_TRUE(rb.velocity().IsFinite());
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(RigidbodyDynamics, CentreOfMassFromCollidersWeighsTheirVolumes) {
    // Two boxes: 1 m³ at the body's origin and 2 m³ two metres along the body's x
    // (the child is turned and scaled so its local size (1, 1, 2) is 2 m³ too).
    Object& o = Body("b", {1.0f, 2.0f, 3.0f}, 1.0f);
    o.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetInertiaTensor({1.0f, 1.0f, 1.0f});
    o.AddComponent<BoxCollider>();
    Object& far = world.CreateObject("far", &o.transform());
    far.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    far.transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    far.transform().SetLocalScale({1.0f, 1.0f, 2.0f});
    far.AddComponent<BoxCollider>();
    // Left out: a trigger, a disabled collider, a plane, and a child with its own body.
    Object& trigger = world.CreateObject("trigger", &o.transform());
    trigger.transform().SetLocalPosition({0.0f, 50.0f, 0.0f});
    trigger.AddComponent<SphereCollider>().SetIsTrigger(true);
    Object& off = world.CreateObject("off", &o.transform());
    off.transform().SetLocalPosition({0.0f, -50.0f, 0.0f});
    off.AddComponent<BoxCollider>().SetEnabled(false);
    o.AddComponent<PlaneCollider>();
    Object& other = world.CreateObject("other", &o.transform());
    other.transform().SetLocalPosition({0.0f, 0.0f, 40.0f});
    other.AddComponent<Rigidbody>();
    other.AddComponent<BoxCollider>().SetSize({5.0f, 5.0f, 5.0f});

    // The default stays at the origin until asked.
    EXPECT_EQ(rb.centerOfMass(), Vector3::zero());
    ExpectNear(rb.ComputeCenterOfMassFromColliders(), {4.0f / 3.0f, 0.0f, 0.0f}, 1e-5f, "computed");
    rb.SetCenterOfMassFromColliders();
    ExpectNear(rb.centerOfMass(), {4.0f / 3.0f, 0.0f, 0.0f}, 1e-5f, "set");
    // Body x is world -z after the turn.
    ExpectNear(rb.worldCenterOfMass(), {1.0f, 2.0f, 3.0f - 4.0f / 3.0f}, 1e-5f, "world");
    // The body now turns about that point.
    rb.SetAngularVelocity({0.0f, Mathf::PI, 0.0f});
    Steps(50, 0.01f);
    ExpectNear(rb.worldCenterOfMass(), {1.0f, 2.0f, 3.0f - 4.0f / 3.0f}, 1e-4f, "centre stays");

    // A lone body, or one with only a plane, keeps the origin.
    Object& bare = Body("bare", {0.0f, 0.0f, 0.0f});
    bare.AddComponent<PlaneCollider>();
    EXPECT_EQ(bare.GetComponent<Rigidbody>()->ComputeCenterOfMassFromColliders(), Vector3::zero());
}

TEST_F(RigidbodyDynamics, CentreOfMassFromSpheresAndCapsules) {
    constexpr float kPi = Mathf::PI;
    Object& o = Body("b", {0.0f, 0.0f, 0.0f});
    o.AddComponent<BoxCollider>();  // 1 m³ at the origin
    SphereCollider& s = o.AddComponent<SphereCollider>();
    s.SetCenter({0.0f, 3.0f, 0.0f});
    s.SetRadius(1.0f);
    CapsuleCollider& c = o.AddComponent<CapsuleCollider>();
    c.SetCenter({0.0f, 0.0f, -4.0f});
    c.SetRadius(0.5f);
    c.SetHeight(3.0f);
    c.SetDirection(2);
    const float vs = 4.0f / 3.0f * kPi;
    const float vc = kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f;
    const float total = 1.0f + vs + vc;
    ExpectNear(o.GetComponent<Rigidbody>()->ComputeCenterOfMassFromColliders(),
               {0.0f, 3.0f * vs / total, -4.0f * vc / total}, 1e-5f, "centre");
}

TEST_F(RigidbodyDynamics, ExplosionForceFallsLinearlyToZeroAtTheRadius) {
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    struct Case {
        Vector3 at;
        float upwards;
        Vector3 expected;  // velocity after one step of 1 s with force 10, radius 4
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, 0.0f, {7.5f, 0.0f, 0.0f}},  {{0.0f, 0.0f, -2.0f}, 0.0f, {0.0f, 0.0f, -5.0f}},
        {{0.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 10.0f, 0.0f}},  // at the centre: straight up
        {{0.0f, 2.0f, 0.0f}, 1.0f, {0.0f, 2.5f, 0.0f}},   // centre moved down by 1
        {{4.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},   // at the radius
        {{0.0f, 9.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Object& o = Body("debris", c.at, 1.0f);
        Rigidbody& rb = *o.GetComponent<Rigidbody>();
        rb.AddExplosionForce(10.0f, {0.0f, 0.0f, 0.0f}, 4.0f, c.upwards);
        Steps(1, 1.0f);
        EXPECT_NEAR((rb.velocity() - c.expected).magnitude(), 0.0f, 1e-4f) << c.at.x << "," << c.at.y;
        world.Destroy(o);
        world.RunFrame();
    }
    Physics::SetGravity({0.0f, -9.81f, 0.0f});

    Rigidbody& rb = *Body("refused", {1.0f, 0.0f, 0.0f}).GetComponent<Rigidbody>();
    LogCapture log;
    rb.AddExplosionForce(10.0f, {0.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_TRUE(log.Contains("AddExplosionForce"));
}

}  // namespace
}  // namespace engine::testing
