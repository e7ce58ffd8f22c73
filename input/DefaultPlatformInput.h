// Axis reader over the device layer's named axes (kept beside the hub's processors; nothing in
// the running system uses it). GetAxis reads the filtered value of the axis named after the
// InputAxisType: LeftStick_X and LeftStick_Y by name alone, the others by name plus
// editorSuffix; both triggers are remapped to value x 0.5 + 0.5 unless the family is
// Oculus_Touch. A value outside InputAxisType throws std::out_of_range naming "axisType".
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "input/InputTypes.h"
#include "input/S_InputManager.h"

class DefaultPlatformInput : public engine::Component {
public:
    std::string editorSuffix = "_Editor";
    ZELT::Input::S_InputManager::InputDevice InputDevices =
        ZELT::Input::S_InputManager::InputDevice::Keyboard_And_Mouse;

    // "" for Oculus_Touch, else "_Editor".
    void SetEditorSuffix();
    float GetAxis(InputAxisType axisType) const { return ReadAxis(axisType, editorSuffix, InputDevices); }
    static float ReadAxis(InputAxisType axisType, const std::string& suffix,
                          ZELT::Input::S_InputManager::InputDevice family);
};
