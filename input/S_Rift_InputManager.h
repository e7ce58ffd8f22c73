// An older input hub, kept beside S_InputManager (nothing in the running system reaches it). It
// reads the device layer's named axes itself each frame; a row counts as pressed above 0.2
// (strictly), with Down when its flag was clear, the flag set, then Pressed; or Up when it was
// set, then the flag cleared:
//   "LeftTrigger"+suffix -> LeftTrigger events, leftSelect
//   "RightTrigger"+suffix (raw x 0.5) -> RightTrigger events, rightSelect
//   "Button0" -> Select events, selectButton
//   "Button1".."Button5" -> Button1..Button5 events and flags
//   "Button7"+suffix -> button7 (it has no Options events)
//   "LeftStickPress"+suffix, "RightStickPress"+suffix -> the stick presses
//   "Recentre"+suffix -> Recentre events, recentreButton
// Its start chains only the left select events into Select. RegisterAction logs nothing; a
// button it has no events for (Button0, Options) registers nothing and returns false. GetAxis
// reads like DefaultPlatformInput.
#pragma once

#include <string>

#include "engine/runtime/Event.h"
#include "input/InputTypes.h"
#include "input/S_InputManager.h"
#include "shell/Singleton.h"

namespace ZELT::Input {

class S_Rift_InputManager : public ZELT::Singleton<S_Rift_InputManager> {
public:
    using Callback = engine::Delegate<>;
    static constexpr float kPressThreshold = 0.2f;

    S_InputManager::InputDevice InputDevices = S_InputManager::InputDevice::Keyboard_And_Mouse;
    std::string editorSuffix = "_Editor";

    bool selectButton = false;
    bool leftSelect = false;
    bool rightSelect = false;
    bool button1 = false;
    bool button2 = false;
    bool button3 = false;
    bool button4 = false;
    bool button5 = false;
    bool button7 = false;
    bool leftStickPress = false;
    bool rightStickPress = false;
    bool recentreButton = false;

    // Adds or removes the callback; false (nothing changed) for a button without events here.
    // Values outside the enumerations throw std::out_of_range.
    bool RegisterAction(InputButtonType inputType, InputPressType pressType, Callback callback, bool registering);
    template <class T>
    bool RegisterAction(InputButtonType inputType, InputPressType pressType, T* owner, void (T::*method)(),
                        bool registering) {
        return RegisterAction(inputType, pressType, Callback(owner, method), registering);
    }

    float GetAxis(InputAxisType axisType) const;
    // "A" (Oculus_Touch, Gamepad), "RT" (Vive_Controllers), "Space" otherwise.
    std::string GetSelectLetter() const;

    void Start() override;
    void Update() override;

private:
    struct Events {
        engine::Event<> down, up, pressed;
    };
    Events* EventsFor(InputButtonType inputType);
    void Row(float value, bool& flag, Events& events);

    Events select_, leftSelect_, rightSelect_, recentre_;
    Events button1_, button2_, button3_, button4_, button5_;
    Events leftStick_, rightStick_;
};

}  // namespace ZELT::Input
