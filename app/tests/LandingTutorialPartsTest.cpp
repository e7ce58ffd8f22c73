// The landing scene's tutorial, picker list and replay control, joined to the flight: the
// tutorial holds the player objects back until two right-trigger releases, and the in-game
// menu's events pause and resume a running flight only.
#include <gtest/gtest.h>

#include "LandingSceneFixture.h"
#include "app/scenes/LandingScenes.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Image.h"
#include "landing/LandingTutorial.h"
#include "landing/PresetChooser.h"
#include "landing/ReplayControl.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/interaction/ApplicationController.h"
#include "shell/interaction/IngameMenuBehaviour.h"

namespace {

using app::testing::AutolandSelection;
using app::testing::LandingSceneWorld;
using State = KORV::OrbiterImplementation::State;

// The landing scene under a live in-game menu (made before the scene, as the boot makes it).
struct MenuLandingWorld : LandingSceneWorld {
    VXA::UI::IngameMenuBehaviour* menu = nullptr;
    MenuLandingWorld() : LandingSceneWorld(AutolandSelection("KennedySpaceCenter Day", 0)) {
        engine::Object& o = world.CreateObject("InGameMenu");
        world.MarkPersistent(o);
        menu = &o.AddComponent<VXA::UI::IngameMenuBehaviour>();
    }
    ~MenuLandingWorld() { engine::Time::SetTimeScale(1.0f); }
};

TEST(LandingTutorialParts, TwoLateReleasesSwitchOnThePlayerObjects) {
    MenuLandingWorld w;
    ASSERT_TRUE(w.Load(app::kLandingDayBuildIndex));
    engine::Object* appControl = nullptr;
    auto* tutorial = w.world.FindObjectsOfType<LandingTutorial>().front();
    appControl = tutorial->AppControl.get();
    ASSERT_NE(appControl, nullptr);
    EXPECT_NE(appControl->GetComponent<ZELT::ApplicationControl::ApplicationController>(), nullptr);
    EXPECT_FALSE(appControl->activeSelf()) << "the in-game menu waits for the tutorial";
    EXPECT_FALSE(tutorial->PlayerView->activeSelf());

    // The picker's list is there even though this scene starts at once.
    auto* chooser = w.world.FindObjectsOfType<PresetChooser>(true).front();
    EXPECT_EQ(chooser->presets.size(), 7u);
    EXPECT_EQ(chooser->presets.front().name, "LandingDayEdwards");
    ASSERT_NE(chooser->presets.front().preset, nullptr);

    const double start = engine::Time::unscaledTimeAsDouble();
    w.world.RunUntil([&] { return engine::Time::unscaledTimeAsDouble() > start + 3.1; });
    w.hub->OnRightSelectButtonUp.Raise();
    w.hub->OnRightSelectButtonUp.Raise();
    w.world.RunUntil([&] { return engine::Time::unscaledTimeAsDouble() > start + 6.0; });
    EXPECT_TRUE(appControl->activeSelf());
    EXPECT_TRUE(tutorial->PlayerView->activeSelf());
    EXPECT_TRUE(tutorial->PlayerPVVView->activeSelf());
    EXPECT_FALSE(tutorial->UICam->activeSelf());
    EXPECT_EQ(w.world.Find("InstructionPanel"), nullptr);
}

// The flight's cameras hand the in-game menu the picture of the controls held (stick or hand).
TEST(LandingTutorialParts, TheMenuShowsTheFlightControlsHeld) {
    const bool heldGyro = VXA::Ground::PersistentLandingSettings::usingGyro;
    for (const bool gyro : {false, true}) {
        SCOPED_TRACE(gyro ? "hand" : "stick");
        VXA::Ground::PersistentLandingSettings::usingGyro = gyro;
        MenuLandingWorld w;
        engine::Object& controls = w.world.CreateObject("Controls");
        w.world.MarkPersistent(controls);
        auto& image = controls.AddComponent<engine::ui::Image>();
        w.menu->controlsImage = &image;
        ASSERT_TRUE(w.Load(app::kLandingDayBuildIndex));
        w.world.RunFrames(5);
        ASSERT_NE(image.sprite(), nullptr);
        EXPECT_EQ(image.sprite()->name(), gyro ? "FlightControlsGyro" : "FlightControls");
        EXPECT_TRUE(controls.activeSelf());
    }
    VXA::Ground::PersistentLandingSettings::usingGyro = heldGyro;
}

// The menu's pause, resume and toggles against a running flight, an ended one and a replay.
TEST(LandingTutorialParts, MenuPausesAndResumesOnlyARunningFlight) {
    struct Case {
        const char* what;
        State before;
        State afterPause;
        State afterResume;
    };
    for (const Case& c :
         {Case{"running flight", State::SIMULATION_RUNNING, State::SIMULATION_PAUSED, State::SIMULATION_RUNNING},
          Case{"ended flight", State::SIMULATION_ENDED, State::SIMULATION_ENDED, State::SIMULATION_ENDED},
          Case{"replay", State::REPLAY_RUNNING, State::REPLAY_RUNNING, State::REPLAY_RUNNING}}) {
        SCOPED_TRACE(c.what);
        MenuLandingWorld w;
        ASSERT_TRUE(w.Load(app::kLandingDayBuildIndex));
        w.world.RunFrames(30);
        KORV::OrbiterImplementation* orbiter = w.orbiter();
        if (c.before != State::SIMULATION_RUNNING) orbiter->ChangeState(State::SIMULATION_ENDED);
        if (c.before == State::REPLAY_RUNNING) orbiter->ChangeState(State::REPLAY_RUNNING);
        ASSERT_EQ(orbiter->state(), c.before);

        // The two kinds of notice: the pause and resume events, and the toggle's flag.
        w.menu->OnPause.Raise();
        EXPECT_EQ(orbiter->state(), c.afterPause);
        if (c.afterPause == State::SIMULATION_PAUSED) {
            const float simulated = KORV::KorvTime::SimulatedTime();
            w.world.RunFrames(20);
            EXPECT_EQ(KORV::KorvTime::SimulatedTime(), simulated) << "simulated time stands still";
        }
        w.menu->OnResume.Raise();
        EXPECT_EQ(orbiter->state(), c.afterResume);
        if (c.afterResume == State::SIMULATION_RUNNING) {
            const float simulated = KORV::KorvTime::SimulatedTime();
            w.world.RunFrames(20);
            EXPECT_GT(KORV::KorvTime::SimulatedTime(), simulated) << "the flight goes on";
        }
        w.menu->OnMenuToggled.Invoke(false);
        EXPECT_EQ(orbiter->state(), c.afterPause);
        w.menu->OnMenuToggled.Invoke(true);
        EXPECT_EQ(orbiter->state(), c.afterResume);
    }
}

}  // namespace
