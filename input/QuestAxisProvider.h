// A navigation source for the UI event module over one hand controller's thumbstick.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/HeadsetSdk.h"
#include "engine/runtime/Component.h"
#include "input/AxisProvider.h"

class QuestAxisProvider : public engine::Component, public AxisProvider {
public:
    engine::HeadsetSdk::Controller Ctrl = engine::HeadsetSdk::Controller::Right;
    engine::HeadsetSdk::Axis2D Axis = engine::HeadsetSdk::Axis2D::PrimaryThumbstick;
    float ActivateRange = 0.6f;
    bool xAlreadyClicked = false;
    bool yAlreadyClicked = false;

    // One of the stick's four directions (down, left, right, up) went down this frame on Ctrl.
    bool Pressed() const override;
    // The value of Axis on Ctrl, without a dead zone.
    engine::Vector2 GetAxis() override;
    // The button of Ctrl went down this frame.
    bool Press(engine::HeadsetSdk::Button button) const;
    // Above ActivateRange: true only when the latch was clear, and the latch is set; otherwise
    // the latch is cleared and the result is false.
    bool AsButton(float value, bool& latch) const;
};
