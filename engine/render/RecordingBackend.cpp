/*
 * Turns backend calls into records appended to one list per kind of call. BeginCamera adds a
 * camera record and keeps its info; until EndCamera, draws are tagged with the index of that last
 * record, and outside a camera they keep -1. Names, counts and matrices are copied at the call, so
 * later changes to a mesh or material do not alter a record. Compute work is not stored here but
 * read from the shared CPU device.
 */
#include "engine/render/RecordingBackend.h"

#include <cstring>

#include "engine/render/ComputeBuffer.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"

namespace engine {

void RecordingBackend::BeginCamera(const CameraRenderInfo& info) {
    info_ = info;
    inCamera_ = true;
    CameraRecord r;
    r.camera = info.camera;
    // An info without a camera, as a blit sends, is recorded with an empty name.
    r.cameraName = info.camera ? info.camera->name() : std::string();
    r.frame = Time::frameCount();
    r.view = info.view;
    r.projection = info.projection;
    r.width = info.width;
    r.height = info.height;
    r.clearFlags = info.clearFlags;
    r.backgroundColor = info.backgroundColor;
    r.target = info.target;
    // Taken before this camera draws: with 3 draws already recorded it is 3, and 2 more draws then
    // fill indices 3 and 4.
    r.firstDraw = static_cast<int>(draws_.size());
    cameras_.push_back(std::move(r));
}

void RecordingBackend::Draw(const DrawCall& draw) {
    DrawRecord r;
    if (inCamera_) {
        // BeginCamera has just appended the open camera, so it is the last record. Clear must
        // therefore not run between BeginCamera and EndCamera.
        r.cameraIndex = static_cast<int>(cameras_.size()) - 1;
        r.camera = info_.camera;
        r.cameraName = cameras_.back().cameraName;
        r.view = info_.view;
        r.projection = info_.projection;
        // Counts the records in draws_ only; procedural and instanced draws do not raise it.
        ++cameras_.back().drawCount;
    }
    r.frame = Time::frameCount();
    if (draw.mesh) {
        r.mesh = draw.mesh;
        r.meshId = draw.mesh->id();
        r.meshName = draw.mesh->name();
        r.topology = draw.mesh->GetTopology(draw.submesh);
        r.vertexCount = draw.mesh->vertexCount();
        r.indexCount = static_cast<int>(draw.mesh->GetIndices(draw.submesh).size());
    }
    r.submesh = draw.submesh;
    if (draw.material) {
        r.material = draw.material;
        r.materialName = draw.material->name();
        r.shaderName = draw.material->shaderName();
        r.renderQueue = draw.material->renderQueue();
    }
    r.pass = draw.pass;
    r.model = draw.model;
    r.renderer = draw.renderer;
    if (draw.renderer) r.objectName = draw.renderer->name();
    r.immediate = draw.immediate;
    draws_.push_back(std::move(r));
}

// info_ keeps its old values, but inCamera_ stops later draws from using them.
void RecordingBackend::EndCamera() { inCamera_ = false; }

void RecordingBackend::DrawProcedural(const ProceduralDrawCall& call) {
    ProceduralDrawRecord r;
    if (inCamera_) {
        r.cameraIndex = static_cast<int>(cameras_.size()) - 1;
        r.cameraName = cameras_.back().cameraName;
    }
    r.frame = Time::frameCount();
    r.material = call.material;
    if (call.material) r.shaderName = call.material->shaderName();
    r.pass = call.pass;
    r.topology = call.topology;
    r.vertexCount = call.vertexCount;
    r.instanceCount = call.instanceCount;
    if (call.arguments) {
        r.indirect = true;
        r.argumentsOffset = call.argumentsOffset;
        // Sixteen bytes hold the four 32-bit arguments. They are read now because the buffer may
        // change after the draw. If the read fails, the arguments stay zero, and so do both counts
        // taken from them below.
        std::vector<uint8_t> bytes(16);
        if (call.arguments->GetDataBytes(bytes, call.argumentsOffset)) std::memcpy(r.arguments, bytes.data(), 16);
        r.vertexCount = r.arguments[0];
        r.instanceCount = r.arguments[1];
    }
    procedural_.push_back(std::move(r));
}

std::shared_ptr<ComputeDevice> RecordingBackend::compute() { return ComputeDevice::Cpu(); }

const std::vector<ComputeRecord>& RecordingBackend::computeRecords() const {
    // The cast relies on Cpu() returning a CpuComputeDevice.
    return static_cast<CpuComputeDevice&>(*ComputeDevice::Cpu()).records();
}

// Returns copies, which stay valid after Clear; -1 selects the draws made outside a camera.
std::vector<DrawRecord> RecordingBackend::DrawsOf(int cameraIndex) const {
    std::vector<DrawRecord> out;
    for (const auto& d : draws_)
        if (d.cameraIndex == cameraIndex) out.push_back(d);
    return out;
}

}  // namespace engine

namespace engine {

void RecordingBackend::DrawInstanced(const InstancedDrawCall& call) {
    InstancedDrawRecord r;
    if (inCamera_) {
        r.cameraIndex = static_cast<int>(cameras_.size()) - 1;
        r.cameraName = cameras_.back().cameraName;
    }
    r.frame = Time::frameCount();
    r.mesh = call.mesh;
    if (call.mesh) r.meshName = call.mesh->name();
    r.submesh = call.submesh;
    r.material = call.material;
    if (call.material) r.materialName = call.material->name();
    r.pass = call.pass;
    // The matrices belong to the caller, so count of them are copied; a null pointer leaves the
    // list empty.
    if (call.matrices) r.matrices.assign(call.matrices, call.matrices + call.count);
    r.hasBlock = call.block != nullptr;
    r.shadowCastingMode = call.shadowCastingMode;
    r.receiveShadows = call.receiveShadows;
    r.layer = call.layer;
    instanced_.push_back(std::move(r));
}

}  // namespace engine
