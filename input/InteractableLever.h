// A lever turning about its local X axis between localAngleLimits (degrees, x lower, y upper).
// While a hand drives it (currentTargetPos not zero) it turns to point at the hand; otherwise it
// springs towards desiredAngle at twice the error in degrees per second, standing still within
// 5 degrees. Value is its angle's place between the limits, 0..1. Under the gaze ray, a held
// select button flips desiredAngle between 0 and -90.
#pragma once

#include "engine/core/Math.h"
#include "input/IGazedThisFrame.h"
#include "input/InteractionTarget.h"

namespace ZELT::Input::MotionControls {

class InteractableLever : public InteractionTarget, public ZELT::Input::Gaze::IGazedThisFrame {
public:
    engine::Vector2 localAngleLimits{};
    float desiredAngle = -90.0f;
    // The last computed alignment of the hand with the lever's up axis.
    float upDotTarg = 0.0f;

    static constexpr float kDeadBand = 5.0f;

    float Value() const { return _value; }
    void SetValue(float value);
    void IncrementValue();
    void OnGaze() override;

    void Update() override;

    // A local Euler angle in -180..180: above 180 less 360, below -180 plus 360.
    static float WrapAngle(float degrees);
    float WrappedLocalX() const;

private:
    void UpdateValue();
};

}  // namespace ZELT::Input::MotionControls
