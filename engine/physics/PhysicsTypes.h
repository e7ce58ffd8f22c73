// Value types of the physics service: force modes, query options, freeze
// constraints, layer masks, ray-cast hits and collision records.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Handle.h"

namespace engine {

class Collider;
class Rigidbody;
class Object;
class Transform;

// How a force added to a rigid body is interpreted. Every mode takes effect at
// the next physics step.
enum class ForceMode {
    Force = 0,           // newtons (torque: N·m), scaled by the step
    Impulse = 1,         // N·s (torque: N·m·s), an instant change of momentum
    VelocityChange = 2,  // m/s (torque: rad/s), mass ignored
    Acceleration = 5,    // m/s² (torque: rad/s²), mass ignored, scaled by the step
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  // Physics::queriesHitTriggers()
    Ignore = 1,
    Collide = 2,
};

// Axes of a rigid body held still, in world axes. Combine with | and &.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c) && static_cast<int>(c) != 0;
}

// A set of the 32 layers as a bit mask (bit n = layer n), with the layer-name table.
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}    // NOLINT: implicit like the bit mask it is
    constexpr operator int() const { return value; }  // NOLINT
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }

    // The mask of one layer; 0 for a layer outside 0..31.
    static constexpr int LayerBit(int layer) {
        return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0;
    }
    // The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    // Names a layer (the project's layer table). Layers 0..31; an empty name
    // clears it. Returns false (with a warning) for a layer outside the range.
    static bool SetLayerName(int layer, std::string name);
};

// One hit of a ray cast.
struct RaycastHit {
    Vector3 point;                // world point where the ray meets the surface
    Vector3 normal;               // surface normal there (unit, facing the ray)
    float distance = 0.0f;        // from the ray's origin, metres
    Handle<Collider> collider;    // the collider hit
    Handle<Rigidbody> rigidbody;  // its attached body, empty for a static collider
    int triangleIndex = -1;       // the triangle of a mesh collider, else -1

    // The hit collider's transform, or nullptr once the collider is gone.
    Transform* transform() const;
};

// One point of contact between two colliders, as seen from one side.
struct ContactPoint {
    Vector3 point;                  // world point midway between the two surfaces
    Vector3 normal;                 // unit, pointing from the other collider towards this one
    float separation = 0.0f;        // distance between the surfaces, negative when they overlap
    Handle<Collider> thisCollider;  // the collider of the side that receives the contact
    Handle<Collider> otherCollider;
};

// A collision, as delivered to the components of one side.
struct Collision {
    Handle<Collider> collider;           // the other side's collider (of the first contact)
    Handle<Rigidbody> rigidbody;         // the other side's body, empty for a static collider
    std::vector<ContactPoint> contacts;  // empty in an exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
    // The other side's object and transform (the body's when it has one), or nullptr.
    Object* object() const;
    Transform* transform() const;
};

}  // namespace engine
