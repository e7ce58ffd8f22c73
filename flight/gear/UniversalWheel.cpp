/*
 * Simulates a wheel as one suspension ray plus a spin that is integrated by hand. Start builds the
 * friction tables that FixedUpdate looks up. A physics step goes from ray to strut load, from load
 * and slip to friction, and from friction to the push on the body and the change of spin. Slip is
 * worked out from the spin the previous step left, so drive and brake, applied last, are felt one
 * step later. Update only shows the travel and angle that FixedUpdate stored.
 */
#include "flight/gear/UniversalWheel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace KORV {

using engine::Mathf;
using engine::Vector3;

namespace {

// Converts revolutions per minute into radians per second.
constexpr float kRpmToRadPerSec = 0.10471976f;
// Converts degrees per second into revolutions per minute.
constexpr float kDegPerSecToRpm = 0.1666667f;
// How far above the mount the suspension ray starts, m.
constexpr float kRayLead = 5.0f;

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

Vector3 LimitMagnitude(Vector3 v, float limit) { return limit > 0.0f ? Vector3::ClampMagnitude(v, limit) : v; }

FrictionCurve CurveOf(engine::Vector4 vars) { return FrictionCurve(vars.x, vars.y, vars.z, vars.w); }

// Leaves out the table's last entry, so the keys run from 0 to kEntries - 2.
engine::AnimationCurve AnimCurveOf(const FrictionCurve& curve) {
    std::vector<engine::Keyframe> keys;
    keys.reserve(FrictionCurve::kEntries - 1);
    for (int i = 0; i < FrictionCurve::kEntries - 1; ++i)
        keys.emplace_back(static_cast<float>(i), curve.curve[static_cast<size_t>(i)]);
    return engine::AnimationCurve(std::move(keys));
}

}  // namespace

UniversalWheel::UniversalWheel() = default;

// Divides the speed by the circumference: at 100 m/s a radius of 0.565 m (3.55 m around) gives
// about 1690 RPM. In the air the speed is taken at the mount instead of the wheel centre.
float UniversalWheel::GroundRPM() const {
    engine::Rigidbody* body = rigidBody.get();
    if (!body) return 0.0f;
    const Vector3 p = mHasContact ? mWheelPosition : transform().position();
    const float speed = std::fabs(Vector3::Dot(body->GetPointVelocity(p), transform().forward()));
    const float r = std::max(radius, kMinEffectiveRadius);
    return Finite(speed / (2.0f * Mathf::PI * r) * 60.0f);
}

// The hit is copied even when the result is false; it is then the last contact's hit, not a
// current one.
bool UniversalWheel::GetGroundHit(engine::RaycastHit& hit) const {
    hit = mHit;
    return mHasContact;
}

void UniversalWheel::UpdateFrictionCurves(bool defaultValues) {
    if (defaultValues) {
        forwardFrictionVars = kDefaultForwardFrictionVars;
        sidewaysFrictionVars = kDefaultSidewaysFrictionVars;
    }
    mForwardCurve = CurveOf(forwardFrictionVars);
    mSidewaysCurve = CurveOf(sidewaysFrictionVars);
    forwardAnimCurve = AnimCurveOf(mForwardCurve);
    sidewaysAnimCurve = AnimCurveOf(mSidewaysCurve);
}

// The tables are built from all-zero variables until this runs. Friction variables changed later
// have no effect until UpdateFrictionCurves is called again.
void UniversalWheel::Start() { UpdateFrictionCurves(false); }

void UniversalWheel::FixedUpdate() {
    engine::Rigidbody* body = rigidBody.get();
    if (!body) return;

    // The mass divides the friction, drive and brake terms below, so it must not reach zero.
    if (mass < 0.1f) mass = 0.1f;
    const engine::Transform& t = transform();
    mPosition = t.position();
    // up(), right() and forward() each work out the world rotation: once is enough.
    const engine::Quaternion rotation = t.rotation();
    mUp = rotation * Vector3::up();
    mRight = rotation * Vector3::right();
    mForward = rotation * Vector3::forward();

    const float dt = engine::Time::deltaTime();
    const bool stepping = dt > 0.0f;
    // Where the radius divides, a degenerate wheel uses a small positive one.
    const float r = std::max(radius, kMinEffectiveRadius);

    // ---- Suspension ----
    engine::RaycastHit hit;
    // Starting above the mount lets the ray still find ground that has come up past it. The lead
    // is added to the length here and taken off the hit distance below, so distances count from
    // the mount.
    const bool hitGround = engine::Physics::Raycast(mPosition + mUp * kRayLead, -mUp, hit,
                                                    radius + suspensionTravel + kRayLead, collisionMask.value);
    if (hitGround) {
        mHasContact = true;
        hit.distance -= kRayLead;
        mHit = hit;
        // With radius 0.565, travel 0.4 and ground 0.73 m below the mount, the extension is 0.165
        // and the compression 0.5875; a rate of 600000 then gives 352.5 kN. Compression is not
        // capped at 1, so the spring keeps stiffening past full travel.
        const float extension = hit.distance - radius;
        mWheelPosition = mPosition - mUp * extension;
        mCurrentTravel = extension;
        mLastCompression = mCompression;
        if (suspensionTravel > 0.0f) {
            mCompression = 1.0f - extension / suspensionTravel;
        } else {
            // No travel: the strut is rigid, fully compressed once the tyre touches.
            mCompression = extension <= 0.0f ? 1.0f : 0.0f;
        }
        mCompressionRate = stepping ? (mCompression - mLastCompression) / dt : 0.0f;
        mSpringForce = mCompression * springRate + springRate * springPreload;
        force = mSpringForce;
        // Negative while the strut extends, which lowers the load. At touchdown the rate counts
        // from the zero compression stored in the air: reaching 0.1 within 0.02 s is a rate of 5
        // per second.
        const float damper = mCompressionRate * damping / 10.0f;
        mTotalForce = hit.normal * mSpringForce + hit.normal * damper;
        mLoad = mSpringForce + damper;
        if (affectOtherRigidbodies) {
            engine::Rigidbody* other = hit.rigidbody.get();
            if (other && other != body && !other->isKinematic()) other->AddForceAtPosition(-mUp * mLoad, hit.point);
        }
    } else {
        mHasContact = false;
        mWheelPosition = mPosition - mUp * suspensionTravel;
        mLastCompression = mCompression;
        mCompression = 0.0f;
        mCompressionRate = 0.0f;
        mCurrentTravel = suspensionTravel;
        mSidewaySlip = 0.0f;
        mForwardSlip = 0.0f;
        mTotalForce = Vector3::zero();
    }
    // fmod leaves an angle inside (-360, 360) as it is: only a full turn needs it.
    const float turned = mRotationAngle + mAngularSpeed * dt;
    mRotationAngle = std::fabs(turned) < 360.0f ? turned : std::fmod(turned, 360.0f);
    mLastRpm = mRpm;
    // Taken before friction changes the spin, so the slip below and the spin limit further down
    // start from the same value.
    mRpm = mAngularSpeed * kDegPerSecToRpm;
    mRpmRate = stepping ? (mRpm - mLastRpm) / dt : 0.0f;

    if (mHasContact) {
        // ---- Slip ----
        const Vector3 v = body->GetPointVelocity(mPosition);
        mForwardSpeed = Finite(Vector3::Dot(v, mForward));
        mSidewaySpeed = Finite(Vector3::Dot(v, mRight));
        mSidewaySlip = Finite(mSidewaySpeed * sidewaySlipCoef * 2.0f);
        // Slip here is a speed difference, not a ratio. It is positive when the body outruns the
        // tread: an unspun wheel touching down at 100 m/s has a slip of 200 with a coefficient of
        // 1.
        mForwardSlip = Finite(forwardSlipCoef * (mForwardSpeed - mRpm * kRpmToRadPerSec * radius) * 2.0f);

        // ---- Friction ----
        if (!(mLoad > 0.0f)) mLoad = 0.0f;
        mSideForce = LimitMagnitude(
            mRight * (Mathf::Sign(mSidewaySlip) * mSidewaysCurve.GetFriction(mSidewaySlip) * mLoad), maxSideForce);
        mForwardForce = LimitMagnitude(
            mForward * (Mathf::Sign(mForwardSlip) * mForwardCurve.GetFriction(mForwardSlip) * mLoad), maxForwardForce);
        // The friction circle: the combined force never exceeds the load.
        const Vector3 o = Vector3::ClampMagnitude(-mForwardForce - mSideForce, mLoad);
        // Projecting the clamped force back on the axes recovers its two parts. The friction
        // coefficients scale them after the clamp.
        mSideForce = mRight * (Vector3::Dot(o, mRight) * sidewayFrictionCoef);
        mForwardForce = mForward * (Vector3::Dot(o, mForward) * forwardFrictionCoef);
        mTotalForce += mSideForce + mForwardForce;

        // ---- Apply ----
        if (std::isfinite(mTotalForce.sqrMagnitude())) body->AddForceAtPosition(mTotalForce, mWheelPosition);

        // Friction spins the wheel towards the spin that matches the ground speed,
        // never past it.
        float delta = dt * Mathf::Sign(mForwardSlip) * mForwardForce.magnitude() * 50.0f / mass;
        // The spin of free rolling in degrees per second: 100 m/s on a 0.565 m radius is about
        // 10140.
        const float roll = mForwardSpeed * 60.0f / (2.0f * Mathf::PI * r) / kDegPerSecToRpm;
        const float toRoll = roll - mAngularSpeed;
        if (delta < 0.0f) {
            delta = std::min(std::max(delta, toRoll), 0.0f);
        } else {
            // With 300 left to reach rolling, a delta of 500 is cut to 300. Overshooting would
            // flip the slip's sign and make the wheel hunt around the rolling speed.
            delta = std::min(std::max(delta, 0.0f), toRoll);
        }
        mAngularSpeed = Finite(mAngularSpeed + delta);
    } else if (mRpmRate != 0.0f) {
        // Spinning up or down in the air turns the body the other way.
        const Vector3 torque = -mRight * (dt * mRpmRate * mass * radius * 2.0f);
        if (std::isfinite(torque.sqrMagnitude())) body->AddTorque(torque);
    }

    // ---- Drive and brake ----
    mAngularSpeed = Finite(mAngularSpeed + axisTorque / r / mass * dt);
    const float brake = std::isfinite(axisBrake) ? std::max(axisBrake, 0.0f) : 0.0f;
    // The brake can take away no more than the spin that is left, so it stops the wheel without
    // reversing it.
    mAngularSpeed -= Mathf::Sign(mAngularSpeed) * std::min(std::fabs(mAngularSpeed), brake / r / mass * dt);
}

void UniversalWheel::Update() {
    engine::Transform* wheel = visualWheel.get();
    if (!wheel) return;
    if (fluentWheelMovement) {
        const Vector3 local = wheel->localPosition();
        const Vector3 target{local.x, -mCurrentTravel, local.z};
        // The default move speed of 0.5 gives 24 per second, so a 0.02 s frame covers 0.48 of the
        // remaining distance.
        const float rate = Mathf::Lerp(8.0f, 40.0f, visualWheelMoveSpeed) * engine::Time::deltaTime();
        wheel->SetLocalPosition(Vector3::Lerp(local, target, rate));
    } else {
        // Resetting first keeps the offset from adding up frame after frame.
        wheel->SetLocalPosition(Vector3::zero());
        wheel->SetPosition(wheel->position() - mUp * mCurrentTravel);
    }
    wheel->SetLocalEulerAngles({mRotationAngle, 0.0f, 0.0f});
}

}  // namespace KORV
