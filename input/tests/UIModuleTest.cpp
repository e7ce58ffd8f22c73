// The menus' UI input module (digital eight-way navigation with repeat, submit on the trigger's
// rise with a buzz on buttons, cancel, no processing without focus on a desktop) and the laser
// pointer's receiving end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "input/CustomStandaloneInputModule.h"
#include "input/NamedAxisAccessProvider.h"
#include "input/hitByRay.h"
#include "input/tests/HubFixture.h"

namespace {

using VXA::UI::CustomStandaloneInputModule;

// A stick under the test's hand.
class FakeAxis : public engine::Component, public AxisProvider {
public:
    // The test writes both fields and they keep their values until it writes them again, so a
    // press lasts as many frames as the test leaves `down` true.
    engine::Vector2 axis{};
    bool down = false;
    bool Pressed() const override { return down; }
    engine::Vector2 GetAxis() override { return axis; }
};

// A control that notes its moves and submits.
class Probe : public engine::Component,
              public engine::ui::IMoveHandler,
              public engine::ui::ISubmitHandler,
              public engine::ui::ICancelHandler {
public:
    // The vectors are kept in the order they arrive, so a test can check both how many moves came
    // and which way each one went.
    std::vector<engine::Vector2> moves;
    int submits = 0;
    int cancels = 0;
    void OnMove(engine::ui::AxisEventData& e) override { moves.push_back(e.moveVector); }
    void OnSubmit(engine::ui::BaseEventData&) override { ++submits; }
    void OnCancel(engine::ui::BaseEventData&) override { ++cancels; }
};

// Common world for the module tests: the stick sits on the same object as the module and is added
// before it, and the probe is the selected control, so moves, submits and cancels land there until
// a test selects something else.
struct ModuleFixture : inputtest::HubFixture {
    engine::ui::EventSystem* events = nullptr;
    CustomStandaloneInputModule* module = nullptr;
    FakeAxis* stick = nullptr;
    Probe* probe = nullptr;
    engine::ui::Button* button = nullptr;

    // With `withStick` false the `stick` pointer stays null, so tests on such a fixture must drive
    // navigation through the timeline instead.
    explicit ModuleFixture(bool withStick = true) {
        timeline->At(0, "right.tracking", 2);
        engine::Object& system = world.CreateObject("EventSystem");
        events = &system.AddComponent<engine::ui::EventSystem>();
        if (withStick) stick = &system.AddComponent<FakeAxis>();
        module = &system.AddComponent<CustomStandaloneInputModule>();
        // Forcing the module active takes the activation conditions out of play; the one test
        // about those conditions switches this off first.
        module->SetForceModuleActive(true);
        probe = &world.CreateObject("Probe").AddComponent<Probe>();
        button = &world.CreateObject("Button").AddComponent<engine::ui::Button>();
        world.RunFrame();
        events->SetSelectedGameObject(&probe->object());
    }
    // The operating system family is static state that one test changes. Resetting it here also
    // covers a test that leaves early on a failed ASSERT, so the next test does not inherit the
    // value.
    ~ModuleFixture() override { engine::SystemInfo::ResetOperatingSystemFamily(); }
    // Converts seconds to whole frames at 90 a second, rounded to the nearest: 0.48 s is 43.2 and
    // runs 43 frames, 0.04 s is 3.6 and runs 4.
    void RunSeconds(double s) { world.RunFrames(static_cast<int>(s * 90.0 + 0.5)); }
    // Time as the timeline counts it, in input reads rather than wall clock. Tests add their
    // offsets to it, so events scheduled halfway through a test still lie ahead.
    double Now() const { return static_cast<double>(input.readCount()) * world.frameDelta(); }
};

// Takes the default constructor argument, so these tests have the fake stick.
struct UIModule : ModuleFixture {};

TEST_F(UIModule, NavigationIsDigitalBeyondTheDeadZone) {
    ASSERT_EQ(module->btn(), stick) << "the axis component beside the module replaces the named axes";
    struct Case {
        engine::Vector2 axis;
        engine::Vector2 raw;
    };
    // Each component is judged on its own and becomes -1, 0 or 1. The bound is inclusive (0.49
    // gives 0, 0.5 gives 1), (-0.2, -0.9) keeps only its vertical part, and a diagonal is not
    // scaled down to unit length.
    for (const Case c :
         {Case{{0.49f, 0.0f}, {0.0f, 0.0f}}, Case{{0.5f, 0.0f}, {1.0f, 0.0f}}, Case{{0.7f, 0.7f}, {1.0f, 1.0f}},
          Case{{-0.2f, -0.9f}, {0.0f, -1.0f}}, Case{{-0.6f, 0.55f}, {-1.0f, 1.0f}}}) {
        stick->axis = c.axis;
        EXPECT_EQ(module->GetRawMoveVector(), c.raw) << c.axis.x << ", " << c.axis.y;
    }
    // 0.49 moves nothing; 0.5 moves one step.
    stick->axis = {0.49f, 0.0f};
    // A press is reported along with the 0.49, so the missing move comes from the dead zone and
    // not from a missing press.
    stick->down = true;
    world.RunFrame();
    EXPECT_TRUE(probe->moves.empty());
    stick->axis = {0.5f, 0.0f};
    // `down` is still true from the step before; only the axis value has changed.
    world.RunFrame();
    stick->down = false;
    // ASSERT rather than EXPECT, because indexing an empty vector on the next line would be
    // undefined.
    ASSERT_EQ(probe->moves.size(), 1u);
    EXPECT_EQ(probe->moves[0], (engine::Vector2{1.0f, 0.0f}));
    // The diagonal reaches the control as (1, 1).
    stick->axis = {0.7f, 0.7f};
    // Reported as a fresh press, since a stick that is merely held has to wait for the repeat
    // delay, as the next test shows.
    stick->down = true;
    world.RunFrame();
    stick->down = false;
    ASSERT_EQ(probe->moves.size(), 2u);
    EXPECT_EQ(probe->moves[1], (engine::Vector2{1.0f, 1.0f}));
}

TEST_F(UIModule, HeldDirectionRepeatsAfterHalfASecondThenTenASecond) {
    stick->axis = {0.0f, -1.0f};
    stick->down = true;
    world.RunFrame();
    // Only the first frame counts as a press; from here on the axis is just held, so further moves
    // can come from the repeat alone.
    stick->down = false;
    ASSERT_EQ(probe->moves.size(), 1u);
    // Nothing more until the repeat delay has passed.
    RunSeconds(0.48);
    EXPECT_EQ(probe->moves.size(), 1u);
    // Four more frames make 47 since the first move, about 0.52 s, just past the half second; the
    // 43 before them were about 0.48 s, just short of it.
    RunSeconds(0.04);
    EXPECT_EQ(probe->moves.size(), 2u);
    // Then one every tenth of a second.
    RunSeconds(1.0);
    // Two moves so far and about ten in this second make 12. The tolerance of one allows for frame
    // times that do not fall exactly on tenths of a second.
    EXPECT_NEAR(static_cast<double>(probe->moves.size()), 12.0, 1.0);
    // Let go: the count restarts, and a new press moves at once.
    stick->axis = {};
    // One frame with the stick centred is needed for the module to see the release and clear its
    // count.
    world.RunFrame();
    EXPECT_EQ(module->consecutiveMoveCount(), 0);
    const std::size_t before = probe->moves.size();
    stick->axis = {1.0f, 0.0f};
    stick->down = true;
    world.RunFrame();
    EXPECT_EQ(probe->moves.size(), before + 1);
}

TEST_F(UIModule, SubmitOnTheRiseOnceWithABuzzOnButtonsOnly) {
    engine::LogCapture log;
    const double t = Now();
    // The first run ends at 0.4 s with the trigger still held at 0.6. The second ends at 0.7 s and
    // takes in both the drop to 0.1 and the new rise to 0.8.
    timeline->At(t + 0.05, "right.trigger", 0.6f).At(t + 0.5, "right.trigger", 0.1f).At(t + 0.6, "right.trigger", 0.8f);
    RunSeconds(0.4);
    EXPECT_EQ(probe->submits, 1) << "held: once";
    EXPECT_EQ(log.Count("PRESSWEESFFSE"), 1);
    RunSeconds(0.3);
    EXPECT_EQ(probe->submits, 2) << "back to 0.1, then a new rise";
    EXPECT_TRUE(input.xr().hapticLog().empty()) << "no buzz on a control that is not a button";

    // On a button: submit (the click) and a 0.1 s buzz of the right hand at full amplitude.
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    events->SetSelectedGameObject(&button->object());
    const double t2 = Now();
    // The trigger is still at 0.8 from the steps above, so it has to drop to 0 first; without that
    // there would be no rise at 0.2 s to submit on.
    timeline->At(t2 + 0.05, "right.trigger", 0.0f).At(t2 + 0.2, "right.trigger", 1.0f);
    RunSeconds(0.4);
    EXPECT_EQ(clicks, 1);
    // Exactly one entry also shows that the earlier submits on the probe left nothing in the log,
    // and it guards the `front()` below.
    ASSERT_EQ(input.xr().hapticLog().size(), 1u);
    const engine::HapticCommand& buzz = input.xr().hapticLog().front();
    EXPECT_EQ(buzz.node, engine::XRNode::RightHand);
    EXPECT_FLOAT_EQ(buzz.amplitude, 1.0f);
    EXPECT_FLOAT_EQ(buzz.duration, 0.1f);

    // Cancel on its button.
    events->SetSelectedGameObject(&probe->object());
    const double t3 = Now();
    // The button goes down at 0.05 s and is not released before the run ends at 0.2 s, yet one
    // cancel is expected: holding it does not repeat.
    timeline->At(t3 + 0.05, "right.two", 1.0f);
    RunSeconds(0.2);
    EXPECT_EQ(probe->cancels, 1);
    EXPECT_TRUE(log.Contains("Cancel Pressed: Cancel"));
}

TEST_F(UIModule, NothingIsProcessedOnADesktopWithoutFocus) {
    engine::LogCapture log;
    world.SetApplicationFocus(false);
    stick->axis = {1.0f, 0.0f};
    // Left true for the whole test, so the same press is still waiting when the module is allowed
    // to run further down.
    stick->down = true;
    RunSeconds(0.2);
    EXPECT_TRUE(probe->moves.empty());
    EXPECT_TRUE(module->ShouldIgnoreEventsOnNoFocus());
    // Called directly to see which of the two messages is logged. Both end in "False", so the
    // wording before it is what tells a refusal from an activation.
    module->ActivateModule();
    EXPECT_TRUE(log.Contains("Base Module Not Activated: False"));
    // Elsewhere than a desktop the module runs without focus.
    engine::SystemInfo::SetOperatingSystemFamily(engine::OperatingSystemFamily::Other);
    EXPECT_FALSE(module->ShouldIgnoreEventsOnNoFocus());
    module->ActivateModule();
    EXPECT_TRUE(log.Contains("Base Module Activated: False"));
    world.RunFrame();
    // A single move after a single frame shows that the frames without focus were not stored up
    // and delivered late.
    EXPECT_EQ(probe->moves.size(), 1u);
}

TEST_F(UIModule, ActivationFollowsForceButtonsAndTheStick) {
    // The fixture forces the module active, which would hide the conditions tested here.
    module->SetForceModuleActive(false);
    stick->axis = {};
    EXPECT_FALSE(module->ShouldActivateModule());
    // A deflection of 0.01 is enough to activate, although navigation needs 0.5.
    stick->axis = {0.01f, 0.0f};
    EXPECT_TRUE(module->ShouldActivateModule());
    stick->axis = {};
    // Set straight on the hub with no frame run in between, so the module must read the current
    // state when asked.
    hub->button1 = true;
    EXPECT_TRUE(module->ShouldActivateModule());
    hub->button1 = false;
    engine::LogCapture log;
    module->SetEnabled(false);
    EXPECT_FALSE(module->ShouldActivateModule());
    // The stick is centred and the button up at this point, so it is the log line, ending in the
    // name of the module's object, that ties the refusal to the disabled component.
    EXPECT_TRUE(log.Contains("could not activate input module: EventSystem"));
}

// Builds the fixture without a stick, which leaves the module to its named axes.
struct NamedAxes : ModuleFixture {
    NamedAxes() : ModuleFixture(false) {}
};

TEST_F(NamedAxes, WithoutAComponentTheNamedAxesNavigate) {
    auto* named = dynamic_cast<NamedAxisAccessProvider*>(module->btn());
    // The cast gives null if the module holds some other provider, and the checks below would then
    // dereference it.
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->horizontal(), "Horizontal");
    EXPECT_EQ(named->vertical(), "Vertical");
    const double t = Now();
    // The key is held for 0.55 s, long enough for a repeat to be possible, so only the first move
    // is checked and not the number of moves.
    timeline->Press(t + 0.05, "key.right").Release(t + 0.6, "key.right");
    RunSeconds(0.7);
    ASSERT_FALSE(probe->moves.empty());
    EXPECT_EQ(probe->moves[0], (engine::Vector2{1.0f, 0.0f}));
}

// Touches pass through to the pointer steps: a press selects the button under it, a release on
// it clicks (no touch screen here; only tests set touches).
TEST(UIModuleTouch, TouchPressSelectsAndReleaseClicks) {
    // Declared before the two systems that take a reference to it, so it is destroyed after them.
    engine::World world;
    engine::RenderSystem render{world};
    engine::InputSystem input{world};
    render.SetScreenSize(200, 200);
    engine::Object& cam = world.CreateObject("Cam");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    engine::Object& cv = world.CreateObject("Canvas");
    cv.transform().SetPosition({0, 0, 5});
    cv.AddComponent<engine::ui::Canvas>().SetMetresPerUnit(0.01f);
    cv.AddComponent<engine::ui::GraphicRaycaster>();
    engine::Object& b = world.CreateObject("Button", &cv.transform());
    // At 0.01 m per canvas unit, 100 by 50 units is a button of 1 m by 0.5 m.
    engine::ui::RectTransform::Of(b).SetSizeDelta({100, 50});
    b.AddComponent<engine::ui::Image>();
    auto& button = b.AddComponent<engine::ui::Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    engine::Object& e = world.CreateObject("EventSystem");
    auto& events = e.AddComponent<engine::ui::EventSystem>();
    e.AddComponent<CustomStandaloneInputModule>().SetForceModuleActive(true);
    world.RunFrame();
    const engine::Vector3 vp = camera.WorldToViewportPoint({0.1f, 0.05f, 5.0f});
    // Viewport coordinates scaled by the 200 by 200 screen set above give pixels. The point lies a
    // little off the canvas origin, still on the button.
    const engine::Vector2 p{vp.x * 200.0f, vp.y * 200.0f};
    auto touch = [&](engine::TouchPhase phase) {
        engine::Touch t;
        // The same finger id in each phase makes the three frames one continuous touch.
        t.fingerId = 1;
        t.position = p;
        t.phase = phase;
        input.SetTouches({t});
        world.RunFrame();
    };
    touch(engine::TouchPhase::Began);
    EXPECT_EQ(events.currentSelectedGameObject(), &b);
    // A frame of holding still must not click; the click belongs to the release.
    touch(engine::TouchPhase::Stationary);
    EXPECT_EQ(clicks, 0);
    touch(engine::TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
}

struct Pointer : inputtest::HubFixture {};

TEST_F(Pointer, SelectsEveryFrameItIsHitAndClicksOnTriggerOrSpace) {
    engine::Object& system = world.CreateObject("EventSystem");
    auto& events = system.AddComponent<engine::ui::EventSystem>();
    engine::Object& buttonObject = world.CreateObject("Quit");
    auto& button = buttonObject.AddComponent<engine::ui::Button>();
    engine::Object& collider = world.CreateObject("Collider", &buttonObject.transform());
    auto& receiver = collider.AddComponent<hitByRay>();
    // Checked before any frame has run, so the receiver must find its button as soon as it is
    // added. It sits on a child object, as a collider under a button would.
    ASSERT_EQ(receiver.buttonForCollider.get(), &button) << "found up the tree";
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    world.RunFrame();

    for (int i = 0; i < 3; ++i) {
        // Cleared on each turn, so a selection left over from the previous frame cannot pass for a
        // new one.
        events.SetSelectedGameObject(nullptr);
        EXPECT_TRUE(collider.SendMessage("HitByRay"));
        world.RunFrame();
        EXPECT_EQ(events.currentSelectedGameObject(), &buttonObject) << "frame " << i;
        // The frame uses up the hit, so the pointer has to send the message again for the next
        // one.
        EXPECT_FALSE(receiver.hit);
    }
    EXPECT_EQ(clicks, 0);
    // Not hit: nothing.
    events.SetSelectedGameObject(nullptr);
    world.RunFrame();
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);

    const double t = static_cast<double>(input.readCount()) * world.frameDelta();
    // The trigger stays down for 0.1 s and Space is not released at all, while hits arrive on each
    // of the 30 frames (about 0.33 s). Two clicks therefore mean one for each press, not one for
    // each frame held.
    timeline->At(t, "right.trigger", 1.0f).At(t + 0.1, "right.trigger", 0.0f).Press(t + 0.2, "key.space");
    for (int i = 0; i < 30; ++i) {
        collider.SendMessage("HitByRay");
        world.RunFrame();
    }
    EXPECT_EQ(clicks, 2) << "once on the trigger's frame, once on Space's";
    // Inactive: hits are ignored.
    receiver.Active = false;
    events.SetSelectedGameObject(nullptr);
    collider.SendMessage("HitByRay");
    world.RunFrame();
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

}  // namespace
