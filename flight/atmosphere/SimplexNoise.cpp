#include "flight/atmosphere/SimplexNoise.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Files.h"

namespace {
// Largest file read (the real one is a small fraction of it).
constexpr std::size_t kMaxPermutationFileBytes = std::size_t{64} << 10;
}  // namespace

namespace {

// Skewing and unskewing factors: (sqrt 3 - 1) / 2, (3 - sqrt 3) / 6, 1/3, 1/6.
constexpr float F2 = 0.3660254f;
constexpr float G2 = 0.21132487f;
constexpr float F3 = 1.0f / 3.0f;
constexpr float G3 = 1.0f / 6.0f;

// Output scales that bring each dimension's value into -1..1.
constexpr float Scale1 = 0.395f;
constexpr float Scale2 = 40.0f;
constexpr float Scale3 = 28.0f;

// Above this magnitude a float has no fractional part; coordinates are
// brought back by a multiple of 256 (exact, and the 1D lattice repeats every
// 256 cells) so the integer cell index never overflows.
constexpr float WrapLimit = 8388608.0f;  // 2^23

// False for a non-finite coordinate; otherwise reduces huge values.
bool Prepare(float& v) {
    if (!std::isfinite(v)) return false;
    if (std::fabs(v) >= WrapLimit) v = std::fmod(v, 256.0f);
    return true;
}

std::filesystem::path DataDirFromEnvironment() {
    const char* dir = std::getenv("SHUTTLE_DATA_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path();
}

// A fixed permutation of 0..255 (Fisher-Yates driven by a 32-bit linear
// congruential generator with a constant start), used when the reference
// table cannot be read so that the noise is still the same on every run.
std::array<std::uint8_t, 256> GeneratedPermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x2545F491u;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const auto j = static_cast<std::size_t>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        std::swap(p[static_cast<std::size_t>(i)], p[j]);
    }
    return p;
}

// Reads 256 comma- or space-separated values that form a permutation of 0..255;
// lines starting with '#' are comments.
bool ReadPermutation(const std::filesystem::path& file, std::array<std::uint8_t, 256>& out, std::string& why) {
    // Read whole under a cap: a device or a huge file is refused, not read on and on.
    std::string text;
    try {
        text = engine::ReadTextFile(file, kMaxPermutationFileBytes);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    std::istringstream in(text);
    std::vector<long> values;
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        for (char& c : line)
            if (c == ',') c = ' ';
        std::istringstream fields(line);
        std::string token;
        while (fields >> token) {
            char* end = nullptr;
            const long v = std::strtol(token.c_str(), &end, 10);
            if (end == token.c_str() || *end != '\0') {
                why = "not a number: \"" + token + "\" in " + file.string();
                return false;
            }
            values.push_back(v);
        }
    }
    if (values.size() != 256) {
        why = std::to_string(values.size()) + " values instead of 256 in " + file.string();
        return false;
    }
    std::array<bool, 256> seen{};
    for (std::size_t i = 0; i < 256; ++i) {
        const long v = values[i];
        if (v < 0 || v > 255 || seen[static_cast<std::size_t>(v)]) {
            why = "not a permutation of 0..255: " + file.string();
            return false;
        }
        seen[static_cast<std::size_t>(v)] = true;
        out[i] = static_cast<std::uint8_t>(v);
    }
    return true;
}

}  // namespace

std::array<std::uint8_t, 512> SimplexNoise::LoadPerm(const std::filesystem::path& dataDir) {
    std::array<std::uint8_t, 256> p{};
    std::string why;
    if (dataDir.empty()) {
        why = "SHUTTLE_DATA_DIR is not set";
    }
    if (dataDir.empty() || !ReadPermutation(dataDir / "noise" / "perlin-permutation.txt", p, why)) {
        engine::Log::Warning("Simplex noise: reference permutation not available (" + why +
                             "); using a generated permutation");
        p = GeneratedPermutation();
    }
    std::array<std::uint8_t, 512> doubled{};
    for (std::size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

const std::array<std::uint8_t, 512>& SimplexNoise::Perm() {
    static const std::array<std::uint8_t, 512> perm = LoadPerm(DataDirFromEnvironment());
    return perm;
}

int SimplexNoise::FastFloor(float x) {
    if (std::isnan(x)) return 0;
    x = x < -1073741824.0f ? -1073741824.0f : (x > 1073741824.0f ? 1073741824.0f : x);
    const int i = static_cast<int>(x);
    return x > 0.0f ? i : i - 1;
}

void SimplexNoise::Grad1(int hash, float& gx) {
    const int h = hash & 15;
    gx = 1.0f + static_cast<float>(h & 7);
    if ((h & 8) != 0) gx = -gx;
}

void SimplexNoise::Grad2(int hash, float& gx, float& gy) {
    const auto& g = Grad2Table[static_cast<std::size_t>(hash & 7)];
    gx = g[0];
    gy = g[1];
}

void SimplexNoise::Grad3(int hash, float& gx, float& gy, float& gz) {
    const auto& g = Grad3Table[static_cast<std::size_t>(hash & 15)];
    gx = g[0];
    gy = g[1];
    gz = g[2];
}

float SimplexNoise::Noise1(float x) {
    float dx = 0.0f;
    return Noise1(x, dx);
}

float SimplexNoise::Noise1(float x, float& dx) {
    dx = 0.0f;
    if (!Prepare(x)) return 0.0f;
    const auto& perm = Perm();
    const int i0 = FastFloor(x);
    const float x0 = x - static_cast<float>(i0);
    const float x1 = x0 - 1.0f;

    float g0 = 0.0f, g1 = 0.0f;
    Grad1(perm[static_cast<std::size_t>(i0 & 255)], g0);
    Grad1(perm[static_cast<std::size_t>((i0 + 1) & 255)], g1);

    // Each corner adds (1 - x^2)^4 * g * x.
    const float x20 = x0 * x0;
    const float t0 = 1.0f - x20;
    const float t20 = t0 * t0;
    const float t40 = t20 * t20;
    const float x21 = x1 * x1;
    const float t1 = 1.0f - x21;
    const float t21 = t1 * t1;
    const float t41 = t21 * t21;

    const float n = t40 * g0 * x0 + t41 * g1 * x1;
    // d/dx of (1 - x^2)^4 g x = -8 (1 - x^2)^3 g x^2 + (1 - x^2)^4 g. Scaled as
    // the value is, so the derivative is that of the returned value.
    dx = Scale1 * (-8.0f * (t20 * t0 * g0 * x20 + t21 * t1 * g1 * x21) + t40 * g0 + t41 * g1);
    return Scale1 * n;
}

float SimplexNoise::Noise2(float x, float y) {
    float dx = 0.0f, dy = 0.0f;
    return Noise2WithDerivatives(x, y, dx, dy);
}

float SimplexNoise::Noise2WithDerivatives(float x, float y, float& dx, float& dy) {
    dx = 0.0f;
    dy = 0.0f;
    if (!Prepare(x) || !Prepare(y)) return 0.0f;
    const auto& perm = Perm();

    // Skew to find the cell, unskew to get the offset from its first corner.
    const float s = (x + y) * F2;
    const int i = FastFloor(x + s);
    const int j = FastFloor(y + s);
    const float t = static_cast<float>(i + j) * G2;
    const float x0 = x - (static_cast<float>(i) - t);
    const float y0 = y - (static_cast<float>(j) - t);

    // Lower or upper triangle of the cell.
    const int i1 = x0 > y0 ? 1 : 0;
    const int j1 = 1 - i1;

    const float cx[3] = {x0, x0 - static_cast<float>(i1) + G2, x0 - 1.0f + 2.0f * G2};
    const float cy[3] = {y0, y0 - static_cast<float>(j1) + G2, y0 - 1.0f + 2.0f * G2};
    const int ii = i & 255;
    const int jj = j & 255;
    const int hash[3] = {
        perm[static_cast<std::size_t>(ii + perm[static_cast<std::size_t>(jj)])],
        perm[static_cast<std::size_t>(ii + i1 + perm[static_cast<std::size_t>(jj + j1)])],
        perm[static_cast<std::size_t>(ii + 1 + perm[static_cast<std::size_t>(jj + 1)])],
    };

    float n = 0.0f, ddx = 0.0f, ddy = 0.0f;
    for (int c = 0; c < 3; ++c) {
        const float tc = 0.5f - cx[c] * cx[c] - cy[c] * cy[c];
        if (tc < 0.0f) continue;
        float gx = 0.0f, gy = 0.0f;
        Grad2(hash[c], gx, gy);
        const float t2 = tc * tc;
        const float t4 = t2 * t2;
        const float dot = gx * cx[c] + gy * cy[c];
        n += t4 * dot;
        // d/dx of t^4 (g . p) with t = 0.5 - |p|^2: -8 t^3 x (g . p) + t^4 gx.
        const float k = -8.0f * t2 * tc * dot;
        ddx += k * cx[c] + t4 * gx;
        ddy += k * cy[c] + t4 * gy;
    }
    dx = Scale2 * ddx;
    dy = Scale2 * ddy;
    return Scale2 * n;
}

float SimplexNoise::Noise3(float x, float y, float z) {
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    return Noise3WithDerivatives(x, y, z, dx, dy, dz);
}

float SimplexNoise::Noise3WithDerivatives(float x, float y, float z, float& dx, float& dy, float& dz) {
    dx = 0.0f;
    dy = 0.0f;
    dz = 0.0f;
    if (!Prepare(x) || !Prepare(y) || !Prepare(z)) return 0.0f;
    const auto& perm = Perm();

    const float s = (x + y + z) * F3;
    const int i = FastFloor(x + s);
    const int j = FastFloor(y + s);
    const int k = FastFloor(z + s);
    const float t = static_cast<float>(i + j + k) * G3;
    const float x0 = x - (static_cast<float>(i) - t);
    const float y0 = y - (static_cast<float>(j) - t);
    const float z0 = z - (static_cast<float>(k) - t);

    // Which of the six tetrahedra of the cell: the second and third corners
    // step along the axes in decreasing order of the offsets.
    int i1, j1, k1, i2, j2, k2;
    if (x0 >= y0) {
        if (y0 >= z0) {
            i1 = 1;
            j1 = 0;
            k1 = 0;
            i2 = 1;
            j2 = 1;
            k2 = 0;
        } else if (x0 >= z0) {
            i1 = 1;
            j1 = 0;
            k1 = 0;
            i2 = 1;
            j2 = 0;
            k2 = 1;
        } else {
            i1 = 0;
            j1 = 0;
            k1 = 1;
            i2 = 1;
            j2 = 0;
            k2 = 1;
        }
    } else {
        if (y0 < z0) {
            i1 = 0;
            j1 = 0;
            k1 = 1;
            i2 = 0;
            j2 = 1;
            k2 = 1;
        } else if (x0 < z0) {
            i1 = 0;
            j1 = 1;
            k1 = 0;
            i2 = 0;
            j2 = 1;
            k2 = 1;
        } else {
            i1 = 0;
            j1 = 1;
            k1 = 0;
            i2 = 1;
            j2 = 1;
            k2 = 0;
        }
    }

    const int oi[4] = {0, i1, i2, 1};
    const int oj[4] = {0, j1, j2, 1};
    const int ok[4] = {0, k1, k2, 1};
    const int ii = i & 255;
    const int jj = j & 255;
    const int kk = k & 255;

    float n = 0.0f, ddx = 0.0f, ddy = 0.0f, ddz = 0.0f;
    for (int c = 0; c < 4; ++c) {
        const float cx = x0 - static_cast<float>(oi[c]) + static_cast<float>(c) * G3;
        const float cy = y0 - static_cast<float>(oj[c]) + static_cast<float>(c) * G3;
        const float cz = z0 - static_cast<float>(ok[c]) + static_cast<float>(c) * G3;
        const float tc = 0.6f - cx * cx - cy * cy - cz * cz;
        if (tc < 0.0f) continue;
        const int h = perm[static_cast<std::size_t>(
            ii + oi[c] + perm[static_cast<std::size_t>(jj + oj[c] + perm[static_cast<std::size_t>(kk + ok[c])])])];
        float gx = 0.0f, gy = 0.0f, gz = 0.0f;
        Grad3(h, gx, gy, gz);
        const float t2 = tc * tc;
        const float t4 = t2 * t2;
        const float dot = gx * cx + gy * cy + gz * cz;
        n += t4 * dot;
        const float kf = -8.0f * t2 * tc * dot;
        ddx += kf * cx + t4 * gx;
        ddy += kf * cy + t4 * gy;
        ddz += kf * cz + t4 * gz;
    }
    dx = Scale3 * ddx;
    dy = Scale3 * ddy;
    dz = Scale3 * ddz;
    return Scale3 * n;
}
