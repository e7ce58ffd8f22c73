// The hold-to-leave gesture against the real hub and scene loader, the headset hooks and the
// input diagnostics written into a console.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/render/Camera.h"
#include "input/HeadsetHooks.h"
#include "input/HoldToLeave.h"
#include "input/InputDiagnostics.h"
#include "input/S_InputManager.h"
#include "shell/EventListener.h"
#include "shell/MessageConsole.h"
#include "shell/tests/LoaderWorld.h"

namespace {

using ZELT::Input::S_InputManager;

// Puts a hub and a real scene loader into one world, already moved to scene 3, so gestures and
// hooks can be followed through to an actual scene change. Timeline presses pass through the input
// system to the hub's events, from there to the components, and end in a load request that the
// fixture counts. Other tests raise the hub or headset events directly and watch the console, log
// or camera. Objects needed after a change must be marked persistent, and components that read
// their fields on activation are set up on inactive objects. The gaze test builds its own smaller
// world with a renderer and canvas.
struct VideoSceneWorld : shelltest::LoaderWorld {
    engine::InputSystem input{world};
    std::shared_ptr<engine::InputTimeline> timeline = std::make_shared<engine::InputTimeline>();
    S_InputManager* hub = nullptr;
    int loadStarts = 0;

    VideoSceneWorld() {
        engine::Object& hubObject = world.CreateObject("InputManager");
        // The hub has to outlive the scene changes; otherwise the stored pointer would dangle
        // after the first one.
        world.MarkPersistent(hubObject);
        hub = &hubObject.AddComponent<S_InputManager>();
        // The callback captures this, so the fixture must stay at its address while the loader can
        // still call it.
        loader->RegisterSceneLoadStartEvent(engine::Delegate<>([this] { ++loadStarts; }), true);
        loader->LoadNewScene(3);
        RunChange();
        // Drops the count from the setup change, so the tests count their own requests from zero.
        loadStarts = 0;
    }
    // Runs frames for that many seconds (90 frames a second).
    void Seconds(double s) { world.RunFrames(static_cast<int>(s * 90.0 + 0.5)); }
};

TEST(HoldToLeave, HoldingTwoAndAHalfSecondsLeavesOnceAndShortHoldsDoNotAddUp) {
    {
        // A world of its own for each block keeps the first hold and its scene change away from
        // the second.
        VideoSceneWorld w;
        auto& exit = w.world.CreateObject("Exit").AddComponent<ExitToMainMenuVideoScene>();
        w.timeline->Press(0.1, "right.two").Release(4.0, "right.two");
        // The timeline counts from its first read. Adding it after the constructor's frames makes
        // the press fall 0.1 s into this test.
        w.input.AddSource(w.timeline);
        // The scene change destroys the component, which would leave the plain reference dangling;
        // the handle can be tested first.
        engine::Handle<ExitToMainMenuVideoScene> alive = &exit;
        // Two seconds of frames contain about 1.9 s of holding, which must not be enough. The 20
        // frames allowed next bring it to roughly 2.1 s at most.
        w.Seconds(2.0);
        EXPECT_EQ(w.loadStarts, 0);
        // The request comes just over 2 s into the hold; the scene (and the component) go soon after.
        ASSERT_TRUE(w.world.RunUntil([&] { return w.loadStarts > 0; }, 20));
        ASSERT_TRUE(alive);
        EXPECT_TRUE(alive->isQuitting);
        // The button stays down until 4.0 s, so holding on while the loader works must not raise a
        // second request.
        w.Seconds(0.3);
        EXPECT_EQ(w.loadStarts, 1);
        w.Seconds(0.5);  // still held while the change runs
        EXPECT_EQ(w.loadStarts, 1);
        w.RunChange();
        EXPECT_EQ(w.Active(), 2) << "the main menu";
    }
    {
        VideoSceneWorld w;
        auto& exit = w.world.CreateObject("Exit").AddComponent<VideoPlayerControl360>();
        // Two holds of 1.5 s with a short gap. Their sum of 3 s would pass the limit if a release
        // did not restart the count.
        w.timeline->Press(0.1, "right.two").Release(1.6, "right.two").Press(1.7, "right.two").Release(3.2, "right.two");
        w.input.AddSource(w.timeline);
        w.Seconds(4.0);
        EXPECT_FALSE(exit.isQuitting);
        EXPECT_EQ(w.loadStarts, 0);
        // Disabled: nothing is registered any more.
        exit.SetEnabled(false);
        w.hub->OnButton1Down.Raise();
        // At one event per frame this equals over three seconds of holding, enough to leave if the
        // component were still subscribed.
        for (int i = 0; i < 300; ++i) w.hub->OnButton1Pressed.Raise();
        EXPECT_FALSE(exit.isQuitting);
    }
}

TEST(HeadsetHooks, MountEventsAndPostReprojectionDuringAChange) {
    VideoSceneWorld w;
    auto mounted = std::make_shared<VXA::Events::ScriptableEvent>("Mounted");
    auto unmounted = std::make_shared<VXA::Events::ScriptableEvent>("Unmounted");
    auto menuOpen = std::make_shared<VXA::Events::ScriptableEvent>("MenuOpen");
    std::vector<std::string> seen;
    auto listen = [&](const std::shared_ptr<VXA::Events::ScriptableEvent>& e) {
        engine::Object& o = w.world.CreateObject(e->name + "Listener");
        // Kept inactive until the event and response are set, so the listener finds its event when
        // activation enables it.
        o.SetActive(false);
        auto& l = o.AddComponent<VXA::Events::EventListener>();
        l._event = e;
        l.response.Add(engine::Delegate<>([&seen, name = e->name] { seen.push_back(name); }));
        o.SetActive(true);
    };
    listen(mounted);
    listen(unmounted);
    listen(menuOpen);
    // The component is added to an active object and its events are assigned afterwards, so the
    // handlers have to look them up when a hook fires.
    auto& registry = w.world.CreateObject("Hmd").AddComponent<HMDEventRegistry>();
    registry.OnHmdMounted = mounted;
    registry.OnHmdUnMounted = unmounted;
    registry.OnOpenOculusMenu = menuOpen;  // OnCloseOculusMenu left unset

    w.input.headset().HMDUnmounted.Raise();
    w.input.headset().HMDMounted.Raise();
    // The pause and focus calls together add a single MenuOpen entry, while the close event stays
    // null throughout.
    w.world.SetApplicationPause(true);
    w.world.SetApplicationPause(false);
    w.world.SetApplicationFocus(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"Unmounted", "Mounted", "MenuOpen"}));
    registry.SetEnabled(false);
    w.input.headset().HMDMounted.Raise();
    EXPECT_EQ(seen.size(), 3u) << "unsubscribed when disabled";

    engine::Object& eye = w.world.CreateObject("PostRepro");
    w.world.MarkPersistent(eye);
    eye.SetActive(false);
    auto& cam = eye.AddComponent<engine::Camera>();
    // Both the camera and the spinner start off, so any later change of state comes from the
    // component.
    cam.SetEnabled(false);
    auto& repro = eye.AddComponent<VRPostReprojection>();
    engine::Object& spinner = w.world.CreateObject("Spinner");
    w.world.MarkPersistent(spinner);
    spinner.SetActive(false);
    repro.busySpinner = &spinner;
    // The spinner is assigned but switched off by this flag, so it must stay hidden during the
    // change as well as after it.
    repro.useBusySpinner = false;
    eye.SetActive(true);

    w.loader->LoadNewScene(4);
    // One frame into the change is enough to turn the camera on; RunChange then finishes the load
    // and must turn it off.
    w.world.RunFrame();
    EXPECT_TRUE(repro.postReproActive);
    EXPECT_TRUE(cam.enabled());
    EXPECT_FALSE(spinner.activeSelf());
    w.RunChange();
    EXPECT_FALSE(repro.postReproActive);
    EXPECT_FALSE(cam.enabled());
    EXPECT_FALSE(spinner.activeSelf());

    engine::LogCapture log;
    repro.m_PostReprojectionTexture = std::make_shared<engine::RenderTexture>(4, 4);
    repro.FlushReprojectionTextures();
    EXPECT_TRUE(log.Contains("VRPostReprojection::: Flushing Reprojection Textures"));
    // The routine keeps the camera on for a fixed number of frames: still on after 9, off after
    // 11, with the counter resting at CLEAR_FRAMES.
    repro.StartRoutine(repro.FlushReprojectionTexturesRoutine());
    w.world.RunFrames(9);
    EXPECT_TRUE(cam.enabled());
    w.world.RunFrames(2);
    EXPECT_EQ(repro.frameCounter, VRPostReprojection::CLEAR_FRAMES);
    EXPECT_FALSE(cam.enabled());
}

TEST(InputDiagnostics, AxisLinesAndButtonLines) {
    VideoSceneWorld w;
    engine::Object& o = w.world.CreateObject("Diagnostics");
    o.SetActive(false);
    // The shell's console on a child of the loggers' object, with room for every line.
    engine::Object& screen = w.world.CreateObject("Console", &o.transform());
    auto& shellConsole = screen.AddComponent<MessageConsoleBehaviour>();
    shellConsole.NumberOfLines = 20;
    // A reference to the live list, so each check below sees the console as it is at that moment.
    const std::vector<std::string>& lines = shellConsole.Lines;
    auto& display = o.AddComponent<VariableDisplay>();
    auto& axes = o.AddComponent<AxisLogger>();
    // Linked before the object is activated, so the logger has its display when it first runs.
    axes.variables = &display;
    auto& buttons = o.AddComponent<ButtonLogger>();
    o.SetActive(true);
    w.world.RunFrames(2);

    // Stops here on a wrong count, since the checks below index up to 7.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "LeftTrigger 0");
    EXPECT_EQ(lines[2], "DPad_X     0");
    EXPECT_EQ(lines[7], "RightStick_Y 0");
    // The name is already registered, so the new getter takes over the existing slot: index 4
    // keeps its place and the count stays at 8.
    display.Add("LeftStick_X", [] { return std::string("0.5"); });
    display.UpdateConsole();
    EXPECT_EQ(lines.size(), 8u) << "replaced in place";
    EXPECT_EQ(lines[4], "LeftStick_X 0.5");

    buttons.SetEnabled(false);
    // If disabling failed to unsubscribe, this would register the handlers twice and each press
    // would print two lines.
    buttons.SetEnabled(true);
    // Silences the axis lines, so that after the clear the console holds button lines alone.
    axes.SetEnabled(false);
    shellConsole.Clear();
    w.hub->OnRecentreButtonDown.Raise();
    w.hub->OnLeftStickDown.Raise();
    EXPECT_EQ(lines, (std::vector<std::string>{"Recenter Pressed", "LStick Pressed"}))
        << "once each after a disable and enable";
}

}  // namespace

#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

TEST(GazeTouchController, LogsTheElementsUnderTheMouseWhileHeld) {
    engine::World world;
    engine::RenderSystem render{world};
    engine::InputSystem input{world};
    auto timeline = std::make_shared<engine::InputTimeline>();
    render.SetScreenSize(200, 200);
    engine::Object& cam = world.CreateObject("Cam");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    engine::Object& cv = world.CreateObject("Canvas");
    cv.transform().SetPosition({0, 0, 5});
    // At 0.01 m per unit the 100 by 50 panel is 1 m by 0.5 m and the badge 0.1 m square, both
    // centred on the canvas 5 m ahead.
    cv.AddComponent<engine::ui::Canvas>().SetMetresPerUnit(0.01f);
    cv.AddComponent<engine::ui::GraphicRaycaster>();
    cv.AddComponent<engine::ui::EventSystem>();
    auto& gaze = cv.AddComponent<GazeTouchController>();
    engine::Object& panel = world.CreateObject("Panel", &cv.transform());
    engine::ui::RectTransform::Of(panel).SetSizeDelta({100, 50});
    panel.AddComponent<engine::ui::Image>();
    engine::Object& badge = world.CreateObject("Badge", &panel.transform());
    engine::ui::RectTransform::Of(badge).SetSizeDelta({10, 10});
    badge.AddComponent<engine::ui::Image>();

    const double dt = world.frameDelta();
    // The middle of the 200 by 200 screen, so the ray runs straight ahead through the badge and
    // the panel behind it.
    timeline->At(0.0, "mouse.x", 100.0f).At(0.0, "mouse.y", 100.0f);
    // Frames read at 0, dt, 2dt and so on. The button is therefore up for two frames, down for the
    // two at 2dt and 3dt, and up again from the fifth.
    timeline->Press(2 * dt, "mouse.left").Release(4 * dt, "mouse.left");
    input.AddSource(timeline);
    engine::LogCapture log;
    world.RunFrames(2);
    EXPECT_EQ(log.Count("Hit Badge"), 0) << "nothing before the press";
    // The test never assigns this, so the controller must have found the ray caster itself.
    EXPECT_TRUE(gaze.m_Raycaster);
    world.RunFrames(2);
    // Hits are logged on every held frame, not just on the press: two frames give two lines per
    // element.
    EXPECT_EQ(log.Count("Hit Badge"), 2);
    EXPECT_EQ(log.Count("Hit Panel"), 2);
    world.RunFrames(3);
    EXPECT_EQ(log.Count("Hit Badge"), 2) << "released";
    const auto& e = log.Entries();
    std::vector<std::string> hits;
    // The capture may hold other messages, so the order is checked on the lines that begin with
    // "Hit " alone.
    for (const auto& entry : e)
        if (entry.text.rfind("Hit ", 0) == 0) hits.push_back(entry.text);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0], "Hit Badge") << "in the ray caster's order";
    EXPECT_EQ(hits[1], "Hit Panel");
}

}  // namespace
