// A group of identical children drawn with one instanced draw per sub-mesh: at its
// first enable the group captures its descendants' poses and the first descendant's
// mesh and materials, then hides or destroys the children; the manager draws every
// registered group each frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Component.h"

namespace ZELT::Rendering {

class InstancedRenderer {
public:
    // Captures from the first mesh renderer on the template object or below it; with
    // none, nothing is captured and Render draws nothing.
    explicit InstancedRenderer(engine::Object& templateObject);

    void Render(const std::vector<engine::Matrix4x4>& transformMatrices, int count, engine::ShadowCastingMode shadows,
                bool receiveShadows, int layer) const;

    std::shared_ptr<engine::Mesh> m_mesh;
    std::vector<std::shared_ptr<engine::Material>> m_materials;
};

class DrawChildrenInstanced : public engine::Component {
public:
    enum class MeshCullingMode { Hide = 0, Destroy = 1 };

    MeshCullingMode meshCullingMode = MeshCullingMode::Destroy;
    engine::ShadowCastingMode shadowCastMode = engine::ShadowCastingMode::Off;
    bool receiveShadows = true;
    bool realtimeUpdate = false;
    std::vector<engine::Matrix4x4> childLocalPositions;
    std::vector<engine::Matrix4x4> childPositions;
    engine::Matrix4x4 localToWorld = engine::Matrix4x4::identity();

    DrawChildrenInstanced() = default;
    // Copies start uncaptured: the copy captures its own children at its first enable.
    DrawChildrenInstanced(const DrawChildrenInstanced& other)
        : Component(other),
          meshCullingMode(other.meshCullingMode),
          shadowCastMode(other.shadowCastMode),
          receiveShadows(other.receiveShadows),
          realtimeUpdate(other.realtimeUpdate) {}

    InstancedRenderer* m_IRenderer() const { return renderer_.get(); }
    int childCount() const { return childCount_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Render();

private:
    std::unique_ptr<InstancedRenderer> renderer_;
    int childCount_ = 0;
    bool failed_ = false;
};

class InstancedRendererManager : public engine::Component {
public:
    static std::vector<DrawChildrenInstanced*>& allInstancedRenderers();
    static void RegiserInstancedRenderer(DrawChildrenInstanced* renderController, bool registering);
    void Update() override;
};

}  // namespace ZELT::Rendering
