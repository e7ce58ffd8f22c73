#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ComputeDevice.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"

namespace engine {

namespace {
std::vector<RenderSystem*>& Live() {
    static std::vector<RenderSystem*> live;
    return live;
}
}  // namespace

RenderSystem::RenderSystem(World& world, std::unique_ptr<RenderBackend> backend)
    : world_(&world), backend_(backend ? std::move(backend) : std::make_unique<RecordingBackend>()) {
    service_ = world_->AddService(LoopPhase::Render, [this] { RenderFrame(); });
    Live().push_back(this);
}

RenderSystem::~RenderSystem() {
    world_->RemoveService(service_);
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    Material::ClearActivePass();
}

RenderSystem* RenderSystem::Current() {
    auto& live = Live();
    World* w = World::CurrentOrNull();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (w && &(*it)->world() == w) return *it;
    return live.empty() ? nullptr : live.back();
}

RecordingBackend* RenderSystem::recording() const { return dynamic_cast<RecordingBackend*>(backend_.get()); }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    if (current_) {
        Log::Error("RenderSystem.SetBackend: refused while a camera renders");
        return;
    }
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingBackend>();
}

void RenderSystem::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void RenderSystem::RenderFrame() {
    ++frames_;
    std::vector<Camera*> cams;
    for (Camera* c : world_->FindObjectsOfType<Camera>(false))
        if (c->isActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // A camera destroyed by an earlier camera's hooks is deferred, so the
    // pointers stay valid for the frame; a disabled one is skipped.
    for (Camera* c : cams)
        if (c->isActiveAndEnabled()) Render(*c);
    // Read-backs requested this frame or earlier are checked once per frame.
    auto device = backend_->compute();
    (device ? device : ComputeDevice::Cpu())->Poll();
}

void RenderSystem::DrawProcedural(const ProceduralDrawCall& call) {
    if (!current_) {
        Log::Error("Graphics.DrawProcedural: no camera is rendering");
        return;
    }
    backend_->DrawProcedural(call);
}

void RenderSystem::Render(Camera& camera) {
    CameraRenderInfo info;
    info.camera = &camera;
    info.view = camera.worldToCameraMatrix();
    info.projection = camera.projectionMatrix();
    info.width = camera.pixelWidth();
    info.height = camera.pixelHeight();
    info.clearFlags = camera.clearFlags();
    info.backgroundColor = camera.backgroundColor();
    info.target = camera.targetTexture().get();
    info.cullingMask = camera.cullingMask();

    struct Item {
        DrawCall call;
        int queue;
        int sortingOrder;
    };
    std::vector<Item> items;
    for (Renderer* r : world_->FindObjectsOfType<Renderer>(false)) {
        if (!r->isActiveAndEnabled() || !camera.SeesLayer(r->object().layer())) continue;
        if (r->shadowCastingMode() == ShadowCastingMode::ShadowsOnly) continue;
        const Mesh* mesh = r->drawnMesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        const auto& mats = r->sharedMaterials();
        if (mats.empty()) continue;
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            const auto& mat = mats[static_cast<size_t>(std::min<int>(sub, static_cast<int>(mats.size()) - 1))];
            if (!mat) continue;
            for (int pass = 0; pass < mat->passCount(); ++pass) {
                Item it;
                it.call.mesh = mesh;
                it.call.submesh = sub;
                it.call.material = mat.get();
                it.call.pass = pass;
                it.call.model = r->transform().localToWorldMatrix();
                it.call.block = r->HasPropertyBlock() ? &r->propertyBlock() : nullptr;
                it.call.renderer = r;
                it.queue = mat->renderQueue();
                it.sortingOrder = r->sortingOrder();
                items.push_back(it);
            }
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.sortingOrder < b.sortingOrder;
    });

    Camera* previous = current_;
    current_ = &camera;
    Material::ClearActivePass();
    backend_->BeginCamera(info);
    for (const Item& it : items) backend_->Draw(it.call);
    world_->RaisePostRender(&camera);
    backend_->EndCamera();
    Material::ClearActivePass();
    current_ = previous;
}

void RenderSystem::DrawImmediate(const Mesh& mesh, const Matrix4x4& matrix, int submeshIndex) {
    if (!current_) {
        Log::Error("Graphics.DrawMeshNow: no camera is rendering");
        return;
    }
    const Material::ActivePass& active = Material::activePass();
    const Material* mat = active.material.get();
    if (!mat) {
        Log::Error("Graphics.DrawMeshNow: no material pass is active (call Material.SetPass first)");
        return;
    }
    if (submeshIndex >= mesh.subMeshCount()) {
        Log::Error("Graphics.DrawMeshNow: sub-mesh " + std::to_string(submeshIndex) + " does not exist in '" +
                   mesh.name() + "'");
        return;
    }
    const int first = submeshIndex < 0 ? 0 : submeshIndex;
    const int last = submeshIndex < 0 ? mesh.subMeshCount() - 1 : submeshIndex;
    for (int sub = first; sub <= last; ++sub) {
        DrawCall call;
        call.mesh = &mesh;
        call.submesh = sub;
        call.material = mat;
        call.pass = active.pass;
        call.model = matrix;
        call.immediate = true;
        backend_->Draw(call);
    }
}

}  // namespace engine
