// The headset's input SDK, emulated: per hand controller, whether a button is down, went down in
// this read or was released in this read, the index and hand trigger values and the thumbstick;
// and the headset's put-on and take-off notifications. It reads the device layer's controls
// (Controls.h), so it reports what the last read saw. The emulation has no button remapping, so
// the raw and the mapped readings of a control are the same. Reached through
// InputSystem::headset().
//
// Buttons: One, Two and Start are the controller's face and menu buttons; PrimaryThumbstick is
// the stick press; PrimaryIndexTrigger and PrimaryHandTrigger count as down at 0.5 and above;
// the four thumbstick directions count as down while the stick is deflected at least 0.5 that
// way. `Active` means either controller: a button of it is down when it is down on either hand,
// and an axis reads the hand with the larger magnitude (the left one on a tie).
#pragma once

#include "engine/core/Math.h"
#include "engine/input/Controls.h"
#include "engine/runtime/Event.h"

namespace engine {

class InputSystem;

class HeadsetSdk {
public:
    enum class Controller { Left = 0, Right = 1, Active = 2 };
    enum class Button {
        One,
        Two,
        Start,
        PrimaryIndexTrigger,
        PrimaryHandTrigger,
        PrimaryThumbstick,
        PrimaryThumbstickUp,
        PrimaryThumbstickDown,
        PrimaryThumbstickLeft,
        PrimaryThumbstickRight,
    };
    enum class Axis1D { PrimaryIndexTrigger, PrimaryHandTrigger };
    enum class Axis2D { PrimaryThumbstick };

    static constexpr float kPressPoint = 0.5f;

    // Down now.
    bool Get(Button button, Controller controller = Controller::Active) const;
    // Down now and not at the previous read.
    bool GetDown(Button button, Controller controller = Controller::Active) const;
    // Down at the previous read and not now.
    bool GetUp(Button button, Controller controller = Controller::Active) const;
    float Get(Axis1D axis, Controller controller = Controller::Active) const;
    Vector2 Get(Axis2D axis, Controller controller = Controller::Active) const;

    // The headset is worn (head.presence is Present).
    bool isHmdPresent() const;
    // Raised by the read in which the headset is put on, respectively taken off.
    Event<> HMDMounted;
    Event<> HMDUnmounted;

private:
    friend class InputSystem;
    explicit HeadsetSdk(const InputSystem& input) : input_(&input) {}
    bool HeldIn(bool current, Button button, Hand hand) const;
    bool HeldIn(bool current, Button button, Controller controller) const;
    void RaiseTransitions();

    const InputSystem* input_;
};

}  // namespace engine
