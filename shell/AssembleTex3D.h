// Builds a volume texture from 2D slices (layers sorted by texture name), for volumetric effects.
//
// The engine has no 3D texture yet, so the volume is kept here as its voxel colours: 8-bit RGBA,
// no mipmaps, voxel (x, y, z) at z × W × H + y × W + x.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"

namespace ZELT::Utility {

struct VolumeTexture {
    int width = 0;
    int height = 0;
    int depth = 0;
    std::vector<engine::Color32> voxels;
};

class AssembleTex3D : public engine::Component {
public:
    std::shared_ptr<VolumeTexture> _volumeBuffer;
    int volumeWidth = 512;
    int volumeHeight = 512;
    int volumeDepth = 128;
    // The layers, set by the scene builder.
    std::vector<std::shared_ptr<engine::Texture2D>> slices;
    // Multiplies each voxel's alpha by its red channel.
    bool increaseVisiblity = false;

    // Sorts the slices by name and fills a new volume: layer z takes the slice at
    // floor(sum) where sum advances by (n − 1) / depth before each layer, sampled bilinearly at
    // (x / W, y / H). Logs an error and builds nothing without slices, with a missing slice or
    // with a size below 1.
    void AssembleTexture();

    // The texture's colour at texture coordinates (u, v), filtered between the four nearest
    // pixel centres; outside the texture it repeats or clamps as the texture's wrap mode says.
    static engine::Color SampleBilinear(const engine::Texture2D& texture, float u, float v);
};

}  // namespace ZELT::Utility
