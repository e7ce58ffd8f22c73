// The device layer's named axes and buttons ("Horizontal", "Submit", "LeftTrigger_Editor"...):
// each name has one or more bindings; the name reads the binding with the largest magnitude
// (the first one on a tie).
//
// A binding is either
// - digital: a positive and/or a negative button (control names: keys, mouse or joystick
//   buttons, controller buttons). Its raw value is -1, 0 or 1. Its filtered value moves toward
//   the raw value at `sensitivity` units per second and falls back to 0 at `gravity` units per
//   second when no button is held; with `snap`, a press against the current direction starts
//   from 0.
// - analog: a control read as it is (sticks, triggers, joystick axes), or with `delta` as its
//   change since the previous read times `sensitivity` (mouse movement and wheel). `invert`
//   flips the sign. Raw is the value; filtered applies the dead zone: a magnitude below `dead`
//   reads 0, above it the value is rescaled so that the range still ends at 1.
// - or neither (a name that exists but reads 0).
//
// As a button, a name is held while any of its digital bindings has a button held or any of
// its non-delta analog bindings has a magnitude of at least 0.5.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct AxisBinding {
    std::string name;
    std::string positive;  // control name of a button, or empty
    std::string negative;  // control name of a button, or empty
    std::string analog;    // control name of an analog control, or empty
    bool delta = false;
    bool invert = false;
    float dead = 0.001f;
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
};

// The named axes and buttons of this project: the ones the input subsystem, the UI module and
// the flight-stick mapping read. Names without "_Editor" read the hand controllers (and the
// keyboard and mouse); names with "_Editor" read the generic joystick laid out as a gamepad:
// axis1/2 left stick, axis4/5 right stick, axis6/7 D-pad, axis9 left trigger (0..1), axis10
// right trigger (-1 released .. 1 pulled, the way some gamepad drivers report it; the named-axes
// processor remaps "RightTrigger_Editor" by x 0.5 + 0.5); button0..3 face buttons, 4/5
// shoulders, 6 back, 7 start, 8/9 stick presses.
std::vector<AxisBinding> DefaultAxisBindings();

}  // namespace engine
