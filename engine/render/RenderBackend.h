// What the render service hands a backend: one camera render at a time, its
// draws in order (scene draws first, then the immediate draws of the after-render
// hooks), then the end of the camera.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

struct CameraRenderInfo {
    const Camera* camera = nullptr;
    Matrix4x4 view = Matrix4x4::identity();        // world to camera
    Matrix4x4 projection = Matrix4x4::identity();  // camera to clip
    int width = 0;                                 // target size in pixels
    int height = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{};
    RenderTexture* target = nullptr;  // nullptr: the screen
    LayerMaskBits cullingMask = kEverythingMask;
};

struct DrawCall {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    int pass = 0;
    Matrix4x4 model = Matrix4x4::identity();  // object to world
    const MaterialPropertyBlock* block = nullptr;  // per-renderer overrides, or nullptr
    const Component* renderer = nullptr;            // the renderer, nullptr for immediate draws
    bool immediate = false;                         // Graphics::DrawMeshNow
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string name() const = 0;
    virtual void BeginCamera(const CameraRenderInfo& info) = 0;
    virtual void Draw(const DrawCall& draw) = 0;
    virtual void EndCamera() = 0;
};

}  // namespace engine
