/*
 * Maps an InputAxisType to a named device axis and returns its filtered value. ReadAxis works only
 * from its arguments, and GetAxis feeds it the component's fields. Changing InputDevices does not
 * update editorSuffix, so SetEditorSuffix has to be called afterwards.
 */
#include "input/DefaultPlatformInput.h"

#include <stdexcept>

#include "engine/input/InputSystem.h"

namespace {

float Filtered(const std::string& name) {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    // Without an input system each axis reads 0, which the trigger remap below turns into 0.5 for
    // families other than Oculus_Touch.
    return input ? input->GetAxis(name) : 0.0f;
}

}  // namespace

void DefaultPlatformInput::SetEditorSuffix() {
    editorSuffix = InputDevices == ZELT::Input::S_InputManager::InputDevice::Oculus_Touch ? "" : "_Editor";
}

float DefaultPlatformInput::ReadAxis(InputAxisType axisType, const std::string& s,
                                     ZELT::Input::S_InputManager::InputDevice family) {
    const bool touch = family == ZELT::Input::S_InputManager::InputDevice::Oculus_Touch;
    switch (axisType) {
        case InputAxisType::LeftStick_X: return Filtered("LeftStick_X");
        case InputAxisType::LeftStick_Y: return Filtered("LeftStick_Y");
        case InputAxisType::RightStick_X: return Filtered("RightStick_X" + s);
        case InputAxisType::RightStick_Y: return Filtered("RightStick_Y" + s);
        case InputAxisType::DPad_X: return Filtered("DPad_X" + s);
        case InputAxisType::DPad_Y: return Filtered("DPad_Y" + s);
        case InputAxisType::LeftTrigger: {
            const float value = Filtered("LeftTrigger" + s);
            // Maps -1 to 0, 0 to 0.5 and 1 to 1.
            return touch ? value : value * 0.5f + 0.5f;
        }
        case InputAxisType::RightTrigger: {
            const float value = Filtered("RightTrigger" + s);
            return touch ? value : value * 0.5f + 0.5f;
        }
    }
    // Reached by a value that no case handles; the message carries its number.
    throw std::out_of_range("axisType: " + std::to_string(static_cast<int>(axisType)) +
                            " is out of the range of InputAxisType");
}
