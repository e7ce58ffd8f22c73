// Simplex noise with analytic derivatives in one, two and three dimensions
// (the public-domain sdnoise reference form). The tables are complete before
// the first call and never change, so any thread may call these functions.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

class SimplexNoise {
public:
    // Value in -1..1. Non-finite coordinates give 0 (and zero derivatives).
    static float Noise1(float x);
    static float Noise1(float x, float& dx);
    static float Noise2(float x, float y);
    static float Noise2WithDerivatives(float x, float y, float& dx, float& dy);
    static float Noise3(float x, float y, float z);
    static float Noise3WithDerivatives(float x, float y, float z, float& dx, float& dy, float& dz);

    // Building blocks.
    static void Grad1(int hash, float& gx);
    static void Grad2(int hash, float& gx, float& gy);
    static void Grad3(int hash, float& gx, float& gy, float& gz);
    // Integer part for x > 0, integer part minus one otherwise.
    static int FastFloor(float x);

    // The permutation of 0..255, stored twice (512 entries). Read on first use
    // from $SHUTTLE_DATA_DIR/noise/perlin-permutation.txt.
    static const std::array<std::uint8_t, 512>& Perm();

    // Builds the doubled permutation from the file in dataDir/noise/. When the
    // file is missing or malformed it logs once per call and returns a fixed
    // permutation generated deterministically instead.
    static std::array<std::uint8_t, 512> LoadPerm(const std::filesystem::path& dataDir);

    static constexpr std::array<std::array<float, 2>, 8> Grad2Table{{
        {-1.0f, -1.0f},
        {1.0f, 0.0f},
        {-1.0f, 0.0f},
        {1.0f, 1.0f},
        {-1.0f, 1.0f},
        {0.0f, -1.0f},
        {0.0f, 1.0f},
        {1.0f, -1.0f},
    }};
    static constexpr std::array<std::array<float, 3>, 16> Grad3Table{{
        {1.0f, 0.0f, 1.0f},
        {0.0f, 1.0f, 1.0f},
        {-1.0f, 0.0f, 1.0f},
        {0.0f, -1.0f, 1.0f},
        {1.0f, 0.0f, -1.0f},
        {0.0f, 1.0f, -1.0f},
        {-1.0f, 0.0f, -1.0f},
        {0.0f, -1.0f, -1.0f},
        {1.0f, -1.0f, 0.0f},
        {1.0f, 1.0f, 0.0f},
        {-1.0f, 1.0f, 0.0f},
        {-1.0f, -1.0f, 0.0f},
        {1.0f, 0.0f, 1.0f},
        {-1.0f, 0.0f, 1.0f},
        {0.0f, 1.0f, -1.0f},
        {0.0f, -1.0f, -1.0f},
    }};
};
