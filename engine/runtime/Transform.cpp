/*
 * Stores a local position, rotation and scale per object and derives world values from them
 * through the parent chain on demand. A setter writes local values and calls MarkDirty, which
 * flags the caches of the whole subtree; a later read rebuilds what it needs. World-space setters
 * first convert into the parent's space, so the world values are only caches. SetParent keeps
 * parent_ and children_ in agreement and tells the World.
 */
#include "engine/runtime/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {
// Component-wise reciprocal; a zero scale maps to zero instead of infinity.
Vector3 SafeInverseScale(Vector3 s) {
    return {s.x != 0.0f ? 1.0f / s.x : 0.0f, s.y != 0.0f ? 1.0f / s.y : 0.0f, s.z != 0.0f ? 1.0f / s.z : 0.0f};
}

// The inverse of a matrix whose last row is (0, 0, 0, 1) (every world matrix of
// the hierarchy), from the cofactors of its 3x3 part in double precision. It
// agrees with the general inverse to double precision before rounding to float;
// other matrices, and nearly singular ones, take the general path.
Matrix4x4 AffineInverse(const Matrix4x4& m) {
    if (m.m30 != 0.0f || m.m31 != 0.0f || m.m32 != 0.0f || m.m33 != 1.0f) return m.inverse();
    const double a00 = m.m00, a01 = m.m01, a02 = m.m02, a03 = m.m03;
    const double a10 = m.m10, a11 = m.m11, a12 = m.m12, a13 = m.m13;
    const double a20 = m.m20, a21 = m.m21, a22 = m.m22, a23 = m.m23;
    const double c00 = a11 * a22 - a12 * a21;
    const double c01 = a12 * a20 - a10 * a22;
    const double c02 = a10 * a21 - a11 * a20;
    const double det = a00 * c00 + a01 * c01 + a02 * c02;
    const double scale = std::fabs(a00) + std::fabs(a01) + std::fabs(a02) + std::fabs(a10) + std::fabs(a11) +
                         std::fabs(a12) + std::fabs(a20) + std::fabs(a21) + std::fabs(a22);
    // The determinant grows with the cube of the entries, so it is compared with the cube of their
    // sum, which makes the test independent of uniform scale. The identity has sum 3 and limit
    // 0.000027, and its determinant 1 passes; scale (1, 1, 0) has determinant 0 against 0.000008
    // and takes the general path.
    if (!std::isfinite(det) || !std::isfinite(a03 + a13 + a23) || !(std::fabs(det) > 1e-6 * scale * scale * scale))
        return m.inverse();
    const double inv = 1.0 / det;
    const double i00 = c00 * inv, i01 = (a02 * a21 - a01 * a22) * inv, i02 = (a01 * a12 - a02 * a11) * inv;
    const double i10 = c01 * inv, i11 = (a00 * a22 - a02 * a20) * inv, i12 = (a02 * a10 - a00 * a12) * inv;
    const double i20 = c02 * inv, i21 = (a01 * a20 - a00 * a21) * inv, i22 = (a00 * a11 - a01 * a10) * inv;
    Matrix4x4 o;
    o.m00 = static_cast<float>(i00);
    o.m01 = static_cast<float>(i01);
    o.m02 = static_cast<float>(i02);
    o.m10 = static_cast<float>(i10);
    o.m11 = static_cast<float>(i11);
    o.m12 = static_cast<float>(i12);
    o.m20 = static_cast<float>(i20);
    o.m21 = static_cast<float>(i21);
    o.m22 = static_cast<float>(i22);
    o.m03 = static_cast<float>(-(i00 * a03 + i01 * a13 + i02 * a23));
    o.m13 = static_cast<float>(-(i10 * a03 + i11 * a13 + i12 * a23));
    o.m23 = static_cast<float>(-(i20 * a03 + i21 * a13 + i22 * a23));
    o.m30 = 0.0f;
    o.m31 = 0.0f;
    o.m32 = 0.0f;
    o.m33 = 1.0f;
    return o;
}
}  // namespace

// Shares the object's token, so a handle to a transform goes empty together with its object.
const std::shared_ptr<detail::LifeToken>& Transform::lifeToken() const { return object_->lifeToken(); }

namespace {
uint64_t gLocalChangeCounter = 0;
}  // namespace

uint64_t Transform::LocalChangeCounter() { return gLocalChangeCounter; }

void Transform::MarkDirty() {
    // Only the transform that was written gets a new version; its descendants move in world space
    // but keep theirs.
    localVersion_ = ++gLocalChangeCounter;
    MarkWorldDirty();
}

// Visits the whole subtree even if it is already dirty, so that hasChanged_ is set again on every
// descendant.
void Transform::MarkWorldDirty() {
    dirty_ = true;
    inverseDirty_ = true;
    rotationDirty_ = true;
    hasChanged_ = true;
    for (Transform* c : children_) c->MarkWorldDirty();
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
        // The parent refreshes itself first, so a clean transform has clean ancestors.
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // Kept beside the forward matrix: the vehicle asks for it every physics step.
    if (inverseDirty_ || dirty_) {
        // localToWorldMatrix() clears dirty_, so inverseDirty_ is a separate flag that remembers
        // the inverse is still old.
        worldToLocal_ = AffineInverse(localToWorldMatrix());
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (!dirty_) return localToWorld_.GetPosition();
    // The translation column of parent * TRS, which is (local position, 1): the same
    // sums as the full product, without making the rest of the matrix.
    const Matrix4x4& a = parent_->localToWorldMatrix();
    const Vector3 p = localPosition_;
    return {0.0f + a.m00 * p.x + a.m01 * p.y + a.m02 * p.z + a.m03 * 1.0f,
            0.0f + a.m10 * p.x + a.m11 * p.y + a.m12 * p.z + a.m13 * 1.0f,
            0.0f + a.m20 * p.x + a.m21 * p.y + a.m22 * p.z + a.m23 * 1.0f};
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    // The local rotation is compared too, for code that writes it without MarkDirty.
    const Quaternion& q = localRotation_;
    if (rotationDirty_ || q.x != rotationFrom_.x || q.y != rotationFrom_.y || q.z != rotationFrom_.z ||
        q.w != rotationFrom_.w) {
        worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        rotationFrom_ = localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // The scale left once the world rotation is taken out of the world matrix.
    const Matrix4x4& m = localToWorldMatrix();
    const Quaternion inv = Quaternion::Inverse(rotation());
    // The matrix columns are the images of the local axes. Turned back by the world rotation,
    // their diagonal is the scale: 2 on the parent and 3 here give 6. Shear, as from a rotated
    // child under an unevenly scaled parent, lands off the diagonal and is dropped.
    const Vector3 cx = inv * Vector3{m.m00, m.m10, m.m20};
    const Vector3 cy = inv * Vector3{m.m01, m.m11, m.m21};
    const Vector3 cz = inv * Vector3{m.m02, m.m12, m.m22};
    return {cx.x, cy.y, cz.z};
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(Quaternion q) {
    // This is the local rotation r for which parent * r gives q again.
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
    // One call covers both writes, so the subtree is walked once.
    MarkDirty();
}

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes the hierarchy from the root down, each level removing its translation, then rotation,
    // then scale. With a root at (10, 0, 0) of scale 2 and no rotation, the point (14, 0, 0)
    // becomes (2, 0, 0). An axis with zero scale yields 0.
    const Vector3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Vector3::Scale(Quaternion::Inverse(localRotation_) * (q - localPosition_), SafeInverseScale(localScale_));
}

Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    const Vector3 q = parent_ ? parent_->InverseTransformVector(v) : v;
    return Vector3::Scale(Quaternion::Inverse(localRotation_) * q, SafeInverseScale(localScale_));
}

void Transform::Translate(Vector3 t, Space relativeTo) {
    // A Self move follows the object's rotation but not its scale, so the distance stays the
    // length of t in world units.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(t) : t));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
    const Quaternion e = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * e);
    else
        SetRotation(e * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // The offset from the pivot is turned and added back: a half turn about y around (1, 0, 0)
    // takes (3, 0, 0) to (-1, 0, 0).
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 f = worldPosition - position();
    // A zero vector gives no direction to look in, so the rotation is left as it was.
    if (f.sqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(f, worldUp));
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // itself as parent.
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
    // A cycle would make the walks up and down the tree endless.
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
    // Read before the links change, since these getters go through parent_.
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
            // World scale 6 under a parent of scale 2 becomes 3; a zero parent scale gives 0.
            localScale_ = Vector3::Scale(worldScale, SafeInverseScale(parent_->lossyScale()));
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values stay, because the cached world values came from the old
    // parent.
    MarkDirty();
    object_->world().ParentChanged(*object_);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    // Takes one name per pass and skips empty ones, so "Arm//Hand" reads as "Arm/Hand" and an
    // empty path returns this transform.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        // The first live child of that name is taken for good: if it lacks the rest of the path
        // the result is nullptr, even when a later namesake has it.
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
    // Clamped after the removal, so the end is the count of the other siblings: moving A in [A, B,
    // C] to 5 gives 2 and the order [B, C, A].
    const int clamped = Mathf::Clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    // One past the last valid index, which SetSiblingIndex clamps to the end.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // A copy, because each SetParent call removes the child from children_.
    const std::vector<Transform*> kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
