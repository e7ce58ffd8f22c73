// The input hub: which event serves each button and phase, registering and its log lines, the
// select chain, the guards, the device-family fields and the axis routing.
#include "input/S_InputManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "input/QuestInputProcessor.h"
#include "input/tests/HubFixture.h"

namespace {

using engine::LogCapture;
using inputtest::HubFixture;
using ZELT::Input::S_InputManager;
using Ev = engine::Event<> S_InputManager::*;

// One row ties a button and a phase to the hub event that must serve them. The event is a pointer
// to member, so the table names events without needing a hub; a test binds a row to its own hub
// with hub->*e.event.
struct Entry {
    InputButtonType button;
    InputPressType press;
    Ev event;
};

// The hub's table, written out: 13 buttons by 3 phases, Held on the Pressed events, Options on
// the Button7 events.
const std::vector<Entry>& Table() {
    using B = InputButtonType;
    using P = InputPressType;
    using M = S_InputManager;
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid for every loop over it. A new button needs three rows here, one per phase, or the
    // tests below pass without looking at it.
    static const std::vector<Entry> table = {
        {B::Select, P::Down, &M::OnSelectButtonDown},
        {B::Select, P::Up, &M::OnSelectButtonUp},
        {B::Select, P::Held, &M::OnSelectButtonPressed},
        {B::LeftTrigger, P::Down, &M::OnLeftSelectButtonDown},
        {B::LeftTrigger, P::Up, &M::OnLeftSelectButtonUp},
        {B::LeftTrigger, P::Held, &M::OnLeftSelectButtonPressed},
        {B::RightTrigger, P::Down, &M::OnRightSelectButtonDown},
        {B::RightTrigger, P::Up, &M::OnRightSelectButtonUp},
        {B::RightTrigger, P::Held, &M::OnRightSelectButtonPressed},
        {B::Button0, P::Down, &M::OnButton0Down},
        {B::Button0, P::Up, &M::OnButton0Up},
        {B::Button0, P::Held, &M::OnButton0Pressed},
        {B::Button1, P::Down, &M::OnButton1Down},
        {B::Button1, P::Up, &M::OnButton1Up},
        {B::Button1, P::Held, &M::OnButton1Pressed},
        {B::Button2, P::Down, &M::OnButton2Down},
        {B::Button2, P::Up, &M::OnButton2Up},
        {B::Button2, P::Held, &M::OnButton2Pressed},
        {B::Button3, P::Down, &M::OnButton3Down},
        {B::Button3, P::Up, &M::OnButton3Up},
        {B::Button3, P::Held, &M::OnButton3Pressed},
        {B::Button4, P::Down, &M::OnButton4Down},
        {B::Button4, P::Up, &M::OnButton4Up},
        {B::Button4, P::Held, &M::OnButton4Pressed},
        {B::Button5, P::Down, &M::OnButton5Down},
        {B::Button5, P::Up, &M::OnButton5Up},
        {B::Button5, P::Held, &M::OnButton5Pressed},
        {B::LeftStickPress, P::Down, &M::OnLeftStickDown},
        {B::LeftStickPress, P::Up, &M::OnLeftStickUp},
        {B::LeftStickPress, P::Held, &M::OnLeftStickPressed},
        {B::RightStickPress, P::Down, &M::OnRightStickDown},
        {B::RightStickPress, P::Up, &M::OnRightStickUp},
        {B::RightStickPress, P::Held, &M::OnRightStickPressed},
        {B::Recentre, P::Down, &M::OnRecentreButtonDown},
        {B::Recentre, P::Up, &M::OnRecentreButtonUp},
        {B::Recentre, P::Held, &M::OnRecentreButtonPressed},
        {B::Options, P::Down, &M::OnButton7Down},
        {B::Options, P::Up, &M::OnButton7Up},
        {B::Options, P::Held, &M::OnButton7Pressed},
    };
    return table;
}

// Puts the phase before the button, as in "Down on Button1", which is the tail of the hub's log
// lines. The same text serves as the note a callback leaves, so the log and the calls are checked
// against one spelling. The results of NameOf are dereferenced unchecked, so pass named values
// such as the table's rows.
std::string Label(const Entry& e) { return std::string(*NameOf(e.press)) + " on " + std::string(*NameOf(e.button)); }

// Before the hub starts there is no select chain, so each event reaches only its own callbacks.
TEST_F(HubFixture, EachButtonAndPhaseRegistersOnItsOwnEventWithItsLogLine) {
    // The capture has to exist before the registrations, since their log lines are what it counts.
    LogCapture log;
    // All 39 callbacks are in place before the first event is raised. If two rows shared an event,
    // raising it would then leave two notes instead of one.
    for (const Entry& e : Table()) hub->RegisterAction(e.button, e.press, Note(Label(e)), true);
    for (const Entry& e : Table()) {
        EXPECT_EQ(log.Count("<color=green>Registering " + Label(e) + "</color>"), 1) << Label(e);
    }
    // Clearing the notes first and comparing the whole list catches three mistakes at once: a
    // callback that did not run, one that ran twice, and one that sits on another row's event.
    for (const Entry& e : Table()) {
        calls.clear();
        (hub->*e.event).Raise();
        EXPECT_EQ(calls, std::vector<std::string>{Label(e)}) << "raising the event of " << Label(e);
    }
}

TEST_F(HubFixture, RemovingUsesTheCallbacksIdentity) {
    struct Subscriber : engine::Component {
        int presses = 0;
        void OnPress() { ++presses; }
    };
    // The subscriber is a component in the test's world, and its method is passed as an object and
    // a member pointer. That pair is what the later removal has to match, as no callback object is
    // kept here.
    auto& sub = world.CreateObject("Subscriber").AddComponent<Subscriber>();
    LogCapture log;
    hub->RegisterAction(InputButtonType::Button1, InputPressType::Down, &sub, &Subscriber::OnPress, true);
    hub->RegisterAction(InputButtonType::Button1, InputPressType::Down, &sub, &Subscriber::OnPress, true);
    // Registrations are not merged: the same pair added twice gives two runs for one raise.
    hub->OnButton1Down.Raise();
    EXPECT_EQ(sub.presses, 2) << "added twice runs twice";

    // A callback rebuilt from the same object and method removes one registration.
    hub->RegisterAction(InputButtonType::Button1, InputPressType::Down, &sub, &Subscriber::OnPress, false);
    // One of the two registrations is left, so the count goes from 2 to 3 and not to 4. Had the
    // removal taken both, it would stay at 2.
    hub->OnButton1Down.Raise();
    EXPECT_EQ(sub.presses, 3);
    EXPECT_EQ(log.Count("<color=red>Unregistering Down on Button1</color>"), 1);

    // Removing what was never added only logs.
    log.Clear();
    hub->RegisterAction(InputButtonType::Button2, InputPressType::Up, &sub, &Subscriber::OnPress, false);
    EXPECT_EQ(log.Count("<color=red>Unregistering Up on Button2</color>"), 1);
    // The removal on Button2 used the same object and method, yet the remaining Button1
    // registration still runs and takes the count from 3 to 4. A removal touches just the event of
    // its own button and phase.
    hub->OnButton1Down.Raise();
    EXPECT_EQ(sub.presses, 4);
}

TEST_F(HubFixture, OutOfRangeValuesRaiseLogNothingAndRegisterNothing) {
    LogCapture log;
    int calls = 0;
    const engine::Delegate<> callback([&] { ++calls; });
    // The buttons take the values 0 to 12 and the phases 0 to 2, so 13 and 3 are the first values
    // past each end. The calls below pair each bad value with a good one, which shows that both
    // arguments are checked.
    const auto badButton = static_cast<InputButtonType>(13);
    const auto badPress = static_cast<InputPressType>(3);
    EXPECT_THROW(hub->RegisterAction(badButton, InputPressType::Down, callback, true), std::out_of_range);
    EXPECT_THROW(hub->RegisterAction(InputButtonType::Options, badPress, callback, true), std::out_of_range);
    // A negative value is refused as well, and removing is checked as strictly as adding.
    EXPECT_THROW(hub->RegisterAction(static_cast<InputButtonType>(-1), InputPressType::Up, callback, false),
                 std::out_of_range);
    // The static entry passes the exception on to its caller. Its false result is kept for the
    // case of no hub, so a bad value cannot be mistaken for that.
    EXPECT_THROW(S_InputManager::TryRegisterAction(badButton, InputPressType::Held, callback, true), std::out_of_range);
    try {
        // The same call was already required to throw above, so this block looks at the message
        // alone and needs no failure for the path without an exception.
        hub->RegisterAction(badButton, InputPressType::Down, callback, true);
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("inputType: 13"), std::string::npos) << e.what();
    }
    // The range check comes before the log line, so a refused call leaves no "Registering" entry
    // behind.
    EXPECT_TRUE(log.Entries().empty());
    // Raising all 39 events proves that the callback did not slip onto some neighbouring event
    // before the throw.
    for (const Entry& e : Table()) (hub->*e.event).Raise();
    EXPECT_EQ(calls, 0);
}

TEST_F(HubFixture, HeldRunsInTheDownFrameAfterDown) {
    // This frame uses up read 0, which is why the timeline below begins at read 1.
    world.RunFrame();  // the hub starts and chains the select triggers
    // The three buttons arrive by different routes: Button0 has its own events, Options uses the
    // Button7 events, and Select is reached through the trigger chain.
    for (InputButtonType b : {InputButtonType::Button0, InputButtonType::Options, InputButtonType::Select}) {
        for (InputPressType p : {InputPressType::Down, InputPressType::Held, InputPressType::Up}) {
            hub->RegisterAction(b, p, Note(std::string(*NameOf(b)) + " " + std::string(*NameOf(p))), true);
        }
    }
    // The presses do not overlap, so each frame holds the calls of one button. A press at read 1
    // with a release at read 3 gives Down and Held in frame 1, Held in frame 2 and Up in frame 3.
    timeline->Press(Read(1), "right.one").Release(Read(3), "right.one");
    timeline->Press(Read(4), "left.start").Release(Read(6), "left.start");
    timeline->At(Read(7), "left.trigger", 1.0f).At(Read(9), "left.trigger", 0.0f);

    using V = std::vector<std::string>;
    EXPECT_EQ(Frame(), (V{"Button0 Down", "Button0 Held"}));
    EXPECT_TRUE(hub->button0);
    EXPECT_EQ(Frame(), (V{"Button0 Held"}));
    // The release frame raises Up without a last Held, so work done on Held runs in each frame
    // from the press up to the one before the release.
    EXPECT_EQ(Frame(), (V{"Button0 Up"}));
    EXPECT_FALSE(hub->button0);
    EXPECT_EQ(Frame(), (V{"Options Down", "Options Held"}));
    // Options latches button7, in line with the events it is registered on.
    EXPECT_TRUE(hub->button7);
    EXPECT_EQ(Frame(), (V{"Options Held"}));
    EXPECT_EQ(Frame(), (V{"Options Up"}));
    // The left trigger's Select callbacks run inside its row.
    EXPECT_EQ(Frame(), (V{"Select Down", "Select Held"}));
    // Select was the button registered, but the flag that follows the press is the trigger's own.
    EXPECT_TRUE(hub->leftSelect);
    EXPECT_EQ(Frame(), (V{"Select Held"}));
    EXPECT_EQ(Frame(), (V{"Select Up"}));
    EXPECT_FALSE(hub->leftSelect);
    // The tenth frame comes after the last release, so any repeated Up or stuck Held would show
    // here.
    EXPECT_EQ(Frame(), V{});
}

TEST_F(HubFixture, BothSelectTriggersRaiseSelectOncePerTrigger) {
    // Without this starting frame the triggers would not yet be chained to Select, and the
    // callbacks below would stay silent.
    world.RunFrame();
    for (InputPressType p : {InputPressType::Down, InputPressType::Held, InputPressType::Up}) {
        hub->RegisterAction(InputButtonType::Select, p, Note(std::string(*NameOf(p))), true);
    }
    // Both triggers pass the threshold in the same read; one read later the right one drops to 0.2
    // and counts as released.
    timeline->At(Read(1), "left.trigger", 0.9f).At(Read(1), "right.trigger", 0.9f).At(Read(2), "right.trigger", 0.2f);
    using V = std::vector<std::string>;
    // Each trigger's row finishes before the next begins, so the calls come in pairs and not as
    // two Downs followed by two Helds.
    EXPECT_EQ(Frame(), (V{"Down", "Held", "Down", "Held"}));
    EXPECT_EQ(Frame(), (V{"Held", "Up"})) << "the right trigger released, the left still held";
    EXPECT_EQ(Frame(), (V{"Held"}));
    // An Up was already raised one frame earlier by the right trigger. A Select Up therefore does
    // not mean that selecting has ended, while this flag does tell.
    EXPECT_TRUE(hub->selectButton) << "latched by the hub while either trigger is held";
    // The timeline can be extended while the test runs, as long as the new time lies ahead. Reads
    // 0 to 3 are used up, so read 4 is the next one.
    timeline->At(Read(4), "left.trigger", 0.0f);
    EXPECT_EQ(Frame(), (V{"Up"}));
    EXPECT_FALSE(hub->selectButton);
}

TEST_F(HubFixture, HeadsetProcessorLeavesTheFamilyFieldsAndRecentreAlone) {
    world.RunFrame();
    // An assertion that stops the test, because everything below describes this processor and
    // would mean nothing for another one.
    ASSERT_NE(dynamic_cast<QuestInputProcessor*>(hub->processor()), nullptr) << "the hub always picks it";
    int recentre = 0;
    for (InputPressType p : {InputPressType::Down, InputPressType::Held, InputPressType::Up}) {
        // One counter serves all three phases, so a single stray Recentre event of any kind makes
        // it differ from 0.
        hub->RegisterAction(InputButtonType::Recentre, p, engine::Delegate<>([&] { ++recentre; }), true);
    }
    // Joysticks that the named-axes processor would call a headset's controllers, and every
    // control pressed.
    timeline->Joysticks(Read(1), {"Touch Left", "Touch Right"});
    // The list includes joystick.button6, the control from which the named-axes processor raises
    // Recentre for a gamepad. Pressing it here shows that this processor does not look at it.
    for (const char* c : {"left.one", "left.two", "left.start", "right.one", "right.two", "right.start",
                          "left.stick.click", "right.stick.click", "joystick.button6"}) {
        timeline->Press(Read(1), c);
    }
    // Nothing is released, so three frames cover the press and two frames of holding.
    world.RunFrames(3);
    EXPECT_EQ(recentre, 0);
    EXPECT_FALSE(hub->recentreButton);
    // The values from here on are what the hub holds when nothing has written the family:
    // keyboard, its select letter and its label, and a zero gyro.
    EXPECT_EQ(hub->InputDevices(), S_InputManager::InputDevice::Keyboard_And_Mouse);
    EXPECT_FALSE(hub->UsingMotionControls());
    EXPECT_EQ(hub->GetSelectLetter(), "Space");
    EXPECT_EQ(hub->controllerName, "Controller Type: Keyboard");
    EXPECT_EQ(hub->gyro(), engine::Vector3{});
}

TEST_F(HubFixture, SelectLetterAndMotionControlsFollowTheFamily) {
    using D = S_InputManager::InputDevice;
    // The letter and the motion flag are independent: "A" goes with a family that has motion
    // controls and with one that has none, so neither can be worked out from the other.
    const struct {
        D device;
        const char* letter;
        bool motion;
    } cases[] = {{D::Keyboard_And_Mouse, "Space", false},
                 {D::Oculus_Touch, "A", true},
                 {D::Vive_Controllers, "RT", true},
                 {D::Gamepad, "A", false}};
    for (const auto& c : cases) {
        // No frame runs between the setter and the getters, so both answers must follow the family
        // at once.
        hub->SetInputDevices(c.device);
        EXPECT_EQ(hub->GetSelectLetter(), c.letter);
        EXPECT_EQ(hub->UsingMotionControls(), c.motion);
    }
}

TEST_F(HubFixture, GetAxisIsZeroBeforeTheHubStartsThenAsksTheProcessor) {
    timeline->At(0.0, "left.stick.x", 0.5f);
    // The input layer is read by hand, with no frame run. The stick is then already at 0.5 while
    // the hub has not started, so the zero below comes from the missing processor and not from a
    // stick at rest.
    input.Read();
    EXPECT_EQ(hub->processor(), nullptr);
    EXPECT_EQ(hub->GetAxis(InputAxisType::LeftStick_X), 0.0f);
    // The hub's first frame gives it a processor, and the value read before becomes visible
    // through it.
    world.RunFrame();
    EXPECT_FLOAT_EQ(hub->GetAxis(InputAxisType::LeftStick_X), 0.5f);
    // Nothing is cached: a later read shows at once.
    timeline->At(Read(1), "left.stick.x", -0.7f);
    // Again the layer alone is read and the hub gets no update, so the new value can only come
    // from asking the processor at the time of the call.
    input.Read();
    EXPECT_FLOAT_EQ(hub->GetAxis(InputAxisType::LeftStick_X), -0.7f);
}

TEST_F(HubFixture, RegisteringAfterTheHubIsGoneIsGuardedAndLogged) {
    world.RunFrame();
    world.DestroyImmediate(hub->object());
    EXPECT_EQ(S_InputManager::Instance(), nullptr) << "nothing once a hub was destroyed";

    LogCapture log;
    int calls = 0;
    // The static entry answers false without a hub, so callers that run during shutdown need no
    // check of their own.
    EXPECT_FALSE(S_InputManager::TryRegisterAction(InputButtonType::Button0, InputPressType::Down,
                                                   engine::Delegate<>([&] { ++calls; }), true));
    EXPECT_EQ(log.Count("No input hub: Down on Button0 was not registered"), 1);
    log.Clear();
    EXPECT_FALSE(S_InputManager::TryRegisterAction(InputButtonType::Button0, InputPressType::Down,
                                                   engine::Delegate<>([&] { ++calls; }), false));
    EXPECT_TRUE(log.Entries().empty()) << "unregistering without a hub is skipped quietly";
    EXPECT_EQ(S_InputManager::Instance(), nullptr) << "and no hub was made";

    // A hub enabled again is found again, and registering works.
    auto& next = world.CreateObject("Next").AddComponent<S_InputManager>();
    // The new hub is found as soon as the component is added, before any frame has run.
    EXPECT_EQ(S_InputManager::Instance(), &next);
    EXPECT_TRUE(S_InputManager::TryRegisterAction(InputButtonType::Button0, InputPressType::Down,
                                                  engine::Delegate<>([&] { ++calls; }), true));
    // The count becomes 1: the registration made while there was no hub was dropped, not kept for
    // the next one.
    next.OnButton0Down.Raise();
    EXPECT_EQ(calls, 1);
}

TEST_F(HubFixture, ResolutionCorrectionCallsTheHolderWhenSet) {
    // The hub knows the holder through its base class, so a counting subclass is enough to observe
    // the call.
    struct Holder : ZELT::Input::EyeResolutionHolder {
        int calls = 0;
        void SetRes() override { ++calls; }
    };
    hub->VRResCorrect();  // no holder: nothing
    auto& holder = world.CreateObject("VRSetUp").AddComponent<Holder>();
    hub->vrset = &holder;
    hub->VRResCorrect();
    EXPECT_EQ(holder.calls, 1);
    // The hub's vrset is left as it was, so the hub itself has to notice that the holder is gone.
    // The local reference is dead from here on, which is why the last call is followed by no look
    // at the count.
    world.DestroyImmediate(holder.object());
    hub->VRResCorrect();  // gone: nothing
}

}  // namespace
