// The landing selection record, its holder and the night rule, across the preset assets and the
// saved hour of day.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/runtime/World.h"
#include "landing/data/LandingSelector.h"
#include "landing/data/PersistentLandingSettings.h"
#include "landing/data/tests/HolderReset.h"
#include "shell/GlobalSettings.h"

namespace {

namespace fs = std::filesystem;
using VXA::Ground::LandingSelector;
using VXA::Ground::PersistentLandingSettings;
using Selection = LandingSelector::SelectionSettings;
using Scene = VXA::SceneLoaderBase::SceneIndex;

// A folder of its own per test, the holder's statics back at their initial values, the
// application's asset store on the shipped assets.
class LandingSelectionTest : public testing::Test {
protected:
    // The folder carries the running test's name, so no two tests of this fixture share one. The
    // persistent path is set before the default saved settings are reset, and the holder's statics
    // come last because they outlive any single test in the process.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(testing::TempDir()) / (std::string("landing-selection-") + info->name());
        // Clears what an aborted run left behind, since TearDown did not get to run then. Removing
        // a folder that does not exist is not an error.
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::DataFolders::SetPersistentDataPath(folder / "persistent");
        engine::SavedSettings::ResetDefault();
        ResetHolder();
    }
    void TearDown() override {
        // Undoes SetUp and UseAssets alike. The assets root goes back to empty before the asset
        // store is reset, which the test on the shipped presets relies on, and the folder is
        // deleted only after both data paths point elsewhere.
        ResetHolder();
        engine::DataFolders::SetAssetsRoot({});
        engine::AssetStore::ResetDefault();
        engine::DataFolders::SetPersistentDataPath({});
        engine::SavedSettings::ResetDefault();
        fs::remove_all(folder);
    }
    static void ResetHolder() { landing_testing::ResetHolder(); }
    // An assets root with one preset file of the given text.
    void UseAssets(const std::string& name, const std::string& text) {
        const fs::path root = folder / "assets";
        // The name may hold folders of its own: "presets/Story" becomes assets/presets/Story.json.
        // An output stream does not create missing folders, so they are made first.
        fs::create_directories((root / name).parent_path());
        // The stream is a temporary that is closed at the end of this statement, so the text is in
        // the file before the assets root is switched to it.
        std::ofstream(root / (name + ".json")) << text;
        engine::DataFolders::SetAssetsRoot(root);
        engine::AssetStore::ResetDefault();
    }

    fs::path folder;
};

TEST_F(LandingSelectionTest, FlagsAnswerWithTheirInitialValuesBeforeAnyHolderOrSelection) {
    EXPECT_FALSE(PersistentLandingSettings::Instance);
    EXPECT_EQ(PersistentLandingSettings::SelectionSettings, nullptr);
    // These expectations have to agree with ResetHolder, which SetUp has just run. The flags are
    // statics and can be read although this test makes no world and no component.
    EXPECT_TRUE(PersistentLandingSettings::usingGyro);
    EXPECT_TRUE(PersistentLandingSettings::twoDReplays);
    EXPECT_TRUE(PersistentLandingSettings::stabilityAugmentation);
    EXPECT_FALSE(PersistentLandingSettings::glideslopedisabled);

    // The record handed over is the record held, not a copy.
    auto selection = std::make_shared<Selection>();
    PersistentLandingSettings::SetLandingSettings(selection);
    // Comparing shared pointers compares addresses, so an equal copy would fail here. The write to
    // index 4 through the local pointer, read back through the holder, shows the same thing from
    // the other side.
    EXPECT_EQ(PersistentLandingSettings::SelectionSettings, selection);
    selection->landingLocationIndex = 4;
    EXPECT_EQ(PersistentLandingSettings::SelectionSettings->landingLocationIndex, 4);
}

TEST_F(LandingSelectionTest, ASecondHolderRemovesOnlyItsOwnComponent) {
    engine::World world;
    engine::Object& first = world.CreateObject("Holder");
    auto& holder = first.AddComponent<PersistentLandingSettings>();
    EXPECT_EQ(PersistentLandingSettings::Instance.get(), &holder);
    EXPECT_TRUE(first.IsPersistent());
    // Moves a flag off its start value, so that a second holder that put the flags back would be
    // noticed at the end of the frame.
    PersistentLandingSettings::usingGyro = false;

    engine::Object& later = world.CreateObject("Later scene holder");
    later.AddComponent<PersistentLandingSettings>();
    // The second component is looked for only after a full frame, which gives a removal that is
    // put off to the frame's end time to happen.
    world.RunFrame();
    // Must be an ASSERT: the next line uses the object, which would be gone if the whole object
    // had been removed instead of its component.
    ASSERT_EQ(world.Find("Later scene holder"), &later) << "the object stays";
    EXPECT_EQ(later.GetComponent<PersistentLandingSettings>(), nullptr);
    EXPECT_EQ(PersistentLandingSettings::Instance.get(), &holder);
    EXPECT_EQ(first.GetComponent<PersistentLandingSettings>(), &holder);
    EXPECT_FALSE(PersistentLandingSettings::usingGyro);

    // The first holder's object outlives the scene it was made in.
    world.DestroyScene(later.scene(), true);
    // The scene destroyed above is the one the later object lives in, so that reference must not
    // be used from here on. The first holder was marked persistent and its address is still the
    // registered instance.
    EXPECT_EQ(PersistentLandingSettings::Instance.get(), &holder);
}

TEST_F(LandingSelectionTest, DefaultRecordIsEmpty) {
    const Selection s;
    EXPECT_EQ(s.sceneryObject, "");
    EXPECT_EQ(s.runwayIndex, 0);
    EXPECT_EQ(s.difficultyLevel, LandingSelector::DifficultyLevel::Beginner);
    EXPECT_EQ(s.turnAngle, 0.0f);
    // One expectation covers five flags: it fails if any of them starts as true, without telling
    // which.
    EXPECT_FALSE(s.showCorridor || s.showHUD || s.cloudy || s.clear || s.nighttime);
    EXPECT_EQ(s.windParams, nullptr);
    EXPECT_EQ(s.cloudSettings, nullptr);
    EXPECT_EQ(s.autoPilotConfig, nullptr);
    EXPECT_EQ(s.nextSceneIndex, Scene::Start);
    EXPECT_EQ(LandingSelector::CloudSettings().cloudLayerAltitude, 4500.0f);
    EXPECT_EQ(LandingSelector::LandingLocation().runwayIndex, 0);
}

TEST_F(LandingSelectionTest, PresetRecordTakesThePresetsValuesAndSharesItsRecords) {
    // Enumerations are stored as numbers: HacSide 1 is read as RIGHT, FlightdeckPanelLayout 1 as
    // MODERN and DeployChute 2 as LATE_DEPLOY. The automation block leaves out Wheelbrakes on
    // purpose for the default checked below.
    UseAssets("presets/Story", R"({"SceneryName":"EdwardsAirforceBase Night","RunwayIndex":1,"HacSide":1,
        "FlightdeckPanelLayout":1,"HacTurnAngle":270.0,"VisualizeApproachCorridor":true,
        "Wind":{"Direction":250.0,"Speed":7.5,"Gust":5.0,"Turbulence":0.4},
        "AutoPilotConfig":{"FullAutoland":true,"DeployChute":2}})");
    // The held record starts with another next scene and with showHUD set, so that the test can
    // tell a changed member from one left alone and from one copied into the new record.
    auto held = std::make_shared<Selection>();
    held->nextSceneIndex = Scene::MainMenu;
    held->showHUD = true;
    PersistentLandingSettings::SetLandingSettings(held);

    // Building a record from a preset has a side effect: it also writes the given next scene into
    // whatever record the holder has at that moment.
    const Selection s("presets/Story", Scene::ServiceMission3B);
    // The held record's next scene follows; nothing else of it changes.
    EXPECT_EQ(held->nextSceneIndex, Scene::ServiceMission3B);
    EXPECT_TRUE(held->showHUD);
    EXPECT_EQ(PersistentLandingSettings::SelectionSettings, held);
    EXPECT_EQ(s.sceneryObject, "EdwardsAirforceBase Night");
    EXPECT_EQ(s.runwayIndex, 1);
    EXPECT_EQ(s.side, KORV::ApproachPreset::HAC_SIDE::RIGHT);
    EXPECT_EQ(s.cockpit, KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT::MODERN);
    EXPECT_EQ(s.turnAngle, 270.0f);
    EXPECT_TRUE(s.showCorridor);
    // The held record has showHUD true, so false here means the new record starts from the
    // defaults and the preset, not from the selection held.
    EXPECT_FALSE(s.showHUD);
    EXPECT_EQ(s.difficultyLevel, LandingSelector::DifficultyLevel::Beginner);
    EXPECT_EQ(s.nextSceneIndex, Scene::ServiceMission3B);
    EXPECT_EQ(s.landingLocationIndex, 0);
    EXPECT_EQ(s.cloudSettings, nullptr);
    EXPECT_FALSE(s.cloudy || s.clear || s.nighttime);

    // The preset's own wind and automation objects.
    const auto preset = engine::AssetStore::Default().Load<KORV::ApproachPreset>("presets/Story");
    // Pointer equality again: the record refers to the wind and automation objects of the preset
    // that the asset store hands out, and does not own copies.
    EXPECT_EQ(s.windParams, preset->Wind);
    EXPECT_EQ(s.autoPilotConfig, preset->AutoPilotConfig);
    EXPECT_EQ(s.windParams->Speed, 7.5f);
    EXPECT_TRUE(s.autoPilotConfig->FullAutoland);
    EXPECT_EQ(s.autoPilotConfig->DeployChute, KORV::AutoPilotConfiguration::CHUTE_AUTO_MODE::LATE_DEPLOY);
    EXPECT_TRUE(s.autoPilotConfig->Wheelbrakes) << "a member the asset leaves out keeps its default";
    // Writing through the record changes the loaded preset for everyone else who uses it. Code
    // that wants a different wind for one landing has to put a new object in the record.
    s.windParams->Gust = 9.0f;
    EXPECT_EQ(preset->Wind->Gust, 9.0f);
    // A second load of the same path gives the same wind object, so the gust of 9 set above is
    // visible there too.
    const Selection again("presets/Story", Scene::MainMenu);
    EXPECT_EQ(again.windParams, s.windParams);
    EXPECT_EQ(held->nextSceneIndex, Scene::MainMenu);
}

TEST_F(LandingSelectionTest, MissingOrMalformedPresetThrowsNamingThePathAndChangesNothing) {
    UseAssets("presets/Broken", R"({"SceneryName":"KennedySpaceCenter Day","HacSide":4})");
    auto held = std::make_shared<Selection>();
    held->nextSceneIndex = Scene::ServiceMission1;
    PersistentLandingSettings::SetLandingSettings(held);
    // Three ways to fail: a file with an enumeration value out of range (HacSide 4), a file that
    // does not exist, and a path that leads out of the assets root.
    for (const std::string path : {"presets/Broken", "presets/NoSuchPreset", "../outside"}) {
        SCOPED_TRACE(path);
        try {
            Selection s(path, Scene::MainMenu);
            // Reached only when the constructor returns normally. The failure is recorded without
            // ending the loop, so the remaining paths are still tried.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        // A successful construction would have set MainMenu here, so the held record must not be
        // touched when loading fails.
        EXPECT_EQ(held->nextSceneIndex, Scene::ServiceMission1);
        EXPECT_EQ(PersistentLandingSettings::SelectionSettings, held);
    }
}

TEST_F(LandingSelectionTest, ShippedStoryPresetsLoadWithTheirSceneries) {
    struct Case {
        const char* path;
        const char* scenery;
    };
    const Case cases[] = {
        {"presets/LandingDayEdwards", "EdwardsAirforceBase Day"},
        {"presets/LandingNightKSC", "KennedySpaceCenter Night"},
        {"presets/LandingDayKSC", "KennedySpaceCenter Day"},
        {"presets/LandingNightEdwards", "EdwardsAirforceBase Night"},
        {"presets/LandingDayWhiteSands", "WhiteSandsSpaceHarbor Day"},
        {"presets/LandingNightWhiteSands", "WhiteSandsSpaceHarbor Night"},
        {"presets/QuickStart", "KennedySpaceCenter Day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Nothing is held in this test, so each construction also runs the case where there is no
        // record to receive the next scene.
        const Selection s(c.path, Scene::MainMenu);
        EXPECT_EQ(s.sceneryObject, c.scenery);
        ASSERT_NE(s.windParams, nullptr);
        ASSERT_NE(s.autoPilotConfig, nullptr);
    }

    // Every entry of the picker list is a preset asset with a scenery.
    const auto list = engine::ParseJson(*engine::AssetStore::Default().LoadText("presets/PickerList.json"));
    ASSERT_TRUE(list.at("presets").is_array());
    // The picker list must have as many entries as the table above, seven. A preset added to the
    // list needs a row there as well.
    EXPECT_EQ(list.at("presets").size(), std::size(cases));
    for (const auto& name : list.at("presets")) {
        const auto preset = engine::AssetStore::Default().Load<KORV::ApproachPreset>(name.get<std::string>());
        EXPECT_FALSE(preset->SceneryName().empty()) << name;
    }
}

TEST_F(LandingSelectionTest, NightRuleOnTheSavedHour) {
    engine::World world;
    auto& selector = world.CreateObject("Selector").AddComponent<LandingSelector>();
    struct Case {
        int hour;
        bool night;
    };
    // The hours sit on both sides of each change: 5 is night and 6 is day, 18 is day and 19 is
    // night. Night therefore wraps around midnight, from 19 through 5.
    for (const Case c : {Case{0, true}, Case{5, true}, Case{6, false}, Case{7, false}, Case{12, false}, Case{18, false},
                         Case{19, true}, Case{23, true}}) {
        SCOPED_TRACE(c.hour);
        VXA::Data::GlobalSettings::SetHourOfDay(c.hour);
        // Starts the member at the wrong answer, so the check that the answer is kept passes only
        // if NightTime() writes it.
        selector.nightTime = !c.night;
        EXPECT_EQ(selector.NightTime(), c.night);
        EXPECT_EQ(selector.nightTime, c.night) << "the answer is kept";
        // The static form takes the hour as an argument and must give the same answer as the
        // member that goes by the saved hour.
        EXPECT_EQ(LandingSelector::IsNightHour(c.hour), c.night);
    }
}

}  // namespace
