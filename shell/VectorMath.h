// Shaping curves, a one-wrap angle, projections onto segments and the azimuth of a target.
// Nothing is clamped unless stated.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace ZELT::Helpers {

class VectorMath {
public:
    // t²(3 − 2t).
    static float SmoothStep(float t);
    // t³(t(6t − 15) + 10).
    static float SmootherStep(float t);
    // Position of the value's projection along a→b: 0 at a, 1 at b, unclamped; NaN when a == b.
    static float InverseLerp(engine::Vector3 a, engine::Vector3 b, engine::Vector3 value);
    // One wrap in degrees: a − 360 above 180, a + 360 below −180, else a.
    static float GetAngle(float a);
    // The point of the segment a–b nearest to the point; interpolant is InverseLerp(a, b, point).
    static engine::Vector3 ClosestPointOnLine(engine::Vector3 a, engine::Vector3 b, engine::Vector3 point,
                                              float& interpolant);
    // Radians from the observer's forward axis to the target, positive towards the observer's
    // left, in −π..π; 0 when either is missing.
    static float GetAzimuth(const engine::Transform* observer, const engine::Transform* target);
};

}  // namespace ZELT::Helpers
