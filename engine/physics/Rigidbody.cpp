/*
 * Holds a rigid body's settings and pending forces, checks what callers pass in, and tells the
 * PhysicsScene behind the body's world about changes. While state_ has a Bullet body, velocity and
 * pose are read from it; otherwise the cached fields and the transform answer. Forces do not go to
 * Bullet here: they are summed by kind in the acc fields, to take effect at the next step.
 * Unusable input is refused with a warning and changes nothing.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {

bool Refuse(const Rigidbody& body, const char* what, const std::string& why) {
    Log::Warning(std::string("Rigidbody.") + what + ": " + why + " on \"" + body.object().name() + "\"; ignored");
    return false;
}

// An axis with zero inertia gives 0 instead of infinity, so an angular impulse does not turn the
// body about it: (2, 0, 4) becomes (0.5, 0, 0.25).
Vector3 SafeInverse(Vector3 v) {
    return {v.x > 0.0f ? 1.0f / v.x : 0.0f, v.y > 0.0f ? 1.0f / v.y : 0.0f, v.z > 0.0f ? 1.0f / v.z : 0.0f};
}

}  // namespace

// The scene's BodyState holds a raw pointer to this component, so a body that still has a state
// must leave the scene before it dies.
Rigidbody::~Rigidbody() {
    if (detail::BodyState* s = state_.get()) s->scene->Unregister(*this);
}

// Get makes the scene when the world has none yet, so the first body enabled can create the Bullet
// world.
void Rigidbody::OnEnable() { detail::PhysicsScene::Get(world()).Register(*this); }

void Rigidbody::OnDisable() {
    if (detail::BodyState* s = state_.get()) s->scene->Unregister(*this);
    // Forces still waiting for a step are dropped, so a push made before a disable does not act
    // after the next enable.
    accForce_ = accTorque_ = accAcceleration_ = accAngularAcceleration_ = Vector3{};
    accVelocityChange_ = accAngularVelocityChange_ = Vector3{};
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::PropertiesChanged() {
    if (detail::BodyState* s = state_.get()) s->scene->BodyPropertiesChanged(*this);
}

// ---- Mass properties ----

void Rigidbody::SetMass(float mass) {
    // Written as !(mass > 0) so that NaN is refused as well. Zero must stay out because
    // AddForceWorld divides impulses by the mass.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Refuse(*this, "mass", "mass must be positive and finite (got " + std::to_string(mass) + ")");
        return;
    }
    mass_ = mass;
    PropertiesChanged();
}

// An explicitly set tensor wins, then the one held in the scene's state, then unit inertia for a
// body without a state.
Vector3 Rigidbody::inertiaTensor() const {
    if (inertiaSet_) return inertia_;
    const detail::BodyState* s = state_.get();
    return s ? s->autoInertia : Vector3{1.0f, 1.0f, 1.0f};
}

void Rigidbody::SetInertiaTensor(Vector3 diagonal) {
    if (!diagonal.IsFinite() || diagonal.x < 0.0f || diagonal.y < 0.0f || diagonal.z < 0.0f) {
        Refuse(*this, "inertiaTensor", "components must be finite and not negative");
        return;
    }
    inertia_ = diagonal;
    inertiaSet_ = true;
    PropertiesChanged();
}

void Rigidbody::ResetInertiaTensor() {
    inertiaSet_ = false;
    PropertiesChanged();
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    if (!local.IsFinite()) {
        Refuse(*this, "centerOfMass", "the value is not finite");
        return;
    }
    centerOfMass_ = local;
    // Goes through its own scene call, not PropertiesChanged, because the Bullet frame sits at the
    // centre of mass and has to move with it.
    if (detail::BodyState* s = state_.get()) s->scene->CenterOfMassChanged(*this);
}

// Puts the centre at the body's origin; it is not worked out from the colliders.
void Rigidbody::ResetCenterOfMass() { SetCenterOfMass(Vector3{}); }

namespace {
// Adds the solid colliders of `o` and of its children (down to another body),
// as volume-weighted world centres.
void GatherSolidColliders(const Object& o, const Rigidbody& body, Vector3& weighted, double& volume) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    // Another enabled body owns the colliders from here down. A disabled one does not stop the
    // walk, so its colliders count towards this body.
    if (const Rigidbody* own = o.GetComponent<Rigidbody>(); own && own != &body && own->enabled()) return;
    const Transform& t = o.transform();
    const Vector3 s = t.lossyScale();
    // Absolute values keep volumes positive under a mirroring (negative) scale.
    const Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    constexpr double kPi = 3.14159265358979323846;
    for (const Collider* c : o.GetComponents<Collider>()) {
        if (!c->enabled() || c->isTrigger()) continue;
        Vector3 centre{};
        double v = 0.0;
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            const Vector3 size = Vector3::Scale(box->size(), a);
            centre = t.TransformPoint(box->center());
            v = static_cast<double>(size.x) * size.y * size.z;
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 under
            // scale (1, 2, 3) becomes 1.5.
            const double r = static_cast<double>(sphere->radius()) * std::max({a.x, a.y, a.z});
            centre = t.TransformPoint(sphere->center());
            v = 4.0 / 3.0 * kPi * r * r * r;
        } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
            const int axis = capsule->direction();
            const float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
            const double r = static_cast<double>(capsule->radius()) * across;
            // The height includes both caps, so it is at least 2r; otherwise the cylinder part
            // below would get a negative length. Radius 0.5 and height 2, unscaled, leave a
            // cylinder of length 1.
            const double h = std::max(static_cast<double>(capsule->height()) * a[axis], 2.0 * r);
            centre = t.TransformPoint(capsule->center());
            v = kPi * r * r * (h - 2.0 * r) + 4.0 / 3.0 * kPi * r * r * r;
        }
        // Collider types not handled above still have v = 0 and are skipped here, as are empty or
        // non-finite shapes.
        if (!(v > 0.0) || !std::isfinite(v) || !centre.IsFinite()) continue;
        weighted += centre * static_cast<float>(v);
        volume += v;
    }
    for (const Transform* child : t.children()) GatherSolidColliders(child->object(), body, weighted, volume);
}
}  // namespace

// Only computes the value; the body keeps its current centre until SetCenterOfMass is called.
// Without any solid volume the result is the body's origin.
Vector3 Rigidbody::ComputeCenterOfMassFromColliders() const {
    Vector3 weighted{};
    double volume = 0.0;
    GatherSolidColliders(object(), *this, weighted, volume);
    if (!(volume > 0.0)) return Vector3{};
    // Volumes 1 at x = 0 and 3 at x = 4 give weighted 12 over volume 4, so x = 3.
    const Vector3 world = weighted / static_cast<float>(volume);
    // Undoes rotation and position but not scale, the exact reverse of what worldCenterOfMass
    // applies.
    const Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    return local.IsFinite() ? local : Vector3{};
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (const detail::BodyState* s = state_.get(); s && s->rb) return detail::FromBt(s->rb->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * centerOfMass_;
}

// ---- Damping and limits ----

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Refuse(*this, "drag", "drag must be finite and not negative");
        return;
    }
    drag_ = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Refuse(*this, "angularDrag", "drag must be finite and not negative");
        return;
    }
    angularDrag_ = drag;
}

void Rigidbody::SetMaxAngularVelocity(float limit) {
    // Infinity passes here, unlike in the drag setters; NaN does not.
    if (!(limit > 0.0f) || std::isnan(limit)) {
        Refuse(*this, "maxAngularVelocity", "the limit must be positive");
        return;
    }
    maxAngularVelocity_ = limit;
}

// ---- Flags ----

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    PropertiesChanged();
}

void Rigidbody::SetIsKinematic(bool on) {
    // Setting the same value again must not wipe the velocities below.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    velocity_ = angularVelocity_ = Vector3{};
    PropertiesChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    // Bits outside FreezeAll are dropped, so stray bits in a cast value are never stored.
    constraints_ = c & RigidbodyConstraints::FreezeAll;
    const auto keep = [this](RigidbodyConstraints f) { return HasConstraint(constraints_, f) ? 0.0f : 1.0f; };
    // Cached motion along frozen axes is removed: with FreezePositionY, (3, -5, 1) becomes (3, 0,
    // 1).
    velocity_ = Vector3::Scale(
        velocity_, {keep(RigidbodyConstraints::FreezePositionX), keep(RigidbodyConstraints::FreezePositionY),
                    keep(RigidbodyConstraints::FreezePositionZ)});
    angularVelocity_ = Vector3::Scale(
        angularVelocity_, {keep(RigidbodyConstraints::FreezeRotationX), keep(RigidbodyConstraints::FreezeRotationY),
                           keep(RigidbodyConstraints::FreezeRotationZ)});
    PropertiesChanged();
}

// True only when all three rotation axes are frozen.
bool Rigidbody::freezeRotation() const { return HasConstraint(constraints_, RigidbodyConstraints::FreezeRotation); }

void Rigidbody::SetFreezeRotation(bool on) {
    SetConstraints(on ? constraints_ | RigidbodyConstraints::FreezeRotation
                      : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

// ---- State ----

Vector3 Rigidbody::position() const {
    // While the compound waits to be rebuilt, the pose comes from the transform instead of the
    // Bullet body.
    if (const detail::BodyState* s = state_.get(); s && s->rb && !s->compoundDirty) {
        const btTransform& x = s->rb->getWorldTransform();
        // Bullet's origin is the centre of mass, so the rotated offset is taken off: origin (0, 5,
        // 0) with centre (0, 1, 0) and no rotation gives (0, 4, 0).
        return detail::FromBt(x.getOrigin()) - detail::FromBt(x.getRotation()) * centerOfMass_;
    }
    return transform().position();
}

void Rigidbody::SetPosition(Vector3 p) {
    if (!p.IsFinite()) {
        Refuse(*this, "position", "the value is not finite");
        return;
    }
    transform().SetPosition(p);
    if (detail::BodyState* s = state_.get()) s->scene->BodyMoved(*this);
}

Quaternion Rigidbody::rotation() const {
    if (const detail::BodyState* s = state_.get(); s && s->rb && !s->compoundDirty) {
        return detail::FromBt(s->rb->getWorldTransform().getRotation());
    }
    return transform().rotation();
}

void Rigidbody::SetRotation(Quaternion q) {
    if (!q.IsFinite()) {
        Refuse(*this, "rotation", "the value is not finite");
        return;
    }
    transform().SetRotation(q);
    if (detail::BodyState* s = state_.get()) s->scene->BodyMoved(*this);
}

Vector3 Rigidbody::velocity() const {
    if (const detail::BodyState* s = state_.get(); s && s->rb) return detail::FromBt(s->rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!v.IsFinite()) {
        Refuse(*this, "velocity", "the value is not finite");
        return;
    }
    if (detail::BodyState* s = state_.get(); s && s->rb) {
        // The factor multiplies each axis, so an axis with factor 0 gets no velocity.
        s->rb->setLinearVelocity(detail::ToBt(v) * s->rb->getLinearFactor());
        return;
    }
    velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    if (const detail::BodyState* s = state_.get(); s && s->rb) return detail::FromBt(s->rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!w.IsFinite()) {
        Refuse(*this, "angularVelocity", "the value is not finite");
        return;
    }
    if (detail::BodyState* s = state_.get(); s && s->rb) {
        s->rb->setAngularVelocity(detail::ToBt(w) * s->rb->getAngularFactor());
        return;
    }
    angularVelocity_ = w;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Spin adds w × r: turning at (0, 0, 2) rad/s, a point 3 m along x from the centre of mass
    // gains (0, 6, 0) m/s.
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// ---- Forces ----

Vector3 Rigidbody::WorldInertiaTimes(Vector3 v) const {
    const Quaternion q = rotation();
    // The tensor is a diagonal in body axes, so the vector is turned into the body's frame,
    // scaled, and turned back.
    return q * Vector3::Scale(inertiaTensor(), Quaternion::Inverse(q) * v);
}

void Rigidbody::AddForceWorld(Vector3 force, ForceMode mode) {
    if (!force.IsFinite()) {
        Refuse(*this, "AddForce", "the force is not finite");
        return;
    }
    switch (mode) {
        case ForceMode::Force: accForce_ += force; break;
        case ForceMode::Acceleration: accAcceleration_ += force; break;
        // Converted with the mass at the time of the call, so a later SetMass does not alter it:
        // 10 N·s on 2 kg adds 5 m/s.
        case ForceMode::Impulse: accVelocityChange_ += force / mass_; break;
        case ForceMode::VelocityChange: accVelocityChange_ += force; break;
    }
}

void Rigidbody::AddTorqueWorld(Vector3 torque, ForceMode mode) {
    if (!torque.IsFinite()) {
        Refuse(*this, "AddTorque", "the torque is not finite");
        return;
    }
    switch (mode) {
        case ForceMode::Force: accTorque_ += torque; break;
        case ForceMode::Acceleration: accAngularAcceleration_ += torque; break;
        case ForceMode::Impulse: {
            // Uses the rotation and inertia of this moment, as the linear impulse does with mass.
            const Quaternion q = rotation();
            accAngularVelocityChange_ +=
                q * Vector3::Scale(SafeInverse(inertiaTensor()), Quaternion::Inverse(q) * torque);
            break;
        }
        case ForceMode::VelocityChange: accAngularVelocityChange_ += torque; break;
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) { AddForceWorld(force, mode); }

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForceWorld(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) { AddTorqueWorld(torque, mode); }

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorqueWorld(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    // Both inputs are checked before either call, so a bad position cannot leave the force added
    // without its torque.
    if (!force.IsFinite() || !position.IsFinite()) {
        Refuse(*this, "AddForceAtPosition", "the force or position is not finite");
        return;
    }
    AddForceWorld(force, mode);
    AddTorqueWorld(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(explosionForce) || !explosionPosition.IsFinite() || !std::isfinite(explosionRadius) ||
        !std::isfinite(upwardsModifier) || explosionRadius <= 0.0f) {
        Refuse(*this, "AddExplosionForce", "the force, centre or radius is not usable");
        return;
    }
    // Lowering the centre tilts the push upwards, and also changes the distance used for range and
    // falloff.
    const Vector3 centre = explosionPosition - Vector3{0.0f, upwardsModifier, 0.0f};
    const Vector3 offset = worldCenterOfMass() - centre;
    const float distance = offset.magnitude();
    if (distance >= explosionRadius) return;
    // At the very centre there is no direction to normalise, so the push goes straight up.
    const Vector3 direction = distance > 1e-6f ? offset / distance : Vector3{0.0f, 1.0f, 0.0f};
    // Falls off linearly to 0 at the radius: force 100, radius 10 and distance 4 give 60. It acts
    // through the centre of mass, so it adds no torque.
    AddForceWorld(direction * (explosionForce * (1.0f - distance / explosionRadius)), mode);
}

}  // namespace engine
