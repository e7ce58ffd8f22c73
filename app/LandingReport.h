// The landing's report: the lines of the flight printed as they happen, the
// trace every 0.1 s of simulated time, the pictures of the cockpit displays at
// the flight's moments, the replay file and the outcome's summary.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/LandingOptions.h"
#include "app/LandingRunner.h"
#include "orbiter/Replay.h"

namespace engine {
class Transform;
}

namespace KORV {
class HudBehaviour;
class OrbiterImplementation;
}  // namespace KORV

namespace app {

// What a report does with the flight's moments.
class LandingReportSink {
public:
    virtual ~LandingReportSink() = default;
    // A line of the flight's log (phase changes, gear events, crashes, the replay check).
    virtual void Event(const std::string& line) = 0;
    // A moment whose pictures the next frame takes ("touchdown", a phase name, ...).
    virtual void Moment(const std::string& name) = 0;
    // Once a frame, after the phase check and before the end check.
    virtual void Frame() = 0;
};

class LandingReport : public LandingReportSink {
public:
    LandingReport(const LandingOptions& options, const KORV::OrbiterImplementation& orbiter,
                  const engine::Transform& runway, KORV::HudBehaviour* hud, LandingResult& result,
                  std::function<void(const std::string&)> print);

    void Event(const std::string& line) override;
    void Moment(const std::string& name) override;
    // Takes the pictures of the pending moments, then a trace row when 0.1 s has passed.
    void Frame() override;

    // The grade, score, touchdown values and message of a finished flight, or
    // that it did not end in time.
    void PrintOutcome() const;

private:
    void Pictures(const std::string& moment);

    const LandingOptions& mOptions;
    const KORV::OrbiterImplementation& mOrbiter;
    const engine::Transform& mRunway;
    KORV::HudBehaviour* mHud = nullptr;
    LandingResult& mResult;
    std::function<void(const std::string&)> mPrint;
    float mNextTraceTime = 0.0f;
    std::vector<std::string> mPendingPictures;  // moments whose pictures the next frame takes
};

// The replay file of the landing flown: the approach (site, side, turn, wind, automation), the
// event times and the frames, written atomically to folder/"replay.json.gz".
void WriteReplay(const std::filesystem::path& folder, const LandingOptions& options,
                 const KORV::Replay::ReplayMetadata& metadata, const std::vector<KORV::Replay::ReplayFrame>& frames);

}  // namespace app
