/*
 * Builds the project's default table of named axes and buttons. Small helpers each fill one kind
 * of binding, leaving the other fields at the defaults of AxisBinding, and DefaultAxisBindings
 * lists their results. Controls are referred to by text, such as "key.a" or "left.stick.x", and
 * nothing here checks that a control of that name exists. A name may appear several times, and its
 * entries then act together as alternatives.
 */
#include "engine/input/AxisSettings.h"

#include <utility>

namespace engine {

namespace {

// Keeps the default sensitivity and gravity of 3 units per second, so a held key takes a third of
// a second to bring the filtered value from 0 to 1.
AxisBinding Keys(std::string name, std::string negative, std::string positive) {
    AxisBinding b;
    b.name = std::move(name);
    b.negative = std::move(negative);
    b.positive = std::move(positive);
    return b;
}

// At 1000 units per second the filtered value covers 0 to 1 in a millisecond. Within an ordinary
// frame it has caught up with the raw value, so a button shows no ramp.
AxisBinding Button(std::string name, std::string button) {
    AxisBinding b;
    b.name = std::move(name);
    b.positive = std::move(button);
    b.sensitivity = 1000.0f;
    b.gravity = 1000.0f;
    return b;
}

// With a dead zone of 0.19, a reading of 0.1 filters to 0 and 0.595 to (0.595 - 0.19) / 0.81 =
// 0.5.
AxisBinding Analog(std::string name, std::string control, float dead, bool invert = false) {
    AxisBinding b;
    b.name = std::move(name);
    b.analog = std::move(control);
    b.dead = dead;
    b.invert = invert;
    b.sensitivity = 1.0f;
    return b;
}

// The dead zone is 0 so that slow movement is not swallowed. A change of 5 since the last read, at
// a sensitivity of 0.1, gives 0.5.
AxisBinding Delta(std::string name, std::string control, float sensitivity) {
    AxisBinding b;
    b.name = std::move(name);
    b.analog = std::move(control);
    b.delta = true;
    b.dead = 0.0f;
    b.sensitivity = sensitivity;
    return b;
}

AxisBinding Unbound(std::string name) {
    AxisBinding b;
    b.name = std::move(name);
    return b;
}

// A dead zone trades drift at rest against lost travel: the joystick axes used as sticks get
// nearly twice that of the hand controllers, and triggers almost none.
constexpr float kStickDead = 0.1f;
constexpr float kTriggerDead = 0.001f;
constexpr float kGamepadDead = 0.19f;

}  // namespace

std::vector<AxisBinding> DefaultAxisBindings() {
    // Order matters among entries of the same name, since the first wins a tie. With the right
    // arrow and the gamepad stick both at 1, "Horizontal" takes the arrow key's value.
    std::vector<AxisBinding> axes = {
        // Menus and the keyboard.
        Keys("Horizontal", "key.left", "key.right"),
        Keys("Horizontal", "key.a", "key.d"),
        Analog("Horizontal", "joystick.axis1", kGamepadDead),
        Keys("Vertical", "key.down", "key.up"),
        Keys("Vertical", "key.s", "key.w"),
        Analog("Vertical", "joystick.axis2", kGamepadDead),
        Analog("Submit", "right.trigger", kTriggerDead),
        Button("Submit", "key.return"),
        Button("Submit", "key.enter"),
        Button("Submit", "joystick.button0"),
        Button("Cancel", "key.escape"),
        Button("Cancel", "right.two"),
        Button("Cancel", "joystick.button1"),
        Delta("Mouse X", "mouse.x", 0.1f),
        Delta("Mouse Y", "mouse.y", 0.1f),
        Delta("Mouse ScrollWheel", "mouse.scroll", 0.1f),

        // The hand controllers.
        Analog("LeftStick_X", "left.stick.x", kStickDead),
        Analog("LeftStick_Y", "left.stick.y", kStickDead),
        Analog("RightStick_X", "right.stick.x", kStickDead),
        Analog("RightStick_Y", "right.stick.y", kStickDead),
        Analog("LeftTrigger", "left.trigger", kTriggerDead),
        Analog("RightTrigger", "right.trigger", kTriggerDead),
        // The controllers have no D-pad: the left stick stands in for it.
        Analog("DPad_X", "left.stick.x", kStickDead),
        Analog("DPad_Y", "left.stick.y", kStickDead),
        Button("Button0", "right.one"),
        Button("Button1", "right.two"),
        Button("Button2", "left.one"),
        Button("Button3", "left.two"),
        Analog("Button4", "right.grip", kTriggerDead),
        Analog("Button5", "left.grip", kTriggerDead),
        Button("Button7", "left.start"),
        Button("LeftStickPress", "left.stick.click"),
        Button("RightStickPress", "right.stick.click"),
        // No controller button recentres; the name exists and reads 0.
        Unbound("Recentre"),
        Analog("VR_Primary2DAxis_InvY_Right", "right.stick.y", kStickDead, true),
        Analog("VR_Primary2DAxis_InvX_Right", "right.stick.x", kStickDead, true),

        // The gamepad (the generic joystick). Button0..Button5 serve both.
        Analog("LeftStick_X_Editor", "joystick.axis1", kGamepadDead),
        Analog("LeftStick_Y_Editor", "joystick.axis2", kGamepadDead),
        Analog("RightStick_X_Editor", "joystick.axis4", kGamepadDead),
        Analog("RightStick_Y_Editor", "joystick.axis5", kGamepadDead),
        Analog("DPad_X_Editor", "joystick.axis6", kGamepadDead),
        Analog("DPad_Y_Editor", "joystick.axis7", kGamepadDead),
        Analog("LeftTrigger_Editor", "joystick.axis9", kTriggerDead),
        Analog("RightTrigger_Editor", "joystick.axis10", kTriggerDead),
        Button("Button0", "joystick.button0"),
        Button("Button1", "joystick.button1"),
        Button("Button2", "joystick.button2"),
        Button("Button3", "joystick.button3"),
        Button("Button4", "joystick.button4"),
        Button("Button5", "joystick.button5"),
        Button("Recentre_Editor", "joystick.button6"),
        Button("Button7_Editor", "joystick.button7"),
        Button("LeftStickPress_Editor", "joystick.button8"),
        Button("RightStickPress_Editor", "joystick.button9"),
    };
    return axes;
}

}  // namespace engine
