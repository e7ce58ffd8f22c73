// Records what the device layer reads, as a timeline that can be saved as a trace file and
// replayed. Add it as the last source: at each read it compares the state the other sources
// left with what it recorded before (at its first read: the default state) and appends one
// event per changed control, and one when the joystick list changed, at its own clock.
// Replaying the trace from the default state at the same frame rate gives the same reads.
#pragma once

#include <filesystem>

#include "engine/input/InputTimeline.h"

namespace engine {

class InputRecorder : public InputSource {
public:
    void Feed(DeviceState& state, double clock) override;

    const InputTimeline& trace() const { return trace_; }
    // Throws DataError when the file cannot be written.
    void Save(const std::filesystem::path& file) const { trace_.SaveTrace(file); }

private:
    DeviceState last_;
    InputTimeline trace_;
};

}  // namespace engine
