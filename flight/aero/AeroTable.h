// Coefficient tables of the aerodynamic model: lift, drag and pitching moment by
// angle of attack over the whole circle, with a fine band around zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "flight/aero/AeroMath.h"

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
    static float IndexOf(float angleDeg) { return IndexOfAngle(angleDeg); }
    static AeroMath::Float4 IndexOf(AeroMath::Float4 angleDeg) { return IndexOfAngle(angleDeg); }

    // Where Evaluate reads an angle in -180..180: between entries i and j (the entry
    // after i, or 0 after the last) at fraction f. Lane by lane for a Float4.
    template <class F, class I>
    static void Locate(F angleDeg, I& i, I& j, F& f) {
        using AeroMath::Select;
        const F x = IndexOf(angleDeg);
        // Rounding can put an angle a hair outside the table; keep the index inside
        // it (and at 0 for a NaN, which Evaluate never passes on).
        const F zero{};
        const F inside = Select(x > 0.0f, Select(x < 720.0f, x, zero + 720.0f), zero);
        i = AeroMath::ToInt(inside);
        f = inside - AeroMath::ToFloat(i);
        j = Select(i < EntryCount - 1, i + 1, I{});
    }

    // The angle that table index i stands for.
    static float AngleAt(int index);

    // Coefficients at the angle, interpolated linearly between neighbouring entries; the
    // +180 entry interpolates toward the -180 entry. An angle outside -180..180 is
    // reported in the log as an assertion failure; the lookup then uses the same angle
    // wrapped into the circle (a non-finite angle uses 0), so it never leaves the table.
    AeroCoefficients Evaluate(float angleDeg) const {
        if (!(angleDeg >= -180.0f && angleDeg <= 180.0f)) angleDeg = ReportAndWrap(angleDeg);
        std::int32_t i = 0, j = 0;
        float f = 0.0f;
        Locate(angleDeg, i, j, f);
        const AeroCoefficients& a = mCoefficients[static_cast<std::size_t>(i)];
        const AeroCoefficients& b = mCoefficients[static_cast<std::size_t>(j)];
        return a + f * (b - a);
    }

    const AeroCoefficients& Entry(int index) const { return mCoefficients[static_cast<std::size_t>(index)]; }

private:
    template <class F>
    static F IndexOfAngle(F angleDeg) {
        using AeroMath::Select;
        return Select(angleDeg < -20.0f, angleDeg + 180.0f,
                      Select(angleDeg < 20.0f, (angleDeg + 36.0f) * 10.0f, angleDeg + 540.0f));
    }

    // The out-of-range path of Evaluate: logs the assertion failure and returns the
    // angle wrapped into -180..180 (0 for a non-finite angle).
    [[gnu::cold, gnu::noinline]] static float ReportAndWrap(float angleDeg);

    std::array<AeroCoefficients, EntryCount> mCoefficients;
};
