// The heading alignment cone: a spiral ground track around a fixed centre that
// ends aligned with the runway. Turn angles are in degrees and count the turn
// still to fly (0 at the exit onto the final). Ground coordinates are feet in
// the runway frame: x across the runway and "y" the runway frame's z.
#pragma once

#include "engine/core/Math.h"

namespace KORV {

class HAC {
public:
    float mCentreX = 0.0f;         // feet
    float mCentreY = 0.0f;         // feet (runway-frame z), negative: before the runway
    float mSide = 1.0f;            // +1 right-hand cone, -1 left-hand cone
    float mBaseRadius = 14000.0f;  // feet at turn angle 0
    float mRadiusGrowth = 0.093f;  // feet per degree squared

    constexpr HAC(float centreX, float centreY, bool rightHand)
        : mCentreX(centreX), mCentreY(centreY), mSide(rightHand ? 1.0f : -1.0f) {}

    // The two cones of the landing scene.
    static const HAC NominalLeft;   // (-14000, -42532), left-hand
    static const HAC NominalRight;  // (14000, -42532), right-hand

    // r(a) = 14000 + 0.093 a^2, feet.
    float Radius(float angle) const;

    // Ground point relative to the centre as (x, y), with the radius in z.
    engine::Vector3 Position(float angle) const;

    // Ground track flown from turn angle `angle` to 0, feet.
    float TrackLength(float angle) const;

    // Unit ground direction of flight (x, y) at `angle` (towards smaller turn
    // angles), with the track's heading in radians, 0..2*pi, in z.
    engine::Vector3 Tangent(float angle) const;

    // Distance along the final from the cone exit (0, mCentreY) to the aim
    // point (0, -6500), feet.
    float FinalLength() const { return -mCentreY - 6500.0f; }
};

inline constexpr HAC HAC::NominalLeft{-14000.0f, -42532.0f, false};
inline constexpr HAC HAC::NominalRight{14000.0f, -42532.0f, true};

}  // namespace KORV
