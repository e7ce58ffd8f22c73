/*
 * Shapes clamped ramps and serves two sides of the table lookup: turning an index back into its
 * angle, and bringing a stray angle into the circle before Evaluate locates its entries.
 */
#include "flight/aero/AeroTable.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

float Interpolation::InverseLerpClamped(float a, float b, float x) {
    const float t = (x - a) / (b - a);
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

float Interpolation::Smoothstep(float a, float b, float x) {
    const float t = InverseLerpClamped(a, b, x);
    return t * t * (3.0f - 2.0f * t);
}

float AeroTable::AngleAt(int index) {
    if (index <= 160) return static_cast<float>(index - 180);
    if (index <= 560) return static_cast<float>(index) / 10.0f - 36.0f;
    return static_cast<float>(index - 540);
}

float AeroTable::ReportAndWrap(float angleDeg) {
    engine::Log::Error("Assertion failed: angle of attack " + std::to_string(angleDeg) + " outside -180..180");
    if (!std::isfinite(angleDeg)) return 0.0f;
    angleDeg = std::fmod(angleDeg + 180.0f, 360.0f);
    // fmod keeps the dividend's sign: -190 gives -10 here, becomes 350 and returns as 170.
    if (angleDeg < 0.0f) angleDeg += 360.0f;
    return angleDeg - 180.0f;
}
