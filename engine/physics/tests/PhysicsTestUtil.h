// Helpers shared by the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/runtime/World.h"

namespace engine::testing {

// A world whose physics steps only when a test says so.
class PhysicsTest : public ::testing::Test {
protected:
    // Physics is driven through static calls, so this setting is not tied to the world of one
    // test. With it off, time advances only through Simulate.
    void SetUp() override { Physics::SetAutoSimulation(false); }
    // The layer matrix is shared in the same way; without the reset, a pair ignored by one test
    // would stay ignored in the next.
    void TearDown() override { Physics::ResetLayerCollisionMatrix(); }

    // Creates a dynamic body without a collider, so the caller must add one before it can touch
    // anything. The world owns the object.
    Object& Body(const std::string& name, Vector3 position, float mass = 1.0f) {
        Object& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        return o;
    }
    // Static because it gets no Rigidbody. The size is the full edge length: {1, 1, 1} reaches 0.5
    // to each side.
    Object& StaticBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        Object& o = world.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) Physics::Simulate(dt);
    }

    World world;
};

// Writes each contact hook it receives as "<object>.<hook>:<other object>".
class ContactLog : public Component {
public:
    // Keeps a pointer to the caller's vector, so several logs can share one list in order of
    // arrival. The vector must outlive every hook this component receives.
    explicit ContactLog(std::vector<std::string>& lines) : lines_(&lines) {}
    void OnTriggerEnter(Collider* other) override { Add("TriggerEnter", other->object().name()); }
    void OnTriggerExit(Collider* other) override { Add("TriggerExit", other->object().name()); }
    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter", c.object() ? c.object()->name() : "?");
        // Copied, so that a test can still inspect the contact after the step has returned.
        lastEnter = c;
    }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.object() ? c.object()->name() : "?"); }

    Collision lastEnter;

private:
    void Add(const char* hook, const std::string& other) { lines_->push_back(name() + "." + hook + ":" + other); }
    std::vector<std::string>* lines_;
};

// Compares each component on its own, so the tolerance is per axis and not a distance. A failure
// does not stop the test, and `what` is added to its message.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tol, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

}  // namespace engine::testing
