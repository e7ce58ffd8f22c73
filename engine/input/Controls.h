// The controls of the emulated devices: every key of the keyboard, the mouse, one generic
// joystick, the two hand controllers, the tracked nodes (head and hands) and the headset's
// presence. Each control holds one float; sources (a scripted timeline, a trace file, the
// keyboard mapping) set them and the device layer reads them once per frame.
//
// Control names, as used in trace files and axis settings:
//   key.<key name>            button   every KeyCode, named as KeyName() spells it ("key.space",
//                                      "key.p", "key.left shift", "key.up", "key.1", "key.f1",
//                                      "key.[+]" and "key.[-]" for the keypad's plus and minus)
//   mouse.left|right|middle   button   mouse buttons 0, 1 and 2
//   mouse.x, mouse.y          number   pointer position in pixels
//   mouse.scroll              number   wheel position; the device layer reports its change
//   joystick.axis1..10        signed   generic joystick axes, -1..1
//   joystick.button0..19      button   generic joystick buttons
//   left.*, right.*           hand controllers:
//        trigger              unit     index trigger, 0..1
//        grip                 unit     hand (grip) trigger, 0..1
//        one, two, start      button   first and second face button, menu button
//        stick.x, stick.y     signed   thumbstick, -1..1 (y up)
//        stick.click          button   thumbstick press
//   head.*, left.*, right.*   tracked nodes:
//        tracking             tracking 0 absent, 1 present but not tracked, 2 tracked
//        position.x|y|z       number   local position in metres (tracking space)
//        rotation.x|y|z       number   local rotation as Euler angles in degrees (z, x, y order)
//   head.presence             presence 0 not present, 1 present (worn), 2 unknown
//
// A button holds 0 or 1; a unit or button control counts as held at 0.5 and above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class KeyCode : uint16_t {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    KeypadEnter,
    KeypadPlus,
    KeypadMinus,
    Count_
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count_) - 1;  // None excluded

// "space", "a", "1", "f1", "up", "left shift", and for the keypad "enter", "[+]" and "[-]";
// None gives "none".
std::string_view KeyName(KeyCode key);
std::optional<KeyCode> KeyFromName(std::string_view name);

enum class Hand { Left = 0, Right = 1 };
enum class HandInput { IndexTrigger = 0, HandTrigger, One, Two, Start, StickX, StickY, StickClick, Count_ };

// The tracked nodes of the emulated rig.
enum class XRNode { Head = 0, LeftHand = 1, RightHand = 2 };
inline constexpr int kXRNodeCount = 3;
enum class NodeInput { Tracking = 0, PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, Count_ };

// Values of a node's tracking control.
enum class NodeTracking { Absent = 0, Present = 1, Tracked = 2 };
// Values of head.presence.
enum class UserPresenceState { NotPresent = 0, Present = 1, Unknown = 2 };

enum class ControlKind {
    Button,    // 0 or 1
    Unit,      // 0..1
    Signed,    // -1..1
    Number,    // any finite value
    Tracking,  // 0, 1 or 2 (NodeTracking)
    Presence,  // 0, 1 or 2 (UserPresenceState)
};

inline constexpr int kMouseButtons = 3;
inline constexpr int kJoystickAxes = 10;     // axis1 .. axis10
inline constexpr int kJoystickButtons = 20;  // button0 .. button19

namespace controls_detail {
inline constexpr std::size_t kHandInputs = static_cast<std::size_t>(HandInput::Count_);
inline constexpr std::size_t kNodeInputs = static_cast<std::size_t>(NodeInput::Count_);
inline constexpr std::size_t kKeysBase = 0;
inline constexpr std::size_t kMouseBase = kKeysBase + kKeyCount;  // 3 buttons, x, y, scroll
inline constexpr std::size_t kJoyAxisBase = kMouseBase + kMouseButtons + 3;
inline constexpr std::size_t kJoyButtonBase = kJoyAxisBase + kJoystickAxes;
inline constexpr std::size_t kHandBase = kJoyButtonBase + kJoystickButtons;
inline constexpr std::size_t kNodeBase = kHandBase + 2 * kHandInputs;
inline constexpr std::size_t kPresence = kNodeBase + kXRNodeCount * kNodeInputs;
inline constexpr std::size_t kCount = kPresence + 1;
}  // namespace controls_detail

using ControlId = uint16_t;
inline constexpr std::size_t kControlCount = controls_detail::kCount;

struct ControlInfo {
    std::string name;
    ControlKind kind;
    float defaultValue;
};

// Every control, indexed by ControlId.
const std::vector<ControlInfo>& Controls();
const ControlInfo& ControlInfoOf(ControlId id);
const std::string& ControlName(ControlId id);
std::optional<ControlId> FindControl(std::string_view name);

// Ids of the controls by what they are. Out-of-range arguments throw std::out_of_range.
ControlId KeyControl(KeyCode key);
ControlId MouseButtonControl(int button);
ControlId MouseXControl();
ControlId MouseYControl();
ControlId MouseScrollControl();
ControlId JoystickAxisControl(int axis);      // 1..kJoystickAxes
ControlId JoystickButtonControl(int button);  // 0..kJoystickButtons-1
ControlId HandControl(Hand hand, HandInput input);
ControlId NodeControl(XRNode node, NodeInput input);
ControlId PresenceControl();

// Why the value does not suit the control ("1.5 is out of range for right.trigger (0 to 1)"),
// or the empty text when it does.
std::string CheckControlValue(ControlId id, float value);

// A button or unit control at 0.5 or above; false for every other kind.
bool HeldValue(ControlKind kind, float value);

}  // namespace engine
