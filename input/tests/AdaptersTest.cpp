// The press adapters: toggling objects (with empty entries), raising an event, stick presses.
#include "input/ToggleObjectOnInputPress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "input/TriggerEventOnInputPress.h"
#include "input/TriggerEventOnStickPress.h"
#include "input/tests/HubFixture.h"

namespace {

using engine::LogCapture;
using inputtest::HubFixture;
using ZELT::Input::S_InputManager;
using ZELT::Input::ToggleObjectOnInputPress;
using ZELT::Input::TriggerEventOnInputPress;
using ZELT::Input::TriggerEventOnStickPress;

TEST_F(HubFixture, ToggleSkipsEmptyEntriesAndFlipsTheOthers) {
    engine::Object& a = world.CreateObject("A");
    engine::Object& gone = world.CreateObject("Gone");
    engine::Object& c = world.CreateObject("C");
    c.SetActive(false);
    auto& toggle = world.CreateObject("Toggle").AddComponent<ToggleObjectOnInputPress>();
    // Registration with the hub happens on enabling, so the component is switched off while its
    // button and press type are set and on again afterwards.
    toggle.SetEnabled(false);
    toggle.inputType = InputButtonType::Button0;
    toggle.pressType = InputPressType::Down;
    toggle.objectsToToggle = {&a, nullptr, &gone, &c};
    // Entry 2 becomes empty by the destruction of its object, while entry 1 was null from the
    // start; both kinds must be skipped.
    world.DestroyImmediate(gone);
    toggle.SetEnabled(true);

    // The first frame reads at Read(0), so the first press falls in the second frame and the next
    // one, at Read(4), in the fifth.
    timeline->Press(Read(1), "right.one").Release(Read(2), "right.one").Press(Read(4), "right.one");
    world.RunFrame();
    LogCapture log;
    world.RunFrame();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(c.activeSelf()) << "entries after the empty ones are flipped too";
    EXPECT_EQ(log.Count("ToggleObjectOnInputPress on Toggle: entry 1 of objectsToToggle is empty; skipped"), 1);
    EXPECT_EQ(log.Count("ToggleObjectOnInputPress on Toggle: entry 2 of objectsToToggle is empty; skipped"), 1);

    // Disabled and enabled again: registered once, so one flip per press.
    toggle.SetEnabled(false);
    toggle.SetEnabled(true);
    // These frames read at Read(2) to Read(4): release, nothing, press. A double registration
    // would flip the objects twice and leave them unchanged.
    world.RunFrames(3);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(c.activeSelf());
}

TEST_F(HubFixture, EventAdapterRaisesOnEveryHeldFrame) {
    auto& adapter = world.CreateObject("Adapter").AddComponent<TriggerEventOnInputPress>();
    adapter.SetEnabled(false);
    adapter.inputType = InputButtonType::Options;
    adapter.pressType = InputPressType::Held;
    adapter.SetEnabled(true);
    int raised = 0;
    adapter.eventToInvoke.Add([&] { ++raised; });
    timeline->Press(Read(1), "left.start").Release(Read(4), "left.start");
    // The button is down at Read(1), Read(2) and Read(3) and up again at Read(4), so three of the
    // six frames raise the event.
    world.RunFrames(6);
    EXPECT_EQ(raised, 3);
    adapter.SetEnabled(false);
    // Six frames have used Read(0) to Read(5), so this press falls in the next frame, when the
    // adapter is already disabled.
    timeline->Press(Read(6), "left.start");
    world.RunFrames(2);
    EXPECT_EQ(raised, 3);
}

TEST_F(HubFixture, StickPressModes) {
    struct Step {
        double at;
        const char* control;
        float value;
    };
    // Left down, right down, right up, right down again, all while left is held; then left up
    // and down while right is held.
    const std::vector<Step> steps = {
        {Read(1), "left.stick.click", 1.0f},  {Read(2), "right.stick.click", 1.0f},
        {Read(3), "right.stick.click", 0.0f}, {Read(4), "right.stick.click", 1.0f},
        {Read(5), "left.stick.click", 0.0f},  {Read(6), "left.stick.click", 1.0f},
    };
    for (const Step& s : steps) timeline->At(s.at, s.control, s.value);
    using Mode = TriggerEventOnStickPress::StickPressMode;
    int counts[3] = {0, 0, 0};
    // All three adapters live in the same world and hear the same steps, so their counts can be
    // compared directly.
    for (Mode mode : {Mode::Left, Mode::Right, Mode::Both}) {
        auto& adapter = world.CreateObject("Sticks").AddComponent<TriggerEventOnStickPress>();
        adapter.m_stickPressMode = mode;
        adapter.m_eventToTrigger.Add([&counts, mode] { ++counts[static_cast<int>(mode)]; });
    }
    world.RunFrames(8);
    EXPECT_EQ(counts[0], 2) << "Left: each left press";
    EXPECT_EQ(counts[1], 2) << "Right: each right press";
    // The three are the right presses at Read(2) and Read(4) with left held, and the left press at
    // Read(6) with right held. The left press at Read(1) does not count, as right was up.
    EXPECT_EQ(counts[2], 3) << "Both: each second stick going down while the first is held";
}

TEST_F(HubFixture, AdaptersWithoutAHubDoNotFail) {
    world.RunFrame();
    world.DestroyImmediate(hub->object());
    LogCapture log;
    engine::Object& holder = world.CreateObject("Late");
    // Adding the component enables it at once, so the error is logged here without a frame being
    // run.
    holder.AddComponent<ToggleObjectOnInputPress>();
    holder.AddComponent<TriggerEventOnStickPress>();
    EXPECT_EQ(log.Count("No input hub: Down on Select was not registered"), 1);
    EXPECT_EQ(log.Count("No input hub: Down on LeftStickPress was not registered"), 1);
    // Drops the two registration errors, so that the check below sees only what the destruction
    // logs.
    log.Clear();
    world.DestroyImmediate(holder);
    EXPECT_TRUE(log.Entries().empty()) << "disabling without a hub skips the unregistering";
    EXPECT_EQ(S_InputManager::Instance(), nullptr);
}

}  // namespace
