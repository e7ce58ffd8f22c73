/*
 * Records a landing as it is flown and puts its results into words and files. Moments are queued
 * as they happen; Frame then takes their pictures and adds a trace row to the result about ten
 * times a simulated second. PrintOutcome turns the finished result into text. WriteReplay and
 * TraceCsv are free functions that work from the data passed to them: one stores the recorded
 * frames together with the approach that was flown, the other formats the trace rows as CSV.
 */
#include "app/LandingReport.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "cockpit/HudSymbology.h"
#include "cockpit/MultifunctionDisplayPng.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Gzip.h"
#include "engine/data/Json.h"
#include "engine/runtime/Transform.h"
#include "flight/records/Units.h"
#include "landing/data/SerializableReplay.h"
#include "orbiter/OrbiterImplementation.h"

namespace app {

namespace {

using engine::Vector3;

constexpr float kM2Ft = KORV::Units::FeetPerMetre;

// There is no default label, so a compiler can warn when a new grade has no name here. The "?"
// covers a value outside the enumerators.
const char* GradeName(Score::Grade g) {
    switch (g) {
        case Score::Grade::CRASH: return "CRASH";
        case Score::Grade::CRASH_LANDING: return "CRASH_LANDING";
        case Score::Grade::HARD_LANDING: return "HARD_LANDING";
        case Score::Grade::SAFE_LANDING: return "SAFE_LANDING";
        case Score::Grade::GOOD_LANDING: return "GOOD_LANDING";
        case Score::Grade::PERFECT_LANDING: return "PERFECT_LANDING";
    }
    return "?";
}

}  // namespace

// hud may be null and print may be empty: the first leaves out the HUD pictures, the second
// silences Event and PrintOutcome.
LandingReport::LandingReport(const LandingOptions& options, const KORV::OrbiterImplementation& orbiter,
                             const engine::Transform& runway, KORV::HudBehaviour* hud, LandingResult& result,
                             std::function<void(const std::string&)> print)
    : mOptions(options), mOrbiter(orbiter), mRunway(runway), mHud(hud), mResult(result), mPrint(std::move(print)) {}

void LandingReport::Event(const std::string& line) {
    if (mPrint) mPrint(line);
}

// Only queues the name. Moments queued before the same Frame share its time stamp, so they need
// different names to get different files.
void LandingReport::Moment(const std::string& name) { mPendingPictures.push_back(name); }

// Pictures must not queue further moments, because the list is being iterated while it runs. It
// catches standard exceptions itself, so the list is still cleared after a failed picture.
void LandingReport::Frame() {
    for (const std::string& moment : mPendingPictures) Pictures(moment);
    mPendingPictures.clear();
    const float t = KORV::KorvTime::SimulatedTime();
    if (t >= mNextTraceTime) {
        // Counted from this frame's time, not from a fixed grid, so rows are at least 0.1 s apart
        // and follow the frame times. After a row at 5.03 s, a frame at 5.12 s is skipped and one
        // at 5.14 s is recorded.
        mNextTraceTime = t + 0.1f;
        const KORV::OutputChannels& out = mOrbiter.OutputChannels();
        TraceRow row;
        row.time = t;
        // The position is taken in the runway's own axes and then converted to feet, so x, y and z
        // do not depend on where the runway lies or points in the world.
        const Vector3 p = mRunway.InverseTransformPoint(mOrbiter.transform().position()) * kM2Ft;
        row.x = p.x;
        row.y = p.y;
        row.z = p.z;
        row.roll = out.Attitude.roll;
        row.pitch = out.Attitude.pitch;
        row.heading = out.Attitude.heading;
        row.keas = out.EquivalentAirspeedKts;
        row.altitudeFt = out.AltitudeFt;
        row.phase = out.TaemPhase;
        // The mean keeps what both elevons share and cancels opposite deflections: 5 and -5 give
        // 0, 4 and 10 give 7.
        row.elevonDeg = 0.5f * (out.LeftElevonDeflection + out.RightElevonDeflection);
        // Half the difference measures how far the two panels are split and drops their common
        // rudder movement: 20 and -20 give 20, while 5 and 5 give 0.
        row.speedbrakeDeg = 0.5f * (out.LeftRudderDeflection - out.RightRudderDeflection);
        mResult.trace.push_back(row);
    }
}

void LandingReport::Pictures(const std::string& moment) {
    if (mOptions.hudPngDir.empty() && mOptions.cockpitPngDir.empty()) return;
    char stem[96];
    // Zero-padded to seven characters so that names sort by time: 83.4 s at touchdown gives
    // "0083.40_touchdown". A long moment name is cut to fit the buffer.
    std::snprintf(stem, sizeof stem, "%07.2f_%s", static_cast<double>(KORV::KorvTime::SimulatedTime()), moment.c_str());
    // A picture that fails never stops the flight: the first failure is logged, every
    // one is counted, and the run's outcome says so.
    const auto failed = [&](const std::string& what) {
        // The increment yields the old count, so only the first failure finds 0 and is logged.
        if (mResult.pictureFailures++ == 0)
            engine::Log::Warning(what + " (further picture failures are counted, not logged)");
    };
    std::string error;
    // A false return is counted where it occurs, so one moment can add two failures. An exception
    // leaves the block at once and counts as one; thrown by the HUD half, it also skips this
    // moment's cockpit pictures.
    try {
        if (!mOptions.hudPngDir.empty() && mHud) {
            error.clear();
            std::error_code ec;
            // The error_code form keeps a folder error from throwing; what counts as a failure is
            // the result of the write below.
            std::filesystem::create_directories(mOptions.hudPngDir, ec);
            if (!KORV::WriteHudPng(
                    *mHud, (std::filesystem::path(mOptions.hudPngDir) / ("hud_" + std::string(stem) + ".png")).string(),
                    &error))
                failed("HUD picture not written: " + error);
        }
        if (!mOptions.cockpitPngDir.empty()) {
            error.clear();
            if (!KORV::WriteCockpitPngs(mOrbiter.CollectPrimaryFlightDisplay(), mOptions.cockpitPngDir, stem, &error))
                failed("Cockpit pictures not written: " + error);
        }
    } catch (const std::exception& e) {
        failed(std::string("Pictures not written: ") + e.what());
    }
}

// Exactly one of three endings is printed, and a finished flight takes precedence over the other
// two.
void LandingReport::PrintOutcome() const {
    if (!mPrint) return;
    if (mResult.finished) {
        const Score& s = mResult.score;
        mPrint(engine::Format(engine::Culture::Invariant(), "grade {0}  score {1:#,##0}  base {2:#,##0}",
                              std::string(GradeName(s.Grading)), s.NumericalScore, mResult.baseScore));
        mPrint(engine::Format(engine::Culture::Invariant(),
                              "touchdown: sink {0:0.0} ft/s, {1:0} KEAS, groundspeed {2:0} kt, {3:0} ft from the zone, "
                              "{4:0.0} ft off the centre line",
                              s.MaingearTouchdownDetails.VerticalSpeed, s.MaingearTouchdownDetails.Airspeed,
                              s.MaingearTouchdownDetails.Groundspeed,
                              s.MaingearTouchdownDetails.DistanceToTouchdownZone,
                              s.MaingearTouchdownDetails.DistanceToCenterline));
        mPrint(engine::Format(engine::Culture::Invariant(),
                              "maximum gear loads: left {0:#,##0} lb, right {1:#,##0} lb, nose {2:#,##0} lb",
                              s.MaximumGearLoad.MainLeft, s.MaximumGearLoad.MainRight, s.MaximumGearLoad.Nose));
        mPrint(mResult.message);
    } else if (mResult.nonFinite) {
        mPrint(mResult.message);
    } else {
        // Shows the configured limit, not a measured flight time.
        mPrint(engine::Format(engine::Culture::Invariant(), "the flight did not end within {0:0} s of simulated time",
                              mOptions.maxSeconds));
    }
}

void WriteReplay(const std::filesystem::path& folder, const LandingOptions& options,
                 const KORV::Replay::ReplayMetadata& metadata, const std::vector<KORV::Replay::ReplayFrame>& frames) {
    SerializableReplay record;
    // The scenery is stored under the site's object name plus " Day", for example
    // "KennedySpaceCenter Day".
    record.approachData.SceneryName = std::string(GetSiteInfo(options.site).sceneryName) + " Day";
    record.approachData.HacSide =
        options.rightSide ? KORV::ApproachPreset::HAC_SIDE::RIGHT : KORV::ApproachPreset::HAC_SIDE::LEFT;
    // A straight-in approach has no turn, so 0 is stored even though the option still holds its
    // own angle, 270 by default.
    record.approachData.HacTurnAngle = options.approach == ApproachKind::StraightIn ? 0.0f : options.turnAngle;
    // Filled by position: direction, speed, gust, turbulence. Reordering the fields of the target
    // type would swap values without an error where the types agree.
    record.approachData.Wind = {options.windDirection, options.windSpeed, options.gust, options.turbulence};
    // Any pilot script, whatever its steps do, marks the flight as not fully autoland.
    record.approachData.AutoPilotConfig.FullAutoland = !options.script.has_value();
    record.replayMetadata = metadata;
    record.replayData = frames;
    WriteReplayFile(folder, "replay.json.gz", record);
}

// The heading, the format string and the argument list must keep the same column order. An empty
// trace gives the heading line alone.
std::string TraceCsv(const std::vector<TraceRow>& trace) {
    std::ostringstream out;
    out << "time,x_ft,y_ft,z_ft,roll_deg,pitch_deg,heading_deg,keas,altitude_ft,elevon_deg,speedbrake_deg,phase\n";
    char line[256];
    for (const TraceRow& r : trace) {
        std::snprintf(line, sizeof line, "%.3f,%.2f,%.2f,%.2f,%.3f,%.3f,%.3f,%.2f,%.2f,%.2f,%.2f,%s\n", r.time, r.x,
                      r.y, r.z, r.roll, r.pitch, r.heading, r.keas, r.altitudeFt, r.elevonDeg, r.speedbrakeDeg,
                      KORV::ToString(r.phase));
        out << line;
    }
    return out.str();
}

}  // namespace app
