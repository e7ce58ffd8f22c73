/*
 * Defines every input control as an entry in one table, where the control's id is its position.
 * The table is built on first use; after that, functions turn keys, buttons, axes and tracked
 * nodes into ids by arithmetic on the base offsets in controls_detail. The order in which the
 * table is filled must therefore agree with those offsets, or an id would silently name another
 * control. The value checks at the end use the kind stored with each entry.
 */
#include "engine/input/Controls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Format.h"

namespace engine {

namespace {

using namespace controls_detail;

// Indexed by KeyCode, with "none" at 0, so the order must follow that enum. Too few names would
// still compile and leave empty ones at the end.
constexpr std::array<std::string_view, kKeyCount + 1> kKeyNames = {
    "none",      "backspace", "tab",    "return", "escape",     "space",       "0",         "1",          "2",
    "3",         "4",         "5",      "6",      "7",          "8",           "9",         "a",          "b",
    "c",         "d",         "e",      "f",      "g",          "h",           "i",         "j",          "k",
    "l",         "m",         "n",      "o",      "p",          "q",           "r",         "s",          "t",
    "u",         "v",         "w",      "x",      "y",          "z",           "f1",        "f2",         "f3",
    "f4",        "f5",        "f6",     "f7",     "f8",         "f9",          "f10",       "f11",        "f12",
    "up",        "down",      "right",  "left",   "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
    "right alt", "delete",    "insert", "home",   "end",        "page up",     "page down", "enter",      "[+]",
    "[-]",
};

constexpr std::array<const char*, kHandInputs> kHandInputNames = {
    "trigger", "grip", "one", "two", "start", "stick.x", "stick.y", "stick.click",
};
// Parallel to kHandInputNames: both are indexed by HandInput and must be changed together. Entry
// 5, for example, is "stick.x" and Signed.
constexpr std::array<ControlKind, kHandInputs> kHandInputKinds = {
    ControlKind::Unit,   ControlKind::Unit,   ControlKind::Button, ControlKind::Button,
    ControlKind::Button, ControlKind::Signed, ControlKind::Signed, ControlKind::Button,
};
constexpr std::array<const char*, kNodeInputs> kNodeInputNames = {
    "tracking", "position.x", "position.y", "position.z", "rotation.x", "rotation.y", "rotation.z",
};
constexpr std::array<const char*, kXRNodeCount> kNodeNames = {"head", "left", "right"};

// Where the emulated user holds things when nothing else is said: the headset worn and tracked
// at the tracking origin, both hands tracked in front of the chest.
float NodeDefault(XRNode node, NodeInput input) {
    switch (input) {
        case NodeInput::Tracking: return static_cast<float>(NodeTracking::Tracked);
        case NodeInput::PositionX: return node == XRNode::LeftHand ? -0.2f : node == XRNode::RightHand ? 0.2f : 0.0f;
        case NodeInput::PositionY: return node == XRNode::Head ? 0.0f : -0.4f;
        case NodeInput::PositionZ: return node == XRNode::Head ? 0.0f : 0.3f;
        default: return 0.0f;
    }
}

// The two members are inverse views: infos goes from id to description, byName from full name back
// to id.
struct Table {
    std::vector<ControlInfo> infos;
    std::unordered_map<std::string, ControlId> byName;
};

const Table& TheTable() {
    // Initialised once, even when several threads arrive together, and never changed afterwards.
    // References into it that the functions below return stay valid until static objects are
    // destroyed.
    static const Table table = [] {
        Table t;
        t.infos.reserve(kCount);
        // Starts at 1 to leave out "none", so key code k lands at position k - 1 of the key block.
        // KeyControl subtracts the same 1.
        for (std::size_t k = 1; k <= kKeyCount; ++k) {
            t.infos.push_back({"key." + std::string(kKeyNames[k]), ControlKind::Button, 0.0f});
        }
        // Left, right and middle become mouse buttons 0, 1 and 2. The three Number entries behind
        // them are found by their fixed distance from the last button.
        t.infos.push_back({"mouse.left", ControlKind::Button, 0.0f});
        t.infos.push_back({"mouse.right", ControlKind::Button, 0.0f});
        t.infos.push_back({"mouse.middle", ControlKind::Button, 0.0f});
        t.infos.push_back({"mouse.x", ControlKind::Number, 0.0f});
        t.infos.push_back({"mouse.y", ControlKind::Number, 0.0f});
        t.infos.push_back({"mouse.scroll", ControlKind::Number, 0.0f});
        // Axes count from 1 but buttons from 0, in the names as well as in the id functions.
        for (int a = 1; a <= kJoystickAxes; ++a) {
            t.infos.push_back({"joystick.axis" + std::to_string(a), ControlKind::Signed, 0.0f});
        }
        for (int b = 0; b < kJoystickButtons; ++b) {
            t.infos.push_back({"joystick.button" + std::to_string(b), ControlKind::Button, 0.0f});
        }
        // Left comes first because HandControl multiplies the hand's enum value by the block size:
        // 0 must select the left block, 1 the right.
        for (const char* hand : {"left", "right"}) {
            for (std::size_t i = 0; i < kHandInputs; ++i) {
                t.infos.push_back({std::string(hand) + "." + kHandInputNames[i], kHandInputKinds[i], 0.0f});
            }
        }
        for (int n = 0; n < kXRNodeCount; ++n) {
            for (std::size_t i = 0; i < kNodeInputs; ++i) {
                const auto input = static_cast<NodeInput>(i);
                t.infos.push_back({std::string(kNodeNames[n]) + "." + kNodeInputNames[i],
                                   input == NodeInput::Tracking ? ControlKind::Tracking : ControlKind::Number,
                                   NodeDefault(static_cast<XRNode>(n), input)});
            }
        }
        t.infos.push_back({"head.presence", ControlKind::Presence, static_cast<float>(UserPresenceState::Present)});
        // Runs last, when the positions are final. emplace keeps the earlier entry if a name
        // occurs twice, so a duplicate could be reached by id but not by name.
        for (std::size_t i = 0; i < t.infos.size(); ++i) t.byName.emplace(t.infos[i].name, static_cast<ControlId>(i));
        return t;
    }();
    return table;
}

ControlId Id(std::size_t index) { return static_cast<ControlId>(index); }

}  // namespace

std::string_view KeyName(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    // Code 0 is accepted here and gives "none", whereas KeyControl refuses it because no control
    // stands behind it.
    if (i > kKeyCount) throw std::out_of_range("key code " + std::to_string(i) + " is not a key");
    return kKeyNames[i];
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // Skips index 0, so "none" gives nullopt instead of a key. The name is the bare one, "a", not
    // the control name "key.a".
    for (std::size_t i = 1; i <= kKeyCount; ++i) {
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

const std::vector<ControlInfo>& Controls() { return TheTable().infos; }

const ControlInfo& ControlInfoOf(ControlId id) {
    if (id >= kCount) throw std::out_of_range("control id " + std::to_string(id) + " is not a control");
    return TheTable().infos[id];
}

const std::string& ControlName(ControlId id) { return ControlInfoOf(id).name; }

std::optional<ControlId> FindControl(std::string_view name) {
    const auto& map = TheTable().byName;
    // The map is keyed by std::string without a transparent hash, so the view has to be copied for
    // the lookup. The match is exact, including case and prefix.
    const auto it = map.find(std::string(name));
    if (it == map.end()) return std::nullopt;
    return it->second;
}

ControlId KeyControl(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    if (i == 0 || i > kKeyCount) throw std::out_of_range("key code " + std::to_string(i) + " is not a key");
    return Id(kKeysBase + i - 1);
}

ControlId MouseButtonControl(int button) {
    if (button < 0 || button >= kMouseButtons) {
        throw std::out_of_range("mouse button " + std::to_string(button) + " does not exist");
    }
    return Id(kMouseBase + static_cast<std::size_t>(button));
}
ControlId MouseXControl() { return Id(kMouseBase + kMouseButtons); }
ControlId MouseYControl() { return Id(kMouseBase + kMouseButtons + 1); }
ControlId MouseScrollControl() { return Id(kMouseBase + kMouseButtons + 2); }

ControlId JoystickAxisControl(int axis) {
    if (axis < 1 || axis > kJoystickAxes) {
        throw std::out_of_range("joystick axis " + std::to_string(axis) + " does not exist");
    }
    // Axis 1 is the first entry of its block, hence the subtraction.
    return Id(kJoyAxisBase + static_cast<std::size_t>(axis - 1));
}

ControlId JoystickButtonControl(int button) {
    if (button < 0 || button >= kJoystickButtons) {
        throw std::out_of_range("joystick button " + std::to_string(button) + " does not exist");
    }
    return Id(kJoyButtonBase + static_cast<std::size_t>(button));
}

ControlId HandControl(Hand hand, HandInput input) {
    const auto h = static_cast<std::size_t>(hand);
    const auto i = static_cast<std::size_t>(input);
    // The casts to an unsigned type turn a negative enum value into a huge one, so the upper
    // bounds catch it too.
    if (h > 1 || i >= kHandInputs) throw std::out_of_range("no such hand-controller control");
    // The right hand's stick.x has h = 1 and i = 5; with eight inputs per hand it lies 13 entries
    // after kHandBase.
    return Id(kHandBase + h * kHandInputs + i);
}

ControlId NodeControl(XRNode node, NodeInput input) {
    const auto n = static_cast<std::size_t>(node);
    const auto i = static_cast<std::size_t>(input);
    if (n >= static_cast<std::size_t>(kXRNodeCount) || i >= kNodeInputs) {
        throw std::out_of_range("no such tracked-node control");
    }
    // With seven inputs per node, the right hand's position.y (n = 2, i = 2) lies 16 entries after
    // kNodeBase.
    return Id(kNodeBase + n * kNodeInputs + i);
}

ControlId PresenceControl() { return Id(kPresence); }

// Returns an empty string for an acceptable value and a message otherwise. An id outside the table
// is not reported that way: ControlInfoOf throws.
std::string CheckControlValue(ControlId id, float value) {
    const ControlInfo& info = ControlInfoOf(id);
    // Must come before the range checks. NaN compares false with both bounds and would otherwise
    // pass as a Unit or Signed value.
    if (!std::isfinite(value)) return "the value of " + info.name + " must be a finite number";
    const std::string text = ToString(value, {}, Culture::Invariant());
    auto outOfRange = [&](const char* range) {
        return text + " is out of range for " + info.name + " (" + range + ")";
    };
    switch (info.kind) {
        case ControlKind::Button:
            if (value != 0.0f && value != 1.0f) return text + " is not a button value for " + info.name + " (0 or 1)";
            break;
        case ControlKind::Unit:
            if (value < 0.0f || value > 1.0f) return outOfRange("0 to 1");
            break;
        case ControlKind::Signed:
            if (value < -1.0f || value > 1.0f) return outOfRange("-1 to 1");
            break;
        case ControlKind::Tracking:
            // Exact comparison is enough, because 0, 1 and 2 are represented exactly in a float. A
            // value such as 1.5 is refused, not rounded.
            if (value != 0.0f && value != 1.0f && value != 2.0f) {
                return text + " is not a tracking state for " + info.name + " (0 absent, 1 present, 2 tracked)";
            }
            break;
        case ControlKind::Presence:
            if (value != 0.0f && value != 1.0f && value != 2.0f) {
                return text + " is not a presence state for " + info.name + " (0 not present, 1 present, 2 unknown)";
            }
            break;
        // Positions, rotations and mouse values have no range; being finite is all they need.
        case ControlKind::Number: break;
    }
    return {};
}

// A trigger at 0.5 counts as held, one at 0.49 does not. A stick at 1 is never held here, since
// Signed is excluded.
bool HeldValue(ControlKind kind, float value) {
    return (kind == ControlKind::Button || kind == ControlKind::Unit) && value >= 0.5f;
}

}  // namespace engine
