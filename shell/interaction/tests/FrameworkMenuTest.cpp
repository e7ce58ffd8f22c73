// The older framework menu panel (time stopped behind a fade while shown, the scale-in guard, the
// quit confirmation swap) and the object toggler on the controller's menu-shown event.
#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Image.h"
#include "shell/interaction/ApplicationController.h"
#include "shell/interaction/FrameworkMenu.h"

namespace {

using engine::Time;

// Follows one menu through show, quit swap and hide. Time scale is a static shared by the whole
// process, so it is set to 1 before the menu can change it.
TEST(FrameworkMenu, ShowStopsTimeScalesInAndGuardsThenHideRestores) {
    engine::World world;
    Time::SetTimeScale(1.0f);
    engine::Object& root = world.CreateObject("Menu");
    engine::Object& panel = world.CreateObject("Panel", &root.transform());
    auto& image = world.CreateObject("Back", &panel.transform()).AddComponent<engine::ui::Image>();
    engine::Object& quit = world.CreateObject("Quit");
    ZELT::ApplicationControl::IngameMenuBehaviour* made = nullptr;
    {
        // The batch ends with this block, so the menu wakes with quitConfirmation set and can hide
        // that object itself.
        auto batch = world.DeferActivation();
        made = &root.AddComponent<ZELT::ApplicationControl::IngameMenuBehaviour>();
        made->quitConfirmation = &quit;
    }
    auto& menu = *made;
    world.RunFrame();
    // The test never assigns parentPanel; the menu has to find the child on its own.
    EXPECT_EQ(menu.parentPanel.get(), &panel);
    EXPECT_EQ(image.color().a, 0.0f);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(quit.activeSelf());

    menu.ToggleMenu(1.0f);
    EXPECT_TRUE(menu.MenuShown());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.01f);
    EXPECT_EQ(panel.transform().localScale().x, 0.0f);
    // After 47 frames, about 0.52 s, game time is fully stopped, yet the scale-in goes on. It must
    // run on unscaled time, or it would never finish.
    world.RunFrames(47);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(menu.currentlyToggling);
    menu.ToggleMenu(1.0f);
    EXPECT_TRUE(menu.MenuShown()) << "ignored while scaling in";
    // This makes 97 frames in all, about 1.08 s, just past the one second asked for.
    world.RunFrames(50);
    EXPECT_FALSE(menu.currentlyToggling);
    EXPECT_GT(panel.transform().localScale().x, 0.95f);

    menu.ToggleQuitConfirmation(true);
    EXPECT_TRUE(quit.activeSelf());
    // The swap is complete within 30 frames: the confirmation at full size and the panel at 0.
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(quit.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.0f);
    world.RunFrames(70);
    menu.ToggleQuitConfirmation(false);
    world.RunFrames(95);
    EXPECT_FALSE(quit.activeSelf());
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f);

    menu.ToggleMenu(1.0f);
    EXPECT_FALSE(menu.MenuShown());
    // Time is restored at once, while the panel needs further frames before it goes inactive.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    world.RunFrames(50);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(menu.currentlyToggling);
}

TEST(FrameworkMenu, ObjectTogglerFlipsOnTheMenuShownEvent) {
    engine::World world;
    auto& controller = world.CreateObject("App").AddComponent<ZELT::ApplicationControl::ApplicationController>();
    ASSERT_EQ(ZELT::ApplicationControl::ApplicationController::OnIngameMenuShown(), &controller.m_OnIngameMenuShown);
    engine::Object& hint = world.CreateObject("Hint");
    hint.AddComponent<ZELT::ApplicationControl::ToggleObjectOnMenuShown>();
    // The toggler gets a frame to start before the first raise.
    world.RunFrame();
    controller.m_OnIngameMenuShown.Raise();
    EXPECT_FALSE(hint.activeSelf());
    // The hint is inactive by now, so its subscription has to survive the disabling of its own
    // object.
    controller.m_OnIngameMenuShown.Raise();
    EXPECT_TRUE(hint.activeSelf());
}

}  // namespace
