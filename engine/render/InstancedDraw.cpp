// Instanced draws: queued by Graphics::DrawMeshInstanced, drawn by each camera of the
// frame; backends without instancing get one draw per instance.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Fallback that expands one instanced call into single draws, in matrix order. call.matrices must
// point at call.count matrices or more; a count of 0 draws nothing. The layer and shadow fields
// are not passed on to the DrawCall.
void RenderBackend::DrawInstanced(const InstancedDrawCall& call) {
    for (int first = 0; first < call.count; first += kInstanceBatch) {
        // The last batch is cut short so that no index reaches call.count: with a batch size of 4,
        // a count of 10 would give 0..3, 4..7 and 8..9.
        const int last = std::min(call.count, first + kInstanceBatch);
        for (int i = first; i < last; ++i) {
            DrawCall d;
            d.mesh = call.mesh;
            d.submesh = call.submesh;
            d.material = call.material;
            d.pass = call.pass;
            d.model = call.matrices[i];
            d.block = call.block;
            Draw(d);
        }
    }
}

void RenderSystem::QueueInstanced(const InstancedDrawCall& call, std::shared_ptr<const Material> keep) {
    QueuedInstanced q;
    q.call = call;
    // The draw happens later in the frame, when the caller's array may be gone, so the matrices
    // are copied here.
    q.matrices.assign(call.matrices, call.matrices + call.count);
    // Drops the pointer to the caller's array; it has to be set to the entry's own matrices before
    // the call is drawn.
    q.call.matrices = nullptr;
    q.keep = std::move(keep);
    instanced_.push_back(std::move(q));
}

void Graphics::DrawMeshInstanced(const Mesh& mesh, int submeshIndex, std::shared_ptr<const Material> material,
                                 std::span<const Matrix4x4> matrices, int count,
                                 const MaterialPropertyBlock* properties, ShadowCastingMode castShadows,
                                 bool receiveShadows, int layer) {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Log::Error("Graphics.DrawMeshInstanced: no render service");
        return;
    }
    if (!material) {
        Log::Error("Graphics.DrawMeshInstanced: no material");
        return;
    }
    // With 3 matrices, counts 0 to 3 pass and 4 is refused. A count below the span's size uses
    // only the leading matrices.
    if (count < 0 || static_cast<size_t>(count) > matrices.size()) {
        Log::Error("Graphics.DrawMeshInstanced: count " + std::to_string(count) + " outside the " +
                   std::to_string(matrices.size()) + " matrices given");
        return;
    }
    // Unlike in DrawMeshNow, a negative index does not mean every sub-mesh here.
    if (submeshIndex < 0 || submeshIndex >= mesh.subMeshCount()) {
        Log::Error("Graphics.DrawMeshInstanced: sub-mesh " + std::to_string(submeshIndex) + " does not exist in '" +
                   mesh.name() + "'");
        return;
    }
    InstancedDrawCall call;
    call.mesh = &mesh;
    call.submesh = submeshIndex;
    call.material = material.get();
    call.matrices = matrices.data();
    call.count = count;
    call.block = properties;
    call.shadowCastingMode = static_cast<int>(castShadows);
    call.receiveShadows = receiveShadows;
    call.layer = layer;
    // call.material was read before this move. The raw pointer stays good because the queue entry
    // takes over the ownership.
    rs->QueueInstanced(call, std::move(material));
}

}  // namespace engine

namespace engine {

void Graphics::DrawMeshOrtho(RenderTexture* destination, const Material& material, int pass, const Mesh& mesh) {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Log::Error("Graphics.DrawMeshOrtho: no render service");
        return;
    }
    // The draw opens and closes a camera of its own on the backend, which must not happen between
    // another camera's BeginCamera and EndCamera.
    if (rs->currentCamera()) {
        Log::Error("Graphics.DrawMeshOrtho: refused while a camera renders");
        return;
    }
    if (pass < 0 || pass >= material.passCount()) {
        Log::Error("Graphics.DrawMeshOrtho: pass " + std::to_string(pass) + " outside the material's passes");
        return;
    }
    CameraRenderInfo info;
    info.width = destination ? destination->width() : rs->screenWidth();
    info.height = destination ? destination->height() : rs->screenHeight();
    info.clearFlags = CameraClearFlags::Depth;
    info.target = destination;
    // The unit square onto clip space −1..1; depth passes through.
    info.projection = Matrix4x4::TRS(Vector3{-1.0f, -1.0f, 0.0f}, Quaternion::identity(), Vector3{2.0f, 2.0f, 1.0f});
    // The projection scales by 2 and then shifts by -1, so x = 0, 0.5 and 1 land on -1, 0 and 1.
    // Each BeginCamera needs the EndCamera below, so nothing in the loop may return early.
    rs->backend().BeginCamera(info);
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        DrawCall call;
        call.mesh = &mesh;
        call.submesh = s;
        call.material = &material;
        call.pass = pass;
        call.immediate = true;
        rs->backend().Draw(call);
    }
    rs->backend().EndCamera();
}

}  // namespace engine
