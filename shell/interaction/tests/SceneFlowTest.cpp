// The product scene flow: logical scenes to built scenes through the framework loader, the
// hand-overs of missions and landings, the main menu's changes and the launch skip.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/runtime/Time.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/GlobalSettings.h"
#include "shell/TrophyManager.h"
#include "shell/interaction/IntroContent.h"
#include "shell/interaction/SceneLoader.h"
#include "shell/tests/LoaderWorld.h"

namespace {

namespace fs = std::filesystem;
using Scene = VXA::SceneLoader::SceneIndex;
using VXA::SceneLoader;
using VXA::Ground::PersistentLandingSettings;

// The test world's builds 0-4 and 5-10, and a product loader on a persistent object with 19
// cards ("card N") and the shipped presets.
struct FlowWorld : shelltest::LoaderWorld {
    SceneLoader* product = nullptr;
    engine::Object* productObject = nullptr;

    // By the end of construction the loader has already picked its first card and read the
    // dayEdwards preset, which is why both are parameters here and not set by the test afterwards.
    explicit FlowWorld(int cardCount = 19, std::string dayEdwards = "presets/LandingDayEdwards") {
        for (int b = 5; b <= 10; ++b) {
            const std::string name = "Build" + std::to_string(b);
            scenes.AddToBuild(b, name,
                              [name](engine::World& w, engine::Scene) { shelltest::BuildRigAndPool(w, name); });
        }
        // Activation waits until this batch goes out of scope at the end of the constructor. The
        // loader therefore starts with its cards, preset paths and missions filled in; started
        // earlier, it would find no card 2 and no preset path.
        auto batch = world.DeferActivation();
        productObject = &world.CreateObject("ProductLoader");
        world.MarkPersistent(*productObject);
        product = &productObject->AddComponent<SceneLoader>();
        for (int i = 0; i < cardCount; ++i) {
            auto card = std::make_shared<VXA::Data::IntroCard>();
            card->_useCard = false;
            card->_textlines = {"card " + std::to_string(i)};
            product->introCards.push_back(card);
        }
        product->landingDayEdwards = std::move(dayEdwards);
        product->landingNightKSC = "presets/LandingNightKSC";
        product->landingDayKSC = "presets/LandingDayKSC";
        product->landingNightEdwards = "presets/LandingNightEdwards";
        product->landingDayWhiteSands = "presets/LandingDayWhiteSands";
        product->landingNightWhiteSands = "presets/LandingNightWhiteSands";
        for (auto* omv : {&product->omvDeploy, &product->omvService1, &product->omvService3B, &product->omvService4})
            *omv = std::make_shared<VXA::Data::OrbitalMissionVariables>();
        product->omvDeploy->sceneIndexExt = 4;
        product->omvService1->sceneIndexExt = 6;
        product->omvService3B->sceneIndexExt = 9;
        product->omvService4->sceneIndexExt = 12;
    }

    std::string Card() const {
        auto card = loader->introCard;
        return card && !card->_textlines.empty() ? card->_textlines[0] : "(none)";
    }
    // Runs frames until the change to `build` has ended; false when it never arrives.
    bool Arrive(int build) {
        // Both conditions matter: the build can be active while the change is still finishing, and
        // on a reload it is active from the start. The limit of 5400 frames is a minute at 90
        // frames a second.
        return world.RunUntil(
            [this, build] { return Active() == build && !loader->BeginNewSceneLoadCoroutine.IsRunning(); }, 90 * 60);
    }
    void RunSeconds(float seconds) {
        // Rounds to the nearest frame, so that a quotient just under a whole number does not lose
        // one. At 90 frames a second, 2.9 seconds are 261 frames and 0.2 seconds are 18.
        const int frames = static_cast<int>(seconds / world.frameDelta() + 0.5f);
        for (int i = 0; i < frames; ++i) world.RunFrame();
    }
};

// The held landing selection, the held mission, the night source, the time scale and the saved
// settings are static and outlive a FlowWorld, so they are put back around the tests. Without that
// a test could begin with what the one before it left.
class SceneFlowTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(testing::TempDir()) / (std::string("scene-flow-") + info->name());
        fs::remove_all(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        engine::SavedSettings::ResetDefault();
        PersistentLandingSettings::SelectionSettings.reset();
        VXA::Data::MissionVarsHolder::SetCurrentVars(nullptr);
    }
    void TearDown() override {
        PersistentLandingSettings::SelectionSettings.reset();
        VXA::Data::MissionVarsHolder::SetCurrentVars(nullptr);
        VXA::UI::MainMenuSceneLoader::RegisterNightTimeSource(nullptr);
        engine::Time::SetTimeScale(1.0f);
        engine::DataFolders::SetPersistentDataPath({});
        engine::SavedSettings::ResetDefault();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(SceneFlowTest, CreationHoldsTheFirstLandingAndTheMenuCard) {
    FlowWorld w;
    EXPECT_EQ(SceneLoader::Instance(), w.product);
    EXPECT_EQ(w.product->currentSceneIndex, -1);
    // Creation alone has these effects, with no scene loaded: index -1 marks the loader as fresh,
    // card 2 is the main menu's, and the held selection comes from the landingDayEdwards preset.
    EXPECT_EQ(w.Card(), "card 2");
    auto held = PersistentLandingSettings::SelectionSettings;
    ASSERT_TRUE(held);
    EXPECT_EQ(held->nextSceneIndex, Scene::ServiceMission1);
    EXPECT_EQ(held->landingLocationIndex, 0);
    w.world.Destroy(*w.productObject);
    w.world.RunFrame();
    EXPECT_EQ(SceneLoader::Instance(), nullptr);
}

// A loader is fresh while its index is -1, so each half needs a world of its own. Asked for
// ScaleOfStars, it opens build 2 instead and keeps index -1, yet shows card 10, the one of the
// scene asked for. Launch is let through to build 3.
TEST_F(SceneFlowTest, FreshLoaderSendsEverythingButLaunchToTheMainMenu) {
    {
        FlowWorld w;
        w.product->LoadScene(Scene::ScaleOfStars);
        ASSERT_TRUE(w.Arrive(2));
        EXPECT_EQ(w.product->currentSceneIndex, -1);
        EXPECT_EQ(w.Card(), "card 10");
    }
    {
        FlowWorld w;
        w.product->LoadScene(Scene::Launch);
        ASSERT_TRUE(w.Arrive(3));
        EXPECT_EQ(w.product->currentSceneIndex, 3);
    }
}

TEST_F(SceneFlowTest, LogicalScenesLoadTheirBuilds) {
    struct Case {
        Scene scene;
        int build;
    };
    // The four orbital missions share build 4, the three day landings build 6 and the three night
    // landings build 9. Neighbouring cases never share a build, so the active build has to change
    // for Arrive to succeed.
    const std::vector<Case> cases = {
        {Scene::MainMenu, 2},
        {Scene::Deploy, 4},
        {Scene::LandingDayEdwards, 6},
        {Scene::ServiceMission1, 4},
        {Scene::PhotoViewer, 8},
        {Scene::LandingNightKSC, 9},
        {Scene::ServiceMission3B, 4},
        {Scene::ScaleOfStars, 7},
        {Scene::LandingDayKSC, 6},
        {Scene::ServiceMission4, 4},
        {Scene::SpaceVisualization, 5},
        {Scene::LandingNightEdwards, 9},
        {Scene::LandingDayWhiteSands, 6},
        {Scene::LandingNightWhiteSands, 9},
        {Scene::ExploreShuttle, 10},
        {Scene::Start, 0},
    };
    FlowWorld w;
    // SetIntroInt also sets currentSceneIndex. An index of 3 ends the fresh state, in which the
    // loader would send these cases to the main menu.
    w.product->SetIntroInt(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scene));
        w.product->LoadScene(c.scene);
        ASSERT_TRUE(w.Arrive(c.build));
        EXPECT_EQ(w.product->currentSceneIndex, static_cast<int>(c.scene));
    }
}

TEST_F(SceneFlowTest, OrbitalMissionsHandOverTheirVariables) {
    FlowWorld w;
    w.product->SetIntroInt(0);
    w.product->LoadScene(Scene::ServiceMission3B);
    // The mission and its card are in place as soon as LoadScene returns, before a frame has run,
    // so the orbital scene can find them when it is built.
    EXPECT_EQ(VXA::Data::MissionVarsHolder::Instance(), w.product->omvService3B);
    EXPECT_EQ(w.Card(), "card 9");
    w.RunSeconds(15.0f);
    EXPECT_EQ(w.product->GetExtendedIndex(4), 9);
    // Reloading keeps the mission and the card.
    w.product->ReloadOrbitalScene();
    ASSERT_TRUE(w.Arrive(4));
    EXPECT_EQ(VXA::Data::MissionVarsHolder::Instance(), w.product->omvService3B);
    EXPECT_EQ(w.Card(), "card 9");
}

TEST_F(SceneFlowTest, NightLandingHandsOverItsSelectionThreeSecondsLater) {
    FlowWorld w;
    w.product->SetIntroInt(0);
    auto before = PersistentLandingSettings::SelectionSettings;
    w.product->LoadScene(Scene::LandingNightKSC);
    EXPECT_EQ(w.Card(), "card 8");
    // 2.9 seconds end nine frames before the three-second mark, and the further 0.2 pass it by
    // nine. Until the mark the old selection and card 8 stay; after it the night preset's
    // selection and card 18 are in place.
    w.RunSeconds(2.9f);
    EXPECT_EQ(PersistentLandingSettings::SelectionSettings, before);
    EXPECT_EQ(w.Card(), "card 8");
    w.RunSeconds(0.2f);
    auto after = PersistentLandingSettings::SelectionSettings;
    ASSERT_NE(after, before);
    EXPECT_EQ(after->nextSceneIndex, Scene::ServiceMission3B);
    EXPECT_EQ(w.Card(), "card 18");
    ASSERT_TRUE(w.Arrive(9));
}

TEST_F(SceneFlowTest, StoryLandingsNameTheirNextScenes) {
    const std::vector<std::pair<Scene, Scene>> cases = {
        {Scene::LandingDayEdwards, Scene::ServiceMission1}, {Scene::LandingDayKSC, Scene::ServiceMission4},
        {Scene::LandingNightEdwards, Scene::MainMenu},      {Scene::LandingDayWhiteSands, Scene::MainMenu},
        {Scene::LandingNightWhiteSands, Scene::MainMenu},
    };
    for (const auto& [landing, next] : cases) {
        SCOPED_TRACE(static_cast<int>(landing));
        FlowWorld w;
        w.product->SetIntroInt(0);
        w.product->AssignLandingPreset(landing);
        w.RunSeconds(3.1f);
        ASSERT_TRUE(PersistentLandingSettings::SelectionSettings);
        EXPECT_EQ(PersistentLandingSettings::SelectionSettings->nextSceneIndex, next);
    }
}

TEST_F(SceneFlowTest, MissingPresetLogsItsPathAndKeepsTheSelection) {
    // The capture comes before the world because the loader reads its first preset during
    // construction; a later capture would miss the message.
    engine::LogCapture log;
    FlowWorld w(19, "presets/NoSuchPreset");
    EXPECT_TRUE(log.Contains("presets/NoSuchPreset"));
    EXPECT_FALSE(PersistentLandingSettings::SelectionSettings);
    w.product->landingNightKSC = "presets/AlsoMissing";
    auto held = std::make_shared<VXA::Ground::LandingSelector::SelectionSettings>();
    PersistentLandingSettings::SetLandingSettings(held);
    w.product->SetIntroInt(0);
    w.product->LoadScene(Scene::LandingNightKSC);
    w.RunSeconds(3.2f);
    EXPECT_EQ(PersistentLandingSettings::SelectionSettings, held);
    EXPECT_TRUE(log.Contains("presets/AlsoMissing"));
}

TEST_F(SceneFlowTest, MissingCardsAndClipsReadAsNoneWithAWarning) {
    engine::LogCapture log;
    FlowWorld w(2);  // cards 0 and 1 only
    EXPECT_EQ(log.Count("no intro card 2"), 1);
    EXPECT_EQ(w.Card(), "(none)");
    w.product->SetIntroInt(0);
    EXPECT_EQ(w.Card(), "card 0");
    w.product->introAudioClips = {engine::AudioClip::Silent("intro0", 1.0)};
    EXPECT_EQ(w.product->GetIntroClip(), w.product->introAudioClips[0]);
    // Index 5 lies past the end of both lists. The card is missed here and the clip only when
    // GetIntroClip is called, so each has its own warning.
    w.product->SetIntroInt(5);
    EXPECT_EQ(log.Count("no intro card 5"), 1);
    EXPECT_EQ(w.product->GetIntroClip(), nullptr);
    EXPECT_EQ(log.Count("no intro clip 5"), 1);
    w.product->currentSceneIndex = 18;
    EXPECT_EQ(w.product->GetIntroClip(), nullptr);
}

TEST_F(SceneFlowTest, ExtendedIndexOfEveryBuildWithItsLogs) {
    struct Case {
        int build;
        int location;  // -1: no selection held
        int expected;
        std::vector<std::string> logs;
    };
    // For the two landing builds the held location decides: build 6 with location 3 gives 5, build
    // 9 with location 2 gives 14. A location that the build does not know, such as 7 or -3, logs
    // DEFAULT and gives 0. With no selection held the result is 0 without a log.
    const std::vector<Case> cases = {
        {0, 0, 0, {}},
        {3, 0, 3, {}},
        {5, 0, 13, {}},
        {6, 0, 11, {"LandingLocationIndex: 0", "Daytime: LandingIndex 0"}},
        {6, 3, 5, {"LandingLocationIndex: 3", "Daytime: LandingIndex 3"}},
        {6, 5, 15, {"Daytime: LandingIndex 5"}},
        {6, 7, 0, {"LandingLocationIndex: 7", "Daytime: LandingIndex DEFAULT"}},
        {6, -1, 0, {}},
        {7, 0, 10, {}},
        {8, 0, 7, {}},
        {9, 1, 8, {"Night: LandingLocation 1"}},
        {9, 2, 14, {"Night: LandingLocation 2"}},
        {9, 4, 16, {"Night: LandingLocation 4"}},
        {9, -3, 0, {"Night: LandingLocation DEFAULT"}},
        {9, -1, 0, {}},
        {10, 0, 17, {}},
        {11, 0, 0, {}},
    };
    FlowWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build * 100 + c.location);
        // -1 means that no selection is held, while -3 is a location put into a held selection, so
        // the two negative values part here.
        if (c.location < 0 && c.location != -3) {
            PersistentLandingSettings::SelectionSettings.reset();
        } else {
            auto s = std::make_shared<VXA::Ground::LandingSelector::SelectionSettings>();
            s->landingLocationIndex = c.location;
            PersistentLandingSettings::SetLandingSettings(s);
        }
        // A new capture per case keeps the lines of earlier landings from satisfying this one, and
        // from upsetting the cases that expect no Landing line at all.
        engine::LogCapture log;
        EXPECT_EQ(w.product->GetExtendedIndex(c.build), c.expected);
        // The call does not only answer, it also stores the result as the current scene.
        EXPECT_EQ(w.product->currentSceneIndex, c.expected);
        for (const auto& line : c.logs) EXPECT_TRUE(log.Contains(line)) << line;
        if (c.logs.empty()) {
            EXPECT_FALSE(log.Contains("Landing"));
        }
    }
    // Build 4 reads the held mission.
    EXPECT_EQ(w.product->GetExtendedIndex(4), 0);
    VXA::Data::MissionVarsHolder::SetCurrentVars(w.product->omvService4);
    EXPECT_EQ(w.product->GetExtendedIndex(4), 12);
}

TEST_F(SceneFlowTest, FullExperienceUnlocksTrophyOneOnce) {
    FlowWorld w;
    engine::Object& trophies = w.world.CreateObject("Trophies");
    w.world.MarkPersistent(trophies);
    trophies.AddComponent<ZELT::PSVR::TrophyManager>();
    w.world.RunFrame();
    w.product->SetIntroInt(0);
    // The flag is used up by the first load of the main menu, which clears it before returning.
    // The second load finds it false, so the log holds one unlock and not two.
    w.product->HasFullExperienceBeenStarted = true;
    engine::LogCapture log;
    w.product->LoadScene(Scene::MainMenu);
    EXPECT_FALSE(w.product->HasFullExperienceBeenStarted);
    w.RunSeconds(15.0f);
    w.product->LoadScene(Scene::MainMenu);
    w.RunSeconds(15.0f);
    EXPECT_EQ(log.Count("TrophyID Unlocked: 1"), 1);
}

TEST_F(SceneFlowTest, LandingButtonAtNightLoadsTheNightSceneWithTheDayCard) {
    FlowWorld w;
    // Hour 21 counts as night, so the press for build 6, the day landings, opens build 9. The
    // index and card are still those of build 6: the selection held since creation has location 0,
    // which gives 11.
    VXA::Data::GlobalSettings::SetHourOfDay(21);
    engine::Object& menuObject = w.world.CreateObject("Menu");
    engine::Object& icon = w.world.CreateObject("NavIcon");
    auto& menu = menuObject.AddComponent<VXA::UI::MainMenuSceneLoader>();
    menu.navigationIcon = &icon;
    menu.LoadSceneByIndex(6);
    EXPECT_TRUE(menu.isSceneLoading);
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_EQ(w.product->currentSceneIndex, 11);
    EXPECT_EQ(w.Card(), "card 11");
    // A second press during the change does nothing.
    engine::LogCapture log;
    menu.LoadFirstScene();
    EXPECT_FALSE(log.Contains("Load first scene"));
    EXPECT_EQ(w.product->currentSceneIndex, 11);
    ASSERT_TRUE(w.Arrive(9));
}

TEST_F(SceneFlowTest, NightTestFollowsTheRegisteredSelectorElseTheHour) {
    VXA::Data::GlobalSettings::SetHourOfDay(12);
    EXPECT_FALSE(VXA::UI::MainMenuSceneLoader::NightTime());
    VXA::Data::GlobalSettings::SetHourOfDay(5);
    EXPECT_TRUE(VXA::UI::MainMenuSceneLoader::NightTime());
    // The hour is still 5, which alone means night; the registered source takes precedence over
    // it.
    VXA::UI::MainMenuSceneLoader::RegisterNightTimeSource([] { return false; });
    EXPECT_FALSE(VXA::UI::MainMenuSceneLoader::NightTime());
}

TEST_F(SceneFlowTest, DayLandingButtonByDayAndOtherMenuEntries) {
    FlowWorld w;
    engine::Object& menuObject = w.world.CreateObject("Menu");
    w.world.MarkPersistent(menuObject);  // outlives the changes for the test's sake
    auto& menu = menuObject.AddComponent<VXA::UI::MainMenuSceneLoader>();
    // The loader is still fresh here, yet the menu's button goes straight to build 6: the detour
    // to the main menu that SceneLoader::LoadScene makes does not apply on this path.
    menu.LoadSceneByIndex(6);
    ASSERT_TRUE(w.Arrive(6));

    // The menu object persists and so keeps its flag from the last press. The test clears it by
    // hand, or the next press would be ignored.
    menu.isSceneLoading = false;
    engine::LogCapture log;
    menu.LoadExploreShuttleScene();
    EXPECT_TRUE(log.Contains("starting Explore Shuttle Scene"));
    EXPECT_EQ(w.product->currentSceneIndex, 17);
    EXPECT_EQ(w.Card(), "card 17");
    ASSERT_TRUE(w.Arrive(10));

    menu.isSceneLoading = false;
    menu.LoadFirstScene();
    EXPECT_TRUE(log.Contains("Load first scene"));
    EXPECT_EQ(w.Card(), "card 3");
    ASSERT_TRUE(w.Arrive(3));
}

TEST_F(SceneFlowTest, StaticsAccessorReachesBothLoaders) {
    engine::LogCapture log;
    {
        engine::World world;
        engine::Object& o = world.CreateObject("Accessor");
        o.AddComponent<VXA::StaticsAccessor>().LoadGameScene(4);
        EXPECT_TRUE(log.Contains("no product scene loader"));
    }
    FlowWorld w;
    engine::Object& o = w.world.CreateObject("Accessor");
    w.world.MarkPersistent(o);
    auto& accessor = o.AddComponent<VXA::StaticsAccessor>();
    w.product->SetIntroInt(4);
    // LoadGameScene takes a logical scene: 12 is ServiceMission4 and opens build 4. LoadScene
    // below takes a build index, so 8 opens build 8.
    accessor.LoadGameScene(12);
    EXPECT_EQ(VXA::Data::MissionVarsHolder::Instance(), w.product->omvService4);
    ASSERT_TRUE(w.Arrive(4));
    accessor.SetMissionVariables(w.product->omvDeploy);
    EXPECT_EQ(VXA::Data::MissionVarsHolder::Instance(), w.product->omvDeploy);
    accessor.LoadScene(8);
    ASSERT_TRUE(w.Arrive(8));
}

TEST_F(SceneFlowTest, RerouteLoadsTheScaleOfStarsAtOnce) {
    FlowWorld w;
    w.scenes.AddToBuild(11, "Reroute", [](engine::World& world, engine::Scene) {
        world.CreateObject("Reroute").AddComponent<VXA::RerouteToScaleOfStars>();
    });
    w.scenes.LoadScene(11);
    // Two frames have to do for entering build 11 and moving on to build 7. The test does not wait
    // with Arrive, which would allow the reroute a whole minute.
    w.world.RunFrame();
    w.world.RunFrame();
    EXPECT_EQ(w.Active(), 7);
}

TEST_F(SceneFlowTest, SkipNeedsTwoHeldSecondsAndFiresOnce) {
    FlowWorld w;
    w.product->SetIntroInt(3);
    engine::Object& skipObject = w.world.CreateObject("Skip");
    w.world.MarkPersistent(skipObject);
    auto& skip = skipObject.AddComponent<VXA::Ground::SkipLaunch>();
    skip.canUseInGameMenu = w.menuFlag;
    w.menuFlag->SetValue(true);

    // Not allowed yet: the menu is blocked while held all the same.
    skip.OnCircleDown();
    EXPECT_FALSE(w.menuFlag->Value);
    // Three seconds would be enough to skip, but without permission the hold time is not counted
    // at all.
    w.RunSeconds(3.0f);
    EXPECT_EQ(skip.holdTime(), 0.0f);
    skip.OnCircleUp();
    EXPECT_TRUE(w.menuFlag->Value);

    skip.AreWeAllowedToSkip = true;
    skip.OnCircleDown();
    // 1.9 seconds stay short of the two needed, so the release ends the hold, frees the menu and
    // leaves the current scene index at 3.
    w.RunSeconds(1.9f);
    skip.OnCircleUp();
    EXPECT_TRUE(w.menuFlag->Value);
    EXPECT_FALSE(w.loader->CurrentlyLoading());
    EXPECT_EQ(w.product->currentSceneIndex, 3);

    engine::LogCapture log;
    skip.OnCircleDown();
    // A few frames more than the 180 that make two seconds. The count of the fade message, taken
    // from this capture on, then has to stay at 1 to the end of the test.
    w.RunSeconds(2.05f);
    EXPECT_TRUE(skip.fired());
    EXPECT_EQ(w.product->currentSceneIndex, 2);
    EXPECT_FALSE(w.menuFlag->Value);
    EXPECT_EQ(log.Count("LOADWITHFADE"), 1);
    // After the skip: a release does not re-enable the menu, a new hold does not skip again.
    skip.OnCircleUp();
    EXPECT_FALSE(w.menuFlag->Value);
    skip.OnCircleDown();
    w.RunSeconds(2.5f);
    EXPECT_EQ(log.Count("LOADWITHFADE"), 1);
    skip.OnCircleUp();
    EXPECT_FALSE(w.menuFlag->Value);
}

}  // namespace

namespace {

TEST(IntroContent, ShippedCardsAndClipsCoverEveryScene) {
    // The 19 cards have indices 0 to 18 and the 18 clips 0 to 17. The extra card is the one the
    // landing hand-over ends on, and it has no clip.
    const auto cards = VXA::Data::LoadIntroCards();
    ASSERT_EQ(cards.size(), 19u);
    for (const auto& card : cards) {
        ASSERT_FALSE(card->_textlines.empty());
        EXPECT_GT(card->duration, 0.0f);
    }
    EXPECT_EQ(cards[18]->_textlines[0], "Coming home");
    const auto clips = VXA::Data::LoadIntroClips();
    ASSERT_EQ(clips.size(), 18u);
    for (const auto& clip : clips) EXPECT_GT(clip->length(), 0.0f);
}

TEST(IntroContent, BadCardListsAreRefusedNamingTheCard) {
    const fs::path root = fs::path(testing::TempDir()) / (std::to_string(::getpid()) + "-intro-content");
    fs::remove_all(root);
    fs::create_directories(root / "cards");
    struct Case {
        std::string text;
        std::string message;
    };
    // A duration of -1 or 99 is refused with the card's place and name, an unknown key with that
    // key. The last text breaks off in the middle of the JSON, before there is a card to name, so
    // its message has to carry the file.
    const std::vector<Case> cases = {
        {R"({"Cards": [{"Name": "A", "Lines": ["a"], "Duration": -1, "UseCard": true}]})", "Cards[0] \"A\""},
        {R"({"Cards": [{"Name": "B", "Lines": ["b"], "Duration": 99, "UseCard": true}]})", "Cards[0] \"B\""},
        {R"({"Cards": [{"Name": "C", "Lines": ["c"], "Duration": 1, "Extra": 1}]})", "Extra"},
        {R"({"Cards": )", "cards/Bad"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The files are Bad0 to Bad3. The stream is a temporary, closed at the end of its
        // statement, so the text is written out before the store reads it.
        const std::string name = "Bad" + std::to_string(n++);
        { std::ofstream(root / "cards" / (name + ".json")) << c.text; }
        engine::AssetStore store(root);
        try {
            VXA::Data::LoadIntroCards("cards/" + name, store);
            ADD_FAILURE() << c.text;
        } catch (const engine::DataError& e) {
            // The table cannot hold the numbered file name, so the last entry is swapped for the
            // real one: the fourth case looks for cards/Bad3.
            EXPECT_NE(std::string(e.what()).find(c.message == "cards/Bad" ? "cards/" + name : c.message),
                      std::string::npos)
                << e.what();
        }
    }
    fs::remove_all(root);
}

}  // namespace
