// The backend of tests: keeps a record of every camera render and every draw,
// with copies of the names and matrices so that records outlive the objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ComputeDevice.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct CameraRecord {
    const Camera* camera = nullptr;  // identity only; may be gone
    std::string cameraName;          // the camera object's name
    int64_t frame = 0;               // Time::frameCount() at the render
    Matrix4x4 view = Matrix4x4::identity();
    Matrix4x4 projection = Matrix4x4::identity();
    int width = 0;
    int height = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{};
    const RenderTexture* target = nullptr;
    int firstDraw = 0;  // index of its first draw in draws()
    int drawCount = 0;
};

struct DrawRecord {
    int cameraIndex = -1;            // index into cameras(); -1 outside a camera render
    const Camera* camera = nullptr;  // identity only
    std::string cameraName;
    int64_t frame = 0;
    const Mesh* mesh = nullptr;  // identity only; the counts below are as drawn
    uint64_t meshId = 0;
    std::string meshName;
    int submesh = 0;
    MeshTopology topology = MeshTopology::Triangles;
    int vertexCount = 0;
    int indexCount = 0;                  // of the drawn sub-mesh
    const Material* material = nullptr;  // identity only
    std::string materialName;
    std::string shaderName;
    int pass = 0;
    int renderQueue = 0;
    Matrix4x4 model = Matrix4x4::identity();
    Matrix4x4 view = Matrix4x4::identity();
    Matrix4x4 projection = Matrix4x4::identity();
    const Component* renderer = nullptr;
    std::string objectName;  // the renderer's object, empty for immediate draws
    bool immediate = false;
};

struct ProceduralDrawRecord {
    int cameraIndex = -1;
    std::string cameraName;
    int64_t frame = 0;
    const Material* material = nullptr;  // identity only
    std::string shaderName;
    int pass = 0;
    MeshTopology topology = MeshTopology::Points;
    bool indirect = false;
    int vertexCount = 0;  // direct draws
    int instanceCount = 1;
    // Indirect draws: the four ints read from the arguments buffer at the draw.
    int32_t arguments[4] = {0, 0, 0, 0};
    size_t argumentsOffset = 0;
};

struct InstancedDrawRecord {
    int cameraIndex = -1;
    std::string cameraName;
    int64_t frame = 0;
    const Mesh* mesh = nullptr;  // identity only
    std::string meshName;
    int submesh = 0;
    const Material* material = nullptr;  // identity only
    std::string materialName;
    int pass = 0;
    std::vector<Matrix4x4> matrices;  // one per instance
    bool hasBlock = false;
    int shadowCastingMode = 0;
    bool receiveShadows = true;
    int layer = 0;
};

// Compute work goes to the process's CPU reference device, whose records() list
// the dispatches and buffer operations.
class RecordingBackend : public RenderBackend {
public:
    std::string name() const override { return "recording"; }
    void BeginCamera(const CameraRenderInfo& info) override;
    void Draw(const DrawCall& draw) override;
    void EndCamera() override;
    void DrawProcedural(const ProceduralDrawCall& call) override;
    void DrawInstanced(const InstancedDrawCall& call) override;
    const std::vector<InstancedDrawRecord>& instancedDraws() const { return instanced_; }
    std::shared_ptr<ComputeDevice> compute() override;

    const std::vector<CameraRecord>& cameras() const { return cameras_; }
    const std::vector<ProceduralDrawRecord>& proceduralDraws() const { return procedural_; }
    // The dispatches and buffer operations of the CPU device.
    const std::vector<ComputeRecord>& computeRecords() const;
    const std::vector<DrawRecord>& draws() const { return draws_; }
    // The draws of one camera record.
    std::vector<DrawRecord> DrawsOf(int cameraIndex) const;
    void Clear() {
        cameras_.clear();
        draws_.clear();
        procedural_.clear();
        instanced_.clear();
    }

private:
    std::vector<CameraRecord> cameras_;
    std::vector<DrawRecord> draws_;
    std::vector<ProceduralDrawRecord> procedural_;
    std::vector<InstancedDrawRecord> instanced_;
    bool inCamera_ = false;
    CameraRenderInfo info_;
};

}  // namespace engine
