// Piecewise cubic Bezier splines, their curve mathematics and a component that moves an
// object along a spline over a set duration (once, looping or back and forth), facing along
// the path. The path parameter advances uniformly in time: every curve takes the same share
// of the journey whatever its length.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace ZELT::TransformTools::Splines {

class BezierUtility {
public:
    // The cubic through p0..p3 at t (clamped to 0..1).
    static engine::Vector3 GetPoint(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                                    float t);
    static engine::Vector3 GetFirstDerivative(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                              engine::Vector3 p3, float t);
    // De Casteljau evaluation of all the points as one curve of degree (count − 1) at t
    // (clamped), in place: the points are overwritten. Zero for no points.
    static engine::Vector3 GetNearest(std::span<engine::Vector3> points, float t);
};

// FREE: handles independent; ALIGNED: the opposite handle keeps its length and turns to point
// straight away from the edited one; MIRRORED: the opposite handle mirrors the edited one.
enum class SplineControlPointMode { FREE = 0, ALIGNED = 1, MIRRORED = 2 };

// Points in the object's local space: anchor, handle, handle, anchor, ... (3n + 1 for n
// curves; curve k uses points 3k..3k + 3). One mode per anchor; point i has mode (i + 1) / 3.
// Results of the evaluations are in world space.
class BezierSpline : public engine::Component {
public:
    std::vector<engine::Vector3> points;
    std::vector<SplineControlPointMode> modes;
    bool loop = false;
    int selectedIndex = -1;

    // A new spline holds Reset()'s single curve.
    BezierSpline() { Reset(); }

    int CurveCounter() const { return (ControlPointCount() - 1) / 3; }
    int ControlPointCount() const { return static_cast<int>(points.size()); }
    bool Loop() const { return loop; }
    // Setting true also makes the last mode and point those of anchor 0.
    void SetLoop(bool value);
    // Sets loop without the adjustments of SetLoop; returns true.
    bool LoopSpline();

    // t below 0 evaluates the first curve at 0, t at or above 1 the last curve at 1; a t that is
    // not a number gives zero. A spline of fewer than 4 points gives its first point (the
    // object's position without any) and zero velocity.
    engine::Vector3 GetPoint(float t) const;
    engine::Vector3 GetVelocity(float t) const;
    engine::Vector3 GetDirection(float t) const;
    // All control points, in world space, evaluated as one curve at pos.
    engine::Vector3 GetNearest(float pos) const;
    // The point near p found by sampling GetNearest (4 samples per control point) and refining
    // on the segment to the neighbouring sample on p's side; prog receives its parameter.
    engine::Vector3 GetClosestPoint(engine::Vector3 p, float& prog) const;

    // Index outside the points: an error and the zero vector.
    engine::Vector3 GetControlPoint(int index) const;
    // Moving an anchor moves its handles with it; then the point's mode is enforced.
    void SetControlPoint(int index, engine::Vector3 point);
    SplineControlPointMode GetControlPointMode(int index) const;
    void SetControlPointMode(int index, SplineControlPointMode mode);
    // Restores the relation of the handles around the anchor of `index` (the handle on the
    // other side of the anchor from `index` is the one adjusted).
    void EnforcerMode(int index);
    void AddCurve();
    void AddPoint();
    // Drops the last curve and its mode; the last curve is kept.
    void RemoveCurve();
    // Points (1, 0, 0) .. (4, 0, 0), modes FREE, FREE.
    void Reset();

private:
    // Curve start index and local parameter for t; false for a t that is not a number.
    bool Locate(float t, int& first, float& local) const;
    bool ValidIndex(int index, const char* operation) const;
};

class FollowSplinePath : public engine::Component {
public:
    enum class LookDirectionState { UpAxisRotationLook = 0, AllAxisRotionLook = 1 };
    enum class MoveOnSplineState { ONCE = 0, LOOP = 1, PINGPONG = 2 };

    engine::Vector3 rotationOffset{};
    // Added to every path position.
    engine::Vector3 followPathOffSet{};
    engine::Handle<BezierSpline> spline;
    bool startFollowingPath = false;
    LookDirectionState lookingState = LookDirectionState::UpAxisRotationLook;
    // True while facing forward along the spline.
    bool pingPongMoveDirection = true;
    bool faceForward = false;
    bool moveForward = false;
    // Seconds for the whole spline; at 0 or less the follower holds still.
    float duration = 0.0f;
    // The spline parameter, 0..1.
    float progress = 0.0f;
    engine::Quaternion targetRotation = engine::Quaternion::identity();
    MoveOnSplineState movingState = MoveOnSplineState::ONCE;

    void SetBezierSpline(BezierSpline* s) { spline = s; }
    void BeginFollowingPath();
    void SetLookAtState_UpAxisOnly() { lookingState = LookDirectionState::UpAxisRotationLook; }
    void SetLookAtState_AllAxis() { lookingState = LookDirectionState::AllAxisRotionLook; }
    void SetMovingStateTo_Once() { movingState = MoveOnSplineState::ONCE; }
    void SetMovingStateTo_LoopPath() { movingState = MoveOnSplineState::LOOP; }
    void SetMovingStateTo_PingPong() { movingState = MoveOnSplineState::PINGPONG; }
    void SetJourneyDuration(int time) { duration = static_cast<float>(time); }
    // Advances progress by one frame in the current direction, reflecting, wrapping or
    // holding at the ends by movingState.
    void MoveAlongSplinePath();
    // Turns to look at the world point (world up).
    void LookAtNextPoint(engine::Vector3 lookDirection);
    // The yaw of the look rotation along direction with rotationOffset's x and z, normalised;
    // also stored in targetRotation.
    engine::Quaternion LookAt_Using_Y_AxisOnly(engine::Vector3 direction);

    void OnEnable() override;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

}  // namespace ZELT::TransformTools::Splines
