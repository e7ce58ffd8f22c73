// Trigger and collision hooks, delivered after the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/tests/PhysicsTestUtil.h"

namespace engine::testing {
namespace {

using Contacts = PhysicsTest;

// Counts lines equal to the whole string, not lines containing it. The cast brings the result of
// std::count to int, so it compares with the int literals in the expectations without a signedness
// or width mismatch.
int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(Contacts, ATriggerRaisesEnterOnceAndExitOnce) {
    std::vector<std::string> log;
    Object& zone = StaticBox("LandingTrigger", {0, 0, 0}, {4, 4, 4});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone.AddComponent<ContactLog>(log);
    Object& ball = Body("ball", {-6, 0, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    ball.AddComponent<ContactLog>(log);
    Rigidbody& rb = *ball.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({6, 0, 0});

    // Holds the index of each step whose last new line is a TriggerEnter. Both objects write to
    // the same log, so the two enter lines of one step give a single entry here; a second entry
    // would mean the enter was raised again in a later step.
    std::vector<size_t> enterSteps;
    // 180 steps of 1/90 s make 2 s, and at 6 m/s that is the 12 m from -6 to +6.
    for (int i = 0; i < 180; ++i) {  // from x = -6 to +6 through the 4 m box
        const size_t before = log.size();
        Physics::Simulate(1.0f / 90.0f);
        if (log.size() != before && log.back().find("TriggerEnter") != std::string::npos) enterSteps.push_back(i);
    }
    EXPECT_EQ(Count(log, "LandingTrigger.TriggerEnter:ball"), 1);
    EXPECT_EQ(Count(log, "ball.TriggerEnter:LandingTrigger"), 1);
    EXPECT_EQ(Count(log, "LandingTrigger.TriggerExit:ball"), 1);
    EXPECT_EQ(Count(log, "ball.TriggerExit:LandingTrigger"), 1);
    // The total rules out any line beyond the four counted above, such as a CollisionEnter between
    // the pair.
    EXPECT_EQ(log.size(), 4u);
    // It entered when its leading edge (x + 0.5) reached the box's face at -2.
    ASSERT_EQ(enterSteps.size(), 1u);
    // The position before the recorded step, since step i starts after i steps of travel. The edge
    // meets the face at x = -2.5, which is 3.5 m or 52.5 steps from the start. Step 52 gives x =
    // -2.533 and an edge at -2.033; one step covers 0.067 m, so the tolerance of 0.1 allows for
    // the enter landing on a step boundary.
    const float xAtEnter = -6.0f + 6.0f * static_cast<float>(enterSteps[0]) / 90.0f;
    EXPECT_NEAR(xAtEnter + 0.5f, -2.0f, 0.1f);
    // Triggers take no part in contacts: the ball went straight through.
    EXPECT_NEAR(rb.velocity().x, 6.0f, 1e-5f);
    EXPECT_NEAR(ball.transform().position().x, 6.0f, 1e-3f);
}

TEST_F(Contacts, TriggersMovingWithABodyAndTheLayerMatrix) {
    std::vector<std::string> log;
    Object& hand = Body("Left", {0, 5, 0});
    hand.SetLayer(12);
    Rigidbody& rb = *hand.GetComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    hand.AddComponent<SphereCollider>().SetIsTrigger(true);
    Object& target = StaticBox("target", {0, 0, 0}, {1, 1, 1}, 13);
    // Only the target has a log, so each event of the pair writes one line here instead of two.
    target.AddComponent<ContactLog>(log);

    Physics::IgnoreLayerCollision(12, 13);
    // Asked with the layers swapped, because the matrix must be symmetric: ignoring 12 against 13
    // also ignores 13 against 12.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 12));
    hand.transform().SetPosition({0, 0.2f, 0});  // a kinematic trigger moved by its transform
    Steps(3, 0.01f);
    // The shapes overlap by now, so the silence comes from the layer matrix and not from distance.
    EXPECT_TRUE(log.empty());

    // Nothing moves between the two calls to Steps. Lifting the ignore alone must make the
    // existing overlap count as new, and only once over the three steps.
    Physics::IgnoreLayerCollision(12, 13, false);
    Steps(3, 0.01f);
    EXPECT_EQ(log, std::vector<std::string>{"target.TriggerEnter:Left"});
    hand.transform().SetPosition({0, 5, 0});
    Steps(1, 0.01f);
    EXPECT_EQ(log.back(), "target.TriggerExit:Left");
}

TEST_F(Contacts, CollisionEnterAndExitCarryContactPointsFromEachSide) {
    std::vector<std::string> log;
    Object& ground = world.CreateObject("ground");
    ground.SetTag("Terrain");
    ground.AddComponent<PlaneCollider>();
    ContactLog& groundLog = ground.AddComponent<ContactLog>(log);
    Object& ball = Body("ball", {0, 0.6f, 0}, 2.0f);
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    ContactLog& ballLog = ball.AddComponent<ContactLog>(log);

    // The ball starts with a gap of 0.1 m under it. The loop ends on the first step that logs
    // anything, so the checks below see the state of first contact; the cap of 60 steps turns a
    // missed contact into a failed assertion instead of an endless loop.
    for (int i = 0; i < 60 && log.empty(); ++i) Physics::Simulate(1.0f / 180.0f);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(Count(log, "ball.CollisionEnter:ground"), 1);
    EXPECT_EQ(Count(log, "ground.CollisionEnter:ball"), 1);
    const Collision& seenByBall = ballLog.lastEnter;
    EXPECT_TRUE(seenByBall.collider->CompareTag("Terrain"));
    // The rigidbody is that of the other side, and the ground has none. The ground's own record
    // further down names the ball's body.
    EXPECT_EQ(seenByBall.rigidbody.get(), nullptr);
    ASSERT_GT(seenByBall.contactCount(), 0);
    const ContactPoint& c = seenByBall.GetContact(0);
    ExpectNear(c.normal, Vector3::up(), 1e-4f, "normal pushes the ball out");
    EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
    EXPECT_EQ(c.thisCollider.get(), ball.GetComponent<SphereCollider>());
    EXPECT_EQ(c.otherCollider.get(), ground.GetComponent<PlaneCollider>());
    const Collision& seenByGround = groundLog.lastEnter;
    EXPECT_EQ(seenByGround.rigidbody.get(), ball.GetComponent<Rigidbody>());
    EXPECT_EQ(seenByGround.object(), &ball);
    ASSERT_GT(seenByGround.contactCount(), 0);
    // Each side receives the normal that points towards itself, so the same contact reads up for
    // the ball and down for the ground, with thisCollider and otherCollider swapped to match.
    ExpectNear(seenByGround.GetContact(0).normal, Vector3::down(), 1e-4f, "mirrored");
    EXPECT_EQ(seenByGround.GetContact(0).thisCollider.get(), ground.GetComponent<PlaneCollider>());

    // Resting on the ground: no more enters; lifted away: one exit each.
    Steps(90, 1.0f / 180.0f);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    // SetPosition moves the ball at once, and a single step is then enough to notice that the
    // contact is gone.
    ball.GetComponent<Rigidbody>()->SetPosition({0, 3, 0});
    Physics::Simulate(1.0f / 180.0f);
    EXPECT_EQ(Count(log, "ball.CollisionExit:ground"), 1);
    EXPECT_EQ(Count(log, "ground.CollisionExit:ball"), 1);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Contacts, ContactsOfABodyNameItsOwnChildColliders) {
    std::vector<std::string> log;
    Object& ground = StaticBox("ground", {0, -0.5f, 0}, {50, 1, 50});
    Object& craft = Body("craft", {0, 1.0f, 0}, 100.0f);
    craft.AddComponent<ContactLog>(log);
    Object& wing = world.CreateObject("wing", &craft.transform());
    // Puts the wing's underside lowest: 1.0 - 0.5 - 0.1 = 0.4 m above the ground, against 1.0 -
    // 0.3 = 0.7 m for the nose. The wing therefore touches first, and the loop stops before the
    // nose can.
    wing.transform().SetLocalPosition({3, -0.5f, 0});
    wing.AddComponent<BoxCollider>().SetSize({2, 0.2f, 1});
    Object& nose = world.CreateObject("nose", &craft.transform());
    nose.transform().SetLocalPosition({0, 0.0f, 4});
    nose.AddComponent<SphereCollider>().SetRadius(0.3f);
    ContactLog& craftLog = *craft.GetComponent<ContactLog>();
    for (int i = 0; i < 120 && log.empty(); ++i) Physics::Simulate(1.0f / 180.0f);
    ASSERT_EQ(log.size(), 1u);
    // The hook arrives on the object that holds the body, although the collider sits on a child.
    // thisCollider is what tells which part touched.
    EXPECT_EQ(log[0], "craft.CollisionEnter:ground");
    ASSERT_GT(craftLog.lastEnter.contactCount(), 0);
    EXPECT_EQ(craftLog.lastEnter.GetContact(0).thisCollider.get(), wing.GetComponent<BoxCollider>());
    EXPECT_EQ(craftLog.lastEnter.collider.get(), ground.GetComponent<BoxCollider>());
    (void)nose;
}

// Planes and meshes are static shapes: on a kinematic body they move with it
// and carry dynamic bodies; on a dynamic body they are left out, with an error.
TEST_F(Contacts, StaticShapesOnBodies) {
    Object& deck = Body("deck", {0, 0, 0});
    deck.GetComponent<Rigidbody>()->SetIsKinematic(true);
    deck.AddComponent<MeshCollider>().SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    Object& ball = Body("ball", {1, 2, 1});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    Steps(180, 1.0f / 180.0f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    deck.transform().SetPosition({0, -10, 0});  // the deck drops away by its transform
    Steps(30, 1.0f / 180.0f);
    // The deck went 10 m down in one move, so the ball has nothing under it for 30 steps, or 1/6
    // s. A speed above 1 m/s shows it is falling freely and no longer held at the old height.
    EXPECT_LT(ball.GetComponent<Rigidbody>()->velocity().y, -1.0f);

    LogCapture log;
    // A body is dynamic unless SetIsKinematic is called, which is what makes the plane on it
    // unacceptable. At x = 20 it is also clear of the deck, which ends at x = 5.
    Object& raft = Body("raft", {20, 0, 0});
    raft.AddComponent<PlaneCollider>();
    Steps(3, 1.0f / 180.0f);
    // Three steps but one message: the error is not repeated on every step.
    EXPECT_EQ(log.Count("left out of the simulation"), 1);
    // The plane is left out of queries as well as of contacts, otherwise this ray would meet it
    // about 5 m down.
    EXPECT_FALSE(Physics::Raycast({20, 5, 0}, Vector3::down(), 10.0f));
}

TEST_F(Contacts, IgnoredLayersPassThrough) {
    Object& ground = world.CreateObject("ground");
    ground.SetLayer(8);
    ground.AddComponent<PlaneCollider>();
    Object& ball = Body("ball", {0, 1, 0});
    ball.SetLayer(9);
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    Physics::IgnoreLayerCollision(8, 9);
    Steps(60, 1.0f / 60.0f);
    EXPECT_LT(ball.transform().position().y, -2.0f);
    Physics::IgnoreLayerCollision(8, 9, false);
    ball.GetComponent<Rigidbody>()->SetPosition({0, 1, 0});
    // SetPosition keeps the velocities, so without this the second drop would start with the speed
    // gained in the first.
    ball.GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    Steps(60, 1.0f / 60.0f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace engine::testing
