// A scripted timeline of control values, and the trace file that stores one.
//
// A timeline is a list of events, each "at time t, control c takes value v" (or "at time t, the
// connected joysticks are these"). As a source of the device layer it applies, at each read, every
// event whose time has come (t <= clock + 1 us), in time order; events of the same time keep the
// order they were added in. Only the state at the read counts: a button pressed and released
// between two reads is never seen.
//
// Trace file (JSON, UTF-8):
//
//     {
//       "format": "shuttle-input-trace",
//       "version": 1,
//       "events": [
//         {"t": 0.0, "control": "right.trigger", "value": 0.8},
//         {"t": 0.5, "control": "right.trigger", "value": 0.0},
//         {"t": 0.5, "joysticks": ["Gamepad"]}
//       ]
//     }
//
// - "t": seconds (a number, >= 0) since the source's first read; never less than the previous
//   event's "t".
// - "control": a control name (Controls.h) with "value", a number that suits the control: 0 or 1
//   for buttons, 0..1 for triggers and grips, -1..1 for sticks and joystick axes, 0/1/2 for
//   tracking and presence, any finite number for positions, angles and the mouse.
// - or "joysticks": the complete list of connected joystick names (strings, may be empty).
// Unknown members are ignored. Loading checks the whole file first and throws InputTraceError
// naming the file and the place ("trace.json: at $.events[3].value: 1.5 is out of range for
// right.trigger (0 to 1)"); nothing of a bad file is used.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/input/DeviceState.h"

namespace engine {

class InputTraceError : public DataError {
public:
    using DataError::DataError;
};

struct InputEvent {
    double time = 0.0;
    // A control event (setsJoysticks false): the control and its new value.
    ControlId control = 0;
    float value = 0.0f;
    // A joystick event: the new list of connected joystick names.
    bool setsJoysticks = false;
    std::vector<std::string> joystickNames;

    bool operator==(const InputEvent&) const = default;
};

class InputTimeline : public InputSource {
public:
    static constexpr const char* kTraceFormat = "shuttle-input-trace";
    static constexpr int kTraceVersion = 1;
    // Trace files larger than this are refused.
    static constexpr std::size_t kMaxTraceBytes = 64u << 20;
    // An event is due at the first read whose clock is at most this much before its time.
    static constexpr double kTimeTolerance = 1e-6;

    InputTimeline() = default;

    // Adds an event. Throws std::invalid_argument for an unknown control, a value that does not
    // suit it (CheckControlValue), or a time that is negative or not finite.
    InputTimeline& At(double time, std::string_view control, float value);
    InputTimeline& At(double time, ControlId control, float value);
    InputTimeline& Joysticks(double time, std::vector<std::string> names);
    // Sugar for buttons: the value 1, the value 0.
    InputTimeline& Press(double time, std::string_view control) { return At(time, control, 1.0f); }
    InputTimeline& Release(double time, std::string_view control) { return At(time, control, 0.0f); }

    const std::vector<InputEvent>& events() const { return events_; }
    bool empty() const { return events_.empty(); }
    // Events applied so far; all of them once finished.
    std::size_t applied() const { return next_; }
    bool finished() const { return next_ >= events_.size(); }
    // The time of the last event (0 when empty).
    double duration() const { return events_.empty() ? 0.0 : events_.back().time; }

    void Feed(DeviceState& state, double clock) override;

    // ---- Trace files ----
    // Throws InputTraceError; `source` names the text in messages.
    static InputTimeline ParseTrace(std::string_view text, std::string_view source = "trace");
    // Throws InputTraceError when the file cannot be read, is too large or is not a valid trace.
    static InputTimeline LoadTrace(const std::filesystem::path& file);
    std::string ToTraceText() const;
    // Written atomically (Files.h); throws DataError when it cannot be written.
    void SaveTrace(const std::filesystem::path& file) const;

private:
    void Insert(InputEvent event);

    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace engine
