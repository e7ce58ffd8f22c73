// The console panel's slide, time scale, log text and input line.
#include "shell/ConsoleView.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace {

using engine::Time;
using engine::World;
using ZELT::Utility::ConsoleController;
using ZELT::Utility::ConsoleView;

// The view's key callback captures this and the members refer to objects in world, so a scene has
// to stay where it was built. World is declared first because the objects below are created from
// it.
struct ConsoleScene {
    World world;
    engine::Object& panel = world.CreateObject("Console");
    engine::Object& content = world.CreateObject("Content", &panel.transform());
    bool keyReleased = false;
    ConsoleView* view = nullptr;

    // The default of -1 leaves the view its own slow-down, seen in the tests as 0.05. A value of 1
    // keeps the game at normal speed.
    explicit ConsoleScene(float overrideTimescale = -1.0f) {
        // The panel is inactive while the view is added and set up, so the view first becomes
        // active with its container, override and key callback in place.
        panel.SetActive(false);
        view = &panel.AddComponent<ConsoleView>();
        view->viewContainer = &panel;
        view->overrideTimescale = overrideTimescale;
        // The exchange clears the flag as it reads it, so one release is reported once. Otherwise
        // the console would toggle again in every following frame.
        view->toggleKeyReleased = [this] { return std::exchange(keyReleased, false); };
        panel.SetActive(true);
    }
    // Releases the toggle key in the next frame and lets the slide finish.
    void Toggle() {
        keyReleased = true;
        world.RunFrames(30);
    }
};

TEST(ConsoleView, SlidesDownAndUpWithTheToggleKey) {
    ConsoleScene s;
    s.world.RunFrames(30);
    EXPECT_FALSE(s.view->isVisible);
    // Only the child is switched off. The view sits on the panel itself and has to go on polling
    // the key to be shown again.
    EXPECT_FALSE(s.content.activeSelf()) << "hidden once the first slide has run";
    EXPECT_FLOAT_EQ(s.view->sizeDelta.y, 0.0f);

    s.keyReleased = true;
    s.world.RunFrame();
    EXPECT_TRUE(s.view->isVisible);
    EXPECT_TRUE(s.content.activeSelf()) << "shown at once";
    EXPECT_TRUE(s.view->inputFocused);
    const float firstStep = s.view->sizeDelta.y;
    // After a single frame the height must lie strictly between the ends, which shows that the
    // panel slides and does not jump.
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_LT(firstStep, 400.0f);
    s.world.RunFrames(30);
    EXPECT_FLOAT_EQ(s.view->sizeDelta.y, 400.0f);
    EXPECT_FLOAT_EQ(s.view->sizeDelta.x, 0.5f);
    // The position is minus half the height, 400 / 2 = 200, so the upper edge stays where it is
    // while the panel grows.
    EXPECT_FLOAT_EQ(s.view->anchoredPosition.y, -200.0f) << "hangs from the top edge";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);

    s.Toggle();
    EXPECT_FALSE(s.view->isVisible);
    EXPECT_FLOAT_EQ(s.view->sizeDelta.y, 0.0f);
    EXPECT_FALSE(s.content.activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(ConsoleView, HidingRestoresTheTimeScaleInForceWhenShown) {
    struct Case {
        const char* what;
        float before;
    };
    for (const Case& c : {Case{"slowed game", 0.5f}, Case{"paused game", 0.0f}, Case{"normal", 1.0f}}) {
        SCOPED_TRACE(c.what);
        ConsoleScene s;
        // The opening slide to the hidden state ends before the scale is set, so the value stored
        // on showing is the one under test.
        s.world.RunFrames(30);
        Time::SetTimeScale(c.before);
        s.Toggle();
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
        // The panel is hidden through the command here, not the key, so both ways of hiding are
        // covered for restoring the scale. A paused game must come back at 0, not at 1.
        s.view->console.RunCommandString("hide");
        s.world.RunFrames(30);
        EXPECT_FALSE(s.view->isVisible);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.before);
    }

    // Shown again while the hide slide still runs: the scale of the first show comes back.
    ConsoleScene s;
    s.world.RunFrames(30);
    Time::SetTimeScale(0.5f);
    s.Toggle();
    s.keyReleased = true;
    // Five frames are too few for the slide to end, so the next key release turns it round midway.
    // That second show must not store a slowed scale as the one to go back to; the last toggle
    // checks for 0.5.
    s.world.RunFrames(5);
    s.keyReleased = true;
    s.world.RunFrames(5);
    EXPECT_TRUE(s.view->isVisible);
    s.world.RunFrames(30);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    s.Toggle();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST(ConsoleView, StartingHiddenLeavesTheTimeScaleAlone) {
    World world;
    // The view starts by hiding itself without ever having been shown, so there is no stored scale
    // and this one must survive.
    Time::SetTimeScale(0.25f);
    auto& view = world.CreateObject("Console").AddComponent<ConsoleView>();
    world.RunFrames(30);
    EXPECT_FALSE(view.isVisible);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
}

TEST(ConsoleView, AnOverrideOfOneNeverSlowsTheGame) {
    ConsoleScene s(1.0f);
    s.world.RunFrames(30);
    s.keyReleased = true;
    // The scale is checked after every frame, not only at the end, so a brief slow-down during the
    // slide would be caught.
    for (int i = 0; i < 30; ++i) {
        s.world.RunFrame();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
    // Without this the loop above would also pass if the console had never opened.
    EXPECT_TRUE(s.view->isVisible);
}

TEST(ConsoleView, ShowsTheSharedLogAndRunsTheInputLine) {
    ConsoleScene s;
    s.world.RunFrame();
    ConsoleController::AppendLogLine("first");
    ConsoleController::AppendLogLine("second");
    // The log is shared and may hold lines from other tests, so the expected text is built from
    // all of it, joined by line breaks with none at the end.
    std::string joined;
    for (const std::string& line : *ConsoleController::log()) joined += (joined.empty() ? "" : "\n") + line;
    EXPECT_EQ(s.view->logTextArea, joined);
    EXPECT_TRUE(s.view->logTextArea.ends_with("first\nsecond")) << s.view->logTextArea;

    int runs = 0;
    std::vector<std::string> args;
    s.view->console.RegisterCommand(
        "spawn",
        [&](const std::vector<std::string>& a) {
            ++runs;
            args = a;
        },
        "Spawn.");
    // The backquote at the front is dropped before the line runs, as the echoed line below shows.
    s.view->inputField = "`spawn rover";
    s.view->RunCommand();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(args, std::vector<std::string>{"rover"});
    EXPECT_TRUE(s.view->inputField.empty());
    EXPECT_EQ(ConsoleController::log()->back(), "$ spawn rover");

    s.view->RunCommand();
    EXPECT_EQ(ConsoleController::log()->back(), "$ spawn rover") << "an empty line runs nothing";
    EXPECT_EQ(s.view->console.commandHistory().size(), 1u);

    // A null log clears the text and does not keep the old one.
    s.view->UpdateLogStr(nullptr);
    EXPECT_EQ(s.view->logTextArea, "");

    // Once destroyed, the view no longer follows the log.
    s.world.DestroyImmediate(s.panel);
    // The panel and its view are gone, so s.view must not be used from here on. The count of 0
    // also requires that no other handler is left on the shared event.
    ConsoleController::AppendLogLine("after");
    EXPECT_EQ(ConsoleController::logChanged.Count(), 0);
}

}  // namespace
