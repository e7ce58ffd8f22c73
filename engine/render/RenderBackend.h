// What the render service hands a backend: one camera render at a time, its
// draws in order (scene draws first, then the immediate draws of the after-render
// hooks), then the end of the camera.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    Matrix4x4 model = Matrix4x4::identity();       // object to world
    const MaterialPropertyBlock* block = nullptr;  // per-renderer overrides, or nullptr
    const Component* renderer = nullptr;           // the renderer, nullptr for immediate draws
    bool immediate = false;                        // Graphics::DrawMeshNow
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

// Graphics::DrawMeshInstanced: one sub-mesh drawn once per matrix, recorded as one draw.
struct InstancedDrawCall {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    int pass = 0;
    const Matrix4x4* matrices = nullptr;  // count object-to-world matrices
    int count = 0;
    const MaterialPropertyBlock* block = nullptr;
    int shadowCastingMode = 0;
    bool receiveShadows = true;
    int layer = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string name() const = 0;
    virtual void BeginCamera(const CameraRenderInfo& info) = 0;
    virtual void Draw(const DrawCall& draw) = 0;
    virtual void EndCamera() = 0;
    // Instanced draws; the default hands the backend one Draw per instance, in groups of
    // at most kInstanceBatch (the bound of one device draw).
    static constexpr int kInstanceBatch = 1023;
    virtual void DrawInstanced(const InstancedDrawCall& call);
    // Compiles the program of a shader variant ahead of its first draw; true when it is
    // ready. A backend with nothing to compile reports it ready.
    virtual bool WarmUpShader(const Shader& shader, const std::vector<std::string>& keywords) {
        (void)keywords;
        warmedUp_.push_back(shader.name());
        return true;
    }
    // The shaders handed to WarmUpShader, in order.
    const std::vector<std::string>& warmedUpShaders() const { return warmedUp_; }
    // Procedural draws; a backend without them ignores the call.
    virtual void DrawProcedural(const ProceduralDrawCall&) {}
    // The compute device of this backend, or nullptr (the CPU reference device is used).
    virtual std::shared_ptr<ComputeDevice> compute() { return nullptr; }

protected:
    std::vector<std::string> warmedUp_;
};

}  // namespace engine
