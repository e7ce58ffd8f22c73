/*
 * Evaluates the reference approach path piece by piece over the range to go. ReferenceAltitude and
 * ReferenceSlope test the same range limits from far to near, so moving a limit or reshaping a
 * piece has to be done in both. The circle and shallow-glide formulas live once in the free
 * functions, which the static wrappers, the flight-path angle and the Newton inversion share.
 * ReferenceSlope also stores the airspeed in the object, so it must run for a range before
 * ReferenceAirspeed is read.
 */
#include "flight/guidance/ApproachProfile.h"

#include <cmath>
#include <numbers>

namespace {

// The profile is evaluated in double precision: the flare circle subtracts
// squares near 7.3e8 and the shallow-glide inversion needs a tolerance of 1e-4 ft.
constexpr double kFarSlope = ApproachProfile::FAR_SLOPE;
constexpr double kSteepSlope = ApproachProfile::STEEP_SLOPE;
constexpr double kShallowSlope = ApproachProfile::SHALLOW_SLOPE;
constexpr double kSteepAim = ApproachProfile::STEEP_AIM_RANGE;
constexpr double kTransitionStart = ApproachProfile::TRANSITION_START;
constexpr double kTransitionEnd = ApproachProfile::TRANSITION_END;
constexpr double kCircleRadius = ApproachProfile::FLARE_CIRCLE_RADIUS;
constexpr double kCircleRange = ApproachProfile::FLARE_CIRCLE_RANGE;
constexpr double kCircleAltitude = ApproachProfile::FLARE_CIRCLE_ALTITUDE;
constexpr double kSteepToCircle = ApproachProfile::STEEP_TO_CIRCLE_RANGE;
constexpr double kCircleToShallow = ApproachProfile::CIRCLE_TO_SHALLOW_RANGE;
constexpr double kExpScale = ApproachProfile::SHALLOW_EXP_SCALE;
constexpr double kExpBase = ApproachProfile::SHALLOW_EXP_BASE;

double CircleHalfChord(double offset) {
    const double s = kCircleRadius * kCircleRadius - offset * offset;
    // The clamp keeps an offset beyond the radius from putting a negative number into the square
    // root.
    return std::sqrt(s > 0.0 ? s : 0.0);
}

double CircleAltitude(double range) { return kCircleAltitude - CircleHalfChord(range - kCircleRange); }

// Derivative of the lower arc. At 13445.459 ft the offset is 9234.543 ft and the result about
// 0.364, the outer glide slope, so line and circle join without a kink.
double CircleSlope(double range) {
    const double offset = range - kCircleRange;
    return offset / CircleHalfChord(offset);
}

double ShallowAltitude(double range) { return kShallowSlope * range + kExpScale * std::pow(kExpBase, range); }

double ShallowSlope(double range) { return kShallowSlope + kExpScale * std::pow(kExpBase, range) * std::log(kExpBase); }

}  // namespace

float ApproachProfile::ReferenceAltitude(float rangeF) const {
    const double range = rangeF;
    double h = 0.0;
    if (range > kTransitionEnd) {
        h = TRANSITION_END_ALTITUDE + (range - kTransitionEnd) * kFarSlope;
    } else if (range > kTransitionStart) {
        const double span = kTransitionEnd - kTransitionStart;
        const double u = (range - kTransitionStart) / span;
        // Integral of a slope that changes linearly from steep to far. At u = 1 it adds about
        // 11305.92 ft to 13000, which meets TRANSITION_END_ALTITUDE.
        h = TRANSITION_START_ALTITUDE + span * (u * kSteepSlope + u * u * 0.5 * (kFarSlope - kSteepSlope));
    } else if (range > kSteepToCircle) {
        h = (range - kSteepAim) * kSteepSlope;
    } else if (range > kCircleToShallow) {
        h = CircleAltitude(range);
    } else if (range > 0.0) {
        h = ShallowAltitude(range);
    }
    return static_cast<float>(h);
}

float ApproachProfile::ReferenceSlope(float rangeF) {
    const double range = rangeF;
    double slope = 0.0;
    double airspeed = NEAR_AIRSPEED;
    if (range > kTransitionEnd) {
        slope = kFarSlope;
        airspeed = FAR_AIRSPEED;
    } else if (range > kTransitionStart) {
        const double u = (range - kTransitionStart) / (kTransitionEnd - kTransitionStart);
        slope = u * kFarSlope + (1.0 - u) * kSteepSlope;
        // Blended with the same weight as the slope: halfway, u = 0.5 gives 285 knots.
        airspeed = u * FAR_AIRSPEED + (1.0 - u) * NEAR_AIRSPEED;
    } else if (range > kSteepToCircle) {
        slope = kSteepSlope;
    } else if (range > kCircleToShallow) {
        slope = CircleSlope(range);
    } else if (range > 0.0) {
        slope = ShallowSlope(range);
    }
    ReferenceAirspeed = static_cast<float>(airspeed);
    return static_cast<float>(slope);
}

float ApproachProfile::FlightPathAngleAt(float altitudeF) const {
    const double h = altitudeF;
    if (h > kCircleAltitude) return static_cast<float>(-std::numbers::pi / 2.0);
    // Circle and shallow glide meet at about 300 ft, so this limit picks the formula to invert.
    // The steep line is not consulted: above about 1800 ft the angle keeps following the circle
    // towards vertical.
    if (h <= FLARE_ALTITUDE_LIMIT) {
        return static_cast<float>(-std::atan(ShallowSlope(ShallowGlideRange(altitudeF))));
    }
    const double range = CircleHalfChord(kCircleAltitude - h) + kCircleRange;
    return static_cast<float>(-std::atan(CircleSlope(range)));
}

float ApproachProfile::FlareCircleAltitude(float range) { return static_cast<float>(CircleAltitude(range)); }

float ApproachProfile::FlareCircleSlope(float range) { return static_cast<float>(CircleSlope(range)); }

float ApproachProfile::ShallowGlideAltitude(float range) { return static_cast<float>(ShallowAltitude(range)); }

float ApproachProfile::ShallowGlideSlope(float range) { return static_cast<float>(ShallowSlope(range)); }

float ApproachProfile::ShallowGlideRange(float altitudeF) {
    // Newton's method on a convex, increasing function: it converges in a few
    // steps from the middle of the shallow glide; the cap only guards against
    // inputs (NaN, infinities) that never meet the tolerance.
    const double h = altitudeF;
    double range = kCircleToShallow / 2.0;
    for (int i = 0; i < SHALLOW_RANGE_MAX_ITERATIONS; ++i) {
        const double a = ShallowAltitude(range);
        // Written as a negated test so that a NaN altitude leaves the loop at once.
        if (!(std::fabs(a - h) > 0.0001)) break;
        range -= (a - h) / ShallowSlope(range);
    }
    // May be negative: the curve is still about 2.1 ft high at range 0, so altitude 0 gives
    // roughly -77 ft.
    return static_cast<float>(range);
}
