// The hub's processor over the device layer's named axes and buttons, with detection of the
// connected controller family. The hub creates it only when its UseQuest flag is false, which
// never happens; it is the only writer of the hub's InputDevices, controllerName, gyro, hasDS4 and
// gyroVal.
//
// Each frame: CheckControllerType; then one row per button, each reading the raw value of a named
// axis and counting it as pressed above 0.95 (strictly), with the trigger-as-button sequence
// (Down when the flag was clear, flag set, Pressed; or Up when it was set, flag cleared):
//   "LeftTrigger"+suffix -> LeftTrigger, leftSelect
//   "RightTrigger"+suffix (raw x 0.5 + 0.5) -> RightTrigger, rightSelect
//   "Button0".."Button5" -> Button0..Button5, button0..button5
//   "Button7"+suffix -> Options, button7
//   "LeftStickPress"+suffix, "RightStickPress"+suffix -> the stick presses
//   "Recentre"+suffix -> Recentre, recentreButton
// then the gyro (zero; hasDS4 false, gyroVal (-1, -1, -1)).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Event.h"
#include "input/InputProcessor.h"
#include "input/S_InputManager.h"

class ZeltInputProcessor : public InputProcessor {
public:
    explicit ZeltInputProcessor(ZELT::Input::S_InputManager& manager);

    void UpdateInput() override;
    // The filtered value of the named axis: LeftStick_X and LeftStick_Y by name alone, the others
    // by name plus the suffix; RightTrigger remapped to value x 0.5 + 0.5 unless the family is
    // Oculus_Touch. A value outside InputAxisType throws std::out_of_range naming "axisType".
    float GetAxis(InputAxisType axisType) override;

    // Detects the family from the device layer's joystick names and stores it in the hub, with
    // controllerName "Controller Type: " + the family's name and the suffix ("" for Oculus_Touch,
    // else "_Editor").
    void CheckControllerType();
    // The family of a list of joystick names: Vive_Controllers when exactly two non-empty names
    // contain "Vive"; otherwise, for a non-empty list (empty names count here), Oculus_Touch when
    // exactly two of the other non-empty names contain "Touch" and at most two names are non-empty,
    // else Gamepad; Keyboard_And_Mouse for an empty list.
    static ZELT::Input::S_InputManager::InputDevice DetectFamily(const std::vector<std::string>& names);
    // Sets the hub's hasDS4 false and gyroVal (-1, -1, -1); returns the zero vector.
    engine::Vector3 GetGyro();

    ZELT::Input::S_InputManager& _manager;
    std::string editorSuffix = "_Editor";

    static constexpr float kPressThreshold = 0.95f;

private:
    void Row(float value, bool& flag, engine::Event<>& down, engine::Event<>& up, engine::Event<>& pressed);
};
