/*
 * Turns a lever about its local X axis and derives its value from the resulting angle. Update
 * follows the hand while currentTargetPos is not zero and otherwise springs towards desiredAngle,
 * which OnGaze and IncrementValue switch between the two ends. Both ways finish in UpdateValue, so
 * _value follows the transform and not the other way round, except in SetValue.
 */
#include "input/InteractableLever.h"

#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "input/S_InputManager.h"

namespace ZELT::Input::MotionControls {

// Corrects by one turn at most, which suits Euler angles in 0..360: 270 becomes -90.
float InteractableLever::WrapAngle(float degrees) {
    if (degrees > 180.0f) return degrees - 360.0f;
    if (degrees < -180.0f) return degrees + 360.0f;
    return degrees;
}

float InteractableLever::WrappedLocalX() const { return WrapAngle(transform().localEulerAngles().x); }

// With limits -90 and 0, an angle of -45 gives 0.5.
void InteractableLever::UpdateValue() {
    _value = engine::Mathf::InverseLerp(localAngleLimits.x, localAngleLimits.y, WrappedLocalX());
}

// desiredAngle stays as it was, so without a hand the next Update goes on springing towards it
// from the new angle.
void InteractableLever::SetValue(float value) {
    _value = value;
    transform().SetLocalEulerAngles(
        engine::Vector3{engine::Mathf::Lerp(localAngleLimits.x, localAngleLimits.y, value), 0.0f, 0.0f});
}

void InteractableLever::Update() {
    engine::Transform& self = transform();
    if (currentTargetPos != engine::Vector3::zero()) {
        // Dropping the part of the direction along the hinge axis leaves only what a turn about X
        // can follow.
        const engine::Vector3 d = engine::Vector3::ProjectOnPlane(currentTargetPos - self.position(), self.right());
        upDotTarg = engine::Vector3::Dot(self.up(), d);
        // A hand straight along the lever's axis gives no direction: the lever stays.
        if (d.sqrMagnitude() > 0.0f) {
            float angle = engine::Quaternion::Angle(self.rotation(), engine::Quaternion::LookRotation(d, self.up()));
            // Quaternion::Angle has no sign, so the side the hand is on decides the direction of
            // the turn.
            if (upDotTarg > 0.0f && WrappedLocalX() > -90.0f) angle = -angle;
            self.Rotate(angle, 0.0f, 0.0f, engine::Space::Self);
            // Clamps after the turn and zeroes Y and Z, so the lever stays on its hinge.
            self.SetLocalEulerAngles(engine::Vector3{
                engine::Mathf::Clamp(WrappedLocalX(), localAngleLimits.x, localAngleLimits.y), 0.0f, 0.0f});
        }
    } else {
        const float error = WrappedLocalX() - desiredAngle;
        if (engine::Mathf::Abs(error) > kDeadBand) {
            // At -30 with desiredAngle -90 the error is 60, which turns the lever at -120 degrees
            // per second.
            self.Rotate(-error * 2.0f * engine::Time::deltaTime(), 0.0f, 0.0f, engine::Space::Self);
        }
    }
    UpdateValue();
}

void InteractableLever::IncrementValue() {
    const float angle = WrappedLocalX();
    if (angle < -85.0f) {
        desiredAngle = 0.0f;
    } else if (angle > -5.0f) {
        desiredAngle = -90.0f;
    }
    // Same spring as in Update but at ten times the error per second instead of two.
    const float error = angle - desiredAngle;
    if (engine::Mathf::Abs(error) > kDeadBand) {
        transform().Rotate(error * engine::Time::deltaTime() * -10.0f, 0.0f, 0.0f, engine::Space::Self);
    }
    UpdateValue();
}

void InteractableLever::OnGaze() {
    const S_InputManager* hub = S_InputManager::Instance();
    if (hub == nullptr || !hub->selectButton) return;
    const float angle = WrappedLocalX();
    // The spring may rest up to 5 degrees short of an end, at -85 or -5, so these bounds reach
    // further in. Between them the target is kept.
    if (angle < -80.0f) {
        desiredAngle = 0.0f;
    } else if (angle > -10.0f) {
        desiredAngle = -90.0f;
    }
}

}  // namespace ZELT::Input::MotionControls
