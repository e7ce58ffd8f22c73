// The headless landing: the landing scene (build 6) started from a selection made of the
// options, flown under autoland or a pilot input script played as device input, from the approach
// start to the score card (and, with a replay, through the replay back to the card).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/LandingOptions.h"
#include "flight/guidance/Score.h"
#include "flight/records/VehicleRecords.h"
#include "orbiter/Replay.h"

namespace app {

// One row of the trace: simulated time, pose, speed and guidance.
struct TraceRow {
    float time = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // runway frame, feet (x across, y up, z along)
    float roll = 0.0f, pitch = 0.0f, heading = 0.0f;
    float keas = 0.0f;
    float altitudeFt = 0.0f;
    float elevonDeg = 0.0f;      // mean of the two elevons
    float speedbrakeDeg = 0.0f;  // half the split of the rudder panels
    KORV::TAEM_PHASE phase = KORV::TAEM_PHASE::STURN;
};

struct LandingResult {
    bool finished = false;  // the score was computed
    bool timedOut = false;  // the simulated time limit passed first
    bool mainGearTouchdown = false;
    bool wheelsStopped = false;
    float touchdownTime = 0.0f;
    float wheelsStopTime = 0.0f;
    float endTime = 0.0f;
    Score score;        // the card's score: NumericalScore is the final one
    int baseScore = 0;  // the score before the bonuses and the overspeed penalty
    std::string message;
    // Why the flight did not start (a component of the scene failed to set up, e.g. the
    // aerodynamic asset could not be read); the flight is not flown then.
    std::string setupError;
    // The vehicle's state stopped being finite numbers; the flight ended at once, with
    // `message` saying when.
    bool nonFinite = false;
    int pictureFailures = 0;          // pictures that could not be written (the first is logged)
    std::vector<TraceRow> trace;      // every 0.1 s of simulated time
    std::vector<std::string> events;  // phase changes and gear events, as printed
    double wallSeconds = 0.0;         // wall time of the flight itself (not the replay check)
    // With options.writeReplay, after a finished flight: the recorded frames (oldest
    // first), whether playing them back put the vehicle exactly on every recorded
    // pose, and why "replay.json.gz" could not be written (empty when it was).
    std::vector<KORV::Replay::ReplayFrame> replayFrames;
    KORV::Replay::ReplayMetadata replayMetadata;
    bool replayReproduced = false;
    std::string replayError;
    std::string savedReplay;  // where the replay was stored in the persistent folder's Replays/
};

// Flies one landing. `print` receives each line the runner prints (phase changes
// and the result); pass an empty function for silence.
LandingResult FlyLanding(const LandingOptions& options, const std::function<void(const std::string&)>& print);

// Plays a saved replay file (".gz" or plain JSON) through the landing scene's replay start and
// checks that every recorded frame puts the orbiter on its recorded pose.
struct ReplayFileResult {
    int exitCode = 0;    // 0 reproduced, 1 played but not reproduced, 2 the file cannot be played
    std::string error;   // the file and its fault, for exit code 2
    size_t frames = 0;   // recorded frames
    size_t checked = 0;  // frames checked on their pose
    int mismatch = -1;   // first frame off its pose, -1 when none
};
ReplayFileResult PlayReplayFile(const std::string& file, unsigned startValue,
                                const std::function<void(const std::string&)>& print);

// Writes the trace as CSV (time, position, attitude, KEAS, altitude, phase).
std::string TraceCsv(const std::vector<TraceRow>& trace);

}  // namespace app
