// Small maths of the aerodynamic model that runs for every surface and step, written
// once for a single float and for a group of four floats (the lanes of one SSE
// register), so that the per-surface and the batched force computation share it.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace AeroMath {

// Four floats operated on lane by lane; comparisons give Int4 lanes of all ones
// (true) or zeros. Each lane's result is the one the same float operation gives on
// its own.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

// ---- The operations the shared code needs, for both lane types ----

// m ? a : b, lane by lane; both a and b are evaluated.
inline float Select(bool m, float a, float b) { return m ? a : b; }
inline Float4 Select(Int4 m, Float4 a, Float4 b) { return m ? a : b; }
inline std::int32_t Select(bool m, std::int32_t a, std::int32_t b) { return m ? a : b; }
inline Int4 Select(Int4 m, Int4 a, Int4 b) { return m ? a : b; }

// Conversions as static_cast does them (toward zero for float to int).
inline std::int32_t ToInt(float v) { return static_cast<std::int32_t>(v); }
inline Int4 ToInt(Float4 v) { return __builtin_convertvector(v, Int4); }
inline float ToFloat(std::int32_t v) { return static_cast<float>(v); }
inline Float4 ToFloat(Int4 v) { return __builtin_convertvector(v, Float4); }

inline float Abs(float v) { return std::fabs(v); }
inline Float4 Abs(Float4 v) { return std::bit_cast<Float4>(std::bit_cast<Int4>(v) & 0x7fffffff); }

inline bool SignBit(float v) { return std::signbit(v); }
inline Int4 SignBit(Float4 v) { return std::bit_cast<Int4>(v) < 0; }

// The magnitude of the first with the sign of the second.
inline float CopySign(float magnitude, float sign) { return std::copysign(magnitude, sign); }
inline Float4 CopySign(Float4 magnitude, Float4 sign) {
    const Int4 signBit = std::bit_cast<Int4>(sign) & static_cast<std::int32_t>(0x80000000u);
    return std::bit_cast<Float4>((std::bit_cast<Int4>(magnitude) & 0x7fffffff) | signBit);
}

// Whether any lane is true.
inline bool Any(bool m) { return m; }
inline bool Any(Int4 m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }

inline float Sqrt(float v) { return std::sqrt(v); }
inline Float4 Sqrt(Float4 v) {
#if defined(__SSE__)
    return _mm_sqrt_ps(v);
#else
    return Float4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// atan2(y, x) in degrees, in -180..180, for finite arguments: the angle of the
// point (x, y), with the signs of zero taken as std::atan2 takes them
// (atan2(+0, -0) = 180, atan2(-0, -0) = -180, atan2(-0, +0) = -0).
//
// The quotient of the smaller by the larger magnitude is brought to at most
// tan(22.5 deg), where an odd polynomial of degree 9, fitted for the least maximum
// error (5e-9 rad), gives its arctangent; the multiple of 45 deg is added last.
// Against the exact angle the result is off by at most 1.2e-5 deg over a dense sweep
// of every octant (0.5 ulp of 180 is 7.6e-6 deg); std::atan2 on floats, turned into
// degrees the same way, is off by up to 2e-5 deg. Every lane of a Float4 gives what
// the float version gives.
template <class F>
inline F Atan2Degrees(F y, F x) {
    constexpr float kTanPiOver8 = 0.41421356f;
    constexpr float c1 = -0.33332756669527114f;
    constexpr float c2 = 0.19971879317939736f;
    constexpr float c3 = -0.13824453860719407f;
    constexpr float c4 = 0.07902598461637964f;
    constexpr float kRadToDeg = 57.2957795130823209f;

    const F ax = Abs(x);
    const F ay = Abs(y);
    // Above the diagonal the angle is 90 deg less that of the mirrored point.
    const auto steep = ay > ax;
    const F lo = Select(steep, ax, ay);
    const F hi = Select(steep, ay, ax);
    // Past tan(22.5 deg): atan(lo / hi) = 45 deg + atan((lo - hi) / (lo + hi)).
    const auto upper = lo > kTanPiOver8 * hi;
    const F num = Select(upper, lo - hi, lo);
    const F den = Select(upper, lo + hi, hi);
    const F zero{};
    const F t = Select(den > 0.0f, num / den, zero);  // both zero: angle 0
    const F z = t * t;
    const F p = t + t * z * (c1 + z * (c2 + z * (c3 + z * c4)));

    F base = Select(upper, zero + 45.0f, zero);
    F deg = p * kRadToDeg;
    base = Select(steep, 90.0f - base, base);
    deg = Select(steep, -deg, deg);
    const auto left = SignBit(x);
    base = Select(left, 180.0f - base, base);
    deg = Select(left, -deg, deg);
    return CopySign(base + deg, y);
}

}  // namespace AeroMath
