/*
 * Each actuator keeps one rate table per direction, indexed by the number of working systems, and
 * Drive moves Position by at most that rate times dt per call.
 */
#include "flight/control/SurfaceActuator.h"

#include <algorithm>
#include <cmath>

// Entry 0 of both tables is zero, so losing all systems stops the motion without a special case.
SurfaceActuator::SurfaceActuator(float start, float min, float max, std::array<float, 3> upRates,
                                 std::array<float, 3> downRates)
    : mMin(min),
      mMax(max),
      mUpRates{0.0f, upRates[0], upRates[1], upRates[2]},
      mDownRates{0.0f, downRates[0], downRates[1], downRates[2]},
      Position(start),
      Command(start) {}

SurfaceActuator::SurfaceActuator(float start, float min, float max, std::array<float, 3> rates)
    : SurfaceActuator(start, min, max, rates, rates) {}

void SurfaceActuator::Drive(float command, int activeHydraulicSystems, float dt) {
    const size_t n = static_cast<size_t>(std::clamp(activeHydraulicSystems, 0, 3));
    // Command keeps the raw request, even one beyond the limits or not a number; only Position is
    // limited.
    Command = command;
    // Every comparison with NaN fails, which would send the position straight to
    // the lower limit: a command that is not a number moves nothing.
    if (std::isnan(command)) return;
    // With two systems the rudder at 0, commanded to 5, reaches 1.2 after 0.1 s.
    if (Position < command) {
        Position = std::min(mMax, std::min(command, Position + mUpRates[n] * dt));
    } else {
        Position = std::max(mMin, std::max(command, Position - mDownRates[n] * dt));
    }
}

ActuatorSet::ActuatorSet()
    : Rudder(0.0f, -27.1f, 27.1f, {7.0f, 12.0f, 14.0f}),
      Speedbrake(25.0f, 0.0f, 49.3f, {5.47f, 6.1f, 6.1f}, {6.0f, 10.86f, 10.86f}),
      LeftElevon(-11.0f, -33.0f, 18.0f, {13.9f, 20.0f, 20.0f}),
      RightElevon(-11.0f, -33.0f, 18.0f, {13.9f, 20.0f, 20.0f}),
      NosewheelSteering(0.0f, -1.0f, 1.0f, {7.0f, 12.0f, 14.0f}) {}
