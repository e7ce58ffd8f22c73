/*
 * Gives the virtual stick its roll, pitch and rotation once per frame, from the right hand's
 * orientation or from the left thumbstick. Update chooses the source anew each frame by usingGyro,
 * so a switch takes effect at the next Update with nothing to reset. Both branches end in
 * rollInput_ and pitchInput_, from which the rotation is rebuilt, so values put in through the
 * setters last only until the next Update.
 */
#include "input/InputMapper.h"

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/input/XRRuntime.h"
#include "input/S_InputManager.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/GlobalSettings.h"

namespace ZELT::Input {

// fmod leaves less than one full turn, so a single correction is enough: 350 becomes -10, -190
// becomes 170, and -180 becomes 180.
float InputMapper::SanitizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

engine::Quaternion InputMapper::HandRotation() {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input ? input->xr().GetLocalRotation(engine::XRNode::RightHand) : engine::Quaternion::identity();
}

float InputMapper::ThumbstickHorizontalAxis() {
    S_InputManager* hub = S_InputManager::Instance();
    return hub ? hub->GetAxis(InputAxisType::LeftStick_X) : 0.0f;
}

float InputMapper::ThumbstickVerticalAxis() {
    S_InputManager* hub = S_InputManager::Instance();
    const float y = hub ? hub->GetAxis(InputAxisType::LeftStick_Y) : 0.0f;
    return y * (VXA::Data::GlobalSettings::FlightInvertY() ? 1.0f : -1.0f);
}

void InputMapper::Update() {
    if (VXA::Ground::PersistentLandingSettings::usingGyro) {
        const engine::Vector3 e = HandRotation().eulerAngles();
        // Sanitising must come before the clamp: 350 becomes -10 and gives pitch 10 / 30 = 0.33,
        // while a raw 350 would clamp to 30 and give -1.
        const float x = engine::Mathf::Clamp(SanitizeAngle(e.x), -MaxStickPitch, MaxStickPitch);
        const float y = engine::Mathf::Clamp(SanitizeAngle(e.y), -MaxStickYaw, MaxStickYaw);
        (void)y;  // the yaw feeds no output
        const float z = engine::Mathf::Clamp(SanitizeAngle(e.z), -MaxStickRoll, MaxStickRoll);
        // A stick without travel on an axis gives no input on it.
        rollInput_ = MaxStickRoll > 0.0f ? -z / MaxStickRoll : 0.0f;
        pitchInput_ = MaxStickPitch > 0.0f ? -x / MaxStickPitch : 0.0f;
    } else {
        rollInput_ = ThumbstickHorizontalAxis();
        // With FlightInvertY off the two minus signs cancel and stick y 1 gives pitch 1; with it
        // on the pitch is -1.
        pitchInput_ = -ThumbstickVerticalAxis();
    }
    stickRotation_ = engine::Quaternion::Euler(pitchInput_ * MaxStickPitch, 0.0f, rollInput_ * MaxStickRoll);
}

}  // namespace ZELT::Input
