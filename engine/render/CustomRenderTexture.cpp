/*
 * Redraws the texture from its material the requested number of times, counting each pass even
 * when no render service exists to draw it.
 */
#include "engine/render/CustomRenderTexture.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

int CustomRenderTexture::Update(int count) {
    if (!material_ || count <= 0) return 0;
    for (int i = 0; i < count; ++i) {
        if (RenderSystem::Current()) Graphics::Blit(nullptr, this, material_.get());
        ++updates_;
    }
    return count;
}

}  // namespace engine
