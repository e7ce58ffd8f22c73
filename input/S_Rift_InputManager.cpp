/*
 * Polls named axes once per frame and turns each into press events and a flag. Update feeds every
 * reading to Row, which compares it with the stored flag to find the edges, while RegisterAction
 * attaches callbacks to the same event groups through EventsFor.
 */
#include "input/S_Rift_InputManager.h"

#include <stdexcept>

#include "engine/input/InputSystem.h"
#include "input/DefaultPlatformInput.h"

namespace ZELT::Input {

namespace {

// With no input system every axis reads 0, which Row treats as released, so a button held at that
// moment still gets its Up.
float Raw(const std::string& name) {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input ? input->GetAxisRaw(name) : 0.0f;
}

}  // namespace

S_Rift_InputManager::Events* S_Rift_InputManager::EventsFor(InputButtonType inputType) {
    switch (inputType) {
        case InputButtonType::Select: return &select_;
        case InputButtonType::LeftTrigger: return &leftSelect_;
        case InputButtonType::RightTrigger: return &rightSelect_;
        case InputButtonType::Button1: return &button1_;
        case InputButtonType::Button2: return &button2_;
        case InputButtonType::Button3: return &button3_;
        case InputButtonType::Button4: return &button4_;
        case InputButtonType::Button5: return &button5_;
        case InputButtonType::LeftStickPress: return &leftStick_;
        case InputButtonType::RightStickPress: return &rightStick_;
        case InputButtonType::Recentre: return &recentre_;
        // Known buttons without events give null, which RegisterAction reports as false; only
        // values outside the enumeration reach the throw below.
        case InputButtonType::Button0:
        case InputButtonType::Options: return nullptr;
    }
    throw std::out_of_range("inputType: " + std::to_string(static_cast<int>(inputType)) +
                            " is not a value of InputButtonType");
}

bool S_Rift_InputManager::RegisterAction(InputButtonType inputType, InputPressType pressType, Callback callback,
                                         bool registering) {
    // Checked up front because the selection below treats anything other than Down or Up as Held,
    // so a bad value would otherwise attach to pressed.
    if (!::NameOf(pressType)) {
        throw std::out_of_range("pressType: " + std::to_string(static_cast<int>(pressType)) +
                                " is not a value of InputPressType");
    }
    Events* events = EventsFor(inputType);
    if (events == nullptr) return false;
    engine::Event<>& evt = pressType == InputPressType::Down ? events->down
                           : pressType == InputPressType::Up ? events->up
                                                             : events->pressed;
    if (registering) {
        evt.Add(std::move(callback));
    } else {
        evt.Remove(callback);
    }
    return true;
}

float S_Rift_InputManager::GetAxis(InputAxisType axisType) const {
    return DefaultPlatformInput::ReadAxis(axisType, editorSuffix, InputDevices);
}

std::string S_Rift_InputManager::GetSelectLetter() const {
    switch (InputDevices) {
        case S_InputManager::InputDevice::Oculus_Touch: return "A";
        case S_InputManager::InputDevice::Vive_Controllers: return "RT";
        case S_InputManager::InputDevice::Gamepad: return "A";
        default: return "Space";
    }
}

void S_Rift_InputManager::Start() {
    // The chain raises the Select events without touching selectButton, which follows the
    // "Button0" axis alone.
    leftSelect_.down.Add([this] { select_.down.Raise(); });
    leftSelect_.pressed.Add([this] { select_.pressed.Raise(); });
    leftSelect_.up.Add([this] { select_.up.Raise(); });
}

// The flag is the memory between frames, and it changes only after the edge event. For readings
// 0.5, 0.5, 0.1 the calls raise down and pressed, then pressed, then up. Down callbacks therefore
// still see the flag clear and Up callbacks still see it set. A reading of exactly 0.2 counts as
// released.
void S_Rift_InputManager::Row(float value, bool& flag, Events& events) {
    if (value > kPressThreshold) {
        if (!flag) events.down.Raise();
        flag = true;
        events.pressed.Raise();
    } else {
        if (flag) events.up.Raise();
        flag = false;
    }
}

void S_Rift_InputManager::Update() {
    const std::string& s = editorSuffix;
    // A throwaway group without subscribers: it lets Row keep the button7 flag while its events
    // reach nobody.
    Events none;
    Row(Raw("LeftTrigger" + s), leftSelect, leftSelect_);
    // Halving means the raw value must exceed 0.4: 0.3 becomes 0.15 and is released, 0.5 becomes
    // 0.25 and is pressed.
    Row(Raw("RightTrigger" + s) * 0.5f, rightSelect, rightSelect_);
    Row(Raw("Button0"), selectButton, select_);
    Row(Raw("Button1"), button1, button1_);
    Row(Raw("Button2"), button2, button2_);
    Row(Raw("Button3"), button3, button3_);
    Row(Raw("Button4"), button4, button4_);
    Row(Raw("Button5"), button5, button5_);
    Row(Raw("Button7" + s), button7, none);
    Row(Raw("LeftStickPress" + s), leftStickPress, leftStick_);
    Row(Raw("RightStickPress" + s), rightStickPress, rightStick_);
    Row(Raw("Recentre" + s), recentreButton, recentre_);
}

}  // namespace ZELT::Input
