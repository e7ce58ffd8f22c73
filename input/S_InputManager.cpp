/*
 * Routes button registrations to the hub's events and drives the processor that raises them. A
 * registration goes through EventFor, which checks both values and picks one event member, and the
 * callback is then added or removed there. Start creates the processor and chains the trigger
 * events into Select; after that each Update lets the processor read input before selectButton is
 * derived from the two trigger flags. Registering already works before Start, because the events
 * are plain members that need no processor.
 */
#include "input/S_InputManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "input/QuestInputProcessor.h"
#include "input/ZeltInputProcessor.h"

namespace ZELT::Input {

namespace {

// Doubles as the range check for button values: a value without a name throws, so callers may use
// the value once this returns.
std::string_view ButtonName(InputButtonType t) {
    const auto name = ::NameOf(t);
    if (!name) {
        throw std::out_of_range("inputType: " + std::to_string(static_cast<int>(t)) +
                                " is not a value of InputButtonType");
    }
    return *name;
}

std::string_view PressName(InputPressType t) {
    const auto name = ::NameOf(t);
    if (!name) {
        throw std::out_of_range("pressType: " + std::to_string(static_cast<int>(t)) +
                                " is not a value of InputPressType");
    }
    return *name;
}

}  // namespace

S_InputManager::S_InputManager() = default;
S_InputManager::~S_InputManager() = default;

engine::Event<>& S_InputManager::EventFor(InputButtonType inputType, InputPressType pressType) {
    // Both names are discarded; the calls are made for their throw. They must stay ahead of the
    // table lookup, which has no bounds check of its own.
    ButtonName(inputType);
    PressName(pressType);
    struct Row {
        engine::Event<> S_InputManager::*down;
        engine::Event<> S_InputManager::*up;
        engine::Event<> S_InputManager::*held;
    };
    // Indexed by the numeric value of InputButtonType, so row order must follow the enumeration:
    // value 0 takes the first row, value 2 the third. A button added or moved there needs the same
    // change here, or callbacks land on another button's event.
    static const Row rows[] = {
        {&S_InputManager::OnSelectButtonDown, &S_InputManager::OnSelectButtonUp,
         &S_InputManager::OnSelectButtonPressed},
        {&S_InputManager::OnLeftSelectButtonDown, &S_InputManager::OnLeftSelectButtonUp,
         &S_InputManager::OnLeftSelectButtonPressed},
        {&S_InputManager::OnRightSelectButtonDown, &S_InputManager::OnRightSelectButtonUp,
         &S_InputManager::OnRightSelectButtonPressed},
        {&S_InputManager::OnButton0Down, &S_InputManager::OnButton0Up, &S_InputManager::OnButton0Pressed},
        {&S_InputManager::OnButton1Down, &S_InputManager::OnButton1Up, &S_InputManager::OnButton1Pressed},
        {&S_InputManager::OnButton2Down, &S_InputManager::OnButton2Up, &S_InputManager::OnButton2Pressed},
        {&S_InputManager::OnButton3Down, &S_InputManager::OnButton3Up, &S_InputManager::OnButton3Pressed},
        {&S_InputManager::OnButton4Down, &S_InputManager::OnButton4Up, &S_InputManager::OnButton4Pressed},
        {&S_InputManager::OnButton5Down, &S_InputManager::OnButton5Up, &S_InputManager::OnButton5Pressed},
        {&S_InputManager::OnLeftStickDown, &S_InputManager::OnLeftStickUp, &S_InputManager::OnLeftStickPressed},
        {&S_InputManager::OnRightStickDown, &S_InputManager::OnRightStickUp, &S_InputManager::OnRightStickPressed},
        {&S_InputManager::OnRecentreButtonDown, &S_InputManager::OnRecentreButtonUp,
         &S_InputManager::OnRecentreButtonPressed},
        {&S_InputManager::OnButton7Down, &S_InputManager::OnButton7Up, &S_InputManager::OnButton7Pressed},
    };
    const Row& row = rows[static_cast<int>(inputType)];
    switch (pressType) {
        case InputPressType::Down: return this->*row.down;
        case InputPressType::Up: return this->*row.up;
        // Held leaves the switch and is served by the return below, which also gives the function
        // a return on every path.
        case InputPressType::Held: break;
    }
    return this->*row.held;
}

void S_InputManager::RegisterAction(InputButtonType inputType, InputPressType pressType, Callback callback,
                                    bool registering) {
    // Resolved first, so that a bad value throws before anything is logged or changed.
    engine::Event<>& evt = EventFor(inputType, pressType);
    const std::string what = std::string(PressName(pressType)) + " on " + std::string(ButtonName(inputType));
    if (registering) {
        // The callback is moved from here, which is fine because the log line uses only the text
        // built above.
        evt.Add(std::move(callback));
        engine::Log::Message("<color=green>Registering " + what + "</color>");
    } else {
        engine::Log::Message("<color=red>Unregistering " + what + "</color>");
        evt.Remove(callback);
    }
}

bool S_InputManager::TryRegisterAction(InputButtonType inputType, InputPressType pressType, Callback callback,
                                       bool registering) {
    // Looked up before the hub is, so an out-of-range value throws whether or not a hub exists.
    const std::string_view button = ButtonName(inputType);
    const std::string_view press = PressName(pressType);
    S_InputManager* hub = Instance();
    if (hub == nullptr) {
        // Only a lost registration is worth a warning; with no hub there is nothing to unregister
        // from, so that case just returns false.
        if (registering) {
            engine::Log::Warning("No input hub: " + std::string(press) + " on " + std::string(button) +
                                 " was not registered");
        }
        return false;
    }
    hub->RegisterAction(inputType, pressType, std::move(callback), registering);
    return true;
}

// Without a processor the axis value is not examined at all, so even an out-of-range one gives 0
// here.
float S_InputManager::GetAxis(InputAxisType axisType) { return _processor ? _processor->GetAxis(axisType) : 0.0f; }

bool S_InputManager::UsingMotionControls() const {
    return inputDevices_ == InputDevice::Oculus_Touch || inputDevices_ == InputDevice::Vive_Controllers;
}

std::string S_InputManager::GetSelectLetter() const {
    switch (inputDevices_) {
        case InputDevice::Oculus_Touch: return "A";
        case InputDevice::Vive_Controllers: return "RT";
        case InputDevice::Gamepad: return "A";
        // Covers Keyboard_And_Mouse and any value outside the enumeration.
        default: return "Space";
    }
}

void S_InputManager::VRResCorrect() {
    if (EyeResolutionHolder* holder = vrset.get()) holder->SetRes();
}

void S_InputManager::SelectButtonDown() { engine::Log::Message("Select Button Down"); }
void S_InputManager::LeftSelectButtonDown() { engine::Log::Message("LeftSelect Button Down"); }
void S_InputManager::RightSelectButtonDown() { engine::Log::Message("RightSelect Button Down"); }
void S_InputManager::MenuButtonDown() { engine::Log::Message("Menu Button Down"); }
void S_InputManager::RecentreButtonDown() { engine::Log::Message("Recentre Button Down"); }
void S_InputManager::LeftGripButtonDown() { engine::Log::Message("LeftGrip Button Down"); }

std::string S_InputManager::NameOf(InputDevice device) {
    switch (device) {
        case InputDevice::Keyboard_And_Mouse: return "Keyboard_And_Mouse";
        case InputDevice::Oculus_Touch: return "Oculus_Touch";
        case InputDevice::Vive_Controllers: return "Vive_Controllers";
        case InputDevice::Gamepad: return "Gamepad";
    }
    // Reached only by a value cast from outside the enumeration, which comes back as its number: 7
    // gives "7".
    return std::to_string(static_cast<int>(device));
}

// The processor is handed a reference to this hub and is owned by it. Calling this again destroys
// the previous processor, so a pointer taken from processor() would then dangle.
void S_InputManager::SelectProcessor() {
    if (UseQuest) {
        _processor = std::make_unique<QuestInputProcessor>(*this);
    } else {
        _processor = std::make_unique<ZeltInputProcessor>(*this);
    }
}

void S_InputManager::Start() {
    SelectProcessor();
    // Both select triggers raise the Select events.
    OnLeftSelectButtonDown.Add([this] { OnSelectButtonDown.Raise(); });
    // Each trigger is chained separately, so Select is not merged into one press: if the right
    // trigger goes down while the left is held, Select Down is raised again, and letting go of one
    // raises Select Up while selectButton stays true through the other. The lambdas are added on
    // every call, so a second Start would double each Select event.
    OnLeftSelectButtonPressed.Add([this] { OnSelectButtonPressed.Raise(); });
    OnLeftSelectButtonUp.Add([this] { OnSelectButtonUp.Raise(); });
    OnRightSelectButtonDown.Add([this] { OnSelectButtonDown.Raise(); });
    OnRightSelectButtonPressed.Add([this] { OnSelectButtonPressed.Raise(); });
    OnRightSelectButtonUp.Add([this] { OnSelectButtonUp.Raise(); });
}

void S_InputManager::Update() {
    // Callbacks run inside this call, before selectButton is recomputed below, so during them it
    // still holds the result of the previous update.
    if (_processor) _processor->UpdateInput();
    // Held while either select trigger is (the lever's gaze step and the exploration interface
    // read it).
    selectButton = leftSelect || rightSelect;
}

}  // namespace ZELT::Input
