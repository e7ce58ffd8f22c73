// The hub's processor over the headset's input SDK and its two hand controllers (the one the hub
// always uses). Each frame it runs eleven rows in a fixed order, each raising one hub button's
// Down, Up and Pressed events and latching one hub flag:
//   1 left index trigger  -> LeftTrigger, leftSelect      (trigger as button)
//   2 right index trigger -> RightTrigger, rightSelect    (trigger as button)
//   3 right One -> Button0, button0     4 right Two -> Button1, button1
//   5 left One  -> Button2, button2     6 left Two  -> Button3, button3
//   7 right grip -> Button4, button4    8 left grip -> Button5, button5
//   9 left Start -> Options (Button7 events), button7
//  10 right stick press -> RightStickPress   11 left stick press -> LeftStickPress
// A trigger counts as pressed above ActivateRange (0.6, strictly): Down when the flag was clear,
// then the flag set, then Pressed (also on the first frame); otherwise Up when the flag was set,
// then the flag cleared. A digital button: went down -> Down and flag set; released -> Up and flag
// cleared; is down -> Pressed. It raises no Recentre events and leaves the device-family fields
// alone. Without a device layer every control reads as released and at rest.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/HeadsetSdk.h"
#include "engine/runtime/Event.h"
#include "input/InputProcessor.h"

namespace ZELT::Input {
class S_InputManager;
}

class QuestInputProcessor : public InputProcessor {
public:
    using Controller = engine::HeadsetSdk::Controller;

    explicit QuestInputProcessor(ZELT::Input::S_InputManager& hub);

    void UpdateInput() override;
    // Sticks with AxisDeadzone, triggers with TriggerDeadzone; DPad_X and DPad_Y read the left
    // stick. A value outside InputAxisType throws std::out_of_range naming "axisType".
    float GetAxis(InputAxisType axisType) override;

    // A magnitude below the dead zone reads 0; any other value passes unchanged.
    static float ApplyDeadzone(float value, float deadzone);
    // The raw trigger and stick of each controller.
    float LTrigger() const;
    float RTrigger() const;
    engine::Vector2 LAxis() const;
    engine::Vector2 RAxis() const;
    // The trigger-as-button rule on one controller's index trigger.
    void CheckTriggerAsButton(Controller controller, bool& flag, engine::Event<>& down, engine::Event<>& up,
                              engine::Event<>& pressed);

    ZELT::Input::S_InputManager& _m;
    const float ActivateRange = 0.6f;
    const Controller L = Controller::Left;
    const Controller R = Controller::Right;
    const float AxisDeadzone = 0.1f;
    const float TriggerDeadzone = 0.001f;

private:
    void UpdateStandardButtons();
    void DigitalButton(engine::HeadsetSdk::Button button, Controller controller, bool& flag, engine::Event<>& down,
                       engine::Event<>& up, engine::Event<>& pressed);
    float Trigger(Controller controller) const;
    engine::Vector2 Stick(Controller controller) const;
};
