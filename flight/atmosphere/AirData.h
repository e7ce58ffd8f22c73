// The air at the vehicle: density, pressure and temperature with the speed of
// sound and the ratios to sea level derived from them, and the wind that the
// flight's wind settings make of it.
#pragma once

#include "engine/core/Math.h"

namespace KORV {
struct WindParameters;
}

// Value type; the six fields are fixed by the constructor and read through
// the accessors.
class AirData {
public:
    static constexpr float SeaLevelTemperature = 288.15f;    // K
    static constexpr float SeaLevelPressure = 101325.0f;     // Pa
    static constexpr float SeaLevelDensity = 1.225f;         // kg/m^3
    static constexpr float SeaLevelSpeedOfSound = 340.294f;  // m/s

    // Sea-level standard air.
    AirData();
    // Derives speed of sound and the two ratios. A non-finite argument is
    // replaced by its sea-level value and a negative one by 0, so the record
    // never carries NaN or a negative quantity.
    AirData(float density, float pressure, float temperature);

    float Density() const { return mDensity; }                    // kg/m^3
    float Pressure() const { return mPressure; }                  // Pa
    float Temperature() const { return mTemperature; }            // K
    float SpeedOfSound() const { return mSpeedOfSound; }          // m/s
    float DensityRatio() const { return mDensityRatio; }          // Density / 1.225
    float TemperatureRatio() const { return mTemperatureRatio; }  // Temperature / 288.15

    // Wind in world axes (m/s, y = 0) from the wind settings at simulated time
    // t (s), vehicle speed v (m/s) and altitude (ft). Always finite.
    engine::Vector3 GetWind(const KORV::WindParameters& wind, float simulatedTime, float vehicleSpeed,
                            float altitudeFt) const;

private:
    float mDensity;
    float mPressure;
    float mTemperature;
    float mSpeedOfSound;
    float mDensityRatio;
    float mTemperatureRatio;
};
