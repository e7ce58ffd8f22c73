// The launch scene's pause: the launch timeline, time, ambience and music stand still while the
// in-game menu is open and go on when it has closed; the scene's end restores time; a scene
// without a launch controller pauses all the rest.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "missions/LaunchController.h"
#include "missions/PauseHandlerG.h"
#include "shell/AmbientAudioManager.h"
#include "shell/interaction/tests/MenuWorld.h"

namespace {

using engine::LogCapture;
using engine::Time;
using VXA::UI::IngameMenuBehaviour;

// Runs the whole cycle twice, with and without a launch controller on the handler. Time and music
// must stop both times; the timeline's director is paused only when the controller is linked.
TEST(PauseHandlerG, LaunchTimelineTimeAndAudioHoldWhileTheMenuIsOpen) {
    for (const bool withController : {true, false}) {
        SCOPED_TRACE(withController);
        LogCapture log;
        menutest::MenuWorld w;
        ASSERT_TRUE(w.Enter(3));
        engine::Object& launch = w.world.CreateObject("Launch");
        auto& director = launch.AddComponent<engine::PlayableDirector>();
        auto asset = std::make_shared<engine::TimelineAsset>();
        // Long enough that the timeline cannot reach its end in the few seconds the test runs,
        // which would also stop it from playing.
        asset->SetDuration(600.0);
        director.SetPlayableAsset(asset);
        auto& controller = launch.AddComponent<VXA::Cinematics::LaunchController>();
        controller.director = &director;
        director.Play();
        auto& handler = w.world.CreateObject("Pause").AddComponent<VXA::UI::PauseHandlerG>();
        if (withController) handler.LaunchController = &controller;
        engine::AudioSource* music = ZELT::Audio::AmbientAudioManager::Instance()->MusicSource().m_source1.get();

        IngameMenuBehaviour::ToggleMenu();
        EXPECT_TRUE(log.Contains("PauseHandlerG:: Menu Toggled - Pausing"));
        // The toggle logs at once, but the pause itself is checked only after 1.1 seconds.
        w.RunSeconds(1.1);
        EXPECT_TRUE(log.Contains("PauseHandlerG:: Game Paused"));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(music->pitch(), 0.0f);
        // The director plays in both runs, so without a controller it must not be in the Paused
        // state.
        EXPECT_EQ(director.state() == engine::PlayState::Paused, withController);
        // Taken once the pause has taken hold, and used twice: the time must stay equal to it
        // during the pause and pass it after the resume.
        const double held = director.time();
        w.RunSeconds(0.5);
        if (withController) {
            EXPECT_EQ(director.time(), held);
        }

        IngameMenuBehaviour::ToggleMenu();
        EXPECT_TRUE(log.Contains("PauseHandlerG:: Menu Toggled - Resuming"));
        w.RunSeconds(1.1);
        EXPECT_TRUE(log.Contains("PauseHandlerG:: Game Resumed"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(music->pitch(), 1.0f);
        EXPECT_EQ(director.state(), engine::PlayState::Playing);
        w.RunSeconds(0.5);
        EXPECT_GT(director.time(), held);

        // The scene's end restores time and audio.
        Time::SetTimeScale(0.0f);
        ZELT::Audio::AmbientAudioManager::Instance()->PauseAll(true);
        w.world.DestroyImmediate(handler.object());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(music->pitch(), 1.0f);
    }
}

}  // namespace
