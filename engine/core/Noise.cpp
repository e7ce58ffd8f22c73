// Two-dimensional gradient noise: a hashed gradient at every lattice corner, blended by the
// quintic fade across the cell.
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

namespace {

uint32_t Hash(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h & 7u;
}

float Gradient(int32_t ix, int32_t iy, float dx, float dy) {
    switch (Hash(ix, iy)) {
        case 0: return dx + dy;
        case 1: return dx - dy;
        case 2: return -dx + dy;
        case 3: return -dx - dy;
        case 4: return dx;
        case 5: return -dx;
        case 6: return dy;
        default: return -dy;
    }
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Far from the origin the lattice index would overflow; wrap it (the noise repeats there).
    const auto ix = static_cast<int32_t>(static_cast<int64_t>(std::fmod(fx, 2147483648.0f)));
    const auto iy = static_cast<int32_t>(static_cast<int64_t>(std::fmod(fy, 2147483648.0f)));
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float a = LerpUnclamped(Gradient(ix, iy, dx, dy), Gradient(ix + 1, iy, dx - 1.0f, dy), u);
    const float b =
        LerpUnclamped(Gradient(ix, iy + 1, dx, dy - 1.0f), Gradient(ix + 1, iy + 1, dx - 1.0f, dy - 1.0f), u);
    return Clamp01(0.5f + 0.5f * LerpUnclamped(a, b, v));
}

}  // namespace engine
