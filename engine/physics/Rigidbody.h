// The rigid-body component. Its colliders are the enabled colliders on its
// object and below it (down to another body). The body's pose is its object's
// transform: moving the transform by code moves the body before the next step
// or query, and after each step the transform follows the body.
//
// Units: metres, seconds, kilograms, radians. Velocities are world-frame, the
// angular velocity in rad/s about world axes (turning from +x towards +y about
// +z for a positive z component, the same formulas as every other rotation of
// the engine). No damping and no sleeping unless asked.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Component.h"

namespace engine {

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = default;
    ~Rigidbody() override;

    // ---- Mass properties ----
    float mass() const { return mass_; }
    // Positive and finite; other values are refused with a warning. An automatic
    // inertia tensor follows the mass, an explicit one is kept.
    void SetMass(float mass);
    // Diagonal of the inertia tensor in the body's axes (kg·m²). Until set, it is
    // computed from the body's colliders (their bounding box), or (1, 1, 1)
    // without colliders. Components must be finite and not negative (0 locks
    // rotation about that axis).
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(Vector3 diagonal);
    void ResetInertiaTensor();
    // The principal axes are the body's own axes.
    Quaternion inertiaTensorRotation() const { return Quaternion::identity(); }
    // Centre of mass in the body's local frame (unscaled). At the transform's
    // origin unless set; ResetCenterOfMass puts it back there.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // The centre of the body's solid colliders (enabled boxes, spheres and
    // capsules on its object and below it, down to another body; not triggers,
    // planes or meshes): the mean of their shapes' centres weighted by their
    // scaled volumes, in the body's local frame (unscaled). The transform's
    // origin when the body has no solid collider.
    Vector3 ComputeCenterOfMassFromColliders() const;
    // Sets the centre of mass to ComputeCenterOfMassFromColliders().
    void SetCenterOfMassFromColliders() { SetCenterOfMass(ComputeCenterOfMassFromColliders()); }

    // ---- Damping and limits ----
    // Each step v *= 1 / (1 + dt × drag), after the forces. Not negative.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Largest angular speed (rad/s) a step leaves; 7 until set. Positive.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float limit);

    // ---- Flags ----
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // A kinematic body is moved only through its transform (or position and
    // rotation), which places it without a velocity; it pushes dynamic bodies
    // out of its way and is not pushed. Switching either way leaves the body at
    // rest.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    // Frozen axes keep their position or orientation: velocity along them is
    // removed now and every step.
    void SetConstraints(RigidbodyConstraints c);
    bool freezeRotation() const;
    void SetFreezeRotation(bool on);

    // ---- State ----
    // The transform's origin in world space (not the centre of mass).
    Vector3 position() const;
    // Moves the body and its transform at once, keeping the velocities.
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Velocity of the centre of mass.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // ---- Forces (accumulate until the next step, cleared after it) ----
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Force in the body's axes (turned by the current rotation).
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A world force at a world point: the force plus the torque about the centre
    // of mass, taken from the current pose.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from an explosion: `explosionForce` along the line from the
    // centre (moved down by upwardsModifier) to the centre of mass, falling
    // linearly to zero at `explosionRadius`. Bodies at or beyond the radius get
    // nothing; a body at the very centre is pushed straight up. The radius must
    // be positive and the values finite, else the call is refused.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsScene;
    void AddForceWorld(Vector3 force, ForceMode mode);
    void AddTorqueWorld(Vector3 torque, ForceMode mode);
    void PropertiesChanged();
    // World inertia tensor applied to a vector.
    Vector3 WorldInertiaTimes(Vector3 v) const;

    float mass_ = 1.0f;
    Vector3 inertia_{1.0f, 1.0f, 1.0f};
    bool inertiaSet_ = false;
    Vector3 centerOfMass_{};
    float drag_ = 0.0f;
    float angularDrag_ = 0.0f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Velocities kept while the body is outside the simulation.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    // Accumulated since the last step: world force and torque of the Force mode,
    // and world velocity and angular-velocity changes of the other modes (the
    // Acceleration mode is kept per second and scaled by the step).
    Vector3 accForce_{};
    Vector3 accTorque_{};
    Vector3 accAcceleration_{};
    Vector3 accAngularAcceleration_{};
    Vector3 accVelocityChange_{};
    Vector3 accAngularVelocityChange_{};
    detail::LiveLink<detail::BodyState> state_;
};

}  // namespace engine
