// Stepping: automatic and explicit steps, their place in the loop, and the
// transform kept in step with the body both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/tests/PhysicsTestUtil.h"
#include "engine/runtime/Time.h"

namespace engine::testing {
namespace {

// Reads the body's height in its FixedUpdate and pushes it.
class Probe : public Component {
public:
    explicit Probe(std::vector<float>& heights) : heights_(&heights) {}
    void FixedUpdate() override {
        heights_->push_back(transform().position().y);
        object().GetComponent<Rigidbody>()->AddForce({0.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
    }

private:
    std::vector<float>* heights_;
};

TEST(PhysicsWorld, StartUpSettingsAndPerWorldState) {
    World world;
    EXPECT_EQ(Physics::gravity(), Vector3(0.0f, -9.81f, 0.0f));
    EXPECT_TRUE(Physics::autoSimulation());
    EXPECT_TRUE(Physics::queriesHitTriggers());
    Physics::SetAutoSimulation(false);
    Physics::SetGravity({0.0f, -1.62f, 0.0f});
    {
        World other;  // a new world starts from the start-up settings
        EXPECT_TRUE(Physics::autoSimulation());
        EXPECT_EQ(Physics::gravity(), Vector3(0.0f, -9.81f, 0.0f));
    }
    EXPECT_FALSE(Physics::autoSimulation());
    EXPECT_EQ(Physics::gravity(), Vector3(0.0f, -1.62f, 0.0f));
    // Bodies fall with the world's gravity, also when it changes later.
    Object& o = world.CreateObject("body");
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    Physics::Simulate(1.0f);
    EXPECT_NEAR(rb.velocity().y, -1.62f, 1e-6f);
    Physics::SetGravity({1.0f, 0.0f, 0.0f});
    Physics::Simulate(1.0f);
    ExpectNear(rb.velocity(), {1.0f, -1.62f, 0.0f}, 1e-6f);
    rb.SetUseGravity(false);
    Physics::Simulate(1.0f);
    ExpectNear(rb.velocity(), {1.0f, -1.62f, 0.0f}, 1e-6f);
}

TEST(PhysicsWorld, AutomaticSteppingRunsOnceEachPhysicsTickAfterFixedUpdate) {
    World world;
    ASSERT_TRUE(Time::SetFixedDeltaTime(1.0f / 180.0f));
    std::vector<float> heights;
    Object& o = world.CreateObject("body");
    o.transform().SetPosition({0.0f, 100.0f, 0.0f});
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    o.AddComponent<Probe>(heights);
    world.RunFrames(45);  // 0.5 s at 90 frames a second: 90 steps
    ASSERT_EQ(world.physicsStepCount(), 90);
    ASSERT_EQ(heights.size(), 90u);
    // Each FixedUpdate sees the pose of the previous step, and its push is
    // taken by the step of the same tick.
    EXPECT_EQ(heights[0], 100.0f);
    EXPECT_LT(heights[1], 100.0f);
    const float dt = 1.0f / 180.0f;
    EXPECT_NEAR(o.transform().position().y, 100.0f - 9.81f * dt * dt * 90 * 91 / 2.0f, 2e-4f);
    EXPECT_NEAR(rb.velocity().z, 90.0f, 1e-4f);
}

TEST(PhysicsWorld, WithAutomaticSteppingOffNothingMovesUntilAnExplicitStep) {
    World world;
    Physics::SetAutoSimulation(false);
    std::vector<float> heights;
    Object& o = world.CreateObject("body");
    o.transform().SetPosition({0.0f, 100.0f, 0.0f});
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetVelocity({1.0f, 0.0f, 0.0f});
    o.AddComponent<Probe>(heights);
    world.RunFrames(30);
    // The physics-step hooks still ran; the world did not move.
    EXPECT_GT(heights.size(), 0u);
    EXPECT_EQ(o.transform().position(), Vector3(0.0f, 100.0f, 0.0f));
    EXPECT_EQ(rb.velocity(), Vector3(1.0f, 0.0f, 0.0f));

    // One explicit step is exactly one step of dt, with every push of the
    // skipped hooks (they accumulated).
    const size_t pushes = heights.size();
    Physics::Simulate(0.01f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.01f, 1e-6f);
    EXPECT_NEAR(o.transform().position().x, 0.01f, 1e-6f);
    EXPECT_NEAR(rb.velocity().z, static_cast<float>(pushes), 1e-3f);
    EXPECT_NEAR(o.transform().position().y, 100.0f - 9.81f * 0.01f * 0.01f, 1e-5f);
}

TEST(PhysicsWorld, BadStepsAreRefused) {
    World world;
    Physics::SetAutoSimulation(false);
    Object& o = world.CreateObject("body");
    o.AddComponent<Rigidbody>();
    LogCapture log;
    Physics::Simulate(0.0f);
    Physics::Simulate(-0.01f);
    Physics::Simulate(std::nanf(""));
    Physics::Simulate(Mathf::Infinity);
    EXPECT_EQ(log.Entries().size(), 4u);
    EXPECT_EQ(o.transform().position(), Vector3::zero());
}

using TransformSync = PhysicsTest;

TEST_F(TransformSync, CodeMovesTheBodyAndStepsMoveTheTransform) {
    Object& o = Body("b", {0, 0, 0});
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    o.AddComponent<BoxCollider>();
    Object& child = world.CreateObject("child", &o.transform());
    child.transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    child.AddComponent<SphereCollider>().SetRadius(0.5f);

    // Moved by code: the next query and step see the new pose, velocity kept.
    rb.SetVelocity({0.0f, 0.0f, 1.0f});
    o.transform().SetPosition({10.0f, 0.0f, 0.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10.0f, 5.0f, 3.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), child.GetComponent<SphereCollider>());
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    Physics::Simulate(0.5f);
    ExpectNear(o.transform().position(), {10.0f, 0.0f, 0.5f}, 1e-6f, "after a step");
    ExpectNear(child.transform().position(), {10.0f, 0.0f, 3.5f}, 1e-6f, "child follows");
    EXPECT_EQ(rb.velocity(), Vector3(0.0f, 0.0f, 1.0f));
    // Between steps, queries see where the body went.
    ASSERT_TRUE(Physics::Raycast({10.0f, 5.0f, 3.5f}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), child.GetComponent<SphereCollider>());

    // Set through the body: transform at once.
    rb.SetPosition({-4.0f, 1.0f, 0.0f});
    EXPECT_EQ(o.transform().position(), Vector3(-4.0f, 1.0f, 0.0f));
    rb.SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(o.transform().rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    ExpectNear(child.transform().position(), {-1.0f, 1.0f, 0.0f}, 1e-5f, "child turned with the body");
    ASSERT_TRUE(Physics::Raycast({-1.0f, 5.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), child.GetComponent<SphereCollider>());

    // A child collider moved relative to the body moves with it from the next step.
    child.transform().SetLocalPosition({0.0f, 0.0f, 6.0f});
    Physics::Simulate(0.001f);
    ASSERT_TRUE(Physics::Raycast(child.transform().position() + Vector3{0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), child.GetComponent<SphereCollider>());
}

// Far from the origin and turning, a body with colliders on child objects
// keeps its compound: the children's poses relative to it do not round anew
// each step.
TEST_F(TransformSync, ABodyFarAwayKeepsItsCompoundWhileItMoves) {
    Object& o = Body("orbiter", {12000.0f, 3000.0f, -8000.0f}, 90572.0f);
    o.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetVelocity({-120.0f, -15.0f, 40.0f});
    rb.SetAngularVelocity({0.05f, 0.2f, -0.1f});
    Object& frame = world.CreateObject("frame", &o.transform());
    frame.transform().SetLocalPosition({0.3f, -1.0f, 2.0f});
    frame.transform().SetLocalRotation(Quaternion::Euler(3, 10, 0));
    Object& wing = world.CreateObject("wing", &frame.transform());
    wing.transform().SetLocalPosition({8.0f, 0.0f, -3.0f});
    wing.transform().SetLocalScale({1.5f, 1.0f, 1.0f});
    wing.AddComponent<BoxCollider>().SetSize({6.0f, 0.5f, 4.0f});
    o.AddComponent<CapsuleCollider>().SetHeight(30.0f);
    Physics::Simulate(1.0f / 180.0f);
    const int64_t rebuilds = detail::PhysicsScene::Current()->bodyRebuilds();
    Steps(180, 1.0f / 180.0f);
    EXPECT_EQ(detail::PhysicsScene::Current()->bodyRebuilds(), rebuilds);
    // Positions are single precision: 12 km out they resolve 1 mm, and the
    // rounding of each step's move adds up to centimetres in a second.
    EXPECT_NEAR(o.transform().position().x, 12000.0f - 120.0f * 181.0f / 180.0f, 0.1f);
}

TEST_F(TransformSync, DisabledAndReattachedColliders) {
    Object& ground = StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
    ground.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    ground.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));

    // Adding a body makes the static collider move with it.
    Rigidbody& rb = ground.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    EXPECT_EQ(ground.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    world.DestroyImmediate(rb);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
}

TEST_F(TransformSync, CopiesMadeByInstantiateSimulateOnTheirOwn) {
    Object& original = Body("crate", {0, 10, 0}, 2.0f);
    original.AddComponent<BoxCollider>().SetSize({1, 2, 1});
    original.GetComponent<Rigidbody>()->SetUseGravity(false);
    Object& copy = world.Instantiate(original, Vector3{5, 10, 0}, Quaternion::identity());
    Rigidbody& rb = *copy.GetComponent<Rigidbody>();
    EXPECT_EQ(rb.mass(), 2.0f);
    EXPECT_FALSE(rb.useGravity());
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->size(), Vector3(1, 2, 1));
    rb.SetVelocity({1, 0, 0});
    Physics::Simulate(1.0f);
    EXPECT_EQ(original.transform().position(), Vector3(0, 10, 0));
    ExpectNear(copy.transform().position(), {6, 10, 0}, 1e-6f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({6, 20, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    EXPECT_NEAR(hit.point.y, 11.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
