// Trace files: the documented format, its checks, and a recorded session replayed read for read.
#include "engine/input/InputTimeline.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Files.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyboardSource.h"
#include "engine/runtime/World.h"

namespace {

using namespace engine;

// Returns the folder for this file's trace files, creating it if needed. Under
// SHUTTLE_PERSISTENT_DIR its name is fixed, so runs with the same setting share it; otherwise the
// process id in the name keeps parallel runs apart. The folder itself stays, and each test removes
// the files it made.
std::filesystem::path TempFolder() {
    const char* persistent = std::getenv("SHUTTLE_PERSISTENT_DIR");
    std::filesystem::path folder =
        persistent ? std::filesystem::path(persistent) / "input-trace-test"
                   : std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-input-trace-test");
    std::filesystem::create_directories(folder);
    return folder;
}

// Puts a valid header and closing brackets around the given event list, so a case built with it
// can fail only because of its events. An empty string gives a trace without events.
std::string Wrap(const std::string& events) {
    return R"({"format": "shuttle-input-trace", "version": 1, "events": [)" + events + "]}";
}

TEST(Trace, DocumentedExampleLoads) {
    const InputTimeline t = InputTimeline::ParseTrace(Wrap(R"(
        {"t": 0.0, "control": "right.trigger", "value": 0.8},
        {"t": 0.5, "control": "right.trigger", "value": 0},
        {"t": 0.5, "joysticks": ["Gamepad", ""]})"));
    // An assert, because the lines below index into the list. Two events share the time 0.5, which
    // is allowed: times may repeat but not go back.
    ASSERT_EQ(t.events().size(), 3u);
    EXPECT_EQ(t.events()[0].control, *FindControl("right.trigger"));
    EXPECT_FLOAT_EQ(t.events()[0].value, 0.8f);
    EXPECT_TRUE(t.events()[2].setsJoysticks);
    // The empty name is kept as an entry, so the names after it would not move to other positions.
    EXPECT_EQ(t.events()[2].joystickNames, (std::vector<std::string>{"Gamepad", ""}));
    // The duration is the time of the last event, here the joystick event at 0.5.
    EXPECT_DOUBLE_EQ(t.duration(), 0.5);
}

TEST(Trace, BadFilesAreRefusedWithThePlaceNamed) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // a part of the error message
    };
    // Each case breaks one rule and expects the JSON path of the offending place. For times going
    // back that is $.events[1].t, the later entry, with both times named: 0.5 after 1.0.
    const Case cases[] = {
        {"not JSON", "{\"format\": ", "trace.json:"},
        {"not an object", "[]", "trace.json: at $: an input trace is a JSON object"},
        {"no format", R"({"version": 1, "events": []})", "at $.format: not an input trace"},
        {"other format", R"({"format": "replay", "version": 1, "events": []})", "at $.format: not an input trace"},
        {"newer version", R"({"format": "shuttle-input-trace", "version": 2, "events": []})",
         "at $.version: version 2 is not supported"},
        {"no events", R"({"format": "shuttle-input-trace", "version": 1})", "has no \"events\" list"},
        {"events not a list", R"({"format": "shuttle-input-trace", "version": 1, "events": {}})",
         "at $.events: expected an array"},
        {"no time", Wrap(R"({"control": "key.a", "value": 1})"), "at $.events[0].t: each event needs a time"},
        {"negative time", Wrap(R"({"t": -1, "control": "key.a", "value": 1})"), "at $.events[0].t:"},
        {"time as text", Wrap(R"({"t": "0", "control": "key.a", "value": 1})"), "at $.events[0].t: expected a number"},
        {"time goes back",
         Wrap(R"({"t": 1, "control": "key.a", "value": 1}, {"t": 0.5, "control": "key.a", "value": 0})"),
         "at $.events[1].t: the time goes back (0.5 after 1.0)"},
        {"unknown control", Wrap(R"({"t": 0, "control": "right.trigger2", "value": 1})"),
         "at $.events[0].control: there is no input control named \"right.trigger2\""},
        {"no value", Wrap(R"({"t": 0, "control": "key.a"})"),
         "at $.events[0]: the event sets key.a but has no \"value\""},
        {"null value", Wrap(R"({"t": 0, "control": "mouse.x", "value": null})"),
         "at $.events[0].value: the value of mouse.x must be a finite number"},
        {"value out of range", Wrap(R"({"t": 0, "control": "right.trigger", "value": 1.5})"),
         "at $.events[0].value: 1.5 is out of range for right.trigger (0 to 1)"},
        {"button half pressed", Wrap(R"({"t": 0, "control": "key.a", "value": 0.5})"),
         "0.5 is not a button value for key.a"},
        {"both kinds", Wrap(R"({"t": 0, "control": "key.a", "value": 1, "joysticks": []})"),
         "at $.events[0]: each event has either"},
        {"neither kind", Wrap(R"({"t": 0})"), "at $.events[0]: each event has either"},
        {"joystick names not text", Wrap(R"({"t": 0, "joysticks": [1]})"),
         "at $.events[0].joysticks[0]: expected a string"},
    };
    for (const Case& c : cases) {
        try {
            // The second argument is the name that errors start with; no file of that name is
            // opened.
            InputTimeline::ParseTrace(c.text, "trace.json");
            // Reached when nothing was thrown, so an accepted bad trace is reported and the loop
            // goes on to the next case.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const InputTraceError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
            // Searching backwards from position 0 can match at the very start alone, so this
            // checks that the message begins with the file name.
            EXPECT_EQ(message.rfind("trace.json", 0), 0u) << c.what << ": " << message;
        }
    }
}

TEST(Trace, MissingOrOversizedFilesAreRefused) {
    const auto folder = TempFolder();
    EXPECT_THROW(InputTimeline::LoadTrace(folder / "no-such-trace.json"), InputTraceError);
    const auto big = folder / "big.json";
    // The temporary stream closes at the end of the statement, so the file exists with one byte
    // before it is resized.
    std::ofstream(big) << ' ';
    // One byte over the limit, the smallest size that has to be refused.
    std::filesystem::resize_file(big, InputTimeline::kMaxTraceBytes + 1);  // sparse, quick to make
    EXPECT_THROW(InputTimeline::LoadTrace(big), InputTraceError);
    std::filesystem::remove(big);
}

// A keyboard session recorded, saved, loaded and replayed gives the same state at every read.
TEST(Trace, RecordedSessionReplaysReadForRead) {
    // At 90 reads a second, 40 reads reach about 0.43 s. That is past the last scripted event
    // (0.25 s, seen at read 23) and the last key event (before read 20).
    const int kReads = 40;
    std::vector<DeviceState> live;
    const auto file = TempFolder() / "session.json";
    {
        World world;
        InputSystem input(world);
        auto keyboard = std::make_shared<KeyboardSource>();
        auto scripted = std::make_shared<InputTimeline>();
        auto recorder = std::make_shared<InputRecorder>();
        scripted->Joysticks(0.1, {"Gamepad"}).At(0.2, "head.rotation.y", 37.5f).At(0.25, "left.tracking", 1.0f);
        input.AddSource(keyboard);
        input.AddSource(scripted);
        // Added after the keyboard and the timeline, whose combined changes it has to capture.
        input.AddSource(recorder);
        for (int i = 0; i < kReads; ++i) {
            // Key events are sent before RunFrame, so the read of frame i is the first to see
            // them.
            if (i == 3) keyboard->KeyDown(KeyCode::W);
            if (i == 5) keyboard->KeyDown(KeyCode::Space);
            if (i == 9) keyboard->KeyUp(KeyCode::W);
            if (i == 12) keyboard->Tap(KeyCode::M);
            if (i == 20) keyboard->KeyUp(KeyCode::Space);
            world.RunFrame();
            // Keeps a copy of the full state after each frame, to compare with the replay by
            // index.
            live.push_back(input.state());
        }
        recorder->Save(file);
    }
    const InputTimeline loaded = InputTimeline::LoadTrace(file);
    EXPECT_FALSE(loaded.empty());

    // A new world starts its clock at 0 again, so the recorded times fall on the same reads as in
    // the live run.
    World world;
    InputSystem input(world);
    input.AddSource(std::make_shared<InputTimeline>(loaded));
    for (int i = 0; i < kReads; ++i) {
        world.RunFrame();
        // Compares every control and the joystick names, so a change replayed one read early or
        // late fails at that read.
        EXPECT_EQ(input.state(), live[static_cast<std::size_t>(i)]) << "read " << i;
    }
    // Guards against a hollow match: two sessions in which nothing happened would be equal too.
    // Space went down before read 5, so the trigger must be at 1 in read 6.
    EXPECT_EQ(live[6].Get(*FindControl("right.trigger")), 1.0f);
    EXPECT_EQ(live.back().joystickNames, (std::vector<std::string>{"Gamepad"}));
    std::filesystem::remove(file);
}

}  // namespace
