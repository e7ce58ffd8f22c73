// Position, rotation and scale of an object in its parent's frame, with the
// hierarchy (parent and ordered children) and cached world matrices.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Handle.h"

namespace engine {

class Object;

enum class Space { World, Self };

class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *object_; }
    // Handles to a transform share its object's liveness.
    const std::shared_ptr<detail::LifeToken>& lifeToken() const;

    // Local pose (relative to the parent).
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    // Rotation only.
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;
    // Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetRight(Vector3 r) { SetRotation(Quaternion::FromToRotation(Vector3::right(), r)); }
    void SetUp(Vector3 u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    // Euler angles in degrees (z, then x, then y).
    void Rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
    void Rotate(float xDeg, float yDeg, float zDeg, Space relativeTo = Space::Self) {
        Rotate(Vector3{xDeg, yDeg, zDeg}, relativeTo);
    }
    void Rotate(Vector3 axis, float angleDeg, Space relativeTo = Space::Self);
    // Turns about a world axis through a world point, moving the position too.
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    // Points forward at the target with up towards worldUp.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    // Refuses (with an error) to parent under itself or a descendant. The subtree
    // moves into the new parent's scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Set by every change of this transform's pose or of an ancestor's; cleared by the user.
    bool hasChanged() const { return hasChanged_; }
    void SetHasChanged(bool v) { hasChanged_ = v; }

    // Stamp of the last change of this transform's local pose or parent, from a
    // counter shared by all transforms that only grows; ancestors' changes do not
    // count. LocalChangeCounter() is the counter's current value.
    uint64_t localVersion() const { return localVersion_; }
    static uint64_t LocalChangeCounter();

private:
    friend class Object;
    friend class World;
    explicit Transform(Object& owner) : object_(&owner) {}
    // A change of this transform's local pose or parent: stamps it and marks the subtree.
    void MarkDirty();
    void MarkWorldDirty();
    void RemoveChild(Transform* child);

    Object* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
    mutable bool dirty_ = false;
    mutable Matrix4x4 worldToLocal_ = Matrix4x4::identity();
    mutable bool inverseDirty_ = true;
    // World rotation, kept because the wheels and the physics ask for it (and for
    // directions) many times a step; rotationFrom_ is the local rotation it was made with.
    mutable Quaternion worldRotation_{};
    mutable Quaternion rotationFrom_{};
    mutable bool rotationDirty_ = true;
    bool hasChanged_ = true;
    uint64_t localVersion_ = 0;
};

}  // namespace engine
