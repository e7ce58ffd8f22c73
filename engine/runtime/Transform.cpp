#include "engine/runtime/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {
// Component-wise reciprocal; a zero scale maps to zero instead of infinity.
Vector3 SafeInverseScale(Vector3 s) {
    return {s.x != 0.0f ? 1.0f / s.x : 0.0f, s.y != 0.0f ? 1.0f / s.y : 0.0f,
            s.z != 0.0f ? 1.0f / s.z : 0.0f};
}
}  // namespace

const std::shared_ptr<detail::LifeToken>& Transform::lifeToken() const { return object_->lifeToken(); }

void Transform::MarkDirty() {
    dirty_ = true;
    inverseDirty_ = true;
    hasChanged_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // Kept beside the forward matrix: the vehicle asks for it every physics step.
    if (inverseDirty_ || dirty_) {
        worldToLocal_ = localToWorldMatrix().inverse();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

Vector3 Transform::position() const {
    return parent_ ? localToWorldMatrix().GetPosition() : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // The scale left once the world rotation is taken out of the world matrix.
    const Matrix4x4& m = localToWorldMatrix();
    const Quaternion inv = Quaternion::Inverse(rotation());
    const Vector3 cx = inv * Vector3{m.m00, m.m10, m.m20};
    const Vector3 cy = inv * Vector3{m.m01, m.m11, m.m21};
    const Vector3 cz = inv * Vector3{m.m02, m.m12, m.m22};
    return {cx.x, cy.y, cz.z};
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.normalized();
    }
    MarkDirty();
}

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    const Vector3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Vector3::Scale(Quaternion::Inverse(localRotation_) * (q - localPosition_),
                          SafeInverseScale(localScale_));
}

Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    const Vector3 q = parent_ ? parent_->InverseTransformVector(v) : v;
    return Vector3::Scale(Quaternion::Inverse(localRotation_) * q, SafeInverseScale(localScale_));
}

void Transform::Translate(Vector3 t, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(t) : t));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
    const Quaternion e = Quaternion::Euler(eulerDeg);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * e);
    else SetRotation(e * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 f = worldPosition - position();
    if (f.sqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(f, worldUp));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform: cannot parent '" + object_->name() + "' under itself or one of its children");
        return;
    }
    if (parent && &parent->object_->world() != &object_->world()) {
        Log::Error("Transform: cannot parent '" + object_->name() + "' under an object of another world");
        return;
    }
    if (parent && parent->object_->destroyed_) {
        Log::Error("Transform: cannot parent '" + object_->name() + "' under a destroyed object");
        return;
    }
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * worldRot).normalized();
            localScale_ = Vector3::Scale(worldScale, SafeInverseScale(parent_->lossyScale()));
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkDirty();
    object_->world().ParentChanged(*object_);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* c : t->children_) {
            if (!c->object_->destroyed_ && c->object_->name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    const int clamped = Mathf::Clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    const std::vector<Transform*> kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
