// Small components of the landing menu and the landing scene: the hour slider that shows the
// saved hour, the glideslope buttons that show the held corridor choice, the control-label chooser,
// the holder of the two control-choice buttons, and the orbiter's ground-collision logger.
#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace VXA::Ground {

// When it starts, the slider's value = the saved hour of day.
class HourSliderSetter : public engine::Component {
public:
    engine::Handle<engine::ui::Slider> slider;

    void Start() override;
};

// When it starts, the on-button is active exactly when the corridor is drawn (the held
// glideslopedisabled off), the off-button exactly when it is not. A button left unset is skipped.
class SetUiButtons : public engine::Component {
public:
    engine::Handle<engine::Object> glideSlopeOnButton;
    engine::Handle<engine::Object> glideSlopeOffButton;

    void Start() override;
};

// When it starts, removes the label of the control not in use: the roll-and-pitch label when the
// held choice is the controller's attitude (gyro), else the gyro label.
class ControllerUILabelsSetup : public engine::Component {
public:
    engine::Handle<engine::Object> RollPitchLabel;
    engine::Handle<engine::Object> GyroLabel;

    void Start() override;
};

// Holds the two control-choice buttons for the menu's bindings; no behaviour of its own.
class SetControlStart : public engine::Component {
public:
    engine::Handle<engine::Object> gyroButton;
    engine::Handle<engine::Object> joystickButton;
};

// Logs the orbiter body's collisions with objects tagged "Terrain" or "Water".
class ShuttleCollisionDetection : public engine::Component {
public:
    engine::LayerMask layer;  // kept for the editor; not read

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace VXA::Ground
