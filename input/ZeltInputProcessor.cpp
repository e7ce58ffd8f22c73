/*
 * Turns the device layer's named axes into the hub's button events and axis values. Each update
 * first settles the controller family, since several axis names depend on the suffix derived from
 * it, then passes one reading per button through Row, which compares it with the flag kept in the
 * hub and raises the matching events. GetAxis uses the suffix and family left by the last
 * detection.
 */
#include "input/ZeltInputProcessor.h"

#include <stdexcept>

#include "engine/input/InputSystem.h"

using ZELT::Input::S_InputManager;

namespace {

// Gives 0 without an input system, so the buttons read as released and one that was held gets its
// Up event.
float Raw(const std::string& name) {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input ? input->GetAxisRaw(name) : 0.0f;
}

float Filtered(const std::string& name) {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input ? input->GetAxis(name) : 0.0f;
}

}  // namespace

ZeltInputProcessor::ZeltInputProcessor(S_InputManager& manager) : _manager(manager) {}

S_InputManager::InputDevice ZeltInputProcessor::DetectFamily(const std::vector<std::string>& names) {
    int nonEmpty = 0;
    int vive = 0;
    int touch = 0;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        ++nonEmpty;
        if (name.find("Vive") != std::string::npos) {
            ++vive;
        } else if (name.find("Touch") != std::string::npos) {
            ++touch;
        }
    }
    // Two Vive names win whatever else is listed. {"Vive L", "Vive R", "Pad"} gives
    // Vive_Controllers, {"Touch L", "Touch R", ""} gives Oculus_Touch, and {""} gives Gamepad,
    // because the list itself is not empty.
    if (vive == 2) return S_InputManager::InputDevice::Vive_Controllers;
    if (!names.empty()) {
        return touch == 2 && nonEmpty <= 2 ? S_InputManager::InputDevice::Oculus_Touch
                                           : S_InputManager::InputDevice::Gamepad;
    }
    return S_InputManager::InputDevice::Keyboard_And_Mouse;
}

void ZeltInputProcessor::CheckControllerType() {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    // No input system counts as an empty list and so gives Keyboard_And_Mouse.
    const auto family = DetectFamily(input ? input->GetJoystickNames() : std::vector<std::string>{});
    _manager.SetInputDevices(family);
    _manager.controllerName = "Controller Type: " + S_InputManager::NameOf(family);
    editorSuffix = family == S_InputManager::InputDevice::Oculus_Touch ? "" : "_Editor";
}

engine::Vector3 ZeltInputProcessor::GetGyro() {
    _manager.hasDS4 = false;
    _manager.gyroVal = engine::Vector3(-1.0f, -1.0f, -1.0f);
    return engine::Vector3{};
}

// Down and Up are raised before the flag changes and Pressed after it is set, so a Down handler
// still sees the old state. Readings of 0, 1, 1, 0 give nothing, then Down and Pressed, then
// Pressed, then Up. A reading of exactly 0.95 counts as released.
void ZeltInputProcessor::Row(float value, bool& flag, engine::Event<>& down, engine::Event<>& up,
                             engine::Event<>& pressed) {
    if (value > kPressThreshold) {
        if (!flag) down.Raise();
        flag = true;
        pressed.Raise();
    } else {
        if (flag) up.Raise();
        flag = false;
    }
}

void ZeltInputProcessor::UpdateInput() {
    CheckControllerType();
    auto& m = _manager;
    const std::string& s = editorSuffix;
    Row(Raw("LeftTrigger" + s), m.leftSelect, m.OnLeftSelectButtonDown, m.OnLeftSelectButtonUp,
        m.OnLeftSelectButtonPressed);
    // The remap takes -1..1 to 0..1, so the press begins above a raw value of 0.9 (0.9 x 0.5 + 0.5
    // = 0.95).
    Row(Raw("RightTrigger" + s) * 0.5f + 0.5f, m.rightSelect, m.OnRightSelectButtonDown, m.OnRightSelectButtonUp,
        m.OnRightSelectButtonPressed);
    Row(Raw("Button0"), m.button0, m.OnButton0Down, m.OnButton0Up, m.OnButton0Pressed);
    Row(Raw("Button1"), m.button1, m.OnButton1Down, m.OnButton1Up, m.OnButton1Pressed);
    Row(Raw("Button2"), m.button2, m.OnButton2Down, m.OnButton2Up, m.OnButton2Pressed);
    Row(Raw("Button3"), m.button3, m.OnButton3Down, m.OnButton3Up, m.OnButton3Pressed);
    Row(Raw("Button4"), m.button4, m.OnButton4Down, m.OnButton4Up, m.OnButton4Pressed);
    Row(Raw("Button5"), m.button5, m.OnButton5Down, m.OnButton5Up, m.OnButton5Pressed);
    Row(Raw("Button7" + s), m.button7, m.OnButton7Down, m.OnButton7Up, m.OnButton7Pressed);
    Row(Raw("LeftStickPress" + s), m.leftStickPress, m.OnLeftStickDown, m.OnLeftStickUp, m.OnLeftStickPressed);
    Row(Raw("RightStickPress" + s), m.rightStickPress, m.OnRightStickDown, m.OnRightStickUp, m.OnRightStickPressed);
    Row(Raw("Recentre" + s), m.recentreButton, m.OnRecentreButtonDown, m.OnRecentreButtonUp, m.OnRecentreButtonPressed);
    m.SetGyro(GetGyro());
}

float ZeltInputProcessor::GetAxis(InputAxisType axisType) {
    const std::string& s = editorSuffix;
    switch (axisType) {
        case InputAxisType::LeftStick_X: return Filtered("LeftStick_X");
        case InputAxisType::LeftStick_Y: return Filtered("LeftStick_Y");
        case InputAxisType::RightStick_X: return Filtered("RightStick_X" + s);
        case InputAxisType::RightStick_Y: return Filtered("RightStick_Y" + s);
        case InputAxisType::LeftTrigger: return Filtered("LeftTrigger" + s);
        case InputAxisType::DPad_X: return Filtered("DPad_X" + s);
        case InputAxisType::DPad_Y: return Filtered("DPad_Y" + s);
        case InputAxisType::RightTrigger: {
            const float value = Filtered("RightTrigger" + s);
            // The family comes from the hub, where CheckControllerType stored it. For the other
            // families a filtered -1 becomes 0, 0 becomes 0.5 and 1 stays 1.
            return _manager.InputDevices() == S_InputManager::InputDevice::Oculus_Touch ? value : value * 0.5f + 0.5f;
        }
    }
    throw std::out_of_range("axisType: " + std::to_string(static_cast<int>(axisType)) +
                            " is out of the range of InputAxisType");
}
