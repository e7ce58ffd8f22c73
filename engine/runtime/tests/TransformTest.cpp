// Transforms: poses through a hierarchy, the helpers that move them and re-parenting.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// Builds small hierarchies, changes poses on one transform and reads the results on its parents
// and children. World values come from the local ones by applying scale, then rotation, then
// position at each level up to the root, and setting a world value works back to a local one. Most
// expected vectors can be worked out by hand from Rig, whose parent is moved, turned and scaled so
// that leaving out any one part gives a wrong answer. Comparisons use a tolerance unless two
// computations must agree bit for bit.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The child sits 1 unit along its parent's +z. Scale 2 makes that 2, the turn points it along +x,
// and the parent's position brings it to (12, 0, 0).
struct Rig {
    // Must stay the first member: members are initialised in order of declaration, and both
    // objects below are created from it.
    World world;
    Object& parent = world.CreateObject("parent");
    Object& child = world.CreateObject("child", &parent.transform());
    Rig() {
        parent.transform().SetPosition({10, 0, 0});
        parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // +z turns to +x
        parent.transform().SetLocalScale({2, 2, 2});
        child.transform().SetLocalPosition({0, 0, 1});
    }
};

TEST(Transform, WorldPoseThroughTheHierarchy) {
    Rig r;
    Transform& c = r.child.transform();
    ExpectNear(c.position(), {12, 0, 0});
    ExpectNear(c.forward(), {1, 0, 0});
    // The same 90 degree turn about y that takes +z to +x takes +x to -z.
    ExpectNear(c.right(), {0, 0, -1});
    ExpectNear(c.up(), {0, 1, 0});
    ExpectNear(c.lossyScale(), {2, 2, 2});
    ExpectNear(c.localToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), {12, 0, 0});
    ExpectNear(c.worldToLocalMatrix().MultiplyPoint3x4({12, 0, 0}), {0, 0, 0});

    // Point, direction and vector, each against its inverse.
    const Transform& p = r.parent.transform();
    // The point (0, 1, 1) is scaled to (0, 2, 2), turned to (2, 2, 0) and moved by 10 along x.
    ExpectNear(p.TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(p.InverseTransformPoint({12, 2, 0}), {0, 1, 1});
    // A direction is only turned, so its length stays 1.
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    // A vector is turned and scaled but not moved, so its length becomes 2.
    ExpectNear(p.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(p.InverseTransformVector({2, 0, 0}), {0, 0, 1});

    // Setting a world pose on the child writes the matching local pose.
    c.SetPosition({10, 4, 0});
    // The child is 4 above the parent in the world, and the parent's scale of 2 halves that to a
    // local 2.
    ExpectNear(c.localPosition(), {0, 2, 0});
    c.SetRotation(Quaternion::identity());
    // To face the world axes under a parent turned by 90 degrees, the child has to turn back by
    // 90.
    EXPECT_EQ(c.localRotation(), Quaternion::Euler(0, -90, 0));
    // Moving the parent moves the child.
    r.parent.transform().SetPosition({0, 0, 0});
    ExpectNear(c.position(), {0, 4, 0});
}

// The kept world values (rotation, position of a moved child, the inverse matrix)
// follow changes anywhere up the hierarchy and agree with the full computation.
TEST(Transform, KeptWorldValuesFollowAncestorChanges) {
    World world;
    Transform& a = world.CreateObject("a").transform();
    Transform& b = world.CreateObject("b", &a).transform();
    Transform& c = world.CreateObject("c", &b).transform();
    a.SetPositionAndRotation({3, -2, 7}, Quaternion::Euler(10, 20, 30));
    b.SetLocalPosition({1, 2, 3});
    b.SetLocalRotation(Quaternion::Euler(-40, 5, 60));
    b.SetLocalScale({2, 0.5f, 3});
    c.SetLocalPosition({-0.3f, 4, 1.5f});
    c.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    const auto check = [&] {
        // Read before the matrix is made, then against it, bit for bit.
        const Vector3 p = c.position();
        const Quaternion q = c.rotation();
        EXPECT_EQ(p.x, c.localToWorldMatrix().m03);
        EXPECT_EQ(p.y, c.localToWorldMatrix().m13);
        EXPECT_EQ(p.z, c.localToWorldMatrix().m23);
        // The product is normalised after each level, from the root down. Exact equality holds
        // only if the transform takes the same rounding steps in the same order.
        const Quaternion full =
            (((a.localRotation() * b.localRotation()).normalized()) * c.localRotation()).normalized();
        EXPECT_EQ(q.x, full.x);
        EXPECT_EQ(q.y, full.y);
        EXPECT_EQ(q.z, full.z);
        EXPECT_EQ(q.w, full.w);
        const Matrix4x4 general = c.localToWorldMatrix().inverse();
        const Matrix4x4 kept = c.worldToLocalMatrix();
        // The two inverses may be reached by different arithmetic, so they are compared within a
        // tolerance, unlike the values above.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(kept.data()[i], general.data()[i], 1e-6f) << i;
    };
    // This first pass reads all the world values once, so a stale one kept past a later change
    // would show up in the next pass.
    check();
    const uint64_t before = c.localVersion();
    a.Rotate(5, -15, 25);
    EXPECT_EQ(c.localVersion(), before);  // an ancestor's change is not the child's own
    check();
    b.SetLocalRotation(Quaternion::Euler(70, -20, 10));
    check();
    c.SetLocalEulerAngles({30, 0, -45});
    // The version does move when the child's own local rotation is set.
    EXPECT_GT(c.localVersion(), before);
    check();
    // A flattened ancestor makes the matrix singular: the general inverse's answer.
    b.SetLocalScale({2, 0, 3});
    const Matrix4x4 singular = c.worldToLocalMatrix();
    const Matrix4x4 general = c.localToWorldMatrix().inverse();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(singular.data()[i], general.data()[i]) << i;
}

TEST(Transform, SetParentKeepingOrNotKeepingTheWorldPose) {
    Rig r;
    World& w = r.world;
    Object& a = w.CreateObject("a");
    a.transform().SetPosition({1, 1, 1});
    a.transform().SetParent(&r.parent.transform(), true);
    ExpectNear(a.transform().position(), {1, 1, 1});
    ExpectNear(a.transform().lossyScale(), {1, 1, 1});
    // To keep a world scale of 1 under a parent scaled by 2, the local scale becomes 0.5.
    ExpectNear(a.transform().localScale(), {0.5f, 0.5f, 0.5f});

    Object& b = w.CreateObject("b");
    b.transform().SetLocalPosition({1, 1, 1});
    b.transform().SetParent(&r.parent.transform(), false);
    ExpectNear(b.transform().localPosition(), {1, 1, 1});
    // The local (1, 1, 1) is kept and reinterpreted: scaled to (2, 2, 2), turned to (2, 2, -2),
    // then moved by 10 along x.
    ExpectNear(b.transform().position(), {12, 2, -2});

    // With the second argument left out, the world pose is kept.
    a.transform().SetParent(nullptr);
    ExpectNear(a.transform().position(), {1, 1, 1});
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(r.parent.transform().childCount(), 2);

    // Parenting under itself or a descendant is refused.
    LogCapture log;
    // Accepting either call would close a loop in the hierarchy, and a walk up to the root would
    // never end.
    r.parent.transform().SetParent(&r.child.transform());
    r.parent.transform().SetParent(&r.parent.transform());
    EXPECT_EQ(r.parent.transform().parent(), nullptr);
    EXPECT_EQ(log.Count("cannot parent"), 2);
}

TEST(Transform, LookAtRotateRotateAroundTranslate) {
    World w;
    Transform& t = w.CreateObject("t").transform();
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3{5, 0, 0});
    ExpectNear(t.forward(), {1, 0, 0});
    t.LookAt(Vector3{0, 0, 0});  // onto itself: unchanged
    ExpectNear(t.forward(), {1, 0, 0});

    t.SetRotation(Quaternion::identity());
    t.Rotate(0, 90, 0);
    ExpectNear(t.forward(), {1, 0, 0});
    t.Rotate(Vector3{1, 0, 0}, 90, Space::Self);  // pitch about its own right (now -z)
    // Pitching by +90 about its own right axis tips the forward vector straight down.
    ExpectNear(t.forward(), {0, -1, 0});
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Rotate(Vector3{1, 0, 0}, 90, Space::World);  // about world x
    // Forward already lies along the world x axis, so this turn leaves it alone and only swings up
    // round to +z.
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.up(), {0, 0, 1});

    t.SetRotation(Quaternion::identity());
    t.SetPosition({1, 0, 0});
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // The position circles the pivot, and the orientation turns by the same angle, which the next
    // check shows.
    ExpectNear(t.position(), {0, 0, -1});
    ExpectNear(t.forward(), {1, 0, 0});

    // Without a space argument the move is along the object's own axes: forward is +x, so x grows
    // by 2.
    t.Translate({0, 0, 2});  // along its own forward
    ExpectNear(t.position(), {2, 0, -1});
    t.Translate({0, 0, 2}, Space::World);
    ExpectNear(t.position(), {2, 0, 1});
}

TEST(Transform, HasChangedReachesDescendants) {
    Rig r;
    Transform& p = r.parent.transform();
    Transform& c = r.child.transform();
    // Rig's setup changed both poses, so both flags are cleared before the test proper.
    p.SetHasChanged(false);
    c.SetHasChanged(false);
    c.SetLocalPosition({0, 0, 2});
    EXPECT_TRUE(c.hasChanged());
    // The flag travels down the hierarchy, not up: a child's move does not mark its parent.
    EXPECT_FALSE(p.hasChanged());
    c.SetHasChanged(false);
    p.SetLocalScale({1, 1, 1});
    EXPECT_TRUE(p.hasChanged());
    EXPECT_TRUE(c.hasChanged());
    // The parent's scale is now 1 and the local z is 2, so the child lands at 10 + 2.
    ExpectNear(c.position(), {12, 0, 0});
}

TEST(Transform, ChildrenOrderFindAndSiblings) {
    World w;
    Object& root = w.CreateObject("root");
    Object& a = w.CreateObject("a", &root.transform());
    Object& b = w.CreateObject("b", &root.transform());
    Object& c = w.CreateObject("c", &b.transform());
    // A slash steps down one level, so the path names a child of a child.
    EXPECT_EQ(root.transform().Find("b/c"), &c.transform());
    EXPECT_EQ(root.transform().Find("a"), &a.transform());
    EXPECT_EQ(root.transform().Find("x"), nullptr);
    // Siblings keep the order in which they were created, so b comes second, at index 1.
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(&root.transform().GetChild(0), &b.transform());
    EXPECT_EQ(&c.transform().root(), &root.transform());
    EXPECT_TRUE(c.transform().IsChildOf(root.transform()));
    EXPECT_FALSE(root.transform().IsChildOf(c.transform()));
    root.transform().DetachChildren();
    EXPECT_EQ(root.transform().childCount(), 0);
    // Only the direct children are detached; b keeps its own child.
    EXPECT_EQ(c.transform().parent(), &b.transform());
}

// Re-parenting moves the subtree into the parent's scene and follows its activity.
TEST(Transform, ReparentingFollowsSceneAndActivity) {
    World w;
    Object& sceneRoot = w.CreateObject("root", 4);
    sceneRoot.SetActive(false);
    Object& a = w.CreateObject("a");
    Object& b = w.CreateObject("b", &a.transform());
    a.transform().SetParent(&sceneRoot.transform());
    EXPECT_EQ(a.scene(), 4);
    EXPECT_EQ(b.scene(), 4);
    // b's own flag stays true, but one inactive ancestor is enough to make it inactive in the
    // hierarchy.
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_TRUE(b.activeSelf());
    a.transform().SetParent(nullptr);
    EXPECT_TRUE(b.activeInHierarchy());
    // Leaving the parent restores activity but not the old scene: the subtree stays in scene 4.
    EXPECT_EQ(b.scene(), 4);
}

}  // namespace
}  // namespace engine
