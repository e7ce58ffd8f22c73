/*
 * Forwards an immediate mesh draw to the current RenderSystem, and turns a clear into stored
 * clears on the active render texture.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, int submeshIndex) {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Log::Error("Graphics.DrawMeshNow: no render service");
        return;
    }
    rs->DrawImmediate(mesh, matrix, submeshIndex);
}

void Graphics::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor) {
    const std::shared_ptr<RenderTexture> target = RenderTexture::active();
    if (!target) return;
    // The two flags act independently; with both false the target stays untouched.
    if (clearColor) target->StoreClear(backgroundColor);
    if (clearDepth) target->StoreDepthClear();
}

}  // namespace engine
