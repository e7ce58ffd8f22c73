// The exploration scene's pause: the world's paused flag is up from the moment the menu starts
// opening until it has finished closing; only the toggled lines are logged; time is untouched
// until the scene ends. The debugger beside it logs all four moments.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "exploration/PauseHandlerV.h"
#include "exploration/WorldControl.h"
#include "shell/interaction/tests/MenuWorld.h"

namespace {

using engine::LogCapture;
using engine::Time;
using VXA::UI::IngameMenuBehaviour;
using ZELT::SpaceVis::WorldControl;

TEST(PauseHandlerV, PausedFlagSpansTheWholeMenuAndOnlyToggledLinesAreLogged) {
    LogCapture log;
    menutest::MenuWorld w;
    ASSERT_TRUE(w.Enter(4));
    WorldControl::paused = true;
    w.world.CreateObject("World").AddComponent<WorldControl>();
    EXPECT_FALSE(WorldControl::paused) << "a new world controller clears the flag";
    engine::Object& pause = w.world.CreateObject("Pause");
    pause.AddComponent<VXA::UI::PauseHandlerV>();
    pause.AddComponent<VXA::UI::PauseMenuDebugger>();

    IngameMenuBehaviour::ToggleMenu();
    EXPECT_TRUE(WorldControl::paused) << "at once, in the request frame";
    EXPECT_EQ(log.Count("PauseHandlerV:: Menu Toggled - Pausing"), 1);
    w.RunSeconds(1.1);
    EXPECT_EQ(log.Count("PauseMenuDebugger:: Game Paused"), 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    IngameMenuBehaviour::ToggleMenu();
    EXPECT_EQ(log.Count("PauseHandlerV:: Menu Toggled - Resuming"), 1);
    w.RunSeconds(0.9);
    EXPECT_TRUE(WorldControl::paused) << "still up through the fade-out";
    w.RunSeconds(0.2);
    EXPECT_FALSE(WorldControl::paused);
    EXPECT_EQ(log.Count("PauseMenuDebugger:: Game Resumed"), 1);
    EXPECT_FALSE(log.Contains("PauseHandlerV:: Game"));

    Time::SetTimeScale(0.0f);
    w.world.DestroyImmediate(pause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
