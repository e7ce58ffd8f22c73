// A render texture whose pixels a material makes: each update draws the material over the
// whole texture.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class Material;

class CustomRenderTexture : public RenderTexture {
public:
    CustomRenderTexture(int width, int height, RenderTextureFormat format = RenderTextureFormat::ARGB32)
        : RenderTexture(width, height, 0, format) {}

    // The material that draws the texture; nullptr leaves updates without effect.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    // Draws the material count times now (through the current render service when one
    // exists); returns the number of draws done, 0 without a material.
    int Update(int count = 1);
    // Draws done since creation.
    int updateCount() const { return updates_; }

private:
    std::shared_ptr<Material> material_;
    int updates_ = 0;
};

}  // namespace engine
