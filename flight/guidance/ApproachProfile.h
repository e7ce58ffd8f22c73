// The reference altitude profile of the approach as a function of the range
// still to fly (feet): a 15 degree line far out, a blend into the 20 degree
// outer glide slope, a flare circle and the 1.5 degree inner glide slope with an
// exponential tail, plus the reference equivalent airspeed along it.
#pragma once

class ApproachProfile {
public:
    static constexpr float FAR_SLOPE = 0.2679492f;         // tan 15, beyond 80000 ft
    static constexpr float STEEP_SLOPE = 0.36397022f;      // tan 20, outer glide slope
    static constexpr float SHALLOW_SLOPE = 0.026185922f;   // tan 1.5, inner glide slope
    static constexpr float STEEP_AIM_RANGE = 8500.0f;      // 20 deg line meets the ground
    static constexpr float TRANSITION_START = 44217.207f;  // start of the 20-to-15 blend
    static constexpr float TRANSITION_START_ALTITUDE = 13000.0f;
    static constexpr float TRANSITION_END = 80000.0f;  // end of the blend
    static constexpr float TRANSITION_END_ALTITUDE = 24305.92f;
    static constexpr float FLARE_CIRCLE_RADIUS = 27000.0f;
    static constexpr float FLARE_CIRCLE_RANGE = 4210.916f;  // centre of the flare circle
    static constexpr float FLARE_CIRCLE_ALTITUDE = 27171.701f;
    static constexpr float STEEP_TO_CIRCLE_RANGE = 13445.459f;
    static constexpr float CIRCLE_TO_SHALLOW_RANGE = 6839.9233f;
    static constexpr float SHALLOW_EXP_SCALE = 2.0979598f;  // 2.0979598 * 1.0005928^range
    static constexpr float SHALLOW_EXP_BASE = 1.0005928f;
    static constexpr float FLARE_ALTITUDE_LIMIT = 300.0f;
    static constexpr float FAR_AIRSPEED = 270.0f;   // knots EAS
    static constexpr float NEAR_AIRSPEED = 300.0f;  // knots EAS
    // Newton steps allowed when inverting the shallow glide.
    static constexpr int SHALLOW_RANGE_MAX_ITERATIONS = 50;

    // Reference equivalent airspeed in knots, written by ReferenceSlope.
    float ReferenceAirspeed = 0.0f;

    ApproachProfile() = default;

    // Reference altitude (feet) at range R; 0 at and below range 0.
    float ReferenceAltitude(float range) const;
    // dh/dR at range R; also sets ReferenceAirspeed for R.
    float ReferenceSlope(float range);
    // Reference flight-path angle (radians, negative down) at altitude h.
    float FlightPathAngleAt(float altitude) const;

    static float FlareCircleAltitude(float range);
    static float FlareCircleSlope(float range);
    static float ShallowGlideAltitude(float range);
    static float ShallowGlideSlope(float range);
    // Range of the shallow glide at altitude h (Newton iteration, capped).
    static float ShallowGlideRange(float altitude);
};
