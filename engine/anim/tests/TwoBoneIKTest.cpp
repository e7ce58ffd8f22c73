// The two-bone solver: reachable goals, the bend plane, goals out of reach,
// weights, transform fixing, degenerate and non-finite inputs, and the
// component's own late-frame solve.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

constexpr float kUpper = 1.0f;
constexpr float kLower = 0.8f;

// A root at (0.5, 1, 0) turned a little, a 1 m upper bone and a 0.8 m lower
// bone, slightly bent in the rest pose.
struct Chain {
    // The members initialise in declaration order, so the world has to come first, then root, mid
    // and end, each passed as the parent of the next. The references stay valid only as long as
    // this chain's world does, so each test keeps its own Chain alive while using them.
    World world;
    Object& root = world.CreateObject("Root");
    Object& mid = world.CreateObject("Mid", &root.transform());
    Object& end = world.CreateObject("End", &mid.transform());
    TwoBoneIK& ik = world.CreateObject("Solver").AddComponent<TwoBoneIK>();

    // The bones extend along local z, so the local offsets of mid and end are the lengths of the
    // upper and lower bone. The -15 degree turn of mid gives the rest pose its slight bend.
    Chain() {
        root.transform().SetPosition({0.5f, 1.0f, 0.0f});
        root.transform().SetRotation(Quaternion::Euler(10.0f, 20.0f, 5.0f));
        mid.transform().SetLocalPosition({0.0f, 0.0f, kUpper});
        mid.transform().SetLocalRotation(Quaternion::Euler(-15.0f, 0.0f, 0.0f));
        end.transform().SetLocalPosition({0.0f, 0.0f, kLower});
        ik.bone1 = &root.transform();
        ik.bone2 = &mid.transform();
        ik.bone3 = &end.transform();
        // Off by default, so that only an explicit Solve() moves the bones; the late-frame test
        // switches it on itself.
        ik.SetEnabled(false);
    }
    Vector3 P1() const { return root.transform().position(); }
    Vector3 P2() const { return mid.transform().position(); }
    Vector3 P3() const { return end.transform().position(); }

    struct Pose {
        Vector3 p[3];
        Quaternion r[3];
    };
    // Copies world positions and rotations by value, so a pose taken before a solve can be
    // compared with the one after it.
    Pose Take() const {
        return {{P1(), P2(), P3()},
                {root.transform().rotation(), mid.transform().rotation(), end.transform().rotation()}};
    }
};

// Compares rotations as well as positions, because a bone that twists about its own axis leaves
// all three positions where they were.
void ExpectSamePose(const Chain::Pose& a, const Chain::Pose& b) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(Vector3::Distance(a.p[i], b.p[i]), 1e-6f) << "bone " << i;
        EXPECT_LT(Quaternion::Angle(a.r[i], b.r[i]), 1e-3f) << "bone " << i;
    }
}

TEST(TwoBoneIK, ReachesGoalsWithinAMillimetreInTheBendPlane) {
    // Goals are chosen by their distance from the root at (0.5, 1, 0). The chain covers distances
    // from 1 - 0.8 = 0.2 to 1 + 0.8 = 1.8, so (0.5, 1, 1.79) at 1.79 and (0.5, 1.25, 0.05) at
    // about 0.255 probe the two ends.
    struct Case {
        Vector3 goal;
        Vector3 normal;
    };
    const std::vector<Case> cases = {
        {{0.5f, 1.0f, 1.5f}, {1, 0, 0}},   {{1.7f, 1.2f, 0.3f}, {0, 1, 0}},
        {{0.5f, 2.6f, 0.2f}, {0, 0, 1}},   {{-0.6f, 0.4f, 0.5f}, {0.3f, 1, -0.2f}},
        {{0.7f, 1.1f, -0.3f}, {0, 1, 0}},  {{0.5f, 1.0f, 1.79f}, {1, 0, 0}},  // nearly straight
        {{0.5f, 1.25f, 0.05f}, {1, 0, 0}},                                    // nearly folded (|a - b| = 0.2)
        {{1.3f, -0.2f, 0.4f}, {-2, 0, 5}},                                    // a long normal
    };
    for (const Case& c : cases) {
        // A new chain for each case, so no case starts from the pose or the stored local state of
        // the one before.
        Chain ch;
        SCOPED_TRACE(testing::Message() << "goal (" << c.goal.x << ", " << c.goal.y << ", " << c.goal.z << ")");
        ch.ik.goalPosition = c.goal;
        ch.ik.bendNormal = c.normal;
        ASSERT_TRUE(ch.ik.Solve());
        EXPECT_LT(Vector3::Distance(ch.P3(), c.goal), 1e-3f);
        // Bone lengths kept.
        EXPECT_NEAR(Vector3::Distance(ch.P1(), ch.P2()), kUpper, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(ch.P2(), ch.P3()), kLower, 1e-4f);
        // The middle joint lies in the plane through the root and the goal that
        // is across the normal, on the side Cross(goal - root, normal).
        const Vector3 dir = (c.goal - ch.P1()).normalized();
        // The normals need not be perpendicular to the goal direction or of unit length, so only
        // their part across that direction defines the bend plane.
        const Vector3 planeNormal = Vector3::ProjectOnPlane(c.normal, dir).normalized();
        // Worked for the first case: dir is (0, 0, 1) and the normal (1, 0, 0), so their cross
        // product is (0, 1, 0) and the joint bends upwards. With the goal 1.5 away, the law of
        // cosines puts it (1 + 2.25 - 0.64) / 3 = 0.87 along dir and about 0.49 above it.
        const Vector3 toMid = ch.P2() - ch.P1();
        EXPECT_NEAR(Vector3::Dot(toMid, planeNormal), 0.0f, 1e-3f);
        // The small negative allowance covers rounding when the middle joint sits almost on the
        // line to the goal.
        EXPECT_GE(Vector3::Dot(toMid, Vector3::Cross(dir, c.normal)), -1e-4f);
    }
}

TEST(TwoBoneIK, GoalsOutOfReachStraightenTheChainTowardsThem) {
    for (const Vector3 goal : {Vector3{0.5f, 1.0f, 5.0f}, Vector3{-3.0f, 4.0f, 2.0f}, Vector3{0.5f, -20.0f, 0.0f}}) {
        Chain ch;
        ch.ik.goalPosition = goal;
        // A cross product with the goal direction is perpendicular to it, which rules out the
        // refused case of a normal along the chain. The fixed second vector is parallel to none of
        // the three directions, so the result is never zero.
        ch.ik.bendNormal = Vector3::Cross(goal - ch.P1(), {0.3f, 0.2f, 0.9f});
        ASSERT_TRUE(ch.ik.Solve());
        const Vector3 dir = (goal - ch.P1()).normalized();
        // The goals are at least 5 from the root against a reach of 1.8, so the joints must lie on
        // the line at distances 1 and 1.8.
        EXPECT_LT(Vector3::Distance(ch.P2(), ch.P1() + dir * kUpper), 1e-4f);
        EXPECT_LT(Vector3::Distance(ch.P3(), ch.P1() + dir * (kUpper + kLower)), 1e-4f);
    }
}

TEST(TwoBoneIK, WeightsBlendTowardsTheGoalAndItsRotation) {
    Chain ch;
    // Read before the solve, since the expected result is measured from the end bone's rest
    // position.
    const Vector3 start = ch.P3();
    const Vector3 goal{1.2f, 1.6f, 0.6f};
    ch.ik.goalPosition = goal;
    ch.ik.positionWeight = 0.5f;
    ch.ik.bendNormal = Vector3::up();
    ASSERT_TRUE(ch.ik.Solve());
    // The weight applies to the end's position: 0.5 must land it midway on the straight line from
    // start to goal, not at half of some joint angle.
    EXPECT_LT(Vector3::Distance(ch.P3(), Vector3::Lerp(start, goal, 0.5f)), 1e-3f);

    // Position weight 0 moves nothing; full rotation weight turns the end bone to
    // the goal's rotation without moving it; weights above 1 count as 1.
    Chain r;
    const Vector3 p2 = r.P2();
    const Vector3 p3 = r.P3();
    r.ik.positionWeight = 0.0f;
    r.ik.rotationWeight = 3.0f;
    r.ik.goalRotation = Quaternion::Euler(30.0f, -60.0f, 90.0f);
    ASSERT_TRUE(r.ik.Solve());
    EXPECT_LT(Vector3::Distance(r.P2(), p2), 1e-6f);
    EXPECT_LT(Vector3::Distance(r.P3(), p3), 1e-6f);
    EXPECT_LT(Quaternion::Angle(r.end.transform().rotation(), r.ik.goalRotation), 0.05f);

    // A target transform gives both goals.
    Chain t;
    Object& goalObject = t.world.CreateObject("Goal");
    goalObject.transform().SetPosition(goal);
    goalObject.transform().SetRotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
    // goalPosition keeps its default of zero here, so the end can only arrive at the goal below if
    // the solver reads the target.
    t.ik.target = &goalObject.transform();
    t.ik.rotationWeight = 1.0f;
    t.ik.bendNormal = Vector3::up();
    ASSERT_TRUE(t.ik.Solve());
    EXPECT_LT(Vector3::Distance(t.P3(), goal), 1e-3f);
    EXPECT_LT(Quaternion::Angle(t.end.transform().rotation(), goalObject.transform().rotation()), 0.05f);
}

TEST(TwoBoneIK, TransformFixingSolvesFromTheRestPoseEveryTime) {
    const Vector3 goalA{1.4f, 1.5f, 0.4f};
    const Vector3 goalB{-0.2f, 0.6f, 1.1f};
    // The reference result: a single solve from the rest pose straight to goalB.
    Chain fresh;
    fresh.ik.goalPosition = goalB;
    fresh.ik.rotationWeight = 0.0f;
    fresh.ik.bendNormal = Vector3::up();
    ASSERT_TRUE(fresh.ik.Solve());

    Chain fixed;
    fixed.ik.bendNormal = Vector3::up();
    fixed.ik.goalPosition = goalA;
    // StoreDefaultLocalState is never called, so this first solve stores the rest pose. The second
    // solve returns to it before reaching for goalB, which is why its result must match the
    // reference.
    ASSERT_TRUE(fixed.ik.Solve());
    fixed.ik.goalPosition = goalB;
    ASSERT_TRUE(fixed.ik.Solve());
    ExpectSamePose(fixed.Take(), fresh.Take());

    // Off: the second solve starts from the first one's pose (the end still
    // reaches the goal, but the twist of the bones differs).
    Chain loose;
    loose.ik.fixTransforms = false;
    loose.ik.bendNormal = Vector3::up();
    loose.ik.goalPosition = goalA;
    ASSERT_TRUE(loose.ik.Solve());
    loose.ik.goalPosition = goalB;
    ASSERT_TRUE(loose.ik.Solve());
    EXPECT_LT(Vector3::Distance(loose.P3(), goalB), 1e-3f);
    EXPECT_GT(Quaternion::Angle(loose.root.transform().rotation(), fresh.root.transform().rotation()), 0.5f);
}

TEST(TwoBoneIK, DegenerateInputsLeaveThePoseAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and receive the
        // chain as their argument.
        void (*setUp)(Chain&);
    };
    const std::vector<Case> cases = {
        {"zero-length upper bone", [](Chain& c) { c.mid.transform().SetLocalPosition({}); }},
        {"zero-length lower bone", [](Chain& c) { c.end.transform().SetLocalPosition({}); }},
        {"goal on the root", [](Chain& c) { c.ik.goalPosition = c.P1(); }},
        {"normal along the chain",
         [](Chain& c) {
             // The goal lies 1.5 along z from the root and the normal points along -z, so the two
             // are parallel and no bend plane exists.
             c.ik.goalPosition = {0.5f, 1.0f, 1.5f};
             c.ik.bendNormal = {0.0f, 0.0f, -2.0f};
         }},
        {"zero normal", [](Chain& c) { c.ik.bendNormal = {}; }},
        {"missing bone", [](Chain& c) { c.ik.bone2 = nullptr; }},
        {"bones not a chain", [](Chain& c) { c.ik.bone3 = &c.world.CreateObject("Loose").transform(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Chain c;
        // With fixing off, no return to a stored pose can hide a change made by the solve itself.
        c.ik.fixTransforms = false;
        c.ik.goalPosition = {1.0f, 1.4f, 0.8f};
        c.ik.bendNormal = Vector3::up();
        // Runs after the valid goal and normal are set, so that each case spoils just its own
        // input, and before the pose is taken, because some cases move a bone.
        k.setUp(c);
        const Chain::Pose before = c.Take();
        EXPECT_FALSE(c.ik.Solve());
        ExpectSamePose(c.Take(), before);
        EXPECT_TRUE(c.P1().IsFinite() && c.P2().IsFinite() && c.P3().IsFinite());
    }

    // Non-finite goals, weights or normals change nothing and are logged once.
    Chain c;
    c.ik.bendNormal = Vector3::up();
    const Chain::Pose before = c.Take();
    LogCapture log;
    // Two passes over five bad inputs make ten refused solves, while the count at the end allows a
    // single log entry for the solver.
    for (int pass = 0; pass < 2; ++pass) {
        for (int which = 0; which < 5; ++which) {
            // All five inputs are made valid again on each round, so a refusal can only come from
            // the one spoiled below.
            c.ik.goalPosition = {1.0f, 1.4f, 0.8f};
            c.ik.goalRotation = Quaternion::identity();
            c.ik.bendNormal = Vector3::up();
            c.ik.positionWeight = 1.0f;
            c.ik.rotationWeight = 1.0f;
            if (which == 0) c.ik.goalPosition.y = nan;
            // An infinite weight is refused, unlike the finite 3.0 in the weights test, which
            // counts as 1.
            if (which == 1) c.ik.positionWeight = inf;
            if (which == 2) c.ik.rotationWeight = nan;
            if (which == 3) c.ik.bendNormal.x = -inf;
            if (which == 4) c.ik.goalRotation.w = nan;
            EXPECT_FALSE(c.ik.Solve()) << which;
            ExpectSamePose(c.Take(), before);
        }
    }
    EXPECT_EQ(log.Count("not finite"), 1);
}

TEST(TwoBoneIK, SolvesInItsLateFrameStepOnlyWhileEnabled) {
    Chain ch;
    const Vector3 goal{0.9f, 2.0f, 0.9f};
    ch.ik.goalPosition = goal;
    ch.ik.bendNormal = Vector3::right();
    const Vector3 before = ch.P3();
    // The solver is still disabled, so this frame must leave the end bone in place even though a
    // reachable goal is set.
    ch.world.RunFrame();
    EXPECT_LT(Vector3::Distance(ch.P3(), before), 1e-6f);
    ch.ik.SetEnabled(true);
    ch.world.RunFrame();
    EXPECT_LT(Vector3::Distance(ch.P3(), goal), 1e-3f);
}

TEST(TwoBoneIK, CopiesPointIntoTheirOwnChain) {
    Chain ch;
    Object& rig = ch.world.CreateObject("Rig");
    // The bones must be below the rig, so that instantiating it copies them together with the
    // solver. Chain's own ik sits on a separate object, hence the second solver added to the rig.
    ch.root.transform().SetParent(&rig.transform());
    TwoBoneIK& own = rig.AddComponent<TwoBoneIK>();
    own.bone1 = &ch.root.transform();
    own.bone2 = &ch.mid.transform();
    own.bone3 = &ch.end.transform();
    own.SetEnabled(false);
    Object& copy = ch.world.Instantiate(rig);
    TwoBoneIK* copied = copy.GetComponent<TwoBoneIK>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->bone3.get(), nullptr);
    // A handle to a bone inside the copied hierarchy must lead to the copied bone; otherwise the
    // copy would drive the original's chain. The parent check below also rules out a bone from
    // anywhere else.
    EXPECT_NE(copied->bone3.get(), &ch.end.transform());
    EXPECT_TRUE(copied->bone3->IsChildOf(copy.transform()));
}

}  // namespace
}  // namespace engine
