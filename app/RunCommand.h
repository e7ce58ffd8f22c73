// `shuttle run`: the application as a headset runs it. A World at 1/90 s frames, the device layer
// fed by a scripted input trace, the XR runtime emulation, audio, and the build list of app/scenes;
// it loads build 0 and lets the scenes act until the quit routine ends the application or the
// time limit is reached.
//
// The stream: every log line and the runner's own state lines ("run: ..."), each after the
// frame's unscaled time since the first frame, "[  12.345] ". State lines come at the end of the
// frame in which the state changed: the script loaded and finished, "XR on"/"XR off", scenes
// activated and unloaded, the overlay becoming opaque (alpha at least 0.99) or clear (at most
// 0.01), the time scale, haptic commands, pictures written, and how the run ended.
//
// Expectations: texts, each to be found in a later line than the one before.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/InputTimeline.h"

namespace app {

struct RunOptions {
    std::string script;
    std::string expect;
    std::string out;
    std::string png;
    std::string persistent;
    double maxSeconds = 600.0;
    int randomStart = 0;
    bool strict = false;
    bool quiet = false;
    // The product loader's full-experience flag at boot.
    bool fullExperience = false;
    // The hour of day saved before the boot (-1: left as saved).
    int hour = -1;
    // A logical scene (its name, "Deploy") loaded once the main menu is up, as a menu entry
    // would; empty for none.
    std::string scene;
    // A further input source read after the script (a pilot), none when empty.
    std::shared_ptr<engine::InputSource> pilot;
    // --record-pilot: the landing pilot flies and the device state it made is written here.
    std::string recordPilot;
};

// The options of the run in progress (the initial options outside a run).
const RunOptions& ActiveRunOptions();

// Bad input: the run is refused (exit status 2) and nothing is written.
class RunInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a run reads before it starts, checked.
struct RunInputs {
    engine::InputTimeline script;
    std::vector<std::string> expectations;
};

// Reads the script and the expect file and checks the options. Throws RunInputError.
RunInputs PrepareRun(const RunOptions& options);

// Expect files larger than this are refused.
inline constexpr std::size_t kMaxExpectBytes = 1u << 20;
// "#" lines and blank lines are skipped; the rest are the texts, trailing blanks removed.
std::vector<std::string> ParseExpectations(const std::string& text);

struct StreamLine {
    double time = 0.0;
    std::string text;
    bool error = false;

    bool operator==(const StreamLine&) const = default;
};
// "[  12.345] text"
std::string FormatLine(const StreamLine& line);

struct ExpectReport {
    bool met = true;
    std::size_t metCount = 0;
    // Empty when every text was met; else the first unmet text with the last met and its time.
    std::string message;
};
ExpectReport CheckExpectations(const std::vector<std::string>& expectations, const std::vector<StreamLine>& lines);

struct RunResult {
    std::vector<StreamLine> lines;
    bool quit = false;  // ended by the application, not the time limit
    double endTime = 0.0;
    double wallSeconds = 0.0;
    int64_t frames = 0;
    int errorLines = 0;
    std::vector<std::filesystem::path> pictures;
    // The device state as read, frame by frame (written as input.json).
    engine::InputTimeline inputRead;
};

// Runs the application; `onLine` gets each stream line as it is made (formatted).
RunResult RunApplication(const RunOptions& options, const RunInputs& inputs,
                         const std::function<void(const std::string&)>& onLine = {});

// The whole command: prepare, run, check, write --out. Returns the exit status (0, 1 or 2).
int RunCommand(const RunOptions& options);

// Scene code marks a moment of the run: a "run: " line with the text and, when asked and pictures
// are on, a picture. Nothing outside a run.
void Checkpoint(const std::string& text, bool picture = false);

void RegisterRunCommand(CLI::App& cli);

}  // namespace app
