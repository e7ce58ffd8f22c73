// What the render service hands a backend: one camera render at a time, its
// draws in order (scene draws first, then the immediate draws of the after-render
// hooks), then the end of the camera.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

class ComputeBuffer;
class ComputeDevice;

// Graphics::DrawProcedural(Indirect): no mesh; the vertex shader pulls its vertices
// from the material's buffers by gl_VertexID.
struct ProceduralDrawCall {
    const Material* material = nullptr;
    int pass = 0;
    MeshTopology topology = MeshTopology::Points;
    int vertexCount = 0;
    int instanceCount = 1;
    const ComputeBuffer* arguments = nullptr;  // indirect draws: {vertex count, instances, first, base}
    size_t argumentsOffset = 0;                // bytes
    Matrix4x4 model = Matrix4x4::identity();
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string name() const = 0;
    virtual void BeginCamera(const CameraRenderInfo& info) = 0;
    virtual void Draw(const DrawCall& draw) = 0;
    virtual void EndCamera() = 0;
    // Procedural draws; a backend without them ignores the call.
    virtual void DrawProcedural(const ProceduralDrawCall&) {}
    // The compute device of this backend, or nullptr (the CPU reference device is used).
    virtual std::shared_ptr<ComputeDevice> compute() { return nullptr; }
};

}  // namespace engine
