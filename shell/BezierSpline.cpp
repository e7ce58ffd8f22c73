/*
 * Evaluates and edits a path of joined cubic Bezier curves and moves an object along it. Points 0,
 * 3, 6 and so on are anchors on the path, the points between them are handles, and neighbouring
 * curves share an anchor, which has one entry in modes. Points are kept in local space and turned
 * into world space on evaluation. Moving a point, changing a mode or adding a curve ends in
 * EnforcerMode, which lines up the handles around an anchor. FollowSplinePath advances a progress
 * between 0 and 1 and asks the spline for position and direction there.
 */
#include "shell/BezierSpline.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "shell/VectorMath.h"

namespace ZELT::TransformTools::Splines {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// ---- BezierUtility ----

Vector3 BezierUtility::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

Vector3 BezierUtility::GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

Vector3 BezierUtility::GetNearest(std::span<Vector3> points, float t) {
    if (points.empty()) return Vector3::zero();
    t = Mathf::Clamp01(t);
    // Each level blends neighbouring points until one is left: x values 0, 4, 4 at t 0.5 become 2,
    // 4 and then 3. The span is overwritten, so a caller must pass points it can lose.
    for (size_t level = points.size(); level >= 2; --level)
        for (size_t j = 0; j + 1 < level; ++j) points[j] = Vector3::LerpUnclamped(points[j], points[j + 1], t);
    return points[0];
}

// ---- BezierSpline: evaluation ----

bool BezierSpline::Locate(float t, int& first, float& local) const {
    // NaN would slip past the comparison with 1, and converting it to int is undefined.
    if (std::isnan(t)) return false;
    const int curves = CurveCounter();
    if (t >= 1.0f) {
        first = ControlPointCount() - 4;
        local = 1.0f;
        return true;
    }
    // With two curves, t 0.75 gives s 1.5, which is curve 1 at local 0.5, starting at point 3.
    const float s = Mathf::Clamp01(t) * static_cast<float>(curves);
    int k = static_cast<int>(s);
    if (k > curves - 1) k = curves - 1;  // a t just below 1 that rounds up
    local = s - static_cast<float>(k);
    first = 3 * k;
    return true;
}

Vector3 BezierSpline::GetPoint(float t) const {
    if (ControlPointCount() < 4) return points.empty() ? transform().position() : transform().TransformPoint(points[0]);
    int i = 0;
    float local = 0.0f;
    if (!Locate(t, i, local)) return Vector3::zero();
    const size_t u = static_cast<size_t>(i);
    return transform().TransformPoint(
        BezierUtility::GetPoint(points[u], points[u + 1], points[u + 2], points[u + 3], local));
}

Vector3 BezierSpline::GetVelocity(float t) const {
    if (ControlPointCount() < 4) return Vector3::zero();
    int i = 0;
    float local = 0.0f;
    if (!Locate(t, i, local)) return Vector3::zero();
    const size_t u = static_cast<size_t>(i);
    // A velocity is a difference of points, so it is transformed as a vector, without the object's
    // position. It is the derivative by the curve's local parameter, not by t over the whole
    // spline.
    return transform().TransformVector(
        BezierUtility::GetFirstDerivative(points[u], points[u + 1], points[u + 2], points[u + 3], local));
}

Vector3 BezierSpline::GetDirection(float t) const { return GetVelocity(t).normalized(); }

// Takes all control points as one single curve, so it agrees with GetPoint for 4 points but in
// general not for 7. The world-space copy also keeps the blend from overwriting the stored points.
Vector3 BezierSpline::GetNearest(float pos) const {
    std::vector<Vector3> world;
    world.reserve(points.size());
    for (const Vector3& p : points) world.push_back(transform().TransformPoint(p));
    return BezierUtility::GetNearest(world, pos);
}

// Finds the nearest of 4 samples per control point, then refines along the straight segment beside
// it. With 4 points the step is 1/16; best sample 5, p ahead and interpolant 0.5 give 0.3125 +
// 0.03125 = 0.34375. Each sample transforms and blends the whole point list, so the cost grows
// with about the cube of the point count.
Vector3 BezierSpline::GetClosestPoint(Vector3 p, float& prog) const {
    prog = 0.0f;
    if (points.empty()) return transform().position();
    const int samples = 4 * ControlPointCount();
    const float step = 1.0f / static_cast<float>(samples);
    int best = 0;
    float bestDistance = Mathf::Infinity;
    for (int j = 0; j < samples; ++j) {
        const float d = (GetNearest(step * static_cast<float>(j)) - p).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = j;
        }
    }
    prog = step * static_cast<float>(best);
    const Vector3 a = GetNearest(prog);
    const Vector3 direction = GetDirection(prog);
    // The side of the best sample that p lies on: behind it along the path, the segment to the
    // previous sample; ahead of it, the segment to the next.
    const bool behind = Vector3::Dot(p - a, direction) < 0.0f;
    const float sign = behind ? -1.0f : 1.0f;
    const Vector3 b = GetNearest(step * static_cast<float>(best + (behind ? -1 : 1)));
    float interpolant = 0.0f;
    const Vector3 closest = Helpers::VectorMath::ClosestPointOnLine(a, b, p, interpolant);
    // A segment that ends where it starts (at the ends of the path) has no interpolant.
    if (!std::isfinite(interpolant)) interpolant = 0.0f;
    prog = Mathf::Clamp01(prog + sign * step * Mathf::Clamp01(interpolant));
    return closest;
}

// ---- BezierSpline: editing ----

bool BezierSpline::ValidIndex(int index, const char* operation) const {
    if (index >= 0 && index < ControlPointCount()) return true;
    engine::Log::Error(std::string("BezierSpline.") + operation + ": control point " + std::to_string(index) +
                       " is not one of the " + std::to_string(ControlPointCount()) + " points");
    return false;
}

void BezierSpline::SetLoop(bool value) {
    loop = value;
    if (!value || points.empty()) return;
    if (!modes.empty()) modes.back() = modes.front();
    // Setting the first point to its own value gives a delta of 0, but with 4 or more points it
    // also copies that point onto the last one, which closes the loop.
    SetControlPoint(0, points[0]);
}

bool BezierSpline::LoopSpline() {
    if (!loop) loop = true;
    return true;
}

Vector3 BezierSpline::GetControlPoint(int index) const {
    if (!ValidIndex(index, "GetControlPoint")) return Vector3::zero();
    return points[static_cast<size_t>(index)];
}

void BezierSpline::SetControlPoint(int index, Vector3 point) {
    if (!ValidIndex(index, "SetControlPoint")) return;
    const int count = ControlPointCount();
    auto move = [&](int i, Vector3 delta) {
        if (i >= 0 && i < count) points[static_cast<size_t>(i)] += delta;
    };
    if (index % 3 == 0) {
        // An anchor takes its handles along, so delta must be computed before the anchor is
        // overwritten. In a loop the first and last anchors are one place: with 7 points, moving
        // point 0 also shifts 1 and 5 and sets 6. At an open end, move ignores the index that does
        // not exist.
        const Vector3 delta = point - points[static_cast<size_t>(index)];
        if (loop && count >= 4) {
            if (index == 0) {
                move(1, delta);
                move(count - 2, delta);
                points.back() = point;
            } else if (index == count - 1) {
                points.front() = point;
                move(1, delta);
                move(index - 1, delta);
            } else {
                move(index - 1, delta);
                move(index + 1, delta);
            }
        } else {
            move(index - 1, delta);
            move(index + 1, delta);
        }
    }
    points[static_cast<size_t>(index)] = point;
    EnforcerMode(index);
}

SplineControlPointMode BezierSpline::GetControlPointMode(int index) const {
    // An anchor shares its entry with the handles on both sides: indices 0 and 1 give 0, 2 to 4
    // give 1, 5 to 7 give 2.
    const size_t m = static_cast<size_t>((index + 1) / 3);
    if (index < 0 || m >= modes.size()) return SplineControlPointMode::FREE;
    return modes[m];
}

void BezierSpline::SetControlPointMode(int index, SplineControlPointMode mode) {
    if (!ValidIndex(index, "SetControlPointMode")) return;
    const size_t m = static_cast<size_t>((index + 1) / 3);
    if (m >= modes.size()) return;
    modes[m] = mode;
    if (loop) {
        if (m == 0) modes.back() = mode;
        if (m == modes.size() - 1) modes.front() = mode;
    }
    EnforcerMode(index);
}

// The handle on the side of index stays and the opposite one is placed across the anchor; when
// index is the anchor itself, the handle below it stays. FREE anchors are left alone, as are the
// ends of an open path, which have no opposite handle.
void BezierSpline::EnforcerMode(int index) {
    const int count = ControlPointCount();
    if (index < 0 || index >= count || count < 4) return;
    const int m = (index + 1) / 3;
    const int lastMode = static_cast<int>(modes.size()) - 1;
    if (m > lastMode) return;
    const SplineControlPointMode mode = modes[static_cast<size_t>(m)];
    if (mode == SplineControlPointMode::FREE || (!loop && (m == 0 || m == lastMode))) return;
    const int middle = 3 * m;
    // In a loop the handle before point 0 is count - 2, because count - 1 is the same place as
    // point 0; the handle after the last anchor is point 1.
    auto below = [&](int i) { return i < 0 ? count - 2 : i; };
    auto above = [&](int i) { return i >= count ? 1 : i; };
    int fixed = 0;
    int enforced = 0;
    if (index <= middle) {
        fixed = below(middle - 1);
        enforced = above(middle + 1);
    } else {
        fixed = above(middle + 1);
        enforced = below(middle - 1);
    }
    // A point list that does not end on an anchor can give a middle past its end: index 5 of 6
    // points gives 6.
    if (middle >= count) return;
    const Vector3 centre = points[static_cast<size_t>(middle)];
    Vector3 tangent = centre - points[static_cast<size_t>(fixed)];
    // ALIGNED keeps the enforced handle's own distance; the other mode mirrors it. With the anchor
    // at x 0, the fixed handle at -2 and the other 5 away, mirroring puts it at 2 and ALIGNED at
    // 5.
    if (mode == SplineControlPointMode::ALIGNED)
        tangent = tangent.normalized() * Vector3::Distance(centre, points[static_cast<size_t>(enforced)]);
    points[static_cast<size_t>(enforced)] = centre + tangent;
}

void BezierSpline::AddCurve() {
    if (points.empty()) AddPoint();
    if (modes.empty()) modes.push_back(SplineControlPointMode::FREE);
    const Vector3 p = points.back();
    points.push_back(p + Vector3{1.0f, 0.0f, 0.0f});
    points.push_back(p + Vector3{2.0f, 0.0f, 0.0f});
    points.push_back(p + Vector3{3.0f, 0.0f, 0.0f});
    modes.push_back(modes.back());
    // This index is the former last anchor, now between two curves: from 4 points to 7 it is 3.
    // Its old handle 2 stays and the new handle 4 is adjusted.
    EnforcerMode(ControlPointCount() - 4);
    if (loop) {
        points.back() = points.front();
        modes.back() = modes.front();
        EnforcerMode(0);
    }
}

void BezierSpline::AddPoint() {
    points.push_back(Vector3::zero());
    modes.push_back(SplineControlPointMode::FREE);
}

void BezierSpline::RemoveCurve() {
    if (ControlPointCount() < 7) return;
    points.resize(points.size() - 3);
    if (modes.size() > 1) modes.pop_back();
}

void BezierSpline::Reset() {
    points = {Vector3{1.0f, 0.0f, 0.0f}, Vector3{2.0f, 0.0f, 0.0f}, Vector3{3.0f, 0.0f, 0.0f},
              Vector3{4.0f, 0.0f, 0.0f}};
    modes = {SplineControlPointMode::FREE, SplineControlPointMode::FREE};
}

// ---- FollowSplinePath ----

void FollowSplinePath::BeginFollowingPath() {
    progress = 0.0f;
    startFollowingPath = true;
}

void FollowSplinePath::MoveAlongSplinePath() {
    // No duration, no journey: the follower holds where it is.
    if (!(duration > 0.0f)) return;
    const float advance = engine::Time::deltaTime() / duration;
    if (moveForward) {
        progress += advance;
        if (progress > 1.0f) {
            pingPongMoveDirection = true;
            switch (movingState) {
                case MoveOnSplineState::LOOP:
                    // The overshoot is carried over so the pace stays even: 1.1 becomes 0.1, and
                    // after a long frame 2.3 becomes 1.3 and then 0.3.
                    progress -= 1.0f;
                    if (progress > 1.0f) progress -= std::floor(progress);
                    break;
                case MoveOnSplineState::PINGPONG:
                    moveForward = false;
                    // The overshoot is reflected at the end, so 1.1 becomes 0.9 on the way back.
                    // At the start, by contrast, the progress is held at 0 for that frame before
                    // it turns forward.
                    progress = 2.0f - progress;
                    pingPongMoveDirection = false;
                    break;
                case MoveOnSplineState::ONCE:
                default: progress = 1.0f; break;
            }
        }
    } else {
        progress -= advance;
        if (progress < 0.0f) {
            progress = 0.0f;
            moveForward = true;
            pingPongMoveDirection = true;
        }
    }
}

void FollowSplinePath::LookAtNextPoint(Vector3 lookDirection) { transform().LookAt(lookDirection, Vector3::up()); }

Quaternion FollowSplinePath::LookAt_Using_Y_AxisOnly(Vector3 direction) {
    const Quaternion q = Quaternion::LookRotation(direction.normalized());
    // The offset's x and z go in as raw quaternion components, not as angles. Exchanging
    // components breaks the unit length a rotation needs, so the result is normalised.
    targetRotation = Quaternion::Normalize(Quaternion{rotationOffset.x, q.y, rotationOffset.z, q.w});
    return targetRotation;
}

// The progress restarts but startFollowingPath is kept, so a follower enabled again in the middle
// of its journey sets off from the start without a new BeginFollowingPath.
void FollowSplinePath::OnEnable() {
    if (spline) transform().SetPosition(spline->GetPoint(0.0f));
    faceForward = true;
    progress = 0.0f;
}

void FollowSplinePath::Update() {
    if (!spline) return;
    if (startFollowingPath) MoveAlongSplinePath();
    const Vector3 position = spline->GetPoint(progress) + followPathOffSet;
    transform().SetPosition(position);
    if (!faceForward) return;
    const Vector3 direction = spline->GetDirection(progress);
    // On the way back the curve's direction points against the movement, so it is reversed to face
    // the follower where it is going.
    const Vector3 look = pingPongMoveDirection ? position + direction : position - direction;
    if (lookingState == LookDirectionState::AllAxisRotionLook) {
        LookAtNextPoint(look);
    } else {
        // LookAtNextPoint takes a point in the world, but this method takes a direction, so the
        // position is subtracted again.
        transform().SetRotation(LookAt_Using_Y_AxisOnly(look - position));
    }
}

void FollowSplinePath::RemapReferences(const engine::RemapTable& table) { table.Remap(spline); }

}  // namespace ZELT::TransformTools::Splines
