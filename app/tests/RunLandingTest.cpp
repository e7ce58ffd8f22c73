// The landing traces of app/tests/runs in whole runs: the flight composed on the main menu's
// landing panel, flown hands-off into the ground, scored, replayed and left for the main menu
// (one best-score row, read back by the board); and the hour slider's night with a quick flight.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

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

    TraceRun(const std::string& name, double seconds) {
        folder = fs::temp_directory_path() / ("run-landing-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        app::RunOptions options;
        options.script = (RunsDir() / (name + ".json")).string();
        options.expect = (RunsDir() / (name + ".expect")).string();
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
    bool Has(const std::string& text) const {
        for (const app::StreamLine& line : result.lines)
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(RunLanding, PanelFlightCrashReplayAndTheBoardReadsTheRow) {
    const TraceRun run("landing_flight", 165.0);
    EXPECT_TRUE(run.report.met) << run.report.message;
    EXPECT_EQ(run.result.errorLines, 0);
    EXPECT_FALSE(run.Has("Gear deployed")) << "hands off: the gear stays up";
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

}  // namespace
