/*
 * Keeps a duplicate-free list of shader variants and has the current render service's backend
 * compile them all, remembering whether every one succeeded.
 */
#include "engine/render/ShaderVariantCollection.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

bool ShaderVariantCollection::Add(const ShaderVariant& variant) {
    // Keywords compare in order, so the same ones listed differently count as another variant.
    if (!variant.shader || Contains(variant)) return false;
    variants_.push_back(variant);
    // The new entry has not been compiled yet, so an earlier success no longer holds.
    warmedUp_ = false;
    return true;
}

bool ShaderVariantCollection::Contains(const ShaderVariant& variant) const {
    return std::find(variants_.begin(), variants_.end(), variant) != variants_.end();
}

int ShaderVariantCollection::shaderCount() const {
    std::set<const Shader*> shaders;
    for (const ShaderVariant& v : variants_) shaders.insert(v.shader);
    return static_cast<int>(shaders.size());
}

void ShaderVariantCollection::WarmUp() {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Log::Warning("ShaderVariantCollection.WarmUp: no render service");
        return;
    }
    bool all = true;
    // The call stands left of && so that one failure does not stop the remaining variants from
    // compiling.
    for (const ShaderVariant& v : variants_) all = rs->backend().WarmUpShader(*v.shader, v.keywords) && all;
    warmedUp_ = all;
}

}  // namespace engine
