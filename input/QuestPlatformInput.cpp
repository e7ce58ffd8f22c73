/*
 * Returns the raw value of one axis from the headset SDK, without a dead zone. Unlike
 * QuestInputProcessor, it gives 0 for both DPad axes instead of reading the left stick.
 */
#include "input/QuestPlatformInput.h"

#include <stdexcept>
#include <string>

#include "engine/input/InputSystem.h"

float QuestPlatformInput::GetAxis(InputAxisType axisType) const {
    using Sdk = engine::HeadsetSdk;
    // Looked up once per call and shared by both lambdas, which give zero when it is null.
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    auto stick = [&](Sdk::Controller c) {
        return input ? input->headset().Get(Sdk::Axis2D::PrimaryThumbstick, c) : engine::Vector2{};
    };
    auto trigger = [&](Sdk::Controller c) {
        return input ? input->headset().Get(Sdk::Axis1D::PrimaryIndexTrigger, c) : 0.0f;
    };
    switch (axisType) {
        case InputAxisType::LeftStick_X: return stick(ctrlleft).x;
        case InputAxisType::LeftStick_Y: return stick(ctrlleft).y;
        case InputAxisType::RightStick_X: return stick(ctrlright).x;
        case InputAxisType::RightStick_Y: return stick(ctrlright).y;
        case InputAxisType::LeftTrigger: return trigger(ctrlleft);
        case InputAxisType::RightTrigger: return trigger(ctrlright);
        case InputAxisType::DPad_X:
        case InputAxisType::DPad_Y: return 0.0f;
    }
    // An unknown axis throws even without an input system, because the switch does not depend on
    // the device.
    throw std::out_of_range("axisType: " + std::to_string(static_cast<int>(axisType)) +
                            " is out of the range of InputAxisType");
}
