// 32-bit float maths of the engine: vectors, quaternions, 4x4 matrices, colours
// and rectangles in a left-handed frame (x right, y up, z forward).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Supplies the small value types that the rest of the engine calculates with. Mathf holds the
// scalar helpers; the vectors and Rect take their component-wise minima and maxima from it,
// PerlinNoise is built on its clamp and lerp, and RandomGenerator on its clamp, minimum and
// maximum. Quaternion rotates through Vector3's cross product, Matrix4x4 joins position, rotation
// and scale, and Color compares through Vector4. Short arithmetic is inline here, while the longer
// functions are only declared. Nothing here keeps state between calls: SmoothDamp's running
// velocity belongs to the caller.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, not the relative precision of float arithmetic: adding it to 1
    // leaves 1 unchanged. It only suits tests right next to zero.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Expects lo <= hi; the lower bound is tested first, so Clamp(5, 10, 0) gives 10. A NaN fails
    // both comparisons and comes back as NaN, through Clamp01 as well.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // Fraction clamped to 0..1.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // A t outside 0..1 extrapolates: 10 to 20 at 1.5 gives 25. At t = 1 rounding can miss b when
    // the sizes differ greatly: from 1e8 to 1 the difference rounds to -1e8 and the result is 0.
    // Code that must land exactly on b has to test for the end itself.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Fraction of value between a and b, clamped to 0..1; 0 when a == b.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // +1 for zero and positive values.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float v) { return std::fabs(v); }
    // A NaN makes the comparison false, so b is returned: Min(NaN, 1) is 1 but Min(1, NaN) is NaN.
    // Max behaves the same way.
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float a, float b) { return std::pow(a, b); }
    // The trigonometric functions work in radians, unlike DeltaAngle and the quaternion angles,
    // which are in degrees. Multiply by Deg2Rad on the way in and Rad2Deg on the way out: 90
    // degrees is about 1.5708.
    static float Sin(float v) { return std::sin(v); }
    static float Cos(float v) { return std::cos(v); }
    static float Tan(float v) { return std::tan(v); }
    // An argument outside -1..1 gives NaN, here and in Acos. A dot product of unit vectors can
    // round to just above 1, so clamp it first.
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    // Takes y before x. The signs of both select the quadrant, so the result covers -PI to PI,
    // where Atan only covers half a turn.
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Exp(float v) { return std::exp(v); }
    static float Log10(float v) { return std::log10(v); }
    // Nearest integer, halves to the even integer.
    static float Round(float v) { return std::nearbyint(v); }
    // With the default rounding mode 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. The value must fit
    // an int: the conversion is undefined for NaN, infinities and larger numbers, which holds for
    // FloorToInt and CeilToInt too.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // Rounds towards minus infinity, where a bare cast would cut towards zero: -0.5 gives -1, not
    // 0.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    // t wrapped into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // t bounced between 0 and length.
    static float PingPong(float t, float length) {
        // One run there and back is twice length, so t is first reduced to that period. Length
        // must not be zero, as Repeat divides by it.
        t = Repeat(t, length * 2.0f);
        // Folds the second half back. With length 3, t = 4 stays 4 and gives 3 - |4 - 3| = 2; t =
        // -1 wraps to 5 and gives 1.
        return length - std::fabs(t - length);
    }
    // Hermite interpolation from a to b with the fraction clamped.
    static float SmoothStep(float from, float to, float t) {
        // The clamp has to come before the cubic, which leaves 0..1 outside that range: at t = 2
        // it would be -4.
        t = Clamp01(t);
        // The slope of this curve is zero at 0 and 1, so motion starts and stops gently. At t =
        // 0.25 it yields 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Stops the step from overshooting: from 5 to 10 by 2 the calls return 7, 9 and then
        // exactly 10. A negative maxDelta fails this test and moves away from the target instead.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Shortest difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // Wrapping first lets the inputs be any number of turns apart. From 350 to 10 the
        // difference -340 wraps to 20; from 10 to 350 it is 340, which the next line turns into
        // -20. Exactly half a turn stays +180.
        float d = Repeat(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360, and the end is 370.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude. The Epsilon term keeps it above zero when
        // both are 0, since the comparison is strict. Against 0 the tolerance is next to nothing:
        // 1e-10 and 0 are not approximately equal, so use an absolute limit there.
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Critically damped spring towards target; velocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    // With five arguments the last one is deltaTime, not maxSpeed; the speed is then unlimited.
    // Pass the same velocity variable on each step of one movement.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    // Smooth two-dimensional gradient noise in 0..1, continuous in both coordinates and the
    // same for the same point in every run; 0.5 for a non-finite coordinate (Noise.cpp).
    static float PerlinNoise(float x, float y);
};

struct Vector2 {
    float x = 0.0f, y = 0.0f;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // There is no range check: any index other than 0 means y. The larger vectors likewise fall
    // through to their last component.
    float operator[](int i) const { return i == 0 ? x : y; }
    float& operator[](int i) { return i == 0 ? x : y; }
    // Avoids the square root, so prefer it for comparing lengths, against a squared limit.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const;
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // Unsigned angle in degrees.
    static float Angle(Vector2 from, Vector2 to);
    static float SignedAngle(Vector2 from, Vector2 to);

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    // Division is unchecked; a zero s gives infinities or NaN.
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    Vector2& operator+=(Vector2 b) {
        x += b.x;
        y += b.y;
        return *this;
    }
    Vector2& operator-=(Vector2 b) {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    // s is a copy, so v *= v.x is well behaved: (2, 3) becomes (4, 6), although x changes before y
    // is scaled.
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Approximate equality: the difference is shorter than 1e-5.
    friend bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    // Exact negation of ==, so it shares the tolerance. Such equality does not carry over: a may
    // equal b and b equal c while a differs from c, which makes it unsuitable for hashing or as a
    // key. A vector holding NaN differs even from itself.
    friend bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
};

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Lifting a Vector2 to z = 0 loses nothing and may happen silently; the way back drops z and
    // therefore needs a cast.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the engine's
    explicit constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector, or zero when shorter than 1e-5.
    Vector3 normalized() const;
    // A vector too short to have a usable direction becomes zero, not a unit vector, so callers
    // that divide by or rely on length 1 must check.
    void Normalize() { *this = normalized(); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(right, up) is forward. Swapping the arguments flips the sign, and parallel or zero
    // inputs give the zero vector.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    // Spherical interpolation with t clamped to 0..1: the direction turns from a's
    // to b's at an even rate while the length goes linearly from |a| to |b|.
    // Opposite directions turn about an axis across a; a zero vector makes it Lerp.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    // Unsigned angle in degrees.
    static float Angle(Vector3 from, Vector3 to);
    // Angle in degrees from `from` to `to`, signed by the turn about `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Vector form of Mathf::SmoothDamp; maxSpeed limits the length of the velocity.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3& operator-=(Vector3 b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Taking s by value matters for v /= v.x: (2, 4, 6) becomes (1, 2, 3). By reference, x would
    // turn into 1 first and leave y and z undivided.
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Approximate equality: the difference is shorter than 1e-5.
    friend bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    friend bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
};

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // For an affine matrix, w = 1 makes the vector a point that picks up the translation, and w =
    // 0 a direction that does not.
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w without dividing by it, so divide a perspective result by w beforehand.
    explicit constexpr operator Vector3() const { return {x, y, z}; }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator*(float s, Vector4 a) { return a * s; }
    friend constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    friend bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    friend bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }
};

// Unit quaternion rotation. A * B applies B first. Euler angles in degrees
// apply about z first, then x, then y.
struct Quaternion {
    // w starts at 1, so a default quaternion is the identity rotation rather than four zeros.
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Rotation whose forward (+z) is `forward` and whose up lies towards `up`;
    // identity for a zero forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter way.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Only negates the axis part, which inverts a rotation only at length 1. Normalize a
    // quaternion that may have drifted before calling this.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Normalize(Quaternion q) {
        const float m = std::sqrt(Dot(q, q));
        // A quaternion of almost no length has no rotation to recover, and dividing by m could
        // blow up.
        if (m < 1e-12f) return identity();
        return {q.x / m, q.y / m, q.z / m, q.w / m};
    }
    // For unit quaternions this is the cosine of half the angle between them. It changes sign
    // between q and -q, though both are the same rotation, which is why == takes the absolute
    // value.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    Quaternion normalized() const { return Normalize(*this); }
    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }

    friend Quaternion operator*(Quaternion a, Quaternion b) {
        // The axis part is a.w * b + b.w * a + Cross(a, b); the cross product makes the order
        // matter. The result is not renormalised, so rounding builds up over long chains of
        // products.
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        const Vector3 u{q.x, q.y, q.z};
        // Expands q * v * inverse(q) into two cross products, which is cheaper than two quaternion
        // products and valid only for unit q. For 90 degrees about y and v = (0, 0, 1), t is
        // (1.414, 0, 0); t * w adds (1, 0, 0) and Cross(u, t) adds (0, 0, -1), leaving (1, 0, 0).
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    // Equal when they describe nearly the same rotation.
    friend bool operator==(Quaternion a, Quaternion b) { return std::fabs(Dot(a, b)) > 1.0f - 1e-6f; }
    // The limit in == means that rotations less than about 0.16 degrees apart do not count as
    // different.
    friend bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

// 4x4 matrix acting on column vectors; stored column-major, read as m[row][col].
struct Matrix4x4 {
    // The declaration order is the storage layout: operator() and data() step through the elements
    // from m00, so fields must not be reordered or inserted. The digits in a name are row, then
    // column. All elements start at 0, so a default matrix is zero, not identity.
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Perspective projection; fov in degrees, depth mapped to -1..1.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Both indices must be 0 to 3 and are not checked. Row 0, column 3 is element 12, which is
    // m03.
    float operator()(int row, int col) const { return (&m00)[col * 4 + row]; }
    float& operator()(int row, int col) { return (&m00)[col * 4 + row]; }
    // Points into this matrix at 16 floats, column after column, and is valid only as long as the
    // matrix lives.
    const float* data() const { return &m00; }
    Vector4 GetColumn(int c) const { return {(*this)(0, c), (*this)(1, c), (*this)(2, c), (*this)(3, c)}; }
    Vector4 GetRow(int r) const { return {(*this)(r, 0), (*this)(r, 1), (*this)(r, 2), (*this)(r, 3)}; }
    void SetColumn(int c, Vector4 v);
    void SetRow(int r, Vector4 v);

    // Inverse; the zero matrix when not invertible.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    // Point with perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Point through the affine part only.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        // The bottom row is ignored, so the result is right only when that row is (0, 0, 0, 1).
        // Projection matrices need MultiplyPoint.
        return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
                m20 * p.x + m21 * p.y + m22 * p.z + m23};
    }
    // Leaves out the translation column, since moving an object does not change a direction. Scale
    // still applies, so a unit vector may not stay one, and surface normals under uneven scale
    // need the inverse transpose instead.
    Vector3 MultiplyVector(Vector3 v) const {
        return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                m20 * v.x + m21 * v.y + m22 * v.z};
    }
    // The last column is where the local origin lands, equal to MultiplyPoint3x4 of zero.
    Vector3 GetPosition() const { return {m03, m13, m23}; }
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    // With column vectors a * b applies b first, the same order as the quaternion product.
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

struct Color {
    // A default colour is opaque black. Channels are not limited to 0..1 by the arithmetic; only
    // packing to 8 bits clamps them.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    static Color Lerp(Color a, Color b, float t);
    static Color LerpUnclamped(Color a, Color b, float t);
    // Perceived brightness: 0.299 r + 0.587 g + 0.114 b (alpha ignored).
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Packed 8-bit RGBA, each channel clamped and rounded.
    uint32_t ToRGBA32() const;

    // Alpha is added like the other channels: red() + green() is (1, 1, 0, 2).
    friend constexpr Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    friend constexpr Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    // Multiplies channel by channel, alpha included, so tinting with white() changes nothing.
    friend constexpr Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
    friend constexpr Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
    friend constexpr Color operator*(float s, Color a) { return a * s; }
    friend constexpr Color operator/(Color a, float s) { return {a.r / s, a.g / s, a.b / s, a.a / s}; }
    // Takes over Vector4's tolerance, so alpha counts and the difference over all four channels
    // must stay below 1e-5.
    friend bool operator==(Color a, Color b) { return Vector4{a.r, a.g, a.b, a.a} == Vector4{b.r, b.g, b.b, b.a}; }
    friend bool operator!=(Color a, Color b) { return !(a == b); }
};

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    // The arguments are not sorted: xmin 5 and xmax 2 store x = 5 and width = -3, which the
    // accessors below accept.
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    // A negative size puts the stored corner on the far side, so both ends are compared: x = 5
    // with width -3 gives xMin 2 and xMax 5.
    float xMin() const { return Mathf::Min(x, x + width); }
    float xMax() const { return Mathf::Max(x, x + width); }
    float yMin() const { return Mathf::Min(y, y + height); }
    float yMax() const { return Mathf::Max(y, y + height); }
    // Returns the stored corner, which differs from min() when a size is negative.
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    // Inside when min <= p < max.
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    bool Overlaps(const Rect& o) const {
        // The comparisons are strict, so rectangles that only share an edge do not overlap: 0..2
        // and 2..4 fail on 2 < 2. One with zero width or height lying strictly inside another
        // still overlaps it, although Contains finds no point in it.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    friend bool operator==(const Rect& a, const Rect& b) {
        // Compares the stored fields exactly, without the vectors' tolerance. The same area stored
        // with a negative size is unequal: x = 5, width = -3 differs from x = 2, width = 3.
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace engine
