// Unit conversions of the flight library: guidance, displays and callouts work in
// feet, knots and degrees; the rigid body in metres, metres per second and radians.
#pragma once

namespace KORV::Units {

inline constexpr float FeetPerMetre = 3.28084f;
inline constexpr float MetresPerFoot = 0.3048f;
inline constexpr float KnotsPerMetrePerSecond = 1.9438444f;
inline constexpr float MetresPerSecondPerKnot = 0.5144445f;
inline constexpr float PoundsPerNewton = 0.22473188f;
inline constexpr float DegreesPerRadian = 57.29578f;

}  // namespace KORV::Units
