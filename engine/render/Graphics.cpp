#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/ComputeBuffer.h"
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
    if (clearColor) target->StoreClear(backgroundColor);
    if (clearDepth) target->StoreDepthClear();
}

}  // namespace engine

namespace engine {

namespace {
bool ProceduralCommon(const Material& material, const char* what, ProceduralDrawCall& call) {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Log::Error(std::string(what) + ": no render service");
        return false;
    }
    if (!rs->currentCamera()) {
        Log::Error(std::string(what) + ": no camera is rendering");
        return false;
    }
    call.material = &material;
    const Material::ActivePass& active = Material::activePass();
    call.pass = active.material.get() == &material ? active.pass : 0;
    return true;
}
}  // namespace

void Graphics::DrawProcedural(const Material& material, MeshTopology topology, int vertexCount, int instanceCount) {
    ProceduralDrawCall call;
    if (!ProceduralCommon(material, "Graphics.DrawProcedural", call)) return;
    if (vertexCount < 0 || instanceCount < 0) {
        Log::Error("Graphics.DrawProcedural: negative vertex or instance count");
        return;
    }
    call.topology = topology;
    call.vertexCount = vertexCount;
    call.instanceCount = instanceCount;
    RenderSystem::Current()->DrawProcedural(call);
}

void Graphics::DrawProceduralIndirect(const Material& material, MeshTopology topology, const ComputeBuffer& arguments,
                                      size_t argsOffset) {
    ProceduralDrawCall call;
    if (!ProceduralCommon(material, "Graphics.DrawProceduralIndirect", call)) return;
    if (!arguments.IsValid()) {
        Log::Error("Graphics.DrawProceduralIndirect: the arguments buffer is released");
        return;
    }
    const size_t size = static_cast<size_t>(arguments.count()) * static_cast<size_t>(arguments.stride());
    if (argsOffset % 4 != 0 || argsOffset > size || size - argsOffset < 16) {
        Log::Error("Graphics.DrawProceduralIndirect: four ints at offset " + std::to_string(argsOffset) +
                   " do not fit the arguments buffer of " + std::to_string(size) + " bytes");
        return;
    }
    call.topology = topology;
    call.arguments = &arguments;
    call.argumentsOffset = argsOffset;
    RenderSystem::Current()->DrawProcedural(call);
}

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, const Material* material, int pass) {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Log::Error("Graphics.Blit: no render service");
        return;
    }
    rs->Blit(source, destination, material, pass);
}

}  // namespace engine
