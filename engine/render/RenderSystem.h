// The render service of a world. Made once after the World (and destroyed
// before it), it renders in the loop's Render phase every enabled camera on an
// active object, lowest depth first (equal depths in scene order): the camera's
// visible renderers by render queue, sorting order and scene order, then the
// after-render hook of every component (World::RaisePostRender) with
// Camera::current() set, so immediate draws land in that camera.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/runtime/World.h"

namespace engine {

class RenderSystem {
public:
    // Without a backend the recording backend is used.
    explicit RenderSystem(World& world, std::unique_ptr<RenderBackend> backend = nullptr);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The service that made the last render of the current world, or the last made.
    static RenderSystem* Current();

    World& world() const { return *world_; }
    RenderBackend& backend() const { return *backend_; }
    // The recording backend when that is the one in use, else nullptr.
    RecordingBackend* recording() const;
    void SetBackend(std::unique_ptr<RenderBackend> backend);

    // Size of the screen (cameras without a target texture); 1280 × 720 by default.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // What the Render phase runs: every enabled camera in order. With rendering
    // every frame switched off, only frames asked for with RequestRender render
    // (one per request, however many requests came before it).
    void RenderFrame();
    bool renderEveryFrame() const { return everyFrame_; }
    void SetRenderEveryFrame(bool on) { everyFrame_ = on; }
    void RequestRender() { requested_ = true; }
    bool renderRequested() const { return requested_; }
    // One camera now (enabled or not), with its after-render hooks and then the image
    // effects on its object (ImageEffect.h).
    void Render(Camera& camera);
    // One camera now, drawing only the renderers whose shader has the tag (and, when
    // the replacement shader has that tag too, the same value), each with the
    // replacement shader and its own material's values. No image effects.
    void RenderWithShader(Camera& camera, const Shader* shader, const std::string& tag);
    // Graphics::Blit: a full-target quad with the material (source as "_MainTex") into
    // destination (nullptr: the screen). Refused while a camera renders.
    void Blit(RenderTexture* source, RenderTexture* destination, const Material* material, int pass);

    // The camera now rendering (nullptr between renders).
    Camera* currentCamera() const { return current_; }
    // Frames rendered so far.
    int64_t framesRendered() const { return frames_; }

    // For Graphics::DrawMeshNow: hands an immediate draw to the backend.
    void DrawImmediate(const Mesh& mesh, const Matrix4x4& matrix, int submeshIndex);
    // For Graphics::DrawMeshInstanced: queued for every camera of this frame that sees
    // the layer (drawn after the scene's renderers), dropped after the frame's render.
    void QueueInstanced(const InstancedDrawCall& call, std::shared_ptr<const Material> keep);
    size_t queuedInstancedDraws() const { return instanced_.size(); }
    // For Graphics::DrawProcedural(Indirect).
    void DrawProcedural(const ProceduralDrawCall& call);

private:
    void RenderCamera(Camera& camera, RenderTexture* target, const Shader* replacement, const std::string& tag);
    World* world_;
    std::shared_ptr<Mesh> blitQuad_;
    struct QueuedInstanced {
        InstancedDrawCall call;
        std::vector<Matrix4x4> matrices;
        std::shared_ptr<const Material> keep;
    };
    std::vector<QueuedInstanced> instanced_;
    std::unique_ptr<RenderBackend> backend_;
    World::ServiceId service_ = -1;
    Camera* current_ = nullptr;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    int64_t frames_ = 0;
    bool everyFrame_ = true;
    bool requested_ = false;
};

}  // namespace engine
