/*
 * Looks up aerodynamic coefficients by angle of attack: the angle is brought into range, turned
 * into a fractional table index, and the two neighbouring entries are blended. The clamped ramps
 * beside it stand on their own.
 */
#include "flight/AeroTable.h"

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

float AeroTable::IndexOf(float angleDeg) {
    if (angleDeg < -20.0f) return angleDeg + 180.0f;
    // The three pieces meet without a jump: -20 degrees gives 160 and 20 degrees gives 560 from
    // either side. AngleAt is the inverse and must change together with this.
    if (angleDeg < 20.0f) return (angleDeg + 36.0f) * 10.0f;
    return angleDeg + 540.0f;
}

float AeroTable::AngleAt(int index) {
    if (index <= 160) return static_cast<float>(index - 180);
    if (index <= 560) return static_cast<float>(index) / 10.0f - 36.0f;
    return static_cast<float>(index - 540);
}

AeroCoefficients AeroTable::Evaluate(float angleDeg) const {
    // Written as a negated range test so that NaN, which fails every comparison, also ends up in
    // here.
    if (!(angleDeg >= -180.0f && angleDeg <= 180.0f)) {
        engine::Log::Error("Assertion failed: angle of attack " + std::to_string(angleDeg) +
                           " outside -180..180");
        if (!std::isfinite(angleDeg)) {
            angleDeg = 0.0f;
        } else {
            // 190 degrees becomes fmod(370, 360) = 10 and then -170. fmod keeps the sign of its
            // argument, hence the added turn for negative results.
            angleDeg = std::fmod(angleDeg + 180.0f, 360.0f);
            if (angleDeg < 0.0f) angleDeg += 360.0f;
            angleDeg -= 180.0f;
        }
    }
    float x = IndexOf(angleDeg);
    // Rounding can put an angle a hair outside the table; keep the index inside it.
    x = x < 0.0f ? 0.0f : (x > 720.0f ? 720.0f : x);
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    const int j = i < EntryCount - 1 ? i + 1 : 0;
    const AeroCoefficients& a = mCoefficients[static_cast<size_t>(i)];
    const AeroCoefficients& b = mCoefficients[static_cast<size_t>(j)];
    return a + f * (b - a);
}
