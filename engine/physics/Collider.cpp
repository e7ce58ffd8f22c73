/*
 * Checks and stores collider settings and passes changes on to the physics scene of the collider's
 * world. A collider counts as registered while its state_ link is set: OnEnable registers it, and
 * OnDisable, OnDestroy or the destructor takes it out. Setters write the field and then call
 * ShapeChanged, which marks the scene's state as stale, so the Bullet shape is rebuilt at a later
 * sync. Refused input is logged and leaves the old value in place.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {

Collider::~Collider() {
    // The link is already null after OnDisable, so this acts when a collider is destroyed while
    // registered; the scene would otherwise keep a raw pointer to it.
    if (detail::ColliderState* s = state_.get()) s->scene->Unregister(*this);
}

void Collider::OnEnable() { detail::PhysicsScene::Get(world()).Register(*this); }

void Collider::OnDisable() {
    if (detail::ColliderState* s = state_.get()) s->scene->Unregister(*this);
}

void Collider::OnDestroy() { OnDisable(); }

void Collider::SetIsTrigger(bool trigger) {
    // An equal value returns early, because a change makes the scene rebuild the collider's Bullet
    // objects.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    const detail::ColliderState* s = state_.get();
    if (s == nullptr) return nullptr;
    if (s->scene->AttachmentSettled(*s)) return s->body ? s->body->body : nullptr;
    // Bodies or colliders came or went, or this one moved in the hierarchy,
    // since the last step or query: answer from the hierarchy.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        for (Rigidbody* r : t->object().GetComponents<Rigidbody>()) {
            // A Rigidbody without scene state is passed over and the search goes on upwards, the
            // same choice that ResolveAttachments makes.
            if (s->scene->StateOf(*r) != nullptr) return r;
        }
    }
    return nullptr;
}

void Collider::ShapeChanged() {
    if (detail::ColliderState* s = state_.get()) s->scene->ColliderChanged(*this);
}

bool Collider::CheckFinite(Vector3 v, const char* what) const {
    if (v.IsFinite()) return true;
    Log::Warning(std::string(what) + ": refused a value that is not finite on \"" + object().name() + "\"");
    return false;
}

bool Collider::CheckFinite(float v, const char* what) const {
    if (std::isfinite(v)) return true;
    Log::Warning(std::string(what) + ": refused a value that is not finite on \"" + object().name() + "\"");
    return false;
}

void BoxCollider::SetCenter(Vector3 c) {
    if (!CheckFinite(c, "BoxCollider.center")) return;
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    if (!CheckFinite(s, "BoxCollider.size")) return;
    // A size of (-2, 1, 0) is stored as (2, 1, 0); the zero thickness is widened later, in
    // BuildShape.
    size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    ShapeChanged();
}

void SphereCollider::SetCenter(Vector3 c) {
    if (!CheckFinite(c, "SphereCollider.center")) return;
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (!CheckFinite(r, "SphereCollider.radius")) return;
    radius_ = std::fabs(r);
    ShapeChanged();
}

void CapsuleCollider::SetCenter(Vector3 c) {
    if (!CheckFinite(c, "CapsuleCollider.center")) return;
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (!CheckFinite(r, "CapsuleCollider.radius")) return;
    radius_ = std::fabs(r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!CheckFinite(h, "CapsuleCollider.height")) return;
    // A height below twice the radius is stored as given; BuildShape then reduces the capsule to a
    // sphere.
    height_ = std::fabs(h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider.direction: " + std::to_string(axis) + " is not 0, 1 or 2 on \"" +
                     object().name() + "\"");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    const auto refuse = [this](const std::string& why) {
        Log::Error("MeshCollider on \"" + object().name() + "\": " + why + "; the mesh is unchanged");
        return false;
    };
    // Seven indices leave a remainder of 1 and are refused. An empty list passes, and BuildShape
    // then makes no shape.
    if (triangles.size() % 3 != 0) return refuse("the index count is not a multiple of 3");
    for (int i : triangles) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            return refuse("index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) +
                          " vertices");
        }
    }
    for (Vector3 v : vertices) {
        if (!v.IsFinite()) return refuse("a vertex is not finite");
    }
    // Both arrays are replaced after the last check, so a refused call leaves the previous mesh
    // whole.
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
    return true;
}

}  // namespace engine
