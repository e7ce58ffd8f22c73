#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"

namespace engine {

Mesh& MeshFilter::mesh() {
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
    instanced_ = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!instanced_) {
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
    if (weights_.size() < static_cast<size_t>(count)) weights_.resize(static_cast<size_t>(count), 0.0f);
    weights_[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= weights_.size() || index >= blendShapeCount()) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

}  // namespace engine
