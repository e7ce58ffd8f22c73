// The raw state of every emulated device at one read: one float per control (Controls.h) and
// the list of connected joystick names. Sources write it; the device layer keeps this read's
// state and the previous read's, and tells presses and releases apart by comparing them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/input/Controls.h"

namespace engine {

struct DeviceState {
    // Every control at its default (Controls.h), no joysticks.
    DeviceState();

    float Get(ControlId id) const { return values.at(id); }
    // Sources check values before they set them (CheckControlValue); this does not.
    void Set(ControlId id, float value) { values.at(id) = value; }
    bool Held(ControlId id) const { return HeldValue(ControlInfoOf(id).kind, values.at(id)); }

    std::array<float, kControlCount> values{};
    // Names of the connected joysticks, as the device layer reports them. An entry may be empty
    // (a joystick that was connected and is gone keeps its slot).
    std::vector<std::string> joystickNames;

    bool operator==(const DeviceState&) const = default;
};

// Something that feeds the device layer: once per read, in the order the sources were added,
// Feed may change the state. `clock` is seconds of unscaled time since this source's first
// read (0 at that read). A source writes changes, not levels, so that several sources can share
// controls: the last write of a read wins.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Feed(DeviceState& state, double clock) = 0;
};

}  // namespace engine
