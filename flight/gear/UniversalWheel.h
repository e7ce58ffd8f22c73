// A ray-cast wheel: each physics step it casts a ray down its suspension axis,
// turns the compression into a spring and damper force, computes the forward and
// sideways slip and their friction from two tabulated tyre curves, integrates the
// wheel's spin under friction, drive and brake torque, and pushes the rigid body
// at the wheel. Each frame it moves and spins an optional visual wheel.
//
// The wheel's frame is its transform: up is the suspension axis, forward the
// rolling direction, right the axle.
#pragma once

#include <span>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "flight/gear/FrictionCurve.h"
#include "flight/records/StepOrder.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace KORV {

class UniversalWheel : public engine::Component {
public:
    UniversalWheel();

    // ---- Settings ----
    // Kept for the scene data; nothing is drawn headless.
    bool drawDebugLines = true;
    // Layers the suspension ray hits.
    engine::LayerMask collisionMask{1};
    // The body the wheel pushes; without one the wheel does nothing.
    engine::Handle<engine::Rigidbody> rigidBody;
    // Moved along the suspension and spun each frame; a child of this transform.
    engine::Handle<engine::Transform> visualWheel;
    // Push a non-kinematic body that the ray hits.
    bool affectOtherRigidbodies = false;
    bool fluentWheelMovement = true;
    // 0..1: smoothing rate between 8 and 40 per second.
    float visualWheelMoveSpeed = 0.5f;
    // kg, raised to 0.1 when below.
    float mass = 15.0f;
    // m.
    float radius = 0.35f;
    // Full travel, m.
    float suspensionTravel = 0.2f;
    // Spring force at full compression, N.
    float springRate = 4000.0f;
    // Added spring force as a fraction of springRate.
    float springPreload = 0.0f;
    // Damper rate; the force uses damping / 10 per unit of compression rate.
    float damping = 3000.0f;
    float forwardFrictionCoef = 1.0f;
    float forwardSlipCoef = 1.0f;
    float sidewayFrictionCoef = 1.0f;
    float sidewaySlipCoef = 1.0f;
    // Limits of the force magnitudes before the friction circle; 0 means none.
    float maxSideForce = 0.0f;
    float maxForwardForce = 0.0f;
    // Drive torque on the wheel.
    float axisTorque = 0.0f;
    // Brake torque on the wheel (negative values count as 0).
    float axisBrake = 0.0f;
    // b, c, d, e of the two friction curves.
    engine::Vector4 forwardFrictionVars{};
    engine::Vector4 sidewaysFrictionVars{};
    // The curve tables as curves with the keys (i, entry i) for i = 0..998, for inspection.
    engine::AnimationCurve forwardAnimCurve;
    engine::AnimationCurve sidewaysAnimCurve;
    // Spring force of the last contact step, N.
    float force = 0.0f;

    // The tables of the two curves.
    std::span<const float> forwardFrictionCurveArray() const { return mForwardCurve.curve; }
    std::span<const float> sidewayFrictionCurveArray() const { return mSidewaysCurve.curve; }

    // ---- Read-only state ----
    float RPM() const { return mRpm; }
    // World position of the wheel centre.
    engine::Vector3 WheelPos() const { return mWheelPosition; }
    // Distance from the suspension mount to the wheel centre, m.
    float SuspensionTravel() const { return mCurrentTravel; }
    float SidewaySlip() const { return mSidewaySlip; }
    float ForwardSlip() const { return mForwardSlip; }
    bool HasContact() const { return mHasContact; }
    // 0 at full extension, 1 at full compression.
    float Compression() const { return mCompression; }
    // Ground speed along the wheel's forward axis at the last contact step, m/s.
    float ForwardSpeed() const { return mForwardSpeed; }
    // Spin, degrees per second.
    float AngularSpeed() const { return mAngularSpeed; }
    // Spin angle of the visual wheel, degrees.
    float RotationAngle() const { return mRotationAngle; }
    // The spin that would match the ground speed of the body at the wheel now
    // (RPM, not negative); 0 without a body.
    float GroundRPM() const;

    // Copies the last suspension hit; returns whether the wheel touches the ground.
    bool GetGroundHit(engine::RaycastHit& hit) const;
    // Rebuilds both curves from the friction variables; with defaultValues the
    // default variables are installed first.
    void UpdateFrictionCurves(bool defaultValues);

    // The default friction variables.
    static constexpr engine::Vector4 kDefaultForwardFrictionVars{1.5f, 1.5f, 1.0f, -1.0f};
    static constexpr engine::Vector4 kDefaultSidewaysFrictionVars{0.714f, 1.4f, 1.0f, -0.2f};
    // The smallest radius used where the radius divides (speeds, torques).
    static constexpr float kMinEffectiveRadius = 0.01f;

    // Wheels run their physics step before the vehicle's, so that the gear step
    // samples this step's contact and the forces act in the same world step.
    static constexpr int kExecutionOrder = StepOrder::Wheels;
    int executionOrder() const override { return kExecutionOrder; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool mHasContact = false;
    engine::Vector3 mWheelPosition{};
    float mCurrentTravel = 0.0f;
    float mCompression = 0.0f;
    float mLastCompression = 0.0f;
    float mCompressionRate = 0.0f;
    float mSpringForce = 0.0f;
    float mLoad = 0.0f;
    float mAngularSpeed = 0.0f;
    float mRpm = 0.0f;
    float mLastRpm = 0.0f;
    float mRpmRate = 0.0f;
    FrictionCurve mSidewaysCurve{0.0f, 0.0f, 0.0f, 0.0f};
    FrictionCurve mForwardCurve{0.0f, 0.0f, 0.0f, 0.0f};
    float mSidewaySlip = 0.0f;
    float mForwardSlip = 0.0f;
    float mForwardSpeed = 0.0f;
    float mSidewaySpeed = 0.0f;
    engine::Vector3 mSideForce{};
    engine::Vector3 mForwardForce{};
    engine::Vector3 mTotalForce{};
    float mRotationAngle = 0.0f;
    engine::RaycastHit mHit;
    engine::Vector3 mPosition{};
    engine::Vector3 mUp{0.0f, 1.0f, 0.0f};
    engine::Vector3 mRight{1.0f, 0.0f, 0.0f};
    engine::Vector3 mForward{0.0f, 0.0f, 1.0f};
};

}  // namespace KORV
