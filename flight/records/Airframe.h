// The airframe's figures that more than one part of the system reads.
#pragma once

namespace KORV::Airframe {

// The vehicle's mass at landing, kg.
inline constexpr float Mass = 90572.0f;
// The physics layer of the vehicle's structure (its wheels cast past it).
inline constexpr int Layer = 8;

}  // namespace KORV::Airframe
