// The button, press and axis values every subsystem passes to the input hub. The numbers are
// fixed: scenes store them in component settings.
#pragma once

#include <optional>
#include <string_view>

enum class InputButtonType {
    Select = 0,
    LeftTrigger = 1,
    RightTrigger = 2,
    Button0 = 3,
    Button1 = 4,
    Button2 = 5,
    Button3 = 6,
    Button4 = 7,
    Button5 = 8,
    LeftStickPress = 9,
    RightStickPress = 10,
    Recentre = 11,
    // The options button (served by the hub's Button7 events; there is no Button6).
    Options = 12,
};

enum class InputPressType {
    Down = 0,  // the frame the button goes down
    Up = 1,    // the frame it is released
    Held = 2,  // every frame while it is down, the Down frame included
};

enum class InputAxisType {
    LeftStick_X = 0,
    LeftStick_Y = 1,
    RightStick_X = 2,
    RightStick_Y = 3,
    LeftTrigger = 4,
    RightTrigger = 5,
    DPad_X = 6,
    DPad_Y = 7,
};

// The value's name as the enumeration spells it ("Select", "Held", "DPad_X"); nullopt for a
// number outside the enumeration.
std::optional<std::string_view> NameOf(InputButtonType value);
std::optional<std::string_view> NameOf(InputPressType value);
std::optional<std::string_view> NameOf(InputAxisType value);
