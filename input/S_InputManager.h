// The input hub: the one place where components subscribe a parameterless callback for a button
// and a press phase, and ask for an axis. The hub owns one input processor (created when it
// starts: the headset-controller processor, since UseQuest is always true), which reads the
// device layer once per frame in the hub's frame update, latches the state flags below and raises
// the events; every callback runs inside that update, in the processor's row order.
//
// Reached through Instance() (a ZELT::Singleton): the live hub, or one made on demand; nothing
// once a hub has been destroyed until a hub is enabled again. Subscribers register in their
// enable step and unregister in their disable step with a callback rebuilt from the same object
// and method, skipping the unregistering when Instance() yields nothing. TryRegisterAction does
// the registering half of that safely: with no hub it logs a warning and registers nothing.
//
// Button to events (Held is served by the event whose name ends in Pressed):
//   Select           OnSelectButtonDown / Up / Pressed (raised by both select triggers)
//   LeftTrigger      OnLeftSelectButton...        RightTrigger    OnRightSelectButton...
//   Button0..5       OnButton0Down/Up/Pressed .. OnButton5...
//   LeftStickPress   OnLeftStick...               RightStickPress OnRightStick...
//   Recentre         OnRecentreButton...          Options         OnButton7...
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "input/EyeResolutionHolder.h"
#include "input/InputProcessor.h"
#include "input/InputTypes.h"
#include "shell/Singleton.h"

namespace ZELT::Input {

class S_InputManager : public ZELT::Singleton<S_InputManager> {
public:
    enum class InputDevice { Keyboard_And_Mouse = 0, Oculus_Touch = 1, Vive_Controllers = 2, Gamepad = 3 };
    using Callback = engine::Delegate<>;

    S_InputManager();
    ~S_InputManager() override;
    S_InputManager(const S_InputManager&) = delete;
    S_InputManager& operator=(const S_InputManager&) = delete;

    // "Controller Type: Keyboard" at construction; rewritten only by the named-axes processor.
    std::string controllerName = "Controller Type: Keyboard";

    // The detected controller family (starts at Keyboard_And_Mouse).
    InputDevice InputDevices() const { return inputDevices_; }
    void SetInputDevices(InputDevice device) { inputDevices_ = device; }

    // The eye-resolution holder used by VRResCorrect (set by the scene builder).
    engine::Handle<EyeResolutionHolder> vrset;

    // The 36 events, in group order: Select, LeftSelect, RightSelect, Recentre, Button0 to
    // Button5, Button7, LeftStick, RightStick; each Down, Up, Pressed.
    engine::Event<> OnSelectButtonDown, OnSelectButtonUp, OnSelectButtonPressed;
    engine::Event<> OnLeftSelectButtonDown, OnLeftSelectButtonUp, OnLeftSelectButtonPressed;
    engine::Event<> OnRightSelectButtonDown, OnRightSelectButtonUp, OnRightSelectButtonPressed;
    engine::Event<> OnRecentreButtonDown, OnRecentreButtonUp, OnRecentreButtonPressed;
    engine::Event<> OnButton0Down, OnButton0Up, OnButton0Pressed;
    engine::Event<> OnButton1Down, OnButton1Up, OnButton1Pressed;
    engine::Event<> OnButton2Down, OnButton2Up, OnButton2Pressed;
    engine::Event<> OnButton3Down, OnButton3Up, OnButton3Pressed;
    engine::Event<> OnButton4Down, OnButton4Up, OnButton4Pressed;
    engine::Event<> OnButton5Down, OnButton5Up, OnButton5Pressed;
    engine::Event<> OnButton7Down, OnButton7Up, OnButton7Pressed;
    engine::Event<> OnLeftStickDown, OnLeftStickUp, OnLeftStickPressed;
    engine::Event<> OnRightStickDown, OnRightStickUp, OnRightStickPressed;

    // State flags, true from the frame a button goes down until the frame it is released.
    // selectButton is latched by the hub after each read as leftSelect || rightSelect;
    // recentreButton is latched only by the named-axes processor.
    bool selectButton = false;
    bool leftSelect = false;
    bool rightSelect = false;
    bool button0 = false;
    bool button1 = false;
    bool button2 = false;
    bool button3 = false;
    bool button4 = false;
    bool button5 = false;
    bool button7 = false;
    bool leftStickPress = false;
    bool rightStickPress = false;
    bool recentreButton = false;
    bool hasDS4 = false;
    engine::Vector3 gyroVal{};

    // Controller orientation; stays zero with the headset-controller processor.
    engine::Vector3 gyro() const { return gyro_; }
    void SetGyro(engine::Vector3 value) { gyro_ = value; }

    // Adds (registering true) or removes the callback on the event of the button and phase, with
    // the log line "<color=green>Registering {press} on {button}</color>" after adding, or
    // "<color=red>Unregistering {press} on {button}</color>" before removing. Adding a callback
    // twice makes it run twice; removing one that was never added only logs. A button or press
    // value outside its enumeration throws std::out_of_range, logs nothing and registers nothing.
    void RegisterAction(InputButtonType inputType, InputPressType pressType, Callback callback, bool registering);
    template <class T>
    void RegisterAction(InputButtonType inputType, InputPressType pressType, T* owner, void (T::*method)(),
                        bool registering) {
        RegisterAction(inputType, pressType, Callback(owner, method), registering);
    }
    // RegisterAction on Instance(). When there is no hub (one was destroyed and none is enabled
    // yet) it registers nothing, logs the warning "No input hub: {press} on {button} was not
    // registered" when registering, and returns false. Out-of-range values throw as above.
    static bool TryRegisterAction(InputButtonType inputType, InputPressType pressType, Callback callback,
                                  bool registering);
    template <class T>
    static bool TryRegisterAction(InputButtonType inputType, InputPressType pressType, T* owner, void (T::*method)(),
                                  bool registering) {
        return TryRegisterAction(inputType, pressType, Callback(owner, method), registering);
    }

    // The processor's value, read now; 0 before the hub has started (there is no processor yet).
    float GetAxis(InputAxisType axisType);
    // InputDevices is Oculus_Touch or Vive_Controllers.
    bool UsingMotionControls() const;
    // "A" (Oculus_Touch, Gamepad), "RT" (Vive_Controllers), "Space" otherwise.
    std::string GetSelectLetter() const;
    // Calls vrset's SetRes when vrset is set.
    void VRResCorrect();

    // Logging handlers for events bound by scene builders (message level).
    void SelectButtonDown();       // "Select Button Down"
    void LeftSelectButtonDown();   // "LeftSelect Button Down"
    void RightSelectButtonDown();  // "RightSelect Button Down"
    void MenuButtonDown();         // "Menu Button Down"
    void RecentreButtonDown();     // "Recentre Button Down"
    void LeftGripButtonDown();     // "LeftGrip Button Down"

    // The processor, after the hub has started.
    InputProcessor* processor() const { return _processor.get(); }

    // The family's name as the enumeration spells it.
    static std::string NameOf(InputDevice device);

    // Processor choice and the select chain; then one processor read per frame.
    void Start() override;
    void Update() override;

private:
    void SelectProcessor();
    engine::Event<>& EventFor(InputButtonType inputType, InputPressType pressType);

    InputDevice inputDevices_ = InputDevice::Keyboard_And_Mouse;
    engine::Vector3 gyro_{};
    bool UseQuest = true;
    std::unique_ptr<InputProcessor> _processor;
};

}  // namespace ZELT::Input
