/*
 * Computes the cone's ground track from the turn angle still to fly. Position and Tangent both go
 * through SpiralPoint, so they agree on side and sign, while TrackLength integrates the radius
 * directly.
 */
#include "flight/guidance/HAC.h"

#include <cmath>
#include <numbers>

namespace KORV {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

struct GroundPoint {
    double x;
    double y;
};

// The spiral's ground point relative to the centre, in double precision so that
// the short chord of Tangent keeps its direction.
GroundPoint SpiralPoint(const HAC& hac, double angle) {
    const double r = hac.mBaseRadius + hac.mRadiusGrowth * angle * angle;
    const double a = angle * kDegToRad;
    // The side mirrors x only. At angle 0 the point lies one base radius from the centre, on the
    // runway centreline for the nominal cones.
    return {-r * std::cos(a) * hac.mSide, -r * std::sin(a)};
}

}  // namespace

float HAC::Radius(float angle) const { return mBaseRadius + mRadiusGrowth * angle * angle; }

engine::Vector3 HAC::Position(float angle) const {
    const GroundPoint p = SpiralPoint(*this, angle);
    return {static_cast<float>(p.x), static_cast<float>(p.y), Radius(angle)};
}

float HAC::TrackLength(float angle) const {
    const double a = angle;
    // Integral of the radius over the angle, leaving out the small radial motion: 90 degrees gives
    // about 22386 ft.
    const double length = (static_cast<double>(mBaseRadius) + mRadiusGrowth * a * a / 3.0) * a * kDegToRad;
    return static_cast<float>(length);
}

engine::Vector3 HAC::Tangent(float angle) const {
    const GroundPoint before = SpiralPoint(*this, static_cast<double>(angle) - 0.001);
    const GroundPoint after = SpiralPoint(*this, static_cast<double>(angle) + 0.001);
    // Smaller angle minus larger, because the turn is flown towards 0.
    double dx = before.x - after.x;
    double dy = before.y - after.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0) {
        dx /= length;
        dy /= length;
    }
    double heading = std::atan2(dx, dy);
    if (heading < 0.0) heading += 2.0 * std::numbers::pi;
    return {static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(heading)};
}

}  // namespace KORV
