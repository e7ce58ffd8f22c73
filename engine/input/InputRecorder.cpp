/*
 * Turns whole-state snapshots into change events by comparing them with a kept copy.
 */
#include "engine/input/InputRecorder.h"

namespace engine {

void InputRecorder::Feed(DeviceState& state, double clock) {
    for (std::size_t i = 0; i < kControlCount; ++i) {
        if (state.values[i] != last_.values[i]) trace_.At(clock, static_cast<ControlId>(i), state.values[i]);
    }
    if (state.joystickNames != last_.joystickNames) trace_.Joysticks(clock, state.joystickNames);
    // Replaced only after both comparisons, which need the earlier state.
    last_ = state;
}

}  // namespace engine
