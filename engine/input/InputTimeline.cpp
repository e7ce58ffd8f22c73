/*
 * Keeps a time-ordered list of input events and replays it into a DeviceState. Events enter
 * through At and Joysticks, or through ParseTrace, which checks each entry of a trace and then
 * calls those two; all of them end in Insert. next_ splits the list: Feed has applied the events
 * before it, and those from it on are pending. Applied events stay in the list, so ToTraceText
 * writes the whole timeline however far it has been played.
 */
#include "engine/input/InputTimeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/data/Files.h"
#include "engine/data/Json.h"

namespace engine {

namespace {

// One event as the file holds it. Members a file leaves out keep these values, which tell
// "missing" apart from any valid value.
struct TraceEventRecord {
    double t = std::numeric_limits<double>::quiet_NaN();
    std::string control;
    float value = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::string> joysticks;
};
SHUTTLE_JSON_RECORD(TraceEventRecord, t, control, value, joysticks)

struct TraceDocument {
    std::string format;
    int version = 0;
    std::vector<TraceEventRecord> events;
};
SHUTTLE_JSON_RECORD(TraceDocument, format, version, events)

[[noreturn]] void Fail(std::string_view source, const std::string& where, const std::string& what) {
    throw InputTraceError(std::string(source) + ": at " + where + ": " + what);
}

void CheckTime(double time) {
    // NaN compares false with everything, so time < 0.0 alone would let it through and it would
    // break the ordering that Insert searches by.
    if (!std::isfinite(time) || time < 0.0) {
        throw std::invalid_argument("an input event's time must be a finite number of seconds, at least 0");
    }
}

}  // namespace

InputTimeline& InputTimeline::At(double time, std::string_view control, float value) {
    const auto id = FindControl(control);
    if (!id) throw std::invalid_argument("there is no input control named \"" + std::string(control) + "\"");
    return At(time, *id, value);
}

// Every check comes before Insert, so a call that throws leaves the timeline as it was.
InputTimeline& InputTimeline::At(double time, ControlId control, float value) {
    CheckTime(time);
    // The id is checked first so that CheckControlValue is only asked about a control in range. It
    // answers with an empty string when the value suits.
    if (control >= kControlCount)
        throw std::invalid_argument("control id " + std::to_string(control) + " is not a control");
    const std::string problem = CheckControlValue(control, value);
    if (!problem.empty()) throw std::invalid_argument(problem);
    InputEvent e;
    e.time = time;
    e.control = control;
    e.value = value;
    Insert(std::move(e));
    return *this;
}

InputTimeline& InputTimeline::Joysticks(double time, std::vector<std::string> names) {
    CheckTime(time);
    InputEvent e;
    e.time = time;
    e.setsJoysticks = true;
    e.joystickNames = std::move(names);
    Insert(std::move(e));
    return *this;
}

// With pending times 0.5, 0.5 and 1.0, a new event at 0.5 goes third, just before 1.0. An event
// earlier than everything pending lands at next_, so the next Feed looks at it first, even if its
// time has long passed.
void InputTimeline::Insert(InputEvent event) {
    // After every event of the same or an earlier time; never before one already applied.
    auto it = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), event.time,
                               [](double t, const InputEvent& e) { return t < e.time; });
    events_.insert(it, std::move(event));
}

void InputTimeline::Feed(DeviceState& state, double clock) {
    // The tolerance absorbs rounding in the clock: an event at 0.5 is due at clock 0.4999995,
    // because 0.5 <= 0.5000005. next_ only moves forward, so a clock that steps back does not
    // replay anything.
    while (next_ < events_.size() && events_[next_].time <= clock + kTimeTolerance) {
        const InputEvent& e = events_[next_++];
        if (e.setsJoysticks) {
            state.joystickNames = e.joystickNames;
        } else {
            state.Set(e.control, e.value);
        }
    }
}

InputTimeline InputTimeline::ParseTrace(std::string_view text, std::string_view source) {
    Json root;
    TraceDocument doc;
    try {
        root = ParseJson(text, source);
        if (!root.is_object()) Fail(source, "$", "an input trace is a JSON object");
        doc = FromJson<TraceDocument>(root, source);
    } catch (const InputTraceError&) {
        // InputTraceError is itself a DataError, so this handler must stand before the next one,
        // which turns other data errors into InputTraceError.
        throw;
    } catch (const DataError& e) {
        throw InputTraceError(e.what());
    }
    if (!root.contains("format") || doc.format != kTraceFormat) {
        Fail(source, "$.format", std::string("not an input trace (\"format\" must be \"") + kTraceFormat + "\")");
    }
    // A trace without a version keeps the record's default of 0 and is refused here as version 0.
    if (doc.version != kTraceVersion) {
        Fail(source, "$.version",
             "version " + std::to_string(doc.version) + " is not supported (this build reads version " +
                 std::to_string(kTraceVersion) + ")");
    }
    // An absent list would otherwise look the same as an empty one, which is a valid trace with no
    // events.
    if (!root.contains("events")) Fail(source, "$", "the trace has no \"events\" list");

    InputTimeline timeline;
    double previous = 0.0;
    for (std::size_t i = 0; i < doc.events.size(); ++i) {
        const TraceEventRecord& r = doc.events[i];
        // The record holds the converted values, while the raw object shows which members were
        // really present. Both are indexed by the same i.
        const Json& raw = root["events"][i];
        const std::string at = "$.events[" + std::to_string(i) + "]";
        if (!raw.contains("t") || !std::isfinite(r.t) || r.t < 0.0) {
            Fail(source, at + ".t", "each event needs a time \"t\": a number of seconds, at least 0");
        }
        // Equal times pass, so 0.5 after 0.5 is accepted and the two keep their file order; 0.4
        // after 0.5 is refused. Since times never fall, each Insert below appends at the end.
        if (r.t < previous) {
            Fail(source, at + ".t",
                 "the time goes back (" + DumpJson(Json(r.t)) + " after " + DumpJson(Json(previous)) + ")");
        }
        previous = r.t;
        const bool hasControl = raw.contains("control");
        const bool hasJoysticks = raw.contains("joysticks");
        // Equal flags mean that both members are present or that neither is; both cases are
        // errors.
        if (hasControl == hasJoysticks) {
            Fail(source, at, "each event has either \"control\" and \"value\" or \"joysticks\"");
        }
        if (hasJoysticks) {
            timeline.Joysticks(r.t, r.joysticks);
            continue;
        }
        const auto id = FindControl(r.control);
        if (!id) Fail(source, at + ".control", "there is no input control named \"" + r.control + "\"");
        if (!raw.contains("value")) Fail(source, at, "the event sets " + r.control + " but has no \"value\"");
        const std::string problem = CheckControlValue(*id, r.value);
        if (!problem.empty()) Fail(source, at + ".value", problem);
        // Time and value have already passed the same tests that At makes. Testing them here first
        // lets a bad entry be reported as InputTraceError with its place in the file, instead of
        // as std::invalid_argument.
        timeline.At(r.t, *id, r.value);
    }
    return timeline;
}

InputTimeline InputTimeline::LoadTrace(const std::filesystem::path& file) {
    std::string text;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The limit is 64 * 1048576 = 67108864 bytes, and a file of exactly that size passes. If the
    // size query fails, this test is skipped and the read below is left to report the problem.
    if (!ec && size > kMaxTraceBytes) {
        throw InputTraceError("cannot read " + file.string() + ": larger than the limit of " +
                              std::to_string(kMaxTraceBytes) + " bytes");
    }
    try {
        text = ReadTextFile(file, kMaxTraceBytes);
    } catch (const DataError& e) {
        throw InputTraceError(e.what());
    }
    return ParseTrace(text, file.string());
}

std::string InputTimeline::ToTraceText() const {
    Json events = Json::array();
    for (const InputEvent& e : events_) {
        Json item = Json::object();
        item["t"] = e.time;
        if (e.setsJoysticks) {
            item["joysticks"] = ToJson(e.joystickNames);
        } else {
            // Controls are stored by name, which ParseTrace resolves again with FindControl, so a
            // trace does not depend on the numeric ids.
            item["control"] = ControlName(e.control);
            item["value"] = ToJson(e.value);
        }
        events.push_back(std::move(item));
    }
    Json root = Json::object();
    root["format"] = kTraceFormat;
    root["version"] = kTraceVersion;
    root["events"] = std::move(events);
    return DumpJson(root, 1) + "\n";
}

void InputTimeline::SaveTrace(const std::filesystem::path& file) const { WriteFileAtomically(file, ToTraceText()); }

}  // namespace engine
