/*
 * Keeps a volume of colours in one flat array, with x varying fastest, then y, then z. The
 * constructor sizes the array to width × height × depth, and the two pixel accessors bring or hold
 * their coordinates inside those sizes before they index it.
 */
#include "engine/render/Texture3D.h"

#include <algorithm>

namespace engine {

Texture3D::Texture3D(int width, int height, int depth) : depth_(std::max(1, depth)) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // Widened to size_t before multiplying: 2048 × 2048 × 1024 is 2^32, too large for a 32-bit
    // int.
    texels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(depth_),
                   Color{0, 0, 0, 0});
}

bool Texture3D::SetPixels(std::span<const Color> texels) {
    if (texels.size() != texels_.size()) return false;
    std::copy(texels.begin(), texels.end(), texels_.begin());
    return true;
}

Color Texture3D::GetPixel(int x, int y, int z) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    z = std::clamp(z, 0, depth_ - 1);
    // In a 4 × 3 × 2 volume, (1, 2, 1) is element 1 + 4 × (2 + 3 × 1) = 21.
    return texels_[static_cast<size_t>(x) +
                   static_cast<size_t>(width_) *
                       (static_cast<size_t>(y) + static_cast<size_t>(height_) * static_cast<size_t>(z))];
}

void Texture3D::SetPixel(int x, int y, int z, Color c) {
    if (x < 0 || y < 0 || z < 0 || x >= width_ || y >= height_ || z >= depth_) return;
    texels_[static_cast<size_t>(x) +
            static_cast<size_t>(width_) *
                (static_cast<size_t>(y) + static_cast<size_t>(height_) * static_cast<size_t>(z))] = c;
}

}  // namespace engine
