/*
 * Translates headset controller state into the hub's events and flags. UpdateInput runs one row
 * per button: index triggers go through CheckTriggerAsButton, which finds presses and releases by
 * comparing the analogue value with the hub flag, and the other buttons through DigitalButton,
 * which takes them from the SDK. GetAxis is separate from this: it reads the device when called
 * and touches no flag.
 */
#include "input/QuestInputProcessor.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/input/InputSystem.h"
#include "input/S_InputManager.h"

namespace {

const engine::HeadsetSdk* Sdk() {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input ? &input->headset() : nullptr;
}

}  // namespace

// Only the reference is stored, so the hub must outlive the processor.
QuestInputProcessor::QuestInputProcessor(ZELT::Input::S_InputManager& hub) : _m(hub) {}

float QuestInputProcessor::ApplyDeadzone(float value, float deadzone) {
    return std::fabs(value) < deadzone ? 0.0f : value;
}

float QuestInputProcessor::Trigger(Controller controller) const {
    const engine::HeadsetSdk* sdk = Sdk();
    return sdk ? sdk->Get(engine::HeadsetSdk::Axis1D::PrimaryIndexTrigger, controller) : 0.0f;
}

engine::Vector2 QuestInputProcessor::Stick(Controller controller) const {
    const engine::HeadsetSdk* sdk = Sdk();
    return sdk ? sdk->Get(engine::HeadsetSdk::Axis2D::PrimaryThumbstick, controller) : engine::Vector2{};
}

float QuestInputProcessor::LTrigger() const { return Trigger(L); }
float QuestInputProcessor::RTrigger() const { return Trigger(R); }
engine::Vector2 QuestInputProcessor::LAxis() const { return Stick(L); }
engine::Vector2 QuestInputProcessor::RAxis() const { return Stick(R); }

// The flag is the only memory of the previous frame, so each trigger needs its own. Values 0.7,
// 0.8, 0.5 over three frames raise Down and Pressed, then Pressed, then Up. Without a device layer
// Trigger gives 0, so a set flag still gets its Up.
void QuestInputProcessor::CheckTriggerAsButton(Controller controller, bool& flag, engine::Event<>& down,
                                               engine::Event<>& up, engine::Event<>& pressed) {
    if (Trigger(controller) > ActivateRange) {
        // The event is raised before the flag changes, so a Down handler still sees it clear and
        // an Up handler still sees it set.
        if (!flag) down.Raise();
        flag = true;
        pressed.Raise();
    } else {
        if (flag) up.Raise();
        flag = false;
    }
}

void QuestInputProcessor::DigitalButton(engine::HeadsetSdk::Button button, Controller controller, bool& flag,
                                        engine::Event<>& down, engine::Event<>& up, engine::Event<>& pressed) {
    const engine::HeadsetSdk* sdk = Sdk();
    // Without a device layer no event is raised and the flag keeps its last value.
    if (sdk == nullptr) return;
    if (sdk->GetDown(button, controller)) {
        down.Raise();
        flag = true;
    }
    // Tested independently of the press, so if the SDK reports both in one frame, Down comes
    // before Up and the flag ends clear.
    if (sdk->GetUp(button, controller)) {
        up.Raise();
        flag = false;
    }
    // Comes last, so in the frame of a press Pressed follows Down and its handlers find the flag
    // set.
    if (sdk->Get(button, controller)) pressed.Raise();
}

void QuestInputProcessor::UpdateInput() { UpdateStandardButtons(); }

void QuestInputProcessor::UpdateStandardButtons() {
    using B = engine::HeadsetSdk::Button;
    auto& m = _m;
    // In each row the flag and the three events must belong to the same hub button.
    CheckTriggerAsButton(L, m.leftSelect, m.OnLeftSelectButtonDown, m.OnLeftSelectButtonUp,
                         m.OnLeftSelectButtonPressed);
    CheckTriggerAsButton(R, m.rightSelect, m.OnRightSelectButtonDown, m.OnRightSelectButtonUp,
                         m.OnRightSelectButtonPressed);
    DigitalButton(B::One, R, m.button0, m.OnButton0Down, m.OnButton0Up, m.OnButton0Pressed);
    DigitalButton(B::Two, R, m.button1, m.OnButton1Down, m.OnButton1Up, m.OnButton1Pressed);
    DigitalButton(B::One, L, m.button2, m.OnButton2Down, m.OnButton2Up, m.OnButton2Pressed);
    DigitalButton(B::Two, L, m.button3, m.OnButton3Down, m.OnButton3Up, m.OnButton3Pressed);
    DigitalButton(B::PrimaryHandTrigger, R, m.button4, m.OnButton4Down, m.OnButton4Up, m.OnButton4Pressed);
    DigitalButton(B::PrimaryHandTrigger, L, m.button5, m.OnButton5Down, m.OnButton5Up, m.OnButton5Pressed);
    DigitalButton(B::Start, L, m.button7, m.OnButton7Down, m.OnButton7Up, m.OnButton7Pressed);
    DigitalButton(B::PrimaryThumbstick, R, m.rightStickPress, m.OnRightStickDown, m.OnRightStickUp,
                  m.OnRightStickPressed);
    DigitalButton(B::PrimaryThumbstick, L, m.leftStickPress, m.OnLeftStickDown, m.OnLeftStickUp, m.OnLeftStickPressed);
}

float QuestInputProcessor::GetAxis(InputAxisType axisType) {
    switch (axisType) {
        case InputAxisType::LeftStick_X:
        case InputAxisType::DPad_X: return ApplyDeadzone(LAxis().x, AxisDeadzone);
        case InputAxisType::LeftStick_Y:
        case InputAxisType::DPad_Y: return ApplyDeadzone(LAxis().y, AxisDeadzone);
        case InputAxisType::RightStick_X: return ApplyDeadzone(RAxis().x, AxisDeadzone);
        case InputAxisType::RightStick_Y: return ApplyDeadzone(RAxis().y, AxisDeadzone);
        case InputAxisType::LeftTrigger: return ApplyDeadzone(LTrigger(), TriggerDeadzone);
        case InputAxisType::RightTrigger: return ApplyDeadzone(RTrigger(), TriggerDeadzone);
    }
    // Reached only by a number cast to the enumeration from outside its values, since each named
    // axis returns above.
    throw std::out_of_range("axisType: " + std::to_string(static_cast<int>(axisType)) +
                            " is out of the range of InputAxisType");
}
