// A volume texture: width × height × depth texels of four floats, held on the CPU
// and uploaded by the GL device when a shader samples it (sampler3D). Texel (x, y, z)
// is element x + width × (y + height × z).
#pragma once

#include <span>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class Texture3D : public Texture {
public:
    // Sizes below 1 are raised to 1; texels start transparent black.
    Texture3D(int width, int height, int depth);

    int depth() const { return depth_; }
    // A whole volume; refused (false) when the count differs.
    bool SetPixels(std::span<const Color> texels);
    const std::vector<Color>& GetPixels() const { return texels_; }
    // Outside the volume: GetPixel clamps, SetPixel ignores.
    Color GetPixel(int x, int y, int z) const;
    void SetPixel(int x, int y, int z, Color c);
    void Apply() { Touch(); }

    // Not a 2D image: no pixels.
    std::span<const Color32> pixels() const override { return {}; }

private:
    int depth_;
    std::vector<Color> texels_;
};

}  // namespace engine
