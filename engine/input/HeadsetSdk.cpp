/*
 * Answers the headset SDK's questions from the device layer's two kept states and stores no input
 * of its own. Button queries all go through HeldIn, which is asked about the current or the
 * previous read; press and release come from comparing the two answers. Axis queries look at the
 * current read alone. After a read has updated both states, InputSystem calls RaiseTransitions to
 * turn a change of presence into events.
 */
#include "engine/input/HeadsetSdk.h"

#include <cmath>

#include "engine/input/InputSystem.h"

namespace engine {

namespace {

const DeviceState& StateOf(const InputSystem& input, bool current) {
    return current ? input.state() : input.previousState();
}

float HandValue(const DeviceState& s, Hand hand, HandInput what) { return s.Get(HandControl(hand, what)); }

Hand HandOf(HeadsetSdk::Controller c) { return c == HeadsetSdk::Controller::Left ? Hand::Left : Hand::Right; }

}  // namespace

// Applies the press point to the control's float directly, so triggers and stick directions work
// like face buttons. Left and down test against the negative press point: a StickX of -0.7 holds
// Left and not Right, and 0.3 holds neither.
bool HeadsetSdk::HeldIn(bool current, Button button, Hand hand) const {
    const DeviceState& s = StateOf(*input_, current);
    switch (button) {
        case Button::One: return HandValue(s, hand, HandInput::One) >= kPressPoint;
        case Button::Two: return HandValue(s, hand, HandInput::Two) >= kPressPoint;
        case Button::Start: return HandValue(s, hand, HandInput::Start) >= kPressPoint;
        case Button::PrimaryIndexTrigger: return HandValue(s, hand, HandInput::IndexTrigger) >= kPressPoint;
        case Button::PrimaryHandTrigger: return HandValue(s, hand, HandInput::HandTrigger) >= kPressPoint;
        case Button::PrimaryThumbstick: return HandValue(s, hand, HandInput::StickClick) >= kPressPoint;
        case Button::PrimaryThumbstickUp: return HandValue(s, hand, HandInput::StickY) >= kPressPoint;
        case Button::PrimaryThumbstickDown: return HandValue(s, hand, HandInput::StickY) <= -kPressPoint;
        case Button::PrimaryThumbstickLeft: return HandValue(s, hand, HandInput::StickX) <= -kPressPoint;
        case Button::PrimaryThumbstickRight: return HandValue(s, hand, HandInput::StickX) >= kPressPoint;
    }
    return false;
}

bool HeadsetSdk::HeldIn(bool current, Button button, Controller controller) const {
    if (controller == Controller::Active) {
        return HeldIn(current, button, Hand::Left) || HeldIn(current, button, Hand::Right);
    }
    return HeldIn(current, button, HandOf(controller));
}

bool HeadsetSdk::Get(Button button, Controller controller) const { return HeldIn(true, button, controller); }

// Active is settled hand by hand, not on the combined state. If left One is already held and right
// One is pressed, this returns true, although HeldIn for Active was true at both reads.
bool HeadsetSdk::GetDown(Button button, Controller controller) const {
    if (controller == Controller::Active) {
        return GetDown(button, Controller::Left) || GetDown(button, Controller::Right);
    }
    return HeldIn(true, button, controller) && !HeldIn(false, button, controller);
}

// Mirrors GetDown, so letting go on one hand counts even while the other hand still holds the
// button.
bool HeadsetSdk::GetUp(Button button, Controller controller) const {
    if (controller == Controller::Active) {
        return GetUp(button, Controller::Left) || GetUp(button, Controller::Right);
    }
    return !HeldIn(true, button, controller) && HeldIn(false, button, controller);
}

float HeadsetSdk::Get(Axis1D axis, Controller controller) const {
    const HandInput what = axis == Axis1D::PrimaryIndexTrigger ? HandInput::IndexTrigger : HandInput::HandTrigger;
    const DeviceState& s = input_->state();
    if (controller == Controller::Active) {
        const float l = HandValue(s, Hand::Left, what);
        const float r = HandValue(s, Hand::Right, what);
        // Magnitudes are compared but the original value is returned, so a sign would survive. The
        // strict comparison leaves a tie to the left hand.
        return std::fabs(r) > std::fabs(l) ? r : l;
    }
    return HandValue(s, HandOf(controller), what);
}

Vector2 HeadsetSdk::Get(Axis2D axis, Controller controller) const {
    (void)axis;  // the primary thumbstick is the only one
    const DeviceState& s = input_->state();
    auto stick = [&](Hand h) {
        return Vector2(HandValue(s, h, HandInput::StickX), HandValue(s, h, HandInput::StickY));
    };
    if (controller == Controller::Active) {
        const Vector2 l = stick(Hand::Left);
        const Vector2 r = stick(Hand::Right);
        // The whole stick of one hand is taken, never x from one and y from the other. Squared
        // lengths give the same order without a square root.
        return r.sqrMagnitude() > l.sqrMagnitude() ? r : l;
    }
    return stick(HandOf(controller));
}

bool HeadsetSdk::isHmdPresent() const {
    // Unknown (2) counts as not present here.
    return input_->state().Get(PresenceControl()) == static_cast<float>(UserPresenceState::Present);
}

// Needs the previous and current states of one finished read. Since Unknown is treated as not
// worn, going from Present to Unknown raises HMDUnmounted, while Unknown to NotPresent raises
// nothing.
void HeadsetSdk::RaiseTransitions() {
    const float present = static_cast<float>(UserPresenceState::Present);
    const bool was = input_->previousState().Get(PresenceControl()) == present;
    const bool now = isHmdPresent();
    if (now && !was) HMDMounted.Raise();
    if (!now && was) HMDUnmounted.Raise();
}

}  // namespace engine
