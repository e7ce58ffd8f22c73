// Renderers: a mesh filter holds the mesh, a mesh renderer draws it with its
// materials (one per sub-mesh, the last one repeated), a skinned-mesh renderer
// holds its own mesh and blend-shape weights. A disabled renderer, or one on an
// inactive object, draws nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Component.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    // A copy shares the mesh; mesh() on the copy makes the copy's own.
    MeshFilter(const MeshFilter& other) : Component(other), mesh_(other.mesh_) {}

    // The mesh shared with other filters (copies of the object share it too).
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    // This filter's own mesh: the first call replaces a shared mesh by a copy
    // (or an empty mesh when there is none) and returns it.
    Mesh& mesh();
    void SetMesh(std::shared_ptr<Mesh> m) {
        mesh_ = std::move(m);
        owned_ = true;
    }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

// Whether a renderer casts shadows; ShadowsOnly renderers cast them and are not
// drawn themselves.
enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
public:
    // The materials shared with other renderers.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
        materials_ = std::move(m);
        instanced_ = false;
    }
    // The first material (nullptr when none).
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of the first material: the first call replaces the
    // shared materials by copies; later calls return the same copy. nullptr when
    // the renderer has no material.
    Material* material();
    const std::vector<std::shared_ptr<Material>>& materials();

    // Per-renderer property overrides, applied over the material's values.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    // Order within the same render queue (lower first).
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }

    // On until set. The backends draw no shadows; ShadowsOnly leaves the renderer
    // out of camera renders.
    ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
    void SetShadowCastingMode(ShadowCastingMode m) { shadowCastingMode_ = m; }

    // The mesh this renderer draws (nullptr when none).
    virtual const Mesh* drawnMesh() const = 0;

protected:
    Renderer() = default;
    // A copy shares the materials; material() on the copy makes the copy's own.
    Renderer(const Renderer& other)
        : Component(other),
          materials_(other.materials_),
          block_(other.block_),
          sortingOrder_(other.sortingOrder_),
          shadowCastingMode_(other.shadowCastingMode_) {}

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool instanced_ = false;
    MaterialPropertyBlock block_;
    int sortingOrder_ = 0;
    ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
};

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
    const Mesh* drawnMesh() const override;
};

// Holds its mesh and the weights of the mesh's blend shapes (0..100 by
// convention; not clamped). The weights are state: the backends draw the mesh
// as given.
class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> m);
    const Mesh* drawnMesh() const override { return mesh_.get(); }

    // An index outside the mesh's blend shapes logs an error and changes nothing.
    void SetBlendShapeWeight(int index, float weight);
    // 0 for an index outside the shapes (and for shapes never set).
    float GetBlendShapeWeight(int index) const;
    int blendShapeCount() const { return mesh_ ? mesh_->blendShapeCount() : 0; }

    // Makes `mesh` a copy of the shared mesh as the weights pose it: each shape's
    // vertex, normal and tangent deltas added at weight / the shape's frame
    // weight (normals then normalised), and no blend shapes of its own. The
    // mesh keeps its identity and name. Without a shared mesh it is cleared.
    void BakeMesh(Mesh& mesh) const;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<float> weights_;
};

}  // namespace engine
