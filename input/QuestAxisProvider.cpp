/*
 * Reads one controller's thumbstick as a navigation source, looking up the headset SDK on each
 * call. Without an input system there is no press and the axis is zero.
 */
#include "input/QuestAxisProvider.h"

#include "engine/input/InputSystem.h"

namespace {

const engine::HeadsetSdk* Sdk() {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input ? &input->headset() : nullptr;
}

}  // namespace

bool QuestAxisProvider::Press(engine::HeadsetSdk::Button button) const {
    const engine::HeadsetSdk* sdk = Sdk();
    return sdk && sdk->GetDown(button, Ctrl);
}

bool QuestAxisProvider::Pressed() const {
    using B = engine::HeadsetSdk::Button;
    return Press(B::PrimaryThumbstickDown) || Press(B::PrimaryThumbstickLeft) || Press(B::PrimaryThumbstickRight) ||
           Press(B::PrimaryThumbstickUp);
}

engine::Vector2 QuestAxisProvider::GetAxis() {
    const engine::HeadsetSdk* sdk = Sdk();
    return sdk ? sdk->Get(Axis, Ctrl) : engine::Vector2{};
}

// The caller keeps one latch per direction. At range 0.6 the values 0.7, 0.8, 0.5, 0.7 give true,
// false, false, true; negative values do not trigger at a positive range.
bool QuestAxisProvider::AsButton(float value, bool& latch) const {
    if (value > ActivateRange) {
        const bool fresh = !latch;
        latch = true;
        return fresh;
    }
    latch = false;
    return false;
}
