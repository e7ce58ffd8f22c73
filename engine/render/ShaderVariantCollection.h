// A list of shader variants (a shader and its keywords) to compile ahead of use, so
// that the first frame that needs one does not stall on it.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

class ShaderVariantCollection {
public:
    struct ShaderVariant {
        const Shader* shader = nullptr;
        std::vector<std::string> keywords;
        friend bool operator==(const ShaderVariant& a, const ShaderVariant& b) {
            return a.shader == b.shader && a.keywords == b.keywords;
        }
    };

    // False (nothing added) for a variant already listed or without a shader.
    bool Add(const ShaderVariant& variant);
    bool Contains(const ShaderVariant& variant) const;
    int variantCount() const { return static_cast<int>(variants_.size()); }
    int shaderCount() const;
    const std::vector<ShaderVariant>& variants() const { return variants_; }

    // Hands every variant to the current render service's backend to compile
    // (RenderBackend::WarmUpShader); isWarmedUp is true once they all compiled.
    // Without a render service nothing is compiled and it stays false.
    void WarmUp();
    bool isWarmedUp() const { return warmedUp_; }

private:
    std::vector<ShaderVariant> variants_;
    bool warmedUp_ = false;
};

}  // namespace engine
