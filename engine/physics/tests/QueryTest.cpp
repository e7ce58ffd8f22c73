// Ray casts and overlap queries.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/tests/PhysicsTestUtil.h"

namespace engine::testing {
namespace {

using Queries = PhysicsTest;

TEST_F(Queries, AMaskedRayIgnoresOtherLayers) {
    Object& near = StaticBox("near", {0, 0, 5}, {1, 1, 1}, 8);
    Object& far = StaticBox("far", {0, 0, 10}, {1, 1, 1}, 9);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider.get(), near.GetComponent<BoxCollider>());
    // The box is centred at z = 5 with edges of 1 m, so its front face is at 4.5. The lengths 4.4
    // and 4.6 further down lie just either side of it.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    ExpectNear(hit.point, {0, 0, 4.5f}, 1e-5f);
    ExpectNear(hit.normal, Vector3::back(), 1e-5f);
    EXPECT_EQ(hit.transform(), &near.transform());

    // The near box still stands in the way, but its layer 8 is not in the mask, so the ray goes on
    // to the far box's face at 9.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, Mathf::Infinity, LayerMask::LayerBit(9)));
    EXPECT_EQ(hit.collider.get(), far.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), Mathf::Infinity, LayerMask::LayerBit(7)));
    // Too short to reach either.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 4.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 4.6f));

    // The Ignore Raycast layer is left out of the default mask only.
    near.SetLayer(2);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider.get(), far.GetComponent<BoxCollider>());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.collider.get(), near.GetComponent<BoxCollider>());
}

TEST_F(Queries, RaycastAllIsOrderedByDistanceWithOneHitPerCollider) {
    // Created out of order on purpose: c, a, zone, ball. Results listed in creation order would
    // fail the comparison below.
    StaticBox("c", {0, 0, 12}, {2, 2, 2});
    StaticBox("a", {0, 0, 3}, {2, 2, 2});
    Object& trigger = StaticBox("zone", {0, 0, 7}, {2, 2, 2});
    trigger.GetComponent<BoxCollider>()->SetIsTrigger(true);
    Object& body = Body("ball", {0, 0, 9.5f});
    body.GetComponent<Rigidbody>()->SetIsKinematic(true);
    body.AddComponent<SphereCollider>();

    const auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> n;
        for (const auto& h : hits) n.push_back(h.collider->object().name());
        return n;
    };
    // Distances stay in metres whatever the length of the direction. The front of a is at 3 - 1 =
    // 2, and must be reported as 2 and not as 1, the multiple of {0, 0, 2}.
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 2});  // direction need not be unit
    EXPECT_EQ(names(hits), (std::vector<std::string>{"a", "zone", "ball", "c"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[0].distance, 2.0f, 1e-5f);
    EXPECT_NEAR(hits[1].distance, 6.0f, 1e-5f);
    // The radius was never set, so this also fixes the default at 0.5: 9.5 - 0.5 = 9.
    EXPECT_NEAR(hits[2].distance, 9.0f, 1e-3f);
    EXPECT_EQ(hits[2].rigidbody.get(), body.GetComponent<Rigidbody>());
    EXPECT_NEAR(hits[3].distance, 11.0f, 1e-5f);

    hits = Physics::RaycastAll({0, 0, 0}, Vector3::forward(), 100.0f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"a", "ball", "c"}));
    // Changes the default for calls that name no trigger interaction. An explicit Collide still
    // overrides it, which is why the next query but one finds all four again.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vector3::forward()).size(), 3u);
    EXPECT_EQ(
        Physics::RaycastAll({0, 0, 0}, Vector3::forward(), 100.0f, Physics::AllLayers, QueryTriggerInteraction::Collide)
            .size(),
        4u);
    // The face of c is at 11, beyond the length of 10, and the zone is missing because triggers
    // are still off by default.
    EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, Vector3::forward(), 10.0f)),
              (std::vector<std::string>{"a", "ball"}));
}

TEST_F(Queries, ShapesAreHitWhereTheirGeometryIs) {
    Object& sphere = world.CreateObject("sphere");
    sphere.transform().SetPosition({0, 0.3f, 10});
    sphere.AddComponent<SphereCollider>().SetRadius(1.0f);
    Object& capsule = world.CreateObject("capsule");
    capsule.transform().SetPosition({20, 0, 0});
    capsule.transform().SetRotation(Quaternion::Euler(0, 0, 90));  // lying along x
    auto& cap = capsule.AddComponent<CapsuleCollider>();
    cap.SetRadius(0.5f);
    // The height includes both end caps, so the capsule reaches 2 m from its centre and its near
    // end is at x = 18.
    cap.SetHeight(4.0f);
    Object& box = world.CreateObject("box");
    box.transform().SetPosition({-10, 0.1f, 0});
    box.transform().SetRotation(Quaternion::Euler(0, 0, 17.188734f));  // 0.3 rad
    box.AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    // The ray passes 0.3 below the centre, so it enters half a chord before z = 10: sqrt(1 - 0.09)
    // = 0.954, giving 9.046. With a radius of 1, the offset from the centre to the hit point is
    // already the unit normal.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(1.0f - 0.09f), 2e-4f);
    ExpectNear(hit.normal, Vector3{0, -0.3f, -std::sqrt(0.91f)}, 1e-3f, "sphere normal");
    // The capsule's end cap: its axis is x, the ray comes along +x on the axis.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
    EXPECT_NEAR(hit.distance, 18.0f, 2e-4f);
    // A rotated box.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::left(), hit));
    // The face turned by 0.3 rad has the normal (0.9553, 0.2955), and the ray runs 0.1 below the
    // box's centre. Solving 0.9553 d - 0.02955 = 0.5 gives d = 0.5543 from the centre, and 10 -
    // 0.5543 = 9.4457.
    EXPECT_NEAR(hit.distance, 9.4457f, 2e-4f);

    // Sizes change at run time.
    box.GetComponent<BoxCollider>()->SetSize({3, 3, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0.1f, 0}, Vector3::left(), hit));
    // This ray goes through the box's centre, so the face is 1.5 / 0.9553 = 1.57 m before it, at a
    // distance of about 8.43.
    EXPECT_LT(hit.distance, 9.0f);
    // The centre offset is in the object's own axes, so the tilt turns it too. The box still ends
    // up more than 9 m higher, well clear of the ray.
    box.GetComponent<BoxCollider>()->SetCenter({0, 10, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0.1f, 0}, Vector3::left(), 15.0f));
    // And scale with their object.
    sphere.transform().SetLocalScale({2, 2, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    // The scale doubles the radius to 2, while the ray still passes 0.3 from the centre.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(4.0f - 0.09f), 2e-4f);
}

TEST_F(Queries, MeshCollidersAreOneSidedAndReportTheirTriangle) {
    Object& floor = world.CreateObject("floor");
    floor.transform().SetPosition({0, -1, 0});
    MeshCollider& mesh = floor.AddComponent<MeshCollider>();
    // Two triangles of a 10 m square, front faces up (clockwise seen from above).
    ASSERT_TRUE(mesh.SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, -3}, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-5f);
    ExpectNear(hit.normal, Vector3::up(), 1e-5f);
    // The shared edge is the diagonal x = z. Points with z < x, such as (1, -3), lie in the second
    // triangle {0, 2, 3}, and (-1, 3) lies in the first. The index counts triangles, not entries
    // of the index list.
    EXPECT_EQ(hit.triangleIndex, 1);
    ASSERT_TRUE(Physics::Raycast({-1, 5, 3}, Vector3::down(), hit));
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast({1, -5, -3}, Vector3::up(), 20.0f));  // from below
    {
        LogCapture log;
        // Refused because index 1 is out of range for a single vertex. The next call is refused
        // because two indices do not make a triangle. Each refusal logs one entry.
        EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}}, {0, 0, 1}));
        EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}}, {0, 0}));
        EXPECT_EQ(log.Entries().size(), 2u);
    }
    EXPECT_TRUE(Physics::Raycast({1, 5, -3}, Vector3::down(), 20.0f));  // kept the previous mesh
}

TEST_F(Queries, PlanesAreInfiniteAndFollowTheirObject) {
    Object& ground = world.CreateObject("ground");
    ground.AddComponent<PlaneCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({50000, 100, -70000}, Vector3{1, -1, 0}, hit));
    // From a height of 100 at 45 degrees the ray travels 141.42 m. The tolerance is wide because
    // floats near 70000 are about 0.008 apart.
    EXPECT_NEAR(hit.distance, 100.0f * std::sqrt(2.0f), 2e-2f);
    ExpectNear(hit.normal, Vector3::up(), 1e-5f);
    EXPECT_FALSE(Physics::Raycast({0, -1, 0}, Vector3::up(), 10.0f));  // from below
    ground.transform().SetPosition({0, 2, 0});
    ground.transform().SetRotation(Quaternion::Euler(0, 0, 90));  // normal now -x
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, Vector3::right(), hit));
    // The turned plane passes through (0, 2, 0) facing -x, so it is the plane x = 0 and the
    // object's height no longer matters. The ray from x = 5 comes from behind and misses.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    ExpectNear(hit.normal, Vector3::left(), 1e-4f);
    EXPECT_FALSE(Physics::Raycast({5, 0, 0}, Vector3::left(), 10.0f));
}

TEST_F(Queries, BadRaysFindNothing) {
    // Stands right in the path, so a well-formed ray from the origin would hit it at 4.5. Each
    // miss below is thus due to the bad argument alone.
    StaticBox("box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, std::nanf("")}, hit));
    EXPECT_FALSE(Physics::Raycast({0, std::nanf(""), 0}, Vector3::forward(), hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 0.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, -1.0f));
    // NaN needs a case of its own: comparisons such as `distance <= 0` are false for it, so a test
    // for non-positive lengths would let it through.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, std::nanf("")));
    // Starting inside a collider does not hit it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 5}, Vector3::forward(), hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
}

TEST_F(Queries, OverlapSphereFindsTouchingAndContainedColliders) {
    Object& a = StaticBox("a", {0, 0, 0}, {1, 1, 1});
    Object& b = StaticBox("b", {2.4f, 0, 0}, {1, 1, 1}, 8);  // face at x = 1.9
    StaticBox("far", {5, 0, 0}, {1, 1, 1});
    Object& body = Body("body", {0, 0, -1.5f});
    body.GetComponent<Rigidbody>()->SetIsKinematic(true);
    // Left at its parent's position, so its nearest point is 1.5 - 0.5 = 1.0 from the origin. The
    // collider is found on the child, while attachedRigidbody gives the body above it.
    Object& part = world.CreateObject("part", &body.transform());
    part.AddComponent<SphereCollider>().SetRadius(0.5f);

    auto found = Physics::OverlapSphere({0, 0, 0}, 2.0f);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], a.GetComponent<BoxCollider>());  // in the order enabled
    EXPECT_EQ(found[1], b.GetComponent<BoxCollider>());
    EXPECT_EQ(found[2], part.GetComponent<SphereCollider>());
    EXPECT_EQ(found[2]->attachedRigidbody(), body.GetComponent<Rigidbody>());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::LayerBit(8)).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.8f).size(), 2u);  // b out of reach
    // A small sphere inside a box.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f), std::vector<Collider*>{a.GetComponent<BoxCollider>()});
}

// Uses no fixture, since the layer names are reached through static calls and need no world.
TEST(LayerNames, TableAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(11, "Scenery"));
    EXPECT_EQ(LayerMask::NameToLayer("Scenery"), 11);
    EXPECT_EQ(LayerMask::LayerToName(11), "Scenery");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // The unknown name adds no bit, although NameToLayer gives -1 for it, which could not be used
    // as a shift. The result is 1 + 2048 = 2049.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Scenery", "Nope"}), (1 << 0) | (1 << 11));
    EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Scenery"})).Contains(11));
    LogCapture log;
    // Layers run from 0 to 31, one for each bit of the mask, so 32 is the first one refused.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "x"));
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(LayerMask::SetLayerName(11, ""));
    EXPECT_EQ(LayerMask::NameToLayer("Scenery"), -1);
    // Bit 31 is the sign bit, so this mask is a negative int. Test masks against zero with != and
    // not with >.
    EXPECT_EQ(LayerMask::LayerBit(31), static_cast<int>(0x80000000u));
}

}  // namespace
}  // namespace engine::testing
