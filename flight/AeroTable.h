// Coefficient tables of the aerodynamic model: lift, drag and pitching moment by
// angle of attack over the whole circle, with a fine band around zero.
#pragma once

#include <array>
#include <cstddef>

// Interpolation helpers of the aerodynamic model.
class Interpolation {
public:
    // clamp((x - a) / (b - a), 0, 1).
    static float InverseLerpClamped(float a, float b, float x);
    // t * t * (3 - 2t) with t = InverseLerpClamped(a, b, x).
    static float Smoothstep(float a, float b, float x);
};

// Lift, drag and pitching-moment coefficients (value type).
struct AeroCoefficients {
    float Lift = 0.0f;
    float Drag = 0.0f;
    float Moment = 0.0f;  // about the surface's span axis

    constexpr AeroCoefficients() = default;
    constexpr AeroCoefficients(float lift, float drag, float moment) : Lift(lift), Drag(drag), Moment(moment) {}

    // a + f * (b - a), field by field.
    static constexpr AeroCoefficients Lerp(const AeroCoefficients& a, const AeroCoefficients& b, float f) {
        return {a.Lift + f * (b.Lift - a.Lift), a.Drag + f * (b.Drag - a.Drag), a.Moment + f * (b.Moment - a.Moment)};
    }
    friend constexpr AeroCoefficients operator+(const AeroCoefficients& a, const AeroCoefficients& b) {
        return {a.Lift + b.Lift, a.Drag + b.Drag, a.Moment + b.Moment};
    }
    friend constexpr AeroCoefficients operator-(const AeroCoefficients& a, const AeroCoefficients& b) {
        return {a.Lift - b.Lift, a.Drag - b.Drag, a.Moment - b.Moment};
    }
    friend constexpr AeroCoefficients operator*(const AeroCoefficients& a, float s) {
        return {a.Lift * s, a.Drag * s, a.Moment * s};
    }
    friend constexpr AeroCoefficients operator*(float s, const AeroCoefficients& a) { return a * s; }
};

// Weights of a surface's component, supersonic and hypersonic tables.
struct AeroTableWeights {
    float Component = 1.0f;
    float Supersonic = 0.0f;
    float Hypersonic = 0.0f;
};

// 721 entries by angle of attack: indices 0..160 are -180..-20 deg in 1 deg steps,
// 160..560 are -20..20 deg in 0.1 deg steps and 560..720 are 20..180 deg in 1 deg
// steps. Immutable once built, so any number of threads may evaluate it.
class AeroTable {
public:
    static constexpr int EntryCount = 721;

    explicit AeroTable(const std::array<AeroCoefficients, EntryCount>& entries) : mCoefficients(entries) {}

    // Fractional table index of an angle in -180..180 (see the class comment).
    static float IndexOf(float angleDeg);
    // The angle that table index i stands for.
    static float AngleAt(int index);

    // Coefficients at the angle, interpolated linearly between neighbouring entries; the
    // +180 entry interpolates toward the -180 entry. An angle outside -180..180 is
    // reported in the log as an assertion failure; the lookup then uses the same angle
    // wrapped into the circle (a non-finite angle uses 0), so it never leaves the table.
    AeroCoefficients Evaluate(float angleDeg) const;

    const AeroCoefficients& Entry(int index) const { return mCoefficients[static_cast<std::size_t>(index)]; }

private:
    std::array<AeroCoefficients, EntryCount> mCoefficients;
};
