// The headset-controller processor (trigger threshold, rows, dead zones, reads between frames),
// the named-axes processor (family detection, rows, axes) and the thumbstick navigation source.
#include "input/QuestInputProcessor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "input/QuestAxisProvider.h"
#include "input/ZeltInputProcessor.h"
#include "input/tests/HubFixture.h"

namespace {

using inputtest::HubFixture;
using ZELT::Input::S_InputManager;
using V = std::vector<std::string>;

// Subscribes to all three phases of one button under a short name, so "RT" yields the notes "RT
// Down", "RT Held" and "RT Up". The notes land in the fixture's call list in the order raised,
// which lets a test compare a whole frame.
void NoteAll(HubFixture& f, InputButtonType button, const std::string& name) {
    for (InputPressType p : {InputPressType::Down, InputPressType::Held, InputPressType::Up}) {
        f.hub->RegisterAction(button, p, f.Note(name + " " + std::string(*NameOf(p))), true);
    }
}

TEST_F(HubFixture, TriggerCountsAsAButtonStrictlyAboveActivateRange) {
    world.RunFrame();
    NoteAll(*this, InputButtonType::RightTrigger, "RT");
    // Each step lasts one frame and builds on the state left by the one before, so the order of
    // the rows matters. The value 0.6000001f rounds to the next float above 0.6f, the smallest one
    // that can count as pressed.
    const struct {
        float value;
        V calls;
    } steps[] = {
        {0.6f, {}},                       // resting exactly at 0.6 is released
        {0.61f, {"RT Down", "RT Held"}},  // the first frame: Down, then Held
        {0.9f, {"RT Held"}},
        {0.6f, {"RT Up"}},  // back to 0.6 releases
        {0.6000001f, {"RT Down", "RT Held"}},
        {0.0f, {"RT Up"}},
        {0.0f, {}},
    };
    int n = 1;
    for (const auto& s : steps) {
        // The counter starts at 1 because the starting frame took read 0, and it moves on by one
        // read per step.
        timeline->At(Read(n++), "right.trigger", s.value);
        EXPECT_EQ(Frame(), s.calls) << "trigger at " << s.value;
    }
}

TEST_F(HubFixture, PressAndReleaseBetweenTwoReadsRaisesNothing) {
    world.RunFrame();
    // The values 0 to 12 cover all buttons, including Select and Recentre, which have no control
    // of their own in the list below. The number is the name, so a failure shows which button
    // spoke up.
    for (int b = 0; b <= 12; ++b) NoteAll(*this, static_cast<InputButtonType>(b), std::to_string(b));
    // A quarter of a frame after read 1. The release follows 0.001 later and must still fall
    // before read 2; otherwise that read would find the controls pressed.
    const double between = Read(1) + 0.25 * world.frameDelta();
    for (const char* c : {"left.trigger", "right.trigger", "right.one", "right.two", "left.one", "left.two",
                          "right.grip", "left.grip", "left.start", "left.stick.click", "right.stick.click"}) {
        timeline->At(between, c, 1.0f).At(between + 0.001, c, 0.0f);
    }
    // The first of these frames reads before the press, the second is the first to read after the
    // release, and the third would show a late Up.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), V{}) << "frame " << i;
    // Makes sure the presses were really played. Without it the test would also pass if they still
    // lay in the future.
    EXPECT_TRUE(timeline->finished());
    EXPECT_FALSE(hub->leftSelect || hub->rightSelect || hub->button0 || hub->button4 || hub->button7);
}

TEST_F(HubFixture, RowsRaiseInTheirOrderAndLatchTheirFlags) {
    world.RunFrame();
    // Listed in the order in which the processor is expected to raise them. The right stick's
    // press comes before the left one's, the reverse of the triggers.
    const struct {
        InputButtonType button;
        const char* name;
    } buttons[] = {
        {InputButtonType::LeftTrigger, "LeftTrigger"},
        {InputButtonType::RightTrigger, "RightTrigger"},
        {InputButtonType::Button0, "Button0"},
        {InputButtonType::Button1, "Button1"},
        {InputButtonType::Button2, "Button2"},
        {InputButtonType::Button3, "Button3"},
        {InputButtonType::Button4, "Button4"},
        {InputButtonType::Button5, "Button5"},
        {InputButtonType::Options, "Options"},
        {InputButtonType::RightStickPress, "RightStickPress"},
        {InputButtonType::LeftStickPress, "LeftStickPress"},
    };
    // Subscribing to Down alone gives one note per button, so the frame's list is the row order
    // itself.
    for (const auto& b : buttons) hub->RegisterAction(b.button, InputPressType::Down, Note(b.name), true);
    // Every control pressed in the same read, listed in another order than the rows.
    for (const char* c : {"left.stick.click", "right.stick.click", "left.start", "left.grip", "right.grip", "left.two",
                          "left.one", "right.two", "right.one", "right.trigger", "left.trigger"}) {
        // The full value 1 also takes the triggers past their threshold, so one loop serves
        // buttons and triggers alike.
        timeline->At(Read(1), c, 1.0f);
    }
    // The order comes from the processor's rows and not from the timeline: the left stick click is
    // scheduled first and reported last.
    EXPECT_EQ(Frame(), (V{"LeftTrigger", "RightTrigger", "Button0", "Button1", "Button2", "Button3", "Button4",
                          "Button5", "Options", "RightStickPress", "LeftStickPress"}));
    // The flags are read after the same frame. Options shows up as button7, and the two triggers
    // as leftSelect and rightSelect.
    for (bool flag : {hub->leftSelect, hub->rightSelect, hub->button0, hub->button1, hub->button2, hub->button3,
                      hub->button4, hub->button5, hub->button7, hub->rightStickPress, hub->leftStickPress}) {
        EXPECT_TRUE(flag);
    }
}

TEST_F(HubFixture, HeadsetAxesAndTheirDeadZones) {
    world.RunFrame();
    // A stick value below 0.1 in size becomes 0, and from 0.1 on it passes unchanged; for triggers
    // the limit is 0.001. The DPad axes give the left stick's values. Each row sets the control it
    // then asks for, so values left by earlier rows do no harm.
    const struct {
        const char* control;
        float value;
        InputAxisType axis;
        float expected;
    } cases[] = {
        {"left.stick.x", 0.09f, InputAxisType::LeftStick_X, 0.0f},
        {"left.stick.x", 0.1f, InputAxisType::LeftStick_X, 0.1f},  // no rescaling
        {"left.stick.x", -0.1f, InputAxisType::LeftStick_X, -0.1f},
        {"left.stick.x", -0.0999f, InputAxisType::LeftStick_X, 0.0f},
        {"left.stick.x", 0.75f, InputAxisType::DPad_X, 0.75f},
        {"left.stick.y", -0.4f, InputAxisType::DPad_Y, -0.4f},
        {"left.stick.y", 1.0f, InputAxisType::LeftStick_Y, 1.0f},
        {"right.stick.x", 0.05f, InputAxisType::RightStick_X, 0.0f},
        {"right.stick.y", -0.3f, InputAxisType::RightStick_Y, -0.3f},
        {"left.trigger", 0.0005f, InputAxisType::LeftTrigger, 0.0f},
        {"left.trigger", 0.001f, InputAxisType::LeftTrigger, 0.001f},
        {"right.trigger", 0.42f, InputAxisType::RightTrigger, 0.42f},
    };
    int n = 1;
    for (const auto& c : cases) {
        timeline->At(Read(n++), c.control, c.value);
        world.RunFrame();
        EXPECT_FLOAT_EQ(hub->GetAxis(c.axis), c.expected) << c.control << " at " << c.value;
    }
    // The limit itself passes for negative values too: a size of 0.2 against a zone of 0.2 is kept
    // with its sign.
    EXPECT_FLOAT_EQ(QuestInputProcessor::ApplyDeadzone(-0.2f, 0.2f), -0.2f);
    try {
        // The eight axes take the values 0 to 7, so 8 is the first one past the end.
        hub->GetAxis(static_cast<InputAxisType>(8));
        // If nothing were thrown, the checks in the handler would be skipped and the test would
        // pass, hence the explicit failure.
        ADD_FAILURE() << "8 is no axis";
    } catch (const std::out_of_range& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("axisType"), std::string::npos);
        EXPECT_NE(what.find('8'), std::string::npos);
    }
}

TEST(ZeltInputProcessor, FamilyDetection) {
    using D = S_InputManager::InputDevice;
    // A headset family needs exactly two matching names: one or three give Gamepad, and so does a
    // pair with a named third device. An empty third name does not disturb a pair.
    const struct {
        std::vector<std::string> names;
        D family;
    } cases[] = {
        {{"Vive Controller L", "Vive Controller R"}, D::Vive_Controllers},
        {{"Touch Left", "Touch Right", ""}, D::Oculus_Touch},
        {{"Touch Left", "Touch Right"}, D::Oculus_Touch},
        {{"Wireless Gamepad"}, D::Gamepad},
        {{}, D::Keyboard_And_Mouse},
        {{""}, D::Gamepad},  // a list with only an empty name is not empty
        {{"Touch Left", "Touch Right", "Wireless Gamepad"}, D::Gamepad},
        {{"Touch Left"}, D::Gamepad},
        {{"Vive Controller L"}, D::Gamepad},
        {{"Vive Touch A", "Vive Touch B"}, D::Vive_Controllers},  // counted as Vive first
        {{"Vive A", "Vive B", "Vive C"}, D::Gamepad},
    };
    for (const auto& c : cases) {
        // The names are quoted in the failure text, so an empty name shows as a pair of quotes and
        // can be told from an empty list.
        std::string list;
        for (const auto& n : c.names) list += "\"" + n + "\" ";
        EXPECT_EQ(ZeltInputProcessor::DetectFamily(c.names), c.family) << list;
    }
}

TEST_F(HubFixture, NamedAxesProcessorWritesTheFamilyFieldsAndRaisesItsRows) {
    world.RunFrame();
    // With both processors running, each would raise on the same hub and the notes would mix. The
    // hub's events still work while it is disabled.
    hub->SetEnabled(false);  // its own processor stays out of the way
    // The processor writes its results into the hub it is given and raises that hub's events, so
    // callbacks registered on the hub hear it.
    ZeltInputProcessor processor(*hub);
    NoteAll(*this, InputButtonType::RightTrigger, "RT");
    NoteAll(*this, InputButtonType::Recentre, "Recentre");

    // A gamepad: the "_Editor" names, the right trigger axis remapped from -1..1.
    timeline->Joysticks(Read(1), {"Wireless Gamepad"}).At(Read(1), "joystick.axis10", -1.0f);
    world.RunFrame();
    // The frame comes first because it reads the input; the update is then called by hand, as the
    // disabled hub does not do it. Every step below keeps this pair in this order.
    processor.UpdateInput();
    EXPECT_EQ(hub->InputDevices(), S_InputManager::InputDevice::Gamepad);
    EXPECT_EQ(hub->controllerName, "Controller Type: Gamepad");
    EXPECT_EQ(processor.editorSuffix, "_Editor");
    EXPECT_FALSE(hub->hasDS4);
    // The stored gyroVal and the result of gyro() differ here, so one cannot stand in for the
    // other.
    EXPECT_EQ(hub->gyroVal, engine::Vector3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(hub->gyro(), engine::Vector3{});
    // At rest the axis reports -1, and -1 x 0.5 + 0.5 = 0.
    EXPECT_FLOAT_EQ(processor.GetAxis(InputAxisType::RightTrigger), 0.0f);

    calls.clear();
    // The remapped trigger value is 0.975, which is past the row's limit of 0.95.
    timeline->At(Read(2), "joystick.axis10", 0.95f).Press(Read(2), "joystick.button6");
    world.RunFrame();
    processor.UpdateInput();
    EXPECT_EQ(calls, (V{"RT Down", "RT Held", "Recentre Down", "Recentre Held"})) << "0.95 x 0.5 + 0.5 > 0.95";
    EXPECT_TRUE(hub->recentreButton);
    // Filtered: the trigger's dead zone of 0.001 rescales, then the remap.
    EXPECT_FLOAT_EQ(processor.GetAxis(InputAxisType::RightTrigger), (0.95f - 0.001f) / 0.999f * 0.5f + 0.5f);

    // Headset controllers: no suffix, and no remap in GetAxis; the row still remaps, so the
    // trigger must pass 0.9.
    calls.clear();
    // The row remaps 0.9 to 0.95, which is not strictly above the limit, so the trigger held as a
    // gamepad's is released. The joystick button is never released in the timeline; its Up comes
    // with the change of family.
    timeline->Joysticks(Read(3), {"Touch Left", "Touch Right"}).At(Read(3), "right.trigger", 0.9f);
    world.RunFrame();
    processor.UpdateInput();
    EXPECT_EQ(hub->InputDevices(), S_InputManager::InputDevice::Oculus_Touch);
    EXPECT_EQ(hub->controllerName, "Controller Type: Oculus_Touch");
    EXPECT_EQ(processor.editorSuffix, "");
    EXPECT_TRUE(hub->UsingMotionControls());
    EXPECT_EQ(calls, (V{"RT Up", "Recentre Up"}));
    // About 0.8999: the dead zone rescales, but the result is not lifted to 0.95 as it would be
    // for a gamepad.
    EXPECT_FLOAT_EQ(processor.GetAxis(InputAxisType::RightTrigger), (0.9f - 0.001f) / 0.999f);

    calls.clear();
    // Now the row gets 0.92 x 0.5 + 0.5 = 0.96 and the trigger counts as pressed again.
    timeline->At(Read(4), "right.trigger", 0.92f).At(Read(4), "left.stick.x", 0.5f);
    world.RunFrame();
    processor.UpdateInput();
    EXPECT_EQ(calls, (V{"RT Down", "RT Held"}));
    // Gives about 0.444, where the headset processor would return the plain 0.5. The two
    // processors therefore differ for the same stick position.
    EXPECT_FLOAT_EQ(processor.GetAxis(InputAxisType::LeftStick_X), (0.5f - 0.1f) / 0.9f) << "the layer's dead zone";
    EXPECT_THROW(processor.GetAxis(static_cast<InputAxisType>(9)), std::out_of_range);
}

TEST_F(HubFixture, ThumbstickNavigationSource) {
    auto& provider = world.CreateObject("Menu").AddComponent<QuestAxisProvider>();
    // The right stick moves slightly, is then pushed far and further still, and last the left
    // stick goes to its end while the right one stays put.
    timeline->At(Read(1), "right.stick.x", 0.05f)
        .At(Read(2), "right.stick.y", -0.8f)
        .At(Read(3), "right.stick.y", -0.9f)
        .At(Read(4), "left.stick.x", 1.0f);
    std::vector<bool> pressed;
    std::vector<engine::Vector2> axis;
    // No frame ran before this loop, so index i in both lists belongs to read i.
    for (int i = 0; i < 5; ++i) {
        world.RunFrame();
        pressed.push_back(provider.Pressed());
        axis.push_back(provider.GetAxis());
    }
    // The push to -0.8 counts at index 2. Index 3 goes further without a new press, because the
    // stick has not come back in between.
    EXPECT_EQ(pressed, (std::vector<bool>{false, false, true, false, false})) << "only the right stick, once";
    EXPECT_EQ(axis[1], engine::Vector2(0.05f, 0.0f)) << "no dead zone";
    // The x value set at read 1 is still there, as a control keeps its last value.
    EXPECT_EQ(axis[3], engine::Vector2(0.05f, -0.9f));

    // The caller owns the latch, and AsButton changes it through the reference. 0.6 is too little
    // and 0.7 is a press; 0.8 is the same press continued; 0.1 clears the latch, after which 0.7
    // is a new press.
    bool latch = false;
    EXPECT_FALSE(provider.AsButton(0.6f, latch));
    EXPECT_TRUE(provider.AsButton(0.7f, latch));
    EXPECT_FALSE(provider.AsButton(0.8f, latch));
    EXPECT_FALSE(provider.AsButton(0.1f, latch));
    EXPECT_FALSE(latch);
    EXPECT_TRUE(provider.AsButton(0.7f, latch));
}

}  // namespace
