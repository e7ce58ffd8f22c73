/*
 * Turns button, press and axis values into their names by using the number as an index into a
 * fixed table. The order of each table must therefore match the numbers of its enumeration, since
 * a name moved or inserted in the middle would rename the values after it.
 */
#include "input/InputTypes.h"

#include <array>

namespace {

template <std::size_t N>
std::optional<std::string_view> Lookup(const std::array<std::string_view, N>& names, int value) {
    // Negative numbers are refused before the cast to an unsigned index. With 13 buttons, 12 gives
    // "Options", while 13 and -1 give nullopt.
    if (value < 0 || value >= static_cast<int>(N)) return std::nullopt;
    return names[static_cast<std::size_t>(value)];
}

constexpr std::array<std::string_view, 13> kButtons = {
    "Select",  "LeftTrigger", "RightTrigger",   "Button0",         "Button1",  "Button2", "Button3",
    "Button4", "Button5",     "LeftStickPress", "RightStickPress", "Recentre", "Options",
};
constexpr std::array<std::string_view, 3> kPresses = {"Down", "Up", "Held"};
constexpr std::array<std::string_view, 8> kAxes = {
    "LeftStick_X", "LeftStick_Y", "RightStick_X", "RightStick_Y", "LeftTrigger", "RightTrigger", "DPad_X", "DPad_Y",
};

}  // namespace

std::optional<std::string_view> NameOf(InputButtonType value) { return Lookup(kButtons, static_cast<int>(value)); }
std::optional<std::string_view> NameOf(InputPressType value) { return Lookup(kPresses, static_cast<int>(value)); }
std::optional<std::string_view> NameOf(InputAxisType value) { return Lookup(kAxes, static_cast<int>(value)); }
