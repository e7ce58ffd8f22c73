/*
 * Hands out private copies of shared meshes and materials on demand, and bakes blend shapes into
 * plain geometry. Data stays shared until a caller asks for its own through mesh() or materials();
 * a flag then records that the copies exist, so later calls return the same ones. A mesh renderer
 * looks its mesh up on its object at every call, while a skinned one holds its mesh beside a
 * weight list indexed by blend shape, which BakeMesh reads through GetBlendShapeWeight.
 */
#include "engine/render/Renderer.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"

namespace engine {

Mesh& MeshFilter::mesh() {
    // The null test also covers SetMesh given null, which marks the filter as owning but leaves no
    // mesh to return.
    if (!owned_ || !mesh_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        owned_ = true;
    }
    return *mesh_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_[0] = std::move(m);
    // Slot 0 may now hold a shared material, so the next material() or materials() call has to
    // copy again; otherwise edits would reach its other users.
    instanced_ = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!instanced_) {
        // Null slots stay null, so the indices still line up with the sub-meshes.
        for (auto& m : materials_)
            if (m) m = std::make_shared<Material>(*m);
        instanced_ = true;
    }
    return materials_;
}

Material* Renderer::material() {
    if (materials_.empty()) return nullptr;
    return materials()[0].get();
}

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* f = object().GetComponent<MeshFilter>();
    return f ? f->sharedMesh().get() : nullptr;
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    weights_.assign(static_cast<size_t>(mesh_ ? mesh_->blendShapeCount() : 0), 0.0f);
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    const int count = blendShapeCount();
    if (index < 0 || index >= count) {
        Log::Error("SkinnedMeshRenderer.SetBlendShapeWeight: blend shape index " + std::to_string(index) +
                   " out of range (" + std::to_string(count) + " shapes) on '" + name() + "'");
        return;
    }
    // Shapes added to the mesh after SetSharedMesh leave this list shorter than the shape count;
    // the new slots start at 0.
    if (weights_.size() < static_cast<size_t>(count)) weights_.resize(static_cast<size_t>(count), 0.0f);
    weights_[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= weights_.size() || index >= blendShapeCount()) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) const {
    const std::string name = mesh.name();
    if (!mesh_) {
        mesh.Clear(false);
        return;
    }
    // Baking into the source would build the deltas into it for good and drop its blend shapes.
    if (&mesh == mesh_.get()) {
        Log::Error("SkinnedMeshRenderer.BakeMesh: cannot bake '" + name + "' into its own shared mesh");
        return;
    }
    const Mesh& source = *mesh_;
    std::vector<Vector3> vertices = source.vertices();
    std::vector<Vector3> normals = source.normals();
    std::vector<Vector4> tangents = source.tangents();
    bool normalsMoved = false;
    bool tangentsMoved = false;
    for (int i = 0; i < source.blendShapeCount(); ++i) {
        const float w = GetBlendShapeWeight(i);
        const float frame = source.GetBlendShapeFrameWeight(i);
        // A zero or non-finite frame weight would turn the division below into infinities or NaNs
        // in every vertex.
        if (w == 0.0f || !std::isfinite(w) || !(frame != 0.0f) || !std::isfinite(frame)) continue;
        // Weight 50 against a frame weight of 100 gives 0.5, so a delta of 2 units moves the
        // vertex by 1.
        const float f = w / frame;
        const auto& dv = source.GetBlendShapeDeltas(i);
        for (size_t v = 0; v < vertices.size() && v < dv.size(); ++v) vertices[v] += dv[v] * f;
        const auto& dn = source.GetBlendShapeNormalDeltas(i);
        // Normals move only when the shape has exactly one delta for each.
        if (dn.size() == normals.size() && !dn.empty()) {
            for (size_t v = 0; v < normals.size(); ++v) normals[v] += dn[v] * f;
            normalsMoved = true;
        }
        const auto& dt = source.GetBlendShapeTangentDeltas(i);
        if (dt.size() == tangents.size() && !dt.empty()) {
            for (size_t v = 0; v < tangents.size(); ++v) {
                tangents[v].x += dt[v].x * f;
                tangents[v].y += dt[v].y * f;
                tangents[v].z += dt[v].z * f;
            }
            tangentsMoved = true;
        }
    }
    if (normalsMoved)
        for (Vector3& n : normals) n = n.normalized();
    if (tangentsMoved)
        for (Vector4& t : tangents) {
            // Only the direction is rescaled; w, the handedness sign, passes through unchanged.
            const Vector3 d = Vector3{t.x, t.y, t.z}.normalized();
            t = {d.x, d.y, d.z, t.w};
        }
    mesh = source;
    mesh.SetName(name);
    mesh.ClearBlendShapes();
    mesh.UpdateVertices(0, vertices, true);
    if (normalsMoved) mesh.SetNormals(normals);
    if (tangentsMoved) mesh.SetTangents(tangents);
}

}  // namespace engine
