/*
 * Implements the engine's vector, quaternion, matrix and colour arithmetic as functions without
 * shared mutable state. Rotations pass between axis-angle, Euler, basis-vector and matrix forms
 * through unit quaternions, and angles are in degrees at the interface but radians inside.
 * Degenerate input such as a zero axis or a singular matrix mostly gets a fixed fallback (zero,
 * identity or a plain blend) instead of an error, and callers build on those fallbacks. The
 * clamped interpolations limit t to 0..1 and hand over to their unclamped versions.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

namespace {
// Vectors no longer than this normalize to zero. The quaternion builders below test for that zero
// result to detect a missing direction.
constexpr float kNormalizeFloor = 1e-5f;

// Brings a finite angle into 0 (included) to 360 (excluded): -90 stays -90 after fmod and becomes
// 270. The last test matters because a tiny negative value plus 360 can round to exactly 360.
float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

// Advances a critically damped spring by one step; the caller keeps currentVelocity between calls.
// From 0 to 10 at rest, with smoothTime 1, deltaTime 0.1 and an ample maxSpeed, omega is 2, decay
// about 0.819, the result about 0.173 and the new velocity about 3.28.
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) by a fraction that stays between 0 and 1 for positive x, so a long time
    // step cannot make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Limits the speed by aiming at a point at most maxChange away; the real target is kept aside
    // for the overshoot test.
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // After the snap the velocity is zero, so the next call starts at rest; the condition
        // avoids dividing zero by zero when no time passes.
        currentVelocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

// ---- Vector2 ----
Vector2 Vector2::normalized() const {
    const float m = magnitude();
    return m > kNormalizeFloor ? *this / m : zero();
}
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
float Vector2::Angle(Vector2 from, Vector2 to) {
    const float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN, hence the
    // clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product is positive for a counter-clockwise turn: (1,0) to (0,1) gives 1, so
    // the angle is +90.
    const float s = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * s;
}

// ---- Vector3 ----
Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > kNormalizeFloor ? *this / m : zero();
}
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
// Turns the direction and blends the length separately: (1,0,0) to (0,3,0) at t 0.5 has length 2
// and angle 45, about (1.41, 1.41, 0).
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float la = a.magnitude();
    const float lb = b.magnitude();
    // A vector of almost no length has no direction to turn, so blend in a straight line.
    if (la < kNormalizeFloor || lb < kNormalizeFloor) return LerpUnclamped(a, b, t);
    const Vector3 ua = a / la;
    const Vector3 ub = b / lb;
    const float length = la + (lb - la) * t;
    const float d = Mathf::Clamp(Dot(ua, ub), -1.0f, 1.0f);
    // Below roughly 1.8 degrees the cross product is too short for a reliable axis, and a
    // renormalized straight blend is close enough.
    if (d > 0.9995f) return LerpUnclamped(ua, ub, t).normalized() * length;
    Vector3 axis = Cross(ua, ub);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Opposite: any axis across a will do; take the one nearest to a's up.
        axis = Cross(ua, Vector3::up());
        // If a itself points along up, the previous cross product vanishes as well; right is then
        // certain to lie across it.
        if (axis.sqrMagnitude() < 1e-6f) axis = Cross(ua, Vector3::right());
    }
    const float angle = std::acos(d) * Mathf::Rad2Deg * t;
    return (Quaternion::AngleAxis(angle, axis) * ua).normalized() * length;
}
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sq = onNormal.sqrMagnitude();
    if (sq < 1e-15f) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3,4,0) on (2,0,0)
    // gives the factor 6 / 4 = 1.5 and the result (3,0,0).
    return onNormal * (Dot(v, onNormal) / sq);
}
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
    return v;
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float m = d.magnitude();
    // Returning target itself makes arrival exact. The zero test still counts for a negative
    // maxDelta, which moves away from the target and would otherwise divide by zero.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}
float Vector3::Angle(Vector3 from, Vector3 to) {
    const float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float a = Angle(from, to);
    return a * Mathf::Sign(Dot(axis, Cross(from, to)));
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // The spring of Mathf::SmoothDamp on the whole vector: maxSpeed limits the
    // length of the velocity, not each axis on its own.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sq = change.sqrMagnitude();
    // Scales the whole vector, so the limit shortens the step without bending its direction.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Never pass the target.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

// ---- Quaternion ----
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    // Products apply from right to left: first the turn about z, then x, then y. eulerAngles takes
    // the rotation apart in this same order, so the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    const float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {
// Expects perpendicular unit vectors that form a proper rotation. The branches pick a component
// that is not close to zero to divide by. For the identity the trace is 3, s is 4 and w is 1.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 fwd) {
    // Columns of the rotation matrix are right, up, forward.
    const float m00 = right.x, m01 = up.x, m02 = fwd.x;
    const float m10 = right.y, m11 = up.y, m12 = fwd.y;
    const float m20 = right.z, m21 = up.z, m22 = fwd.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // A half turn about x has the diagonal 1, -1, -1 and the trace -1; w is 0 there, but s is
        // 4 and x becomes 1.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Up parallel to forward: turn from +z to forward along the shortest arc.
        return FromToRotation(Vector3::forward(), f);
    }
    r = r.normalized();
    // With the cross products in this order r, u and f form a proper rotation, and u is the given
    // up made perpendicular to f. Swapping the operands would mirror the basis.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-7f) return identity();
    if (d < -1.0f + 1e-7f) {
        // For opposite vectors any axis across a gives a half turn; up stands in when a lies along
        // right.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), the same ratio as sin
    // and cos of half the angle. Normalizing is therefore enough: at 90 degrees both parts are 1
    // and become 0.707.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        // A quaternion and its negative are the same rotation; flipping one makes the blend take
        // the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // The division by sin(theta) below loses accuracy as theta nears zero, so close rotations are
    // blended linearly.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    // Normalizing brings the straight blend back to unit length; the turning speed is therefore
    // not quite even over t.
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::fabs(Dot(a, b));
    // Rotations within about 0.16 degrees count as equal. RotateTowards uses the exact zero to
    // finish on its target and to avoid dividing by it.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return std::acos(Mathf::Min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; capping at 1 prevents overshoot.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // In double: rotation matrix R = Ry(ey) * Rx(ex) * Rz(ez) of the unit quaternion.
    const Quaternion f = Normalize(*this);
    const double x = f.x, y = f.y, z = f.z, w = f.w;
    const double m00 = 1.0 - 2.0 * (y * y + z * z), m01 = 2.0 * (x * y - w * z), m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z), m11 = 1.0 - 2.0 * (x * x + z * z), m12 = 2.0 * (y * z - w * x);
    // Row 1 of R is (cos ex sin ez, cos ex cos ez, -sin ex).
    const double cosX = std::hypot(m10, m11);
    // cosX is never negative, so the pitch stays within -90..90 before wrapping: -30 is returned
    // as 330.
    const double ex = std::atan2(-m12, cosX);
    // Looking straight up or down, roll and heading turn about the same axis:
    // the roll is folded into the heading.
    const double ez = cosX > 1e-5 ? std::atan2(m10, m11) : 0.0;
    // Heading from R * Rz(ez)^-1 * Rx(ex)^-1 = Ry(ey), so that it absorbs whatever
    // the roll could not resolve near the pole and the angles rebuild R.
    const double cz = std::cos(ez), sz = std::sin(ez), cx = std::cos(ex), sx = std::sin(ex);
    const double a00 = m00 * cz - m01 * sz, a01 = m00 * sz + m01 * cz, a02 = m02;
    // Row 0 of Ry * Rx is (cos ey, sin ey sin ex, sin ey cos ex), so the first argument adds up to
    // sin ey and a00 is cos ey.
    const double ey = std::atan2(a01 * sx + a02 * cx, a00);
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(static_cast<float>(ex * toDeg)), WrapDegrees(static_cast<float>(ey * toDeg)),
            WrapDegrees(static_cast<float>(ez * toDeg))};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Keeping w at or above zero limits the angle to 0..180: a turn of 270 is reported as 90 about
    // the reversed axis.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    angleDeg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    // Without a turn the axis is undefined and the division would be by zero, so right is
    // returned.
    axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

// ---- Matrix4x4 ----
Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 m;
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 m = identity();
    m.m03 = v.x;
    m.m13 = v.y;
    m.m23 = v.z;
    return m;
}

// Needs a unit quaternion, as nothing is normalized here. With z and w at 0.7071, zz and wz are 1,
// which gives m00 = 0, m01 = -1 and m10 = 1, a quarter turn about z.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1 - (yy + zz);
    m.m01 = xy - wz;
    m.m02 = xz + wy;
    m.m10 = xy + wz;
    m.m11 = 1 - (xx + zz);
    m.m12 = yz - wx;
    m.m20 = xz - wy;
    m.m21 = yz + wx;
    m.m22 = 1 - (xx + yy);
    m.m33 = 1;
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 m;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    m.m33 = 1.0f;
    return m;
}

// Equals Translate * Rotate * Scale without the two products: scaling comes first, so each factor
// multiplies one column of the rotation.
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    Matrix4x4 m = Rotate(rot);
    m.m00 *= scale.x;
    m.m10 *= scale.x;
    m.m20 *= scale.x;
    m.m01 *= scale.y;
    m.m11 *= scale.y;
    m.m21 *= scale.y;
    m.m02 *= scale.z;
    m.m12 *= scale.z;
    m.m22 *= scale.z;
    m.m03 = pos.x;
    m.m13 = pos.y;
    m.m23 = pos.z;
    return m;
}

// The camera looks along -z and visible depth lands in -1..1. With zNear 1 and zFar 3, m22 is -2
// and m23 is -3: z = -1 gives -1 / 1 = -1, z = -3 gives 3 / 3 = 1. aspect must not be zero, nor
// zNear equal zFar.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m;
    m.m00 = f / aspect;
    m.m11 = f;
    m.m22 = -(zFar + zNear) / (zFar - zNear);
    m.m23 = -2.0f * zFar * zNear / (zFar - zNear);
    m.m32 = -1.0f;
    return m;
}

// Maps the box onto -1..1 on each axis: left 0 and right 4 give m00 = 0.5 and m03 = -1, so x = 4
// lands on 1. Opposite sides must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

void Matrix4x4::SetColumn(int c, Vector4 v) {
    for (int r = 0; r < 4; ++r) (*this)(r, c) = v[r];
}
void Matrix4x4::SetRow(int r, Vector4 v) {
    for (int c = 0; c < 4; ++c) (*this)(r, c) = v[c];
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Written out column by column (storage is column-major: element (r, c) at
    // c * 4 + r); each element is summed as 0 + a(r,0) b(0,c) + ... + a(r,3) b(3,c).
    const float* pa = a.data();
    const float* pb = b.data();
    Matrix4x4 m;
    // Writes all sixteen elements through one pointer, so the members have to lie contiguously in
    // column order, starting at m00.
    float* pm = &m.m00;
    for (int c = 0; c < 4; ++c) {
        const float b0 = pb[c * 4 + 0], b1 = pb[c * 4 + 1], b2 = pb[c * 4 + 2], b3 = pb[c * 4 + 3];
        for (int r = 0; r < 4; ++r)
            pm[c * 4 + r] = 0.0f + pa[r] * b0 + pa[4 + r] * b1 + pa[8 + r] * b2 + pa[12 + r] * b3;
    }
    return m;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    Vector4 o;
    for (int r = 0; r < 4; ++r) o[r] = a(r, 0) * v.x + a(r, 1) * v.y + a(r, 2) * v.z + a(r, 3) * v.w;
    return o;
}

// Compares exactly, without tolerance: 0 equals -0, but a matrix holding a NaN is not even equal
// to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.data()[i] != b.data()[i]) return false;
    return true;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m(r, c) = (*this)(c, r);
    return m;
}

float Matrix4x4::determinant() const {
    const Matrix4x4& a = *this;
    // Determinant of the 3x3 block at the given rows and columns; the return below expands along
    // row 0 with alternating signs.
    auto det3 = [&](int r0, int r1, int r2, int c0, int c1, int c2) {
        return a(r0, c0) * (a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1)) -
               a(r0, c1) * (a(r1, c0) * a(r2, c2) - a(r1, c2) * a(r2, c0)) +
               a(r0, c2) * (a(r1, c0) * a(r2, c1) - a(r1, c1) * a(r2, c0));
    };
    return a(0, 0) * det3(1, 2, 3, 1, 2, 3) - a(0, 1) * det3(1, 2, 3, 0, 2, 3) + a(0, 2) * det3(1, 2, 3, 0, 1, 3) -
           a(0, 3) * det3(1, 2, 3, 0, 1, 2);
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting in double precision.
    double m[4][8];
    // The left half starts as this matrix and the right half as the identity. Row operations that
    // turn the left into the identity turn the right into the inverse.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            m[r][c] = (*this)(r, c);
            m[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        // Taking the largest remaining entry keeps rounding errors small and copes with a zero on
        // the diagonal of an invertible matrix.
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        // A column without a usable pivot means the matrix is singular, and the caller gets the
        // zero matrix.
        if (std::fabs(m[pivot][c]) < 1e-30) return zero();
        if (pivot != c)
            for (int k = 0; k < 8; ++k) std::swap(m[c][k], m[pivot][k]);
        const double inv = 1.0 / m[c][c];
        for (int k = 0; k < 8; ++k) m[c][k] *= inv;
        // Clears the column above the pivot as well as below it, so no back substitution is
        // needed.
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double f = m[r][c];
            if (f == 0.0) continue;
            for (int k = 0; k < 8; ++k) m[r][k] -= f * m[c][k];
        }
    }
    Matrix4x4 o;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) o(r, c) = static_cast<float>(m[r][c + 4]);
    return o;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 o = (*this) * Vector4{p, 1.0f};
    // Dividing by w completes a perspective projection; for w = 0 the point is returned undivided.
    const float w = o.w != 0.0f ? 1.0f / o.w : 1.0f;
    return {o.x * w, o.y * w, o.z * w};
}

Vector3 Matrix4x4::lossyScale() const {
    // Column lengths are never negative, so mirroring is lost: a scale of (-2,1,1) reads as
    // (2,1,1).
    return {Vector3{m00, m10, m20}.magnitude(), Vector3{m01, m11, m21}.magnitude(), Vector3{m02, m12, m22}.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    const Vector3 s = lossyScale();
    // A flattened axis leaves no direction to recover and would divide by zero.
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return Quaternion::identity();
    return FromBasis(Vector3{m00, m10, m20} / s.x, Vector3{m01, m11, m21} / s.y, Vector3{m02, m12, m22} / s.z);
}

// ---- Color ----
Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
uint32_t Color::ToRGBA32() const {
    // Clamps before scaling so that a channel cannot spill into its neighbour's byte. Red is the
    // lowest byte: (1, 0.5, 0, 1) gives 255, 128, 0, 255, or 0xFF0080FF.
    auto ch = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return ch(r) | (ch(g) << 8) | (ch(b) << 16) | (ch(a) << 24);
}

}  // namespace engine
