/*
 * Draws the descendants of an object as instances of one mesh instead of one by one. On its first
 * successful enabling a DrawChildrenInstanced records matrices for its active descendants, copies
 * mesh and materials from the first child, and hides or destroys the descendants. While enabled it
 * stands in a static list, which InstancedRendererManager::Update walks to have each entry
 * rendered. The list holds plain pointers, so a component must leave it before it is gone.
 */
#include "shell/rendering/DrawChildrenInstanced.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

namespace ZELT::Rendering {

using engine::Matrix4x4;

InstancedRenderer::InstancedRenderer(engine::Object& templateObject) {
    engine::MeshRenderer* r = templateObject.GetComponentInChildren<engine::MeshRenderer>(true);
    if (!r) return;
    if (auto* f = r->object().GetComponent<engine::MeshFilter>()) m_mesh = f->sharedMesh();
    // Material s is drawn on submesh s, so a missing material keeps its slot as null and Render
    // passes over it. The others are copies, separate from the materials that the children share
    // with other objects.
    for (const auto& m : r->sharedMaterials())
        m_materials.push_back(m ? std::make_shared<engine::Material>(*m) : nullptr);
}

void InstancedRenderer::Render(const std::vector<Matrix4x4>& transformMatrices, int count,
                               engine::ShadowCastingMode shadows, bool receiveShadows, int layer) const {
    if (!m_mesh) return;
    for (size_t s = 0; s < m_materials.size(); ++s) {
        if (!m_materials[s]) continue;
        engine::Graphics::DrawMeshInstanced(*m_mesh, static_cast<int>(s), m_materials[s], transformMatrices, count,
                                            nullptr, shadows, receiveShadows, layer);
    }
}

namespace {
void Collect(engine::Transform& t, std::vector<engine::Transform*>& out) {
    for (engine::Transform* c : t.children()) {
        // An inactive child is left out together with everything below it.
        if (!c->object().activeSelf()) continue;
        out.push_back(c);
        Collect(*c, out);
    }
}
}  // namespace

void DrawChildrenInstanced::OnEnable() {
    if (failed_) return;
    // Filled matrices mean that an earlier enabling has already done this work. The children are
    // hidden or gone by then, so a later enabling just registers again.
    if (childPositions.empty()) {
        std::vector<engine::Transform*> found{&transform()};
        Collect(transform(), found);
        childCount_ = static_cast<int>(found.size());
        // Slot 0 is the object itself, so a count of 1 means there is no active child.
        if (childCount_ == 1) {
            engine::Destroy(*this);
            return;
        }
        engine::Object& tmpl = found[1]->object();
        if (!tmpl.GetComponent<engine::MeshRenderer>()) {
            // Nothing would be drawn: keep the children as they are and stay out of the manager.
            engine::Log::Warning("DrawChildrenInstanced '" + object().name() + "': the first child '" + tmpl.name() +
                                 "' has no mesh renderer; nothing is instanced");
            failed_ = true;
            childCount_ = 0;
            return;
        }
        childPositions.assign(found.size(), Matrix4x4{});
        if (realtimeUpdate) childLocalPositions.assign(found.size(), Matrix4x4{});
        for (size_t i = 1; i < found.size(); ++i) {
            engine::Transform& t = *found[i];
            if (realtimeUpdate)
                childLocalPositions[i] = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
            else
                childPositions[i] = Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
        }
        // The copy and the matrices above have to be taken before the loop below hides or destroys
        // the children, the template among them.
        renderer_ = std::make_unique<InstancedRenderer>(tmpl);
        localToWorld = transform().localToWorldMatrix();
        for (size_t i = 1; i < found.size(); ++i) {
            if (meshCullingMode == MeshCullingMode::Hide)
                found[i]->object().SetActive(false);
            else
                engine::Destroy(found[i]->object());
        }
    }
    InstancedRendererManager::RegiserInstancedRenderer(this, true);
}

void DrawChildrenInstanced::OnDisable() { InstancedRendererManager::RegiserInstancedRenderer(this, false); }

void DrawChildrenInstanced::OnDestroy() { InstancedRendererManager::RegiserInstancedRenderer(this, false); }

void DrawChildrenInstanced::Render() {
    if (!renderer_) return;
    if (realtimeUpdate && transform().hasChanged()) {
        localToWorld = transform().localToWorldMatrix();
        for (size_t i = 0; i < childPositions.size(); ++i) childPositions[i] = localToWorld * childLocalPositions[i];
        // Clearing the flag lets later frames reuse the matrices until the transform changes
        // again.
        transform().SetHasChanged(false);
    }
    renderer_->Render(childPositions, childCount_, shadowCastMode, receiveShadows, object().layer());
}

std::vector<DrawChildrenInstanced*>& InstancedRendererManager::allInstancedRenderers() {
    static std::vector<DrawChildrenInstanced*> all;
    return all;
}

void InstancedRendererManager::RegiserInstancedRenderer(DrawChildrenInstanced* renderController, bool registering) {
    auto& all = allInstancedRenderers();
    if (registering) {
        all.push_back(renderController);
        return;
    }
    // OnDisable and OnDestroy both ask for removal; a request that finds no entry changes nothing.
    auto it = std::find(all.begin(), all.end(), renderController);
    if (it != all.end()) all.erase(it);
}

void InstancedRendererManager::Update() {
    auto& all = allInstancedRenderers();
    for (size_t i = 0; i < all.size(); ++i) all[i]->Render();
}

}  // namespace ZELT::Rendering
