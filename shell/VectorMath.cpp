/*
 * Stateless maths helpers; ClosestPointOnLine takes its interpolant from InverseLerp, and the
 * others stand alone.
 */
#include "shell/VectorMath.h"

#include "engine/runtime/Transform.h"

namespace ZELT::Helpers {

using engine::Vector3;

float VectorMath::SmoothStep(float t) { return (t * t) * (t * -2.0f + 3.0f); }

float VectorMath::SmootherStep(float t) { return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f); }

float VectorMath::InverseLerp(Vector3 a, Vector3 b, Vector3 value) {
    const Vector3 ab = b - a;
    return Vector3::Dot(value - a, ab) / Vector3::Dot(ab, ab);
}

float VectorMath::GetAngle(float a) {
    // 370 gives 10, but 730 gives 370, because a single turn is taken off.
    if (a > 180.0f) return a - 360.0f;
    if (a < -180.0f) return a + 360.0f;
    return a;
}

Vector3 VectorMath::ClosestPointOnLine(Vector3 a, Vector3 b, Vector3 point, float& interpolant) {
    interpolant = InverseLerp(a, b, point);
    const Vector3 ab = b - a;
    const float length = ab.magnitude();
    const Vector3 direction = ab.normalized();
    // s is a distance along the segment, not a fraction, hence the test against length. For a
    // segment 4 long and a point projecting to 6, b is returned while interpolant stays at 1.5.
    const float s = Vector3::Dot(direction, point - a);
    if (s < 0.0f) return a;
    if (s >= length) return b;
    return a + direction * s;
}

float VectorMath::GetAzimuth(const engine::Transform* observer, const engine::Transform* target) {
    if (observer == nullptr || target == nullptr) return 0.0f;
    const Vector3 p = observer->InverseTransformPoint(target->position());
    // Negating x makes a target at local (-1, 0, 1) give +π/4.
    return engine::Mathf::Atan2(-p.x, p.z);
}

}  // namespace ZELT::Helpers
