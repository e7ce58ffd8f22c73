/*
 * Checks SimplexNoise from its permutation table upwards: loading and fallback, then FastFloor and
 * the gradient lookups, then the 1D, 2D and 3D noise built on them. The noise is judged by its
 * properties, namely zeros at whole numbers, agreement of analytic and numeric derivatives,
 * bounds, and finite results for bad coordinates. The data directory has to be in the environment
 * before the table is read, which a static initialiser takes care of.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "flight/atmosphere/SimplexNoise.h"

namespace {

const std::filesystem::path DataDir = SHUTTLE_TEST_DATA_DIR;

// The noise reads its table from $SHUTTLE_DATA_DIR; point it at the test data
// when the test program runs outside ctest.
const bool dataDirSet = [] { return ::setenv("SHUTTLE_DATA_DIR", SHUTTLE_TEST_DATA_DIR, 0) == 0; }();

std::vector<int> FileValues() {
    std::ifstream in(DataDir / "noise" / "perlin-permutation.txt");
    std::vector<int> v;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Commas become spaces so that plain stream extraction can read the numbers; the first
        // token that is not a number ends its line.
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        for (int value; fields >> value;) v.push_back(value);
    }
    return v;
}

// True when the second half repeats the first and the first holds each of 0..255 once. The repeat
// lets a sum of two table bytes, at most 510, serve as an index without wrapping.
bool IsDoubledPermutation(const std::array<std::uint8_t, 512>& p) {
    std::vector<int> first(p.begin(), p.begin() + 256);
    if (!std::equal(p.begin(), p.begin() + 256, p.begin() + 256)) return false;
    // Once sorted, a permutation of 0..255 has value i at position i; a duplicate or a gap shifts
    // at least one of them.
    std::sort(first.begin(), first.end());
    for (int i = 0; i < 256; ++i)
        if (first[static_cast<std::size_t>(i)] != i) return false;
    return true;
}

// Sample points covering cell corners, whole numbers, negatives and both
// sides of zero.
const float Points[] = {-7.25f, -3.0f, -1.0f, -0.999f, -0.5f, -0.01f, 0.0f,  0.01f,
                        0.3f,   0.5f,  0.77f, 1.0f,    2.5f,  3.14f,  10.9f, 123.456f};

}  // namespace

TEST(NoiseTest, PermutationComesFromTheDataFile) {
    ASSERT_TRUE(dataDirSet);
    const auto values = FileValues();
    ASSERT_EQ(values.size(), 256u);
    const auto& perm = SimplexNoise::Perm();
    // The index i % 256 checks both halves of the doubled table against the single copy in the
    // file.
    for (std::size_t i = 0; i < 512; ++i) ASSERT_EQ(perm[i], values[i % 256]) << i;
    EXPECT_TRUE(IsDoubledPermutation(perm));
}

// A missing or malformed table gives a warning and a fixed generated
// permutation, the same on every call.
TEST(NoiseTest, MissingPermutationFallsBackToAGeneratedOne) {
    const auto temp = std::filesystem::temp_directory_path() / ("noise-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(temp / "noise");
    const std::string bad[] = {
        "1, 2, 3\n",                        // too short
        std::string(256 * 3, ' ') + "x\n",  // not numbers
    };
    std::vector<std::filesystem::path> dirs = {"/nonexistent/shuttle-data", ""};
    std::vector<std::string> contents;
    {
        // A duplicate value: 0 twice, 255 missing.
        std::string dup;
        // This table has 256 values, all in range, so neither a length check nor a range check
        // rejects it; finding the repeated 0 does.
        for (int i = 0; i < 256; ++i) dup += std::to_string(i == 255 ? 0 : i) + (i % 16 == 15 ? "\n" : ", ");
        contents = {bad[0], bad[1], dup};
    }
    const auto reference = SimplexNoise::LoadPerm(DataDir);
    std::array<std::uint8_t, 512> generated{};
    for (std::size_t k = 0; k < dirs.size() + contents.size(); ++k) {
        std::filesystem::path dir;
        if (k < dirs.size()) {
            dir = dirs[k];
        } else {
            dir = temp;
            // The temporary stream is destroyed at the end of this statement, so the file is
            // complete before LoadPerm opens it. Opening it also truncates the contents of the
            // previous round.
            std::ofstream(temp / "noise" / "perlin-permutation.txt") << contents[k - dirs.size()];
        }
        engine::LogCapture log;
        const auto p = SimplexNoise::LoadPerm(dir);
        EXPECT_EQ(log.Count("using a generated permutation"), 1) << k;
        EXPECT_TRUE(IsDoubledPermutation(p)) << k;
        // Proves that the generated table was used and not the real one from some other directory.
        EXPECT_NE(p, reference);
        // The first round sets the baseline, and each later kind of bad input must produce the
        // identical table.
        if (k == 0) generated = p;
        EXPECT_EQ(p, generated) << k;
    }
    std::filesystem::remove_all(temp);
}

TEST(NoiseTest, BuildingBlocks) {
    struct FloorCase {
        float x;
        int expected;
    };
    // FastFloor differs from std::floor at zero and at negative whole numbers, where it returns
    // the cell below: 0 gives -1 and -1 gives -2. Fractions such as -2.5 round down to -3 as
    // usual, and NaN gives 0.
    for (const FloorCase& c :
         {FloorCase{1.5f, 1}, FloorCase{2.0f, 2}, FloorCase{0.25f, 0}, FloorCase{0.0f, -1}, FloorCase{-0.5f, -1},
          FloorCase{-1.0f, -2}, FloorCase{-2.5f, -3}, FloorCase{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        EXPECT_EQ(SimplexNoise::FastFloor(c.x), c.expected) << c.x;
    }
    // Converting a float this large to int is undefined in C++, so FastFloor has to limit it
    // first. The test asks for a large result of the right sign and leaves the exact limit open.
    EXPECT_GT(SimplexNoise::FastFloor(1e30f), 1000000000);
    EXPECT_LT(SimplexNoise::FastFloor(-1e30f), -1000000000);

    struct GradCase {
        int hash;
        float g;
    };
    // The low three bits give a size of 1 to 8 and the next bit the sign: 7 is 8, 8 is -1, 15 is
    // -8. Higher bits are ignored, so 16 gives the same as 0.
    for (const GradCase& c : {GradCase{0, 1.0f}, GradCase{7, 8.0f}, GradCase{8, -1.0f}, GradCase{15, -8.0f},
                              GradCase{16, 1.0f}, GradCase{255, -8.0f}}) {
        float g = 0.0f;
        SimplexNoise::Grad1(c.hash, g);
        EXPECT_EQ(g, c.g) << c.hash;
    }
    // Hashes up to 63 run through the 8 masked 2D indices eight times and the 16 masked 3D indices
    // four times, which shows that the upper bits have no effect.
    for (int h = 0; h < 64; ++h) {
        float gx, gy, gz;
        SimplexNoise::Grad2(h, gx, gy);
        EXPECT_EQ(gx, SimplexNoise::Grad2Table[static_cast<std::size_t>(h & 7)][0]);
        EXPECT_EQ(gy, SimplexNoise::Grad2Table[static_cast<std::size_t>(h & 7)][1]);
        SimplexNoise::Grad3(h, gx, gy, gz);
        const auto& g3 = SimplexNoise::Grad3Table[static_cast<std::size_t>(h & 15)];
        EXPECT_EQ(gx, g3[0]);
        EXPECT_EQ(gy, g3[1]);
        EXPECT_EQ(gz, g3[2]);
    }
}

TEST(NoiseTest, Noise1IsZeroAtWholeNumbers) {
    for (int i = -300; i <= 300; ++i) {
        // At a whole number one cell corner is at distance 0, where its gradient term vanishes,
        // and the other at distance 1, where the falloff reaches zero. This holds whichever of the
        // two adjoining cells FastFloor picks.
        EXPECT_EQ(SimplexNoise::Noise1(static_cast<float>(i)), 0.0f) << i;
    }
    // ... and is not zero in between.
    int nonzero = 0;
    // Each comparison adds 0 or 1 over 600 cells, so as many as 99 zeros between whole numbers
    // still pass.
    for (int i = -300; i < 300; ++i) nonzero += SimplexNoise::Noise1(static_cast<float>(i) + 0.37f) != 0.0f;
    EXPECT_GT(nonzero, 500);
}

// Analytic derivatives agree with central differences, also across cell
// boundaries and at zero where FastFloor takes the lower cell.
TEST(NoiseTest, DerivativesMatchFiniteDifferences) {
    // The step balances curvature against float rounding. Near 123.456 neighbouring floats are
    // about 7.6e-6 apart, which can shift a step of 1e-3 by some 0.4 percent, so a smaller step
    // would need a wider tolerance.
    constexpr float h = 1e-3f;
    constexpr double tolerance = 2e-2;
    for (float x : Points) {
        float dx = 0.0f, ignored = 0.0f;
        SimplexNoise::Noise1(x, dx);
        // The values are widened before the subtraction so that the difference of two nearly equal
        // floats is not rounded once more.
        const double fd = (static_cast<double>(SimplexNoise::Noise1(x + h, ignored)) -
                           static_cast<double>(SimplexNoise::Noise1(x - h, ignored))) /
                          (2.0 * h);
        EXPECT_NEAR(dx, fd, tolerance) << "1D at " << x;
    }
    for (float x : Points) {
        for (float y : {-2.2f, -0.4f, 0.0f, 0.9f, 5.5f}) {
            float dx = 0.0f, dy = 0.0f;
            SimplexNoise::Noise2WithDerivatives(x, y, dx, dy);
            const double fx =
                (static_cast<double>(SimplexNoise::Noise2(x + h, y)) - SimplexNoise::Noise2(x - h, y)) / (2.0 * h);
            const double fy =
                (static_cast<double>(SimplexNoise::Noise2(x, y + h)) - SimplexNoise::Noise2(x, y - h)) / (2.0 * h);
            EXPECT_NEAR(dx, fx, tolerance) << "2D at " << x << "," << y;
            EXPECT_NEAR(dy, fy, tolerance) << "2D at " << x << "," << y;
        }
    }
    // The 3D kernel (radius squared 0.6) reaches a little past its simplex, so
    // the published 3D noise has small steps across simplex faces, which lie
    // on whole and zero coordinates among others; its derivatives are checked
    // at points off those faces.
    for (float x : {-6.83f, -2.41f, 0.137f, 1.618f, 4.29f}) {
        for (float y : {-3.77f, 0.283f, 2.09f}) {
            for (float z : {-1.13f, 0.61f, 3.33f}) {
                float ex = 0.0f, ey = 0.0f, ez = 0.0f;
                SimplexNoise::Noise3WithDerivatives(x, y, z, ex, ey, ez);
                auto n = [](float a, float b, float c) { return static_cast<double>(SimplexNoise::Noise3(a, b, c)); };
                EXPECT_NEAR(ex, (n(x + h, y, z) - n(x - h, y, z)) / (2.0 * h), tolerance) << x << "," << y << "," << z;
                EXPECT_NEAR(ey, (n(x, y + h, z) - n(x, y - h, z)) / (2.0 * h), tolerance) << x << "," << y << "," << z;
                EXPECT_NEAR(ez, (n(x, y, z + h) - n(x, y, z - h)) / (2.0 * h), tolerance) << x << "," << y << "," << z;
            }
        }
    }
}

// Values stay within -1..1, vary, and the plain variants return what the
// variants with derivatives do.
TEST(NoiseTest, ValuesAreBoundedAndConsistent) {
    float lo[3] = {1, 1, 1}, hi[3] = {-1, -1, -1};
    for (int i = 0; i < 4000; ++i) {
        // The points follow a slanted line with x from -50 to about 51, so the 2D and 3D samples
        // pass through many cells at varying offsets.
        const float x = -50.0f + 0.0253f * static_cast<float>(i);
        const float y = 0.71f * x + 3.0f;
        const float z = 13.0f - 0.37f * x;
        float d1, d2x, d2y, d3x, d3y, d3z;
        const float n1 = SimplexNoise::Noise1(x, d1);
        const float n2 = SimplexNoise::Noise2WithDerivatives(x, y, d2x, d2y);
        const float n3 = SimplexNoise::Noise3WithDerivatives(x, y, z, d3x, d3y, d3z);
        EXPECT_EQ(n1, SimplexNoise::Noise1(x));
        EXPECT_EQ(n2, SimplexNoise::Noise2(x, y));
        EXPECT_EQ(n3, SimplexNoise::Noise3(x, y, z));
        const float n[3] = {n1, n2, n3};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], n[k]);
            hi[k] = std::max(hi[k], n[k]);
        }
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(lo[k], -1.0f) << k + 1 << "D";
        EXPECT_LE(hi[k], 1.0f) << k + 1 << "D";
        // Guards against noise that is bounded but almost flat: each dimension must swing past 0.4
        // both ways.
        EXPECT_LT(lo[k], -0.4f) << k + 1 << "D";
        EXPECT_GT(hi[k], 0.4f) << k + 1 << "D";
    }
}

// Non-finite coordinates give 0 with zero derivatives; huge ones stay finite.
TEST(NoiseTest, BadCoordinatesGiveFiniteNoise) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        // The starting value 9 shows that the derivatives are really written, not left alone when
        // the function returns early.
        float a = 9, b = 9, c = 9;
        EXPECT_EQ(SimplexNoise::Noise1(bad, a), 0.0f);
        EXPECT_EQ(a, 0.0f);
        // A single bad coordinate is enough to make the whole result 0, even when the others are
        // ordinary numbers.
        EXPECT_EQ(SimplexNoise::Noise2WithDerivatives(1.3f, bad, a, b), 0.0f);
        EXPECT_EQ(a + b, 0.0f);
        EXPECT_EQ(SimplexNoise::Noise3WithDerivatives(bad, 0.5f, 2.0f, a, b, c), 0.0f);
        EXPECT_EQ(a + b + c, 0.0f);
    }
    for (float big : {1e7f, -3e9f, 3.4e38f, -3.4e38f}) {
        float a, b, c;
        const float n1 = SimplexNoise::Noise1(big + 0.0f, a);
        EXPECT_TRUE(std::isfinite(n1) && std::isfinite(a)) << big;
        EXPECT_TRUE(std::isfinite(SimplexNoise::Noise2WithDerivatives(big, -big, a, b)) && std::isfinite(a) &&
                    std::isfinite(b))
            << big;
        // For 3.4e38 the sum of the three coordinates is about 6.8e38, beyond the float maximum of
        // roughly 3.4e38, so adding them directly in float would give infinity.
        EXPECT_TRUE(std::isfinite(SimplexNoise::Noise3WithDerivatives(big, 1.5f, big, a, b, c)) && std::isfinite(a) &&
                    std::isfinite(b) && std::isfinite(c))
            << big;
    }
    // Large coordinates keep the 1D lattice's period of 256.
    EXPECT_FLOAT_EQ(SimplexNoise::Noise1(16777216.0f + 0.0f), SimplexNoise::Noise1(0.0f));
}
