// The wind of the flight's wind settings: a steady part plus a gust that
// breathes with a noise signal, a slowly wandering direction, a fade at great
// height, half strength on the ground and a cap tied to the vehicle's speed.
#include <cmath>

#include "flight/atmosphere/AirData.h"
#include "flight/atmosphere/SimplexNoise.h"
#include "flight/records/VehicleRecords.h"

namespace {
constexpr float KnotsPerMetrePerSecond = 1.9438444f;
// Below this density ratio the conversion from equivalent to true airspeed is
// held, so that air of (almost) no density cannot make the wind infinite.
constexpr float MinDensityRatio = 1e-6f;

// Settings beyond any real wind are held at +-1e6 knots so that no product
// below can overflow into infinity times zero.
constexpr float MaxSetting = 1e6f;

float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float Setting(float v) { return std::fmax(-MaxSetting, std::fmin(MaxSetting, FiniteOr(v, 0.0f))); }
}  // namespace

engine::Vector3 AirData::GetWind(const KORV::WindParameters& wind, float simulatedTime, float vehicleSpeed,
                                 float altitudeFt) const {
    // An unusable altitude or speed gives no wind rather than NaN.
    if (!std::isfinite(altitudeFt) || !std::isfinite(vehicleSpeed)) return engine::Vector3::zero();
    const float a = altitudeFt;
    if (a > 60000.0f) return engine::Vector3::zero();

    const float direction = std::fmod(FiniteOr(wind.Direction, 0.0f), 360.0f);
    const float speed = Setting(wind.Speed);
    const float gust = Setting(wind.Gust);
    const float t = FiniteOr(simulatedTime, 0.0f);

    const float g = SimplexNoise::Noise1(0.25f * t);
    const float d = SimplexNoise::Noise1(0.1f * t);

    // 1 up to 15,000 ft, then linearly down to 0.25 at 30,000 ft.
    const float altitudeFactor = std::fmax(0.25f, std::fmin(1.0f, 0.75f * (1.0f - a / 15000.0f) + 1.0f));

    // Knots of equivalent airspeed to metres per second of true airspeed.
    const float ratio = std::fmax(mDensityRatio, MinDensityRatio);
    float w = (speed + (0.5f * g + 0.5f) * altitudeFactor * gust) / KnotsPerMetrePerSecond * std::sqrt(1.0f / ratio);
    if (a > 50000.0f) w *= (60000.0f - a) / 10000.0f;

    // Half strength on the ground, full from 100 ft.
    w *= std::fmin(1.0f, a / 200.0f + 0.5f);

    // No wind below 40 m/s of vehicle speed, never more than half the speed
    // minus 20 m/s; and never negative, so odd settings (negative speed or
    // gust, a height below the ground) cannot turn the cap around.
    w = std::fmin(w, std::fmax(0.0f, 0.5f * vehicleSpeed - 20.0f));
    if (!(w > 0.0f)) return engine::Vector3::zero();

    const float b = direction * engine::Mathf::Deg2Rad + d * 0.4f * (0.1f * gust + 0.5f);
    // The wind blows from direction b.
    return {-w * std::sin(b), 0.0f, -w * std::cos(b)};
}
