// Turns the user's hand into the orbiter's control stick. Each frame it computes a roll and a
// pitch input in -1..1 and the virtual stick's rotation: from the right hand controller's
// orientation while VXA::Ground::PersistentLandingSettings::usingGyro is set (Euler angles
// sanitised to (-180, 180], clamped to the stick travel; roll = -z / MaxStickRoll, pitch =
// -x / MaxStickPitch), otherwise from the left thumbstick (roll = horizontal, pitch = -vertical,
// the vertical inverted unless the flight setting FlightInvertY is off). The stick rotation is
// Euler (PitchInput x MaxStickPitch, 0, RollInput x MaxStickRoll).
#pragma once

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"

namespace ZELT::Input {

class InputMapper : public engine::Component {
public:
    float MaxStickPitch = 30.0f;
    float MaxStickRoll = 30.0f;
    float MaxStickYaw = 0.0f;

    float RollInput() const { return rollInput_; }
    void SetRollInput(float value) { rollInput_ = value; }
    float PitchInput() const { return pitchInput_; }
    void SetPitchInput(float value) { pitchInput_ = value; }
    engine::Quaternion VirtualStickRotation() const { return stickRotation_; }
    void SetVirtualStickRotation(engine::Quaternion value) { stickRotation_ = value; }

    // The XR runtime's local rotation of the right-hand node.
    virtual engine::Quaternion HandRotation();
    // The hub's LeftStick_X.
    virtual float ThumbstickHorizontalAxis();
    // The hub's LeftStick_Y, times -1 unless FlightInvertY is set.
    virtual float ThumbstickVerticalAxis();

    // The angle modulo 360 (sign kept), less 360 above 180, plus 360 at or below -180.
    static float SanitizeAngle(float degrees);

    void Update() override;

private:
    float rollInput_ = 0.0f;
    float pitchInput_ = 0.0f;
    engine::Quaternion stickRotation_ = engine::Quaternion::identity();
};

}  // namespace ZELT::Input
