// Collider components: box, sphere, capsule, infinite plane and static triangle
// mesh. A collider belongs to the nearest enabled Rigidbody on its object or an
// ancestor; without one it is static. Its layer is its object's layer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Component.h"

namespace engine {

class Rigidbody;

namespace detail {
struct ColliderState;
struct BodyState;
class PhysicsScene;

// A pointer into the physics scene's live state that copies as empty, so that a
// copied component starts unregistered.
template <class T>
class LiveLink {
public:
    LiveLink() = default;
    LiveLink(const LiveLink&) {}
    LiveLink& operator=(const LiveLink&) { return *this; }
    T* get() const { return p_; }
    void set(T* p) { p_ = p; }

private:
    T* p_ = nullptr;
};
}  // namespace detail

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Plane, Mesh };

    ~Collider() override;

    Shape shapeType() const { return shape_; }
    // A trigger reports overlaps (OnTriggerEnter/Exit) and takes no part in contacts.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The body this collider moves with, or nullptr when it is static (or not in
    // the simulation because it or its object is disabled).
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(Shape shape) : shape_(shape) {}
    Collider(const Collider&) = default;
    // Tells the physics scene that the shape changed (size, centre, mesh).
    void ShapeChanged();
    // Accepts finite values only; logs a warning naming the setter otherwise.
    bool CheckFinite(Vector3 v, const char* what) const;
    bool CheckFinite(float v, const char* what) const;

private:
    friend class detail::PhysicsScene;
    Shape shape_;
    bool isTrigger_ = false;
    detail::LiveLink<detail::ColliderState> state_;
};

// A box of `size` around `center`, both in the object's local axes (scaled by it).
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 size() const { return size_; }
    // Negative components count as their magnitude.
    void SetSize(Vector3 s);

private:
    Vector3 center_{};
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    // Scaled by the largest of the object's scale components.
    void SetRadius(float r);

private:
    Vector3 center_{};
    float radius_ = 0.5f;
};

// A capsule along one local axis: `height` end to end (at least 2 × radius).
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    // 0 = x, 1 = y, 2 = z; other values are refused with a warning.
    int direction() const { return direction_; }
    void SetDirection(int axis);

private:
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// An infinite plane through the object's origin with normal along the object's
// up axis; static (on a kinematic body it moves with the body; it is left out
// of the simulation on a dynamic body).
class PlaneCollider : public Collider {
public:
    PlaneCollider() : Collider(Shape::Plane) {}
};

// A static triangle mesh in the object's local coordinates (scaled by it).
// Triangles whose front face (clockwise seen from the front) looks away from a
// ray are not hit by it. Like the plane, it is static or kinematic only.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Shape::Mesh) {}
    // Three indices per triangle. Refused (with an error, keeping the previous
    // mesh) when the index count is not a multiple of 3, an index is out of
    // range or a vertex is not finite.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace engine
