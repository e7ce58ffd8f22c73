// Curve mathematics, evaluation and editing of splines, and the path follower.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"
#include "shell/BezierSpline.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::World;
using namespace ZELT::TransformTools::Splines;
using Mode = SplineControlPointMode;

void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Two curves in the object's space; the object stands at (10, 0, 0), turned 90 degrees about
// y and scaled by 2.
struct SplineWorld {
    World world;
    BezierSpline* spline = nullptr;
    SplineWorld() {
        engine::Object& o = world.CreateObject("Spline");
        o.transform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
        o.transform().SetLocalScale({2, 2, 2});
        spline = &o.AddComponent<BezierSpline>();
        // Seven points are two curves that share anchor 3, as n curves need 3n + 1 points and n +
        // 1 modes. Both lists are replaced together because a new spline already holds a reset
        // curve.
        spline->points = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}};
        spline->modes = {Mode::FREE, Mode::FREE, Mode::FREE};
    }
    Vector3 ToWorld(Vector3 local) const { return spline->transform().TransformPoint(local); }
};

TEST(BezierUtility, CubicDerivativeAndDeCasteljauAgree) {
    const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 1}, p3{4, 0, 0};
    for (float t : {-0.5f, 0.0f, 0.3f, 0.75f, 1.0f, 2.0f}) {
        // GetNearest works in place and leaves its result in element 0, so it needs a fresh copy
        // for each t.
        std::vector<Vector3> copy{p0, p1, p2, p3};
        const Vector3 cubic = BezierUtility::GetPoint(p0, p1, p2, p3, t);
        ExpectNear(BezierUtility::GetNearest(copy, t), cubic, "one curve of degree 3 is the cubic");
        ExpectNear(copy[0], cubic, "evaluated in place");
        // The derivative against a central difference (inside 0..1 only: t is clamped).
        const float c = std::fmin(std::fmax(t, 0.01f), 0.99f);
        // c keeps 0.01 away from both ends so that both samples stay inside the range. At c = 0
        // the lower sample would be clamped to 0 and the slope would come out about half as large.
        const Vector3 slope =
            (BezierUtility::GetPoint(p0, p1, p2, p3, c + 1e-3f) - BezierUtility::GetPoint(p0, p1, p2, p3, c - 1e-3f)) /
            2e-3f;
        ExpectNear(BezierUtility::GetFirstDerivative(p0, p1, p2, p3, c), slope, "derivative", 2e-2f);
    }
    ExpectNear(BezierUtility::GetPoint(p0, p1, p2, p3, 2.0f), p3, "t clamped");
    std::vector<Vector3> none;
    EXPECT_EQ(BezierUtility::GetNearest(none, 0.5f), Vector3::zero());
}

TEST(BezierSpline, EvaluationPicksTheCurveAndParameter) {
    SplineWorld w;
    BezierSpline& s = *w.spline;
    EXPECT_EQ(s.CurveCounter(), 2);
    EXPECT_EQ(s.ControlPointCount(), 7);
    struct Case {
        float t;
        Vector3 local;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With two curves, t is doubled: the whole part picks the curve and the rest is its parameter.
    // So 0.25 is curve 0 at 0.5, where (p0 + 3 p1 + 3 p2 + p3) / 8 gives x = 12 / 8 = 1.5 and y =
    // 6 / 8 = 0.75. At 1 the whole part would name a third curve, so the end must stay on the last
    // one at parameter 1.
    for (const Case c : {Case{-1.0f, {0, 0, 0}}, Case{0.0f, {0, 0, 0}}, Case{0.25f, {1.5f, 0.75f, 0}},
                         Case{0.5f, {3, 0, 0}}, Case{1.0f, {6, 0, 0}}, Case{5.0f, {6, 0, 0}}}) {
        ExpectNear(s.GetPoint(c.t), w.ToWorld(c.local), "t = " + std::to_string(c.t));
    }
    EXPECT_EQ(s.GetPoint(nan), Vector3::zero());
    EXPECT_EQ(s.GetVelocity(nan), Vector3::zero());
    // 3 (p1 − p0) in local space, turned and scaled into the world.
    ExpectNear(s.GetVelocity(0.0f), s.transform().TransformVector({3, 3, 0}), "velocity");
    // Points 5 and 6 give 3 * (1, 1, 0) as well. The velocity is per unit of the curve's own
    // parameter; for t over the whole two-curve spline it would be twice that.
    ExpectNear(s.GetVelocity(1.0f), s.transform().TransformVector({3, 3, 0}), "last curve at 1");
    ExpectNear(s.GetDirection(0.5f), s.transform().TransformDirection(Vector3{1, -1, 0}.normalized()),
               "direction at anchor 1");

    s.points.resize(4);
    EXPECT_EQ(s.CurveCounter(), 1);
    ExpectNear(s.GetPoint(1.0f), w.ToWorld({3, 0, 0}), "one curve");

    // Fewer than four points: the first point (or the object's position), standing still.
    s.points = {{1, 0, 0}, {2, 0, 0}};
    ExpectNear(s.GetPoint(0.7f), w.ToWorld({1, 0, 0}), "short spline");
    EXPECT_EQ(s.GetVelocity(0.7f), Vector3::zero());
    s.points.clear();
    EXPECT_EQ(s.ControlPointCount(), 0);
    ExpectNear(s.GetPoint(0.7f), Vector3{10, 0, 0}, "no points");
}

TEST(BezierSpline, ModesKeepTheHandlesAroundAnAnchor) {
    SplineWorld w;
    BezierSpline& s = *w.spline;
    s.modes = {Mode::FREE, Mode::ALIGNED, Mode::MIRRORED};
    // Point i has the mode of anchor (i + 1) / 3.
    const Mode expected[] = {Mode::FREE,    Mode::FREE,     Mode::ALIGNED, Mode::ALIGNED,
                             Mode::ALIGNED, Mode::MIRRORED, Mode::MIRRORED};
    // Integer division groups an anchor with the handles on both sides: points 2, 3 and 4 give 3 /
    // 3, 4 / 3 and 5 / 3, which are all 1.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s.GetControlPointMode(i), expected[i]) << "point " << i;

    // ALIGNED: the handle after anchor 3 turns straight away and keeps its length.
    const float length = (s.points[4] - s.points[3]).magnitude();
    // The edited handle now stands straight above anchor (3, 0, 0), so the other must point
    // straight down. It keeps its own length, the square root of 2, and does not take over the 2
    // of the edited handle.
    s.SetControlPoint(2, {3, 2, 0});
    ExpectNear(s.points[4], Vector3{3, -length, 0}, "aligned");

    // MIRRORED: exactly opposite, whichever side is edited.
    s.SetControlPointMode(3, Mode::MIRRORED);
    // The handle before the anchor is the one kept: 2 * (3, 0, 0) - (3, 2, 0) = (3, -2, 0).
    ExpectNear(s.points[4], Vector3{3, -2, 0}, "setting the mode enforces it");
    s.SetControlPoint(4, {4, 1, 0});
    ExpectNear(s.points[2], Vector3{2, -1, 0}, "mirrored from the handle after");

    // An anchor carries its handles; an end anchor of an open spline is never enforced.
    s.SetControlPoint(3, {3, 5, 0});
    // The anchor rose by (0, 5, 0) and both handles take the same step, from (2, -1, 0) and (4, 1,
    // 0), which keeps them mirrored.
    ExpectNear(s.points[2], Vector3{2, 4, 0}, "handle before");
    ExpectNear(s.points[4], Vector3{4, 6, 0}, "handle after");
    s.SetControlPoint(5, {0, 9, 0});
    ExpectNear(s.points[6], Vector3{6, 0, 0}, "no enforcing at the last anchor when open");

    // Out of range: an error, nothing changed.
    engine::LogCapture log;
    s.SetControlPoint(7, {1, 1, 1});
    EXPECT_EQ(s.GetControlPoint(-1), Vector3::zero());
    EXPECT_EQ(log.Count("is not one of the 7 points"), 2);
    EXPECT_EQ(s.ControlPointCount(), 7);
}

TEST(BezierSpline, LoopingTiesTheEndsTogether) {
    SplineWorld w;
    BezierSpline& s = *w.spline;
    s.modes = {Mode::MIRRORED, Mode::FREE, Mode::FREE};
    // Closing copies the first anchor and its mode to the end, then enforces the mode across the
    // joint. Point 5 at (5, -1, 0) is kept and point 1 becomes its mirror about the origin, (-5,
    // 1, 0), losing its old place.
    s.SetLoop(true);
    EXPECT_TRUE(s.Loop());
    ExpectNear(s.points[6], s.points[0], "last point on the first");
    EXPECT_EQ(s.modes[2], Mode::MIRRORED) << "last mode from the first";
    ExpectNear(s.points[1], Vector3{-5, 1, 0}, "the handle after the start mirrors the one before the end");

    // The two ends are one joint now, so the step of (0, 2, 0) must reach both anchors and both
    // handles; otherwise the closed path would tear open.
    s.SetControlPoint(0, {0, 2, 0});
    ExpectNear(s.points[6], Vector3{0, 2, 0}, "last anchor follows");
    ExpectNear(s.points[1], Vector3{-5, 3, 0}, "handle after the start moves");
    ExpectNear(s.points[5], Vector3{5, 1, 0}, "handle before the end moves");
    s.SetControlPoint(6, {0, 0, 0});
    ExpectNear(s.points[0], Vector3{0, 0, 0}, "the first anchor follows the last");

    // LoopSpline turns looping on but skips the tying done by SetLoop: the last point stays at (4,
    // 0, 0) though the first is at (1, 0, 0).
    BezierSpline& plain = w.world.CreateObject("Plain").AddComponent<BezierSpline>();
    EXPECT_TRUE(plain.LoopSpline());
    EXPECT_TRUE(plain.Loop());
    ExpectNear(plain.points[3], Vector3{4, 0, 0}, "LoopSpline moves nothing");
}

TEST(BezierSpline, AddAndRemoveCurvesKeepOneModePerAnchor) {
    World world;
    BezierSpline& s = world.CreateObject("Spline").AddComponent<BezierSpline>();
    ASSERT_EQ(s.ControlPointCount(), 4) << "a new spline holds the reset curve";
    s.modes[1] = Mode::ALIGNED;
    s.Reset();
    EXPECT_EQ(s.modes, (std::vector<Mode>{Mode::FREE, Mode::FREE}));
    s.modes[1] = Mode::MIRRORED;
    // New points go on from the last one, (4, 0, 0), in steps of 1 along x. The new anchor brings
    // one mode, so there stays one more mode than there are curves.
    s.AddCurve();
    ASSERT_EQ(s.ControlPointCount(), 7);
    ASSERT_EQ(s.modes.size(), 3u);
    EXPECT_EQ(s.modes[2], Mode::MIRRORED) << "copies the last mode";
    ExpectNear(s.points[4], Vector3{5, 0, 0}, "x = 5");
    ExpectNear(s.points[5], Vector3{6, 0, 0}, "x = 6");
    ExpectNear(s.points[6], Vector3{7, 0, 0}, "x = 7");

    s.RemoveCurve();
    EXPECT_EQ(s.ControlPointCount(), 4);
    EXPECT_EQ(s.modes.size(), 2u) << "the last mode goes with its curve";
    s.RemoveCurve();
    EXPECT_EQ(s.ControlPointCount(), 4) << "the last curve stays";
    EXPECT_EQ(s.modes.size(), 2u);

    // From nothing, AddPoint makes one anchor with its mode; a curve then adds three points and
    // one mode, which gives the usual 4 and 2.
    s.points.clear();
    s.modes.clear();
    s.AddPoint();
    EXPECT_EQ(s.ControlPointCount(), 1);
    EXPECT_EQ(s.modes.size(), 1u);
    s.AddCurve();
    EXPECT_EQ(s.ControlPointCount(), 4);
    EXPECT_EQ(s.modes.size(), 2u);
}

TEST(BezierSpline, ClosestPointRefinesOnTheSideOfTheTarget) {
    World world;
    BezierSpline& s = world.CreateObject("Spline").AddComponent<BezierSpline>();  // x = 1 + 3t
    struct Case {
        Vector3 p;
        Vector3 closest;
        float prog;
    };
    // The path runs along the x axis, so the closest point has the target's x, limited to the
    // path, and the y offsets do not matter. x = 2.35 gives (2.35 - 1) / 3 = 0.45, and -5 lies
    // before the start, hence 0.
    for (const Case c : {Case{{2.3f, 1, 0}, {2.3f, 0, 0}, 1.3f / 3.0f}, Case{{2.35f, -1, 0}, {2.35f, 0, 0}, 0.45f},
                         Case{{-5, 0, 0}, {1, 0, 0}, 0.0f}}) {
        float prog = -1.0f;
        ExpectNear(s.GetClosestPoint(c.p, prog), c.closest, "closest", 1e-3f);
        EXPECT_NEAR(prog, c.prog, 1e-3f);
    }
}

// A straight path along world x from 1 to 4 (a follower moves by 0.15 of it a frame).
struct FollowWorld {
    World world;
    BezierSpline* spline = nullptr;
    FollowSplinePath* follower = nullptr;
    FollowWorld() {
        world.SetFrameDelta(0.15f);
        spline = &world.CreateObject("Path").AddComponent<BezierSpline>();
        engine::Object& o = world.CreateObject("Rider");
        o.transform().SetPosition({0, 7, 0});
        follower = &o.AddComponent<FollowSplinePath>();
        // The component is added before it has a spline. Switching it off and on again makes the
        // enabling step run with the path, duration and offset set.
        follower->SetEnabled(false);
        follower->SetBezierSpline(spline);
        follower->SetJourneyDuration(1);
        follower->followPathOffSet = {0, 1, 0};
        follower->SetEnabled(true);
    }
};

TEST(FollowSplinePath, StartsHeldThenEndsByItsMovingState) {
    using State = FollowSplinePath::MoveOnSplineState;
    struct Case {
        State state;
        float progress;
        bool forward;
    };
    // The tested frame takes progress from 0.95 to 1.10, and the state decides what becomes of the
    // 0.10 beyond the end: ONCE cuts it off at 1, LOOP carries it to the start as 0.1, and
    // PINGPONG folds it back, 2 - 1.1 = 0.9, and turns round.
    for (const Case c :
         {Case{State::ONCE, 1.0f, true}, Case{State::LOOP, 0.1f, true}, Case{State::PINGPONG, 0.9f, false}}) {
        FollowWorld w;
        FollowSplinePath& f = *w.follower;
        ExpectNear(f.transform().position(), Vector3{1, 0, 0}, "enabled: at the start, no offset");
        f.movingState = c.state;
        f.BeginFollowingPath();
        w.world.RunFrame();
        // Progress waits for one frame, yet the offset and the facing are applied already, so the
        // rider goes from (1, 0, 0) to (1, 1, 0).
        EXPECT_EQ(f.progress, 0.0f) << "the first followed frame holds";
        EXPECT_TRUE(f.moveForward);
        ExpectNear(f.transform().position(), Vector3{1, 1, 0}, "with the offset");
        ExpectNear(f.transform().forward(), Vector3::right(), "facing along the path");

        f.progress = 0.95f;  // 0.1 past the end after one more frame
        w.world.RunFrame();
        EXPECT_NEAR(f.progress, c.progress, 1e-5f) << static_cast<int>(c.state);
        EXPECT_EQ(f.moveForward, c.forward);
        ExpectNear(f.transform().position(), Vector3{1 + 3 * c.progress, 1, 0}, "on the path");
        ExpectNear(f.transform().forward(), c.forward ? Vector3::right() : Vector3::left(), "facing the way it goes");
        w.world.RunFrame();
        if (c.state == State::ONCE) {
            EXPECT_EQ(f.progress, 1.0f) << "ONCE holds at the end";
        }
        if (c.state == State::PINGPONG) {
            EXPECT_NEAR(f.progress, 0.75f, 1e-5f) << "PINGPONG goes on backward";
        }
    }
}

TEST(FollowSplinePath, HoldsWithoutDurationAndLooksUpAxisOnlyNormalised) {
    FollowWorld w;
    FollowSplinePath& f = *w.follower;
    // Frame time divided by a duration of 0 would be infinite and would spoil progress and
    // position, so the follower has to stay at the start instead.
    f.duration = 0.0f;
    f.BeginFollowingPath();
    w.world.RunFrames(3);
    EXPECT_EQ(f.progress, 0.0f) << "no duration: holds still";
    ExpectNear(f.transform().position(), Vector3{1, 1, 0}, "and stays finite");

    f.rotationOffset = {0.3f, 0, 0.1f};
    // The result must have length 1 even with a rotation offset, as a quaternion of another length
    // is not a pure rotation. The call also stores its result in targetRotation.
    const Quaternion q = f.LookAt_Using_Y_AxisOnly({1, 0, 1});
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_EQ(f.targetRotation, q);

    f.rotationOffset = {};
    f.SetLookAtState_AllAxis();
    f.duration = 1.0f;
    f.progress = 0.5f;
    w.world.RunFrame();
    ExpectNear(f.transform().forward(), Vector3::right(), "all-axis look along the path");

    // Disabling and enabling restarts at the spline's start.
    f.SetEnabled(false);
    f.SetEnabled(true);
    EXPECT_EQ(f.progress, 0.0f);
    ExpectNear(f.transform().position(), Vector3{1, 0, 0}, "restarted");
}

}  // namespace
