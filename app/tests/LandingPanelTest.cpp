// The main menu's landing panel in a whole run: gaze and select on its options compose the
// landing, and its start button asks for the landing build; the selection reaches the landing
// scene when the menu goes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "app/scenes/BuildList.h"
#include "app/scenes/LandingPanel.h"
#include "app/tests/RunInput.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/input/InputTimeline.h"
#include "landing/data/LandingSelector.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/GlobalSettings.h"

namespace {

using app::RunResult;
using app::StreamLine;
using VXA::Ground::PersistentLandingSettings;

using app::testing::GazeAndSelect;
using app::testing::Worn;

// The lines holding each text, in order: the index of each, or nullopt from the first missing.
std::vector<std::optional<size_t>> InOrder(const std::vector<StreamLine>& lines,
                                           const std::vector<std::string>& texts) {
    std::vector<std::optional<size_t>> found;
    size_t next = 0;
    for (const std::string& text : texts) {
        std::optional<size_t> at;
        for (size_t i = next; i < lines.size(); ++i) {
            if (lines[i].text.find(text) != std::string::npos) {
                at = i;
                next = i + 1;
                break;
            }
        }
        found.push_back(at);
        if (!at) break;
    }
    return found;
}

// A run from the boot with the hour saved before it, in a persistent folder of its own (the
// saved hour stays there); the held selection starts empty.
RunResult RunMenu(const engine::InputTimeline& script, int hour, const std::string& name, int* hourAfter = nullptr) {
    app::RunOptions options;
    options.maxSeconds = 32.0;
    options.hour = hour;
    app::RunInputs inputs;
    inputs.script = script;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("landing-panel-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    options.persistent = folder.string();
    PersistentLandingSettings::SelectionSettings.reset();
    const std::filesystem::path before = engine::DataFolders::PersistentDataPath();
    RunResult r = app::RunApplication(options, inputs);
    if (hourAfter != nullptr) *hourAfter = VXA::Data::GlobalSettings::HourOfDay();
    engine::DataFolders::SetPersistentDataPath(before);
    engine::SavedSettings::ResetDefault();
    std::filesystem::remove_all(folder);
    return r;
}

struct PanelCase {
    const char* name;
    int hour;
    int location;    // the location option gazed at
    int difficulty;  // the difficulty option gazed at
    const char* scenery;
    int runway;
    const char* build;  // the scene the start button loads
};

TEST(LandingPanel, GazeAndSelectComposeTheLandingAndStartLoadsItsBuild) {
    const PanelCase cases[] = {
        {"Kennedy by day", 12, 0, 0, "KennedySpaceCenter Day", 0, "Scene: LandingDay loaded in"},
        {"White Sands at night", 21, 5, 3, "WhiteSandsSpaceHarbor Night", 1, "Scene: LandingNight loaded in"},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string location = app::kLandingLocationLabels[static_cast<size_t>(c.location)];
        const std::string difficulty = app::kLandingDifficultyLabels[static_cast<size_t>(c.difficulty)];
        engine::InputTimeline script = Worn();
        GazeAndSelect(script, 12.0, app::LandingLocationDirection(c.location));
        GazeAndSelect(script, 14.0, app::LandingDifficultyDirection(c.difficulty));
        GazeAndSelect(script, 16.0, app::kLandingHudOnDirection);
        GazeAndSelect(script, 18.0, app::kLandingStartDirection);
        const RunResult r = RunMenu(script, c.hour, c.name);

        const std::vector<std::string> expected = {"Scene: MainMenu loaded in",
                                                   "run: gaze " + location,
                                                   "run: gaze " + difficulty,
                                                   "Difficulty index is " + std::to_string(c.difficulty),
                                                   "run: gaze HUD on",
                                                   "run: gaze Start landing",
                                                   "LOADWITHFADE",
                                                   "run: scene MainMenu unloaded",
                                                   c.build};
        const auto found = InOrder(r.lines, expected);
        ASSERT_EQ(found.size(), expected.size()) << "missing: " << expected[found.size() - 1];
        ASSERT_TRUE(found.back()) << "missing: " << expected.back();
        EXPECT_EQ(r.errorLines, 0);

        // The selector's own record was handed over when the menu went.
        const auto& held = PersistentLandingSettings::SelectionSettings;
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->sceneryObject, c.scenery);
        EXPECT_EQ(held->runwayIndex, c.runway);
        EXPECT_EQ(held->landingLocationIndex, c.location);
        EXPECT_EQ(static_cast<int>(held->difficultyLevel), c.difficulty);
        EXPECT_TRUE(held->showHUD);
        ASSERT_NE(held->autoPilotConfig, nullptr);
        EXPECT_FALSE(held->autoPilotConfig->FullAutoland) << "the user flies";
        ASSERT_NE(held->cloudSettings, nullptr);
        EXPECT_EQ(held->nextSceneIndex, VXA::SceneLoaderBase::SceneIndex::MainMenu);
        PersistentLandingSettings::SelectionSettings.reset();
    }
}

TEST(LandingPanel, QuickFlightAtNightLoadsTheNightBuildOnceWithANightScenery) {
    // The pointer selects the hour slider and the right stick moves it from the saved 12 to
    // past 19: night.
    engine::InputTimeline script = Worn();
    const app::GazeDirection hour = app::kLandingHourSliderDirection;
    script.At(10.0, "head.rotation.x", hour.pitch).At(10.0, "head.rotation.y", hour.yaw);
    script.At(11.0, "right.stick.x", 1.0f).At(12.0, "right.stick.x", 0.0f);
    GazeAndSelect(script, 13.0, app::kLandingQuickFlightDirection);
    // A second press while the first loads starts nothing.
    GazeAndSelect(script, 14.0, app::kLandingQuickFlightDirection);
    int hourAfter = 0;
    const RunResult r = RunMenu(script, 12, "quick", &hourAfter);
    const std::vector<std::string> expected = {"run: gaze Quick flight", "LOADWITHFADE", "run: scene MainMenu unloaded",
                                               "Scene: LandingNight loaded in"};
    const auto found = InOrder(r.lines, expected);
    ASSERT_EQ(found.size(), expected.size()) << "missing: " << expected[found.size() - 1];
    ASSERT_TRUE(found.back()) << "missing: " << expected.back();
    int fades = 0;
    for (const StreamLine& line : r.lines) fades += line.text.find("LOADWITHFADE") != std::string::npos ? 1 : 0;
    EXPECT_EQ(fades, 1);

    EXPECT_GT(hourAfter, 18) << "the slider saved the hour";
    const auto& held = PersistentLandingSettings::SelectionSettings;
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->nighttime);
    EXPECT_LE(held->landingLocationIndex, 4);
    EXPECT_NE(held->sceneryObject.find(" Night"), std::string::npos) << held->sceneryObject;
    EXPECT_EQ(held->difficultyLevel, VXA::Ground::LandingSelector::DifficultyLevel::Beginner);
    PersistentLandingSettings::SelectionSettings.reset();
}

}  // namespace
