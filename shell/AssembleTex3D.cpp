/*
 * Builds a volume of voxels from a list of 2D slices by sampling one slice for each depth layer.
 * The input is checked first, and each failure logs an error and returns with the previous volume
 * still in place.
 */
#include "shell/AssembleTex3D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"

namespace ZELT::Utility {

namespace {

// For `size` 4, index -1 becomes 0 when clamping and 3 otherwise, since % keeps the minus sign.
// Every mode but Clamp repeats.
int WrapIndex(int i, int size, engine::TextureWrapMode mode) {
    if (mode == engine::TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
    const int m = i % size;
    return m < 0 ? m + size : m;
}

}  // namespace

engine::Color AssembleTex3D::SampleBilinear(const engine::Texture2D& texture, float u, float v) {
    const int w = texture.width();
    const int h = texture.height();
    const auto pixels = texture.pixels();
    // Guards the indexing below: an empty texture or too few pixels gives a clear colour.
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        return engine::Color::clear();
    }
    // Texel centres lie at half steps. With w = 4, u = 0 gives fx = -0.5, so x0 = -1 and tx = 0.5:
    // an even mix of texel 0 and its wrapped or clamped neighbour.
    const float fx = u * static_cast<float>(w) - 0.5f;
    const float fy = v * static_cast<float>(h) - 0.5f;
    const float x0f = std::floor(fx);
    const float y0f = std::floor(fy);
    const float tx = fx - x0f;
    const float ty = fy - y0f;
    const int x0 = static_cast<int>(x0f);
    const int y0 = static_cast<int>(y0f);
    const engine::TextureWrapMode mode = texture.wrapMode();
    auto at = [&](int x, int y) {
        const int xi = WrapIndex(x, w, mode);
        const int yi = WrapIndex(y, h, mode);
        return pixels[static_cast<std::size_t>(yi) * static_cast<std::size_t>(w) + static_cast<std::size_t>(xi)]
            .ToColor();
    };
    const engine::Color bottom = engine::Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
    const engine::Color top = engine::Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return engine::Color::LerpUnclamped(bottom, top, ty);
}

void AssembleTex3D::AssembleTexture() {
    if (slices.empty()) {
        engine::Log::Error("AssembleTex3D: no slices to assemble");
        return;
    }
    if (std::any_of(slices.begin(), slices.end(), [](const auto& s) { return s == nullptr; })) {
        engine::Log::Error("AssembleTex3D: a slice is missing");
        return;
    }
    if (volumeWidth < 1 || volumeHeight < 1 || volumeDepth < 1) {
        engine::Log::Error("AssembleTex3D: the volume size must be at least 1 in each direction");
        return;
    }
    // Names set the depth order and are compared as text, so "s10" sorts before "s2". The member
    // list itself is reordered.
    std::sort(slices.begin(), slices.end(), [](const auto& a, const auto& b) { return a->name() < b->name(); });

    auto volume = std::make_shared<VolumeTexture>();
    volume->width = volumeWidth;
    volume->height = volumeHeight;
    volume->depth = volumeDepth;
    const std::size_t W = static_cast<std::size_t>(volumeWidth);
    const std::size_t H = static_cast<std::size_t>(volumeHeight);
    const std::size_t D = static_cast<std::size_t>(volumeDepth);
    volume->voxels.resize(W * H * D);

    const int n = static_cast<int>(slices.size());
    const float step = static_cast<float>(n - 1) / static_cast<float>(volumeDepth);
    float sum = 0.0f;
    for (std::size_t z = 0; z < D; ++z) {
        sum += step;
        // Three slices over a depth of 4 give step 0.5, sums 0.5, 1, 1.5, 2 and slices 0, 1, 1, 2.
        // Layers are not blended; the clamp keeps a rounded sum in range.
        const int index = std::clamp(static_cast<int>(std::floor(sum)), 0, n - 1);
        const engine::Texture2D& slice = *slices[static_cast<std::size_t>(index)];
        for (std::size_t x = 0; x < W; ++x) {
            for (std::size_t y = 0; y < H; ++y) {
                engine::Color c = SampleBilinear(slice, static_cast<float>(x) / static_cast<float>(W),
                                                 static_cast<float>(y) / static_cast<float>(H));
                // Scales opacity by red: alpha 1 with red 0.25 becomes 0.25.
                if (increaseVisiblity) c.a *= c.r;
                // x runs fastest, then y, then z: with W = 4 and H = 3, voxel (1, 2, 1) is at 12 +
                // 8 + 1 = 21.
                volume->voxels[z * W * H + y * W + x] = engine::Color32::From(c);
            }
        }
    }
    _volumeBuffer = std::move(volume);
}

}  // namespace ZELT::Utility
