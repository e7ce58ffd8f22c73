/*
 * Cleans the three inputs, then derives the rest from the cleaned members, which the initialiser
 * list has already set.
 */
#include "flight/atmosphere/AirData.h"

#include <cmath>

namespace {
// Non-finite values become the sea-level value, negative ones 0.
float Sanitise(float v, float seaLevel) {
    // Tested before the sign, so minus infinity gives the sea-level value and not 0.
    if (!std::isfinite(v)) return seaLevel;
    return v < 0.0f ? 0.0f : v;
}
}  // namespace

AirData::AirData() : AirData(SeaLevelDensity, SeaLevelPressure, SeaLevelTemperature) {}

AirData::AirData(float density, float pressure, float temperature)
    : mDensity(Sanitise(density, SeaLevelDensity)),
      mPressure(Sanitise(pressure, SeaLevelPressure)),
      mTemperature(Sanitise(temperature, SeaLevelTemperature)) {
    // A quarter of 288.15 K halves the speed to 170.147 m/s.
    mSpeedOfSound = SeaLevelSpeedOfSound * std::sqrt(mTemperature / SeaLevelTemperature);
    mDensityRatio = mDensity / SeaLevelDensity;
    mTemperatureRatio = mTemperature / SeaLevelTemperature;
}
