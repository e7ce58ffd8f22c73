#include "flight/atmosphere/AirData.h"

#include <cmath>

namespace {
// Non-finite values become the sea-level value, negative ones 0.
float Sanitise(float v, float seaLevel) {
    if (!std::isfinite(v)) return seaLevel;
    return v < 0.0f ? 0.0f : v;
}
}  // namespace

AirData::AirData() : AirData(SeaLevelDensity, SeaLevelPressure, SeaLevelTemperature) {}

AirData::AirData(float density, float pressure, float temperature)
    : density_(Sanitise(density, SeaLevelDensity)),
      pressure_(Sanitise(pressure, SeaLevelPressure)),
      temperature_(Sanitise(temperature, SeaLevelTemperature)) {
    speedOfSound_ = SeaLevelSpeedOfSound * std::sqrt(temperature_ / SeaLevelTemperature);
    densityRatio_ = density_ / SeaLevelDensity;
    temperatureRatio_ = temperature_ / SeaLevelTemperature;
}
