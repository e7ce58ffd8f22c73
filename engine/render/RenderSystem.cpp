/*
 * Renders a world's cameras through a backend. A service in the Render phase calls RenderFrame,
 * which sorts the active cameras by depth and hands each to Render; that runs RenderCamera and
 * then the camera's image effects. RenderCamera collects and sorts draw calls and sends them
 * between BeginCamera and EndCamera. current_ marks the camera in progress: procedural and
 * immediate draws need it, while Blit and SetBackend are refused during it. Queued instanced draws
 * are replayed for each camera that sees their layer.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ComputeDevice.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"

namespace engine {

namespace {
// Systems in order of construction, so the last entry is the newest.
std::vector<RenderSystem*>& Live() {
    static std::vector<RenderSystem*> live;
    return live;
}
}  // namespace

RenderSystem::RenderSystem(World& world, std::unique_ptr<RenderBackend> backend)
    : world_(&world), backend_(backend ? std::move(backend) : std::make_unique<RecordingBackend>()) {
    // The callback captures this, so the destructor must remove the service, and the world must
    // outlive this object.
    service_ = world_->AddService(LoopPhase::Render, [this] { RenderFrame(); });
    Live().push_back(this);
}

RenderSystem::~RenderSystem() {
    world_->RemoveService(service_);
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    Material::ClearActivePass();
}

// Searches newest first for a system of the current world. If there is none it falls back to the
// newest of any world, and to nullptr when no system exists.
RenderSystem* RenderSystem::Current() {
    auto& live = Live();
    World* w = World::CurrentOrNull();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (w && &(*it)->world() == w) return *it;
    return live.empty() ? nullptr : live.back();
}

RecordingBackend* RenderSystem::recording() const { return dynamic_cast<RecordingBackend*>(backend_.get()); }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Swapping mid-camera would destroy the backend that received BeginCamera and send EndCamera
    // to another.
    if (current_) {
        Log::Error("RenderSystem.SetBackend: refused while a camera renders");
        return;
    }
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingBackend>();
}

void RenderSystem::SetScreenSize(int width, int height) {
    // Keeps sizes at 1 or more, so 0 by 0 becomes 1 by 1.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void RenderSystem::RenderFrame() {
    if (!everyFrame_ && !requested_) return;
    // Cleared before rendering, so a request made by a hook during this frame leads to another
    // frame.
    requested_ = false;
    ++frames_;
    std::vector<Camera*> cams;
    for (Camera* c : world_->FindObjectsOfType<Camera>(false))
        if (c->isActiveAndEnabled()) cams.push_back(c);
    // Lower depths render first; the stable sort keeps cameras of equal depth in the order found.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // A camera destroyed by an earlier camera's hooks is deferred, so the
    // pointers stay valid for the frame; a disabled one is skipped.
    for (Camera* c : cams)
        if (c->isActiveAndEnabled()) Render(*c);
    // Cleared only after the last camera, since each camera replays the whole queue.
    instanced_.clear();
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
    std::vector<ImageEffect*> effects;
    for (ImageEffect* e : camera.object().GetComponents<ImageEffect>())
        if (e->isActiveAndEnabled()) effects.push_back(e);
    if (effects.empty()) {
        RenderCamera(camera, camera.targetTexture().get(), nullptr, {});
        return;
    }
    // The camera renders into a temporary; each effect passes the picture on.
    RenderTexture* final = camera.targetTexture().get();
    const int w = camera.pixelWidth(), h = camera.pixelHeight();
    const RenderTextureFormat format = final ? final->format() : RenderTextureFormat::ARGB32;
    // With two effects the camera draws into T1, the first effect goes from T1 to T2, and the
    // second from T2 to the camera's target, or the screen when that is null. Each source is
    // released once its effect has read it.
    auto source = RenderTexture::GetTemporary(w, h, 24, format);
    RenderCamera(camera, source.get(), nullptr, {});
    for (size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        std::shared_ptr<RenderTexture> next = last ? nullptr : RenderTexture::GetTemporary(w, h, 24, format);
        effects[i]->OnRenderImage(source.get(), last ? final : next.get());
        RenderTexture::ReleaseTemporary(source);
        source = next;
    }
}

void RenderSystem::RenderWithShader(Camera& camera, const Shader* shader, const std::string& tag) {
    if (!shader) {
        Log::Error("Camera.RenderWithShader: no replacement shader");
        return;
    }
    // Goes straight to RenderCamera, so the camera's image effects do not run.
    RenderCamera(camera, camera.targetTexture().get(), shader, tag);
}

void RenderSystem::Blit(RenderTexture* source, RenderTexture* destination, const Material* material, int pass) {
    // A blit opens its own BeginCamera and EndCamera pair, which would break into the one in
    // progress.
    if (current_) {
        Log::Error("Graphics.Blit: refused while a camera renders");
        return;
    }
    // Built on first use and kept. The corners run from -1 to 1, and the view, projection and
    // model stay identity, so the quad covers the whole target.
    if (!blitQuad_) {
        blitQuad_ = std::make_shared<Mesh>("Blit quad");
        blitQuad_->SetVertices(std::vector<Vector3>{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        blitQuad_->SetUVs(0, std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        blitQuad_->SetTriangles(std::vector<int32_t>{0, 1, 2, 0, 2, 3});
    }
    static const Shader* copy = Shader::Register("Hidden/BlitCopy", 1, RenderQueue::Overlay, BlendMode::Opaque, false);
    // Works on a copy, so setting _MainTex leaves the caller's material alone.
    Material mat = material ? Material(*material) : Material(copy);
    // The source goes in as "_MainTex" without being owned: the draw ends here.
    if (source) mat.SetTexture("_MainTex", std::shared_ptr<Texture>(std::shared_ptr<Texture>(), source));
    CameraRenderInfo info;
    info.width = destination ? destination->width() : screenWidth_;
    info.height = destination ? destination->height() : screenHeight_;
    info.clearFlags = CameraClearFlags::Depth;
    info.target = destination;
    backend_->BeginCamera(info);
    // A negative pass draws them all. A pass past the end draws nothing: pass 5 of 2 gives first 5
    // and last 1, so the loop is skipped.
    const int first = pass < 0 ? 0 : pass;
    const int last = pass < 0 ? mat.passCount() - 1 : std::min(pass, mat.passCount() - 1);
    for (int p = first; p <= last; ++p) {
        DrawCall call;
        call.mesh = blitQuad_.get();
        call.material = &mat;
        call.pass = p;
        call.immediate = true;
        backend_->Draw(call);
    }
    backend_->EndCamera();
}

void RenderSystem::RenderCamera(Camera& camera, RenderTexture* target, const Shader* replacement,
                                const std::string& tag) {
    CameraRenderInfo info;
    info.camera = &camera;
    info.view = camera.worldToCameraMatrix();
    info.projection = camera.projectionMatrix();
    info.width = camera.pixelWidth();
    info.height = camera.pixelHeight();
    info.clearFlags = camera.clearFlags();
    info.backgroundColor = camera.backgroundColor();
    info.target = target;
    // A target's own size replaces the camera's, so the info matches what is drawn into.
    if (target) {
        info.width = target->width();
        info.height = target->height();
    }
    info.cullingMask = camera.cullingMask();

    struct Item {
        DrawCall call;
        int queue;
        int sortingOrder;
    };
    std::vector<Item> items;
    // The draw calls hold raw material pointers, so these copies must live until the backend has
    // drawn them.
    std::vector<std::shared_ptr<Material>> replacements;  // kept for the render
    for (Renderer* r : world_->FindObjectsOfType<Renderer>(false)) {
        if (!r->isActiveAndEnabled() || !camera.SeesLayer(r->object().layer())) continue;
        if (r->shadowCastingMode() == ShadowCastingMode::ShadowsOnly) continue;
        const Mesh* mesh = r->drawnMesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        const auto& mats = r->sharedMaterials();
        if (mats.empty()) continue;
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            // When there are fewer materials than sub-meshes, the last one serves the rest: with 2
            // materials, sub-mesh 3 uses index 1.
            const auto& own = mats[static_cast<size_t>(std::min<int>(sub, static_cast<int>(mats.size()) - 1))];
            if (!own) continue;
            std::shared_ptr<Material> mat = own;
            if (replacement) {
                // Only renderers whose shader carries the tag; drawn with the replacement.
                const std::string value = own->shader() ? own->shader()->GetTag(tag) : std::string();
                if (value.empty()) continue;
                // A replacement without the tag accepts any renderer whose shader has it;
                // otherwise the two values must be equal.
                const std::string wanted = replacement->GetTag(tag);
                if (!wanted.empty() && wanted != value) continue;
                // The copy keeps the renderer's own material properties under the new shader and
                // leaves the shared material unchanged.
                mat = std::make_shared<Material>(*own);
                mat->SetShader(replacement);
                replacements.push_back(mat);
            }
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
    // Queue decides first, then sorting order: queue 2000 with order 5 precedes queue 3000 with
    // order 0. Ties keep the collection order, so the passes of one sub-mesh stay in sequence.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.sortingOrder < b.sortingOrder;
    });

    // Saved and restored so that a render started from within another one hands current_ back to
    // the outer camera.
    Camera* previous = current_;
    current_ = &camera;
    Material::ClearActivePass();
    backend_->BeginCamera(info);
    for (const Item& it : items) backend_->Draw(it.call);
    // Instanced draws follow the sorted items and are not sorted with them. The matrix pointer is
    // set just before the draw, to the storage the queue entry owns.
    for (const QueuedInstanced& q : instanced_)
        if (camera.SeesLayer(q.call.layer)) {
            InstancedDrawCall call = q.call;
            call.matrices = q.matrices.data();
            backend_->DrawInstanced(call);
        }
    // Raised before EndCamera and while current_ is set, so immediate draws from the hooks belong
    // to this camera.
    world_->RaisePostRender(&camera);
    backend_->EndCamera();
    // A pass set by a hook must not carry over into the next camera.
    Material::ClearActivePass();
    current_ = previous;
}

// Takes its material and pass from the last Material::SetPass. Since RenderCamera clears the
// active pass before drawing, a hook has to set one during the same camera render.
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
    // A negative index draws every sub-mesh: -1 on a mesh of three covers 0 to 2.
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
