// The landing traces of app/tests/runs in whole runs: the flight composed on the main menu's
// landing panel, flown hands-off into the ground, scored, replayed and left for the main menu
// (one best-score row, read back by the board); the hour slider's night with a quick flight; and a
// landing flown by device inputs alone, stored as a trace, replayed open loop and re-recorded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/LandingPilot.h"
#include "app/RunCommand.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/data/SavedSettings.h"
#include "engine/input/InputTimeline.h"
#include "landing/data/BestScoreData.h"
#include "landing/data/PersistentLandingSettings.h"

namespace {

namespace fs = std::filesystem;
using VXA::Ground::PersistentLandingSettings;

fs::path RunsDir() { return fs::path(SHUTTLE_SOURCE_DIR) / "app" / "tests" / "runs"; }

// Runs a trace of app/tests/runs in a persistent folder of its own, kept until destruction.
struct TraceRun {
    fs::path folder;
    app::RunResult result;
    app::ExpectReport report;

    // With a pilot the run has no script: the pilot makes every input.
    TraceRun(const std::string& name, double seconds, std::shared_ptr<engine::InputSource> pilot = nullptr) {
        folder = fs::temp_directory_path() / ("run-landing-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        app::RunOptions options;
        if (!pilot) options.script = (RunsDir() / (name + ".json")).string();
        options.expect = (RunsDir() / (name + ".expect")).string();
        options.pilot = std::move(pilot);
        options.persistent = folder.string();
        options.maxSeconds = seconds;
        const fs::path before = engine::DataFolders::PersistentDataPath();
        PersistentLandingSettings::SelectionSettings.reset();
        const app::RunInputs inputs = app::PrepareRun(options);
        result = app::RunApplication(options, inputs);
        report = app::CheckExpectations(inputs.expectations, result.lines);
        engine::DataFolders::SetPersistentDataPath(before);
        engine::SavedSettings::ResetDefault();
    }
    ~TraceRun() {
        PersistentLandingSettings::SelectionSettings.reset();
        fs::remove_all(folder);
    }
    // The first line holding the text, or an empty text.
    std::string Line(const std::string& text) const {
        for (const app::StreamLine& line : result.lines)
            if (line.text.find(text) != std::string::npos) return line.text;
        return {};
    }
    bool Has(const std::string& text) const {
        for (const app::StreamLine& line : result.lines)
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(RunLanding, PanelFlightCrashReplayAndTheBoardReadsTheRow) {
    const TraceRun run("landing_flight", 180.0);
    EXPECT_TRUE(run.report.met) << run.report.message;
    EXPECT_EQ(run.result.errorLines, 0);
    EXPECT_FALSE(run.Has("Gear deployed")) << "hands off: the gear stays up";
    EXPECT_TRUE(run.Line("run: score card: ").starts_with("run: score card: below SAFE_LANDING, CRASH"))
        << run.Line("run: score card: ");
    const auto scores = BestScoreData::ReadBestScores(run.folder);
    ASSERT_EQ(scores.records.size(), 1u) << "the replay adds no row";
    EXPECT_EQ(scores.records.front().GetLocation(), "Kennedy SC");
}

TEST(RunLanding, HourSliderAtTwentyMakesTheQuickFlightANightLanding) {
    const TraceRun run("landing_night", 40.0);
    EXPECT_TRUE(run.report.met) << run.report.message;
    EXPECT_EQ(run.result.errorLines, 0);
    EXPECT_NE(engine::ReadTextFile(run.folder / engine::SavedSettings::kFileName).find("\"HourOfDay\":20"),
              std::string::npos);
    const auto& held = PersistentLandingSettings::SelectionSettings;
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->sceneryObject.ends_with(" Night")) << held->sceneryObject;
}

constexpr const char* kRefresh = "make refresh-landing-trace";

TEST(RunLanding, UserTraceReplayedOpenLoopLandsSafelyOnTheRunway) {
    const TraceRun run("landing_user", app::LandingPilot::kRecordSeconds);
    EXPECT_TRUE(run.report.met) << run.report.message << "\nIf the flight changed, refresh with " << kRefresh;
    EXPECT_EQ(run.result.errorLines, 0);
    EXPECT_TRUE(run.Has("Deploy Loading Gear Initiated"));
    EXPECT_TRUE(run.Has("Touched Down on THE RUNWAY"));
    for (const app::StreamLine& line : run.result.lines) EXPECT_NE(line.text, "Crash") << "at " << line.time;
    EXPECT_TRUE(run.Line("run: score card: ").starts_with("run: score card: at least SAFE_LANDING"))
        << run.Line("run: score card: ");
    const auto scores = BestScoreData::ReadBestScores(run.folder);
    ASSERT_EQ(scores.records.size(), 1u);
    EXPECT_EQ(scores.records.front().GetUsedGyro(), 0) << "flown with the stick";
    // Open loop, the device layer reads exactly what the trace holds.
    const std::string stored = engine::ReadTextFile(RunsDir() / "landing_user.json");
    EXPECT_EQ(app::CompactTraceText(run.result.inputRead), stored);
}

TEST(RunLanding, ReRecordingTheUserLandingGivesTheStoredTrace) {
    const TraceRun run("landing_user", app::LandingPilot::kRecordSeconds, std::make_shared<app::LandingPilot>());
    EXPECT_TRUE(run.report.met) << run.report.message;
    const std::string stored = engine::ReadTextFile(RunsDir() / "landing_user.json");
    const std::string recorded = app::CompactTraceText(run.result.inputRead);
    EXPECT_TRUE(recorded == stored) << "app/tests/runs/landing_user.json no longer matches a fresh recording of the "
                                       "stick pilot; refresh it with `"
                                    << kRefresh << "` and commit the result";
}

TEST(RunLanding, StickValuesSitOnTheGridAndPulseInsideTheDeadZone) {
    struct Case {
        float command;
        float first;  // the first value given
        float mean;   // the mean of 100 values
    };
    for (const Case c : {Case{0.5f, 0.5f, 0.5f}, Case{-0.734f, -0.73f, -0.73f}, Case{1.7f, 1.0f, 1.0f},
                         Case{0.03f, 0.0f, 0.03f}, Case{-0.05f, 0.0f, -0.05f}, Case{0.0f, 0.0f, 0.0f}}) {
        float accumulator = 0.0f;
        float sum = 0.0f;
        float first = 0.0f;
        for (int i = 0; i < 100; ++i) {
            const float v = app::LandingPilot::StickValue(c.command, accumulator);
            if (i == 0) first = v;
            EXPECT_TRUE(v == 0.0f || std::fabs(v) >= app::LandingPilot::kDeadzone) << c.command << " gave " << v;
            sum += v;
        }
        EXPECT_FLOAT_EQ(first, c.first) << c.command;
        EXPECT_NEAR(sum / 100.0f, c.mean, 0.0011f) << c.command;
    }
}

}  // namespace
