// The device layer: reads once per frame, edges between reads, named axes, keys and mouse,
// the keyboard mapping and the timeline as sources.
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/KeyboardSource.h"
#include "engine/runtime/World.h"

namespace {

using namespace engine;

// Fixture for tests that script a device session and step it frame by frame. The input system is
// built from the world, so the world must be declared first, which also means it is destroyed
// last. The timeline is held through a shared pointer: the tests keep adding events to the same
// object that the input system reads as a source, before the first frame or between frames.
struct DeviceLayer : ::testing::Test {
    World world;
    InputSystem input{world};
    std::shared_ptr<InputTimeline> timeline = std::make_shared<InputTimeline>();

    // The body runs once all members are initialised, so the timeline exists here even though it
    // is declared after the input system.
    DeviceLayer() { input.AddSource(timeline); }
    // The clock of the n-th read after the first (the first read is at 0).
    double Read(int n) const { return n * static_cast<double>(world.frameDelta()); }
};

// Walks the whole id range in both directions, so a control or key added without a unique,
// findable name fails here.
TEST(Controls, EveryControlIsFoundByItsNameAndKeyNamesRoundTrip) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const std::string& name = ControlName(static_cast<ControlId>(i));
        // The second half of insert's result is false when the name was already in the set. Two
        // controls with one name would leave FindControl able to return just one of them.
        EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
        EXPECT_EQ(FindControl(name), static_cast<ControlId>(i)) << name;
    }
    // Key codes run from 1 to kKeyCount inclusive, unlike control ids, which start at 0.
    for (std::size_t k = 1; k <= kKeyCount; ++k) {
        const auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key);
        EXPECT_EQ(ControlName(KeyControl(key)), "key." + std::string(KeyName(key)));
    }
    // A name that merely begins with a real control's name gives an empty optional, not the
    // nearest match.
    EXPECT_FALSE(FindControl("right.trigger2").has_value());
    // The keypad's speed keys.
    EXPECT_EQ(KeyFromName("[+]"), KeyCode::KeypadPlus);
    EXPECT_EQ(KeyFromName("[-]"), KeyCode::KeypadMinus);
    EXPECT_EQ(ControlName(KeyControl(KeyCode::KeypadPlus)), "key.[+]");
    EXPECT_EQ(ControlName(KeyControl(KeyCode::KeypadMinus)), "key.[-]");
    EXPECT_EQ(ControlName(HandControl(Hand::Right, HandInput::IndexTrigger)), "right.trigger");
    EXPECT_EQ(ControlName(NodeControl(XRNode::LeftHand, NodeInput::RotationZ)), "left.rotation.z");
    EXPECT_EQ(ControlName(JoystickAxisControl(10)), "joystick.axis10");
    // Joystick axes are numbered from 1, so 0 is refused with an exception and not mapped to a
    // neighbouring control.
    EXPECT_THROW(JoystickAxisControl(0), std::out_of_range);
}

TEST(Controls, ValuesAreCheckedByKind) {
    struct Case {
        const char* control;
        float value;
        bool ok;
    };
    // The ranges depend on the kind of control: a key takes 0 or 1, a trigger 0 to 1, a stick axis
    // -1 to 1. Positions and mouse coordinates may go beyond 1, tracking accepts 2 but not 3, and
    // NaN is refused even where large values are fine.
    const Case cases[] = {
        {"key.space", 1.0f, true},         {"key.space", 0.5f, false},      {"right.trigger", 1.0f, true},
        {"right.trigger", 1.01f, false},   {"right.trigger", -0.1f, false}, {"left.stick.x", -1.0f, true},
        {"left.stick.x", -1.5f, false},    {"head.position.y", 1.7f, true}, {"mouse.x", 1920.0f, true},
        {"left.tracking", 2.0f, true},     {"left.tracking", 3.0f, false},  {"head.presence", 0.5f, false},
        {"mouse.y", std::nanf(""), false},
    };
    for (const Case& c : cases) {
        // The optional is dereferenced unchecked, so each name in the table must be an existing
        // control. An empty result means the value was accepted.
        const std::string problem = CheckControlValue(*FindControl(c.control), c.value);
        EXPECT_EQ(problem.empty(), c.ok) << c.control << " " << c.value << ": " << problem;
    }
    // The wording is part of the contract: the trace reader's error for a value of 1.5 carries
    // this same text after the place in the file.
    EXPECT_EQ(CheckControlValue(*FindControl("right.trigger"), 1.5f), "1.5 is out of range for right.trigger (0 to 1)");
}

TEST_F(DeviceLayer, ReadHappensBeforeFrameUpdatesAndEdgesLastOneRead) {
    // An event timed exactly at a read belongs to that read, so the press shows in the second read
    // and the release in the fourth.
    timeline->Press(Read(1), "right.one").Release(Read(3), "right.one");
    const ControlId one = HandControl(Hand::Right, HandInput::One);

    // A component reading in its frame update sees the read of its own frame.
    struct Reader : Component {
        // Set after AddComponent and before the first frame, because Update dereferences it
        // without a check.
        InputSystem* input = nullptr;
        std::vector<std::string> seen;
        void Update() override {
            const ControlId c = HandControl(Hand::Right, HandInput::One);
            // One string per frame: H or - for held, then D if the control went down in this read
            // and U if it went up.
            seen.push_back(std::string(input->Held(c) ? "H" : "-") + (input->WentDown(c) ? "D" : "") +
                           (input->WentUp(c) ? "U" : ""));
        }
    };
    auto& reader = world.CreateObject("Reader").AddComponent<Reader>();
    reader.input = &input;
    world.RunFrames(5);
    // The press at read 1 gives HD, read 2 is held without an edge, the release at read 3 gives
    // -U, and read 4 is idle again. A frame update that ran before the read would see all of this
    // one frame late.
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"-", "HD", "H", "-U", "-"}));
    EXPECT_FALSE(input.WentDown(one));
    EXPECT_EQ(input.readCount(), 5);
    EXPECT_TRUE(timeline->finished());
}

TEST_F(DeviceLayer, PressAndReleaseBetweenTwoReadsIsNeverSeen) {
    // Both between the second and the third read; the same-time events keep their order.
    timeline->Press(Read(1) + 0.001, "right.one").Release(Read(1) + 0.002, "right.one");
    // The four offsets, up to 0.004 s, are shorter than a frame (1/90 s, about 0.011 s), so the
    // third read applies every one of these events at once and ends with the button up and the
    // trigger back at 0.
    timeline->At(Read(1) + 0.003, "right.trigger", 0.9f).At(Read(1) + 0.004, "right.trigger", 0.0f);
    bool seen = false;
    for (int i = 0; i < 4; ++i) {
        world.RunFrame();
        // Held, down, up and the analog value are all gathered over the four frames, so a single
        // frame showing any of them fails the test.
        seen = seen || input.headset().Get(HeadsetSdk::Button::One, HeadsetSdk::Controller::Right) ||
               input.headset().GetDown(HeadsetSdk::Button::One) || input.headset().GetUp(HeadsetSdk::Button::One) ||
               input.headset().Get(HeadsetSdk::Axis1D::PrimaryIndexTrigger) != 0.0f;
    }
    EXPECT_FALSE(seen);
    // Shows that the events were consumed. Without this check the test would also pass if the
    // timeline had not played at all.
    EXPECT_TRUE(timeline->finished());
}

TEST_F(DeviceLayer, TimelineChecksEventsAndKeepsTimeOrder) {
    // The name lacks a letter and so matches no control. The next two lines use a real control
    // with an out-of-range value and with a negative time.
    EXPECT_THROW(timeline->At(0.0, "right.triger", 1.0f), std::invalid_argument);
    EXPECT_THROW(timeline->At(0.0, "right.trigger", 2.0f), std::invalid_argument);
    EXPECT_THROW(timeline->At(-1.0, "right.trigger", 1.0f), std::invalid_argument);
    // A refused event leaves nothing behind, so the timeline can still be used after the
    // exception.
    EXPECT_TRUE(timeline->empty());
    // Added out of order: applied in time order, ties in the order added.
    timeline->At(Read(2), "left.stick.x", 0.5f).At(Read(1), "left.stick.x", 0.25f).At(Read(2), "left.stick.x", -0.5f);
    const ControlId x = HandControl(Hand::Left, HandInput::StickX);
    std::vector<float> values;
    for (int i = 0; i < 3; ++i) {
        world.RunFrame();
        values.push_back(input.Value(x));
    }
    // Read 0 has no event and gives the default 0, and read 1 gives 0.25. At read 2 both 0.5 and
    // -0.5 are due; they apply in the order they were added, so -0.5 is what remains.
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.25f, -0.5f}));
}

TEST_F(DeviceLayer, NamedAxesDigitalSmoothingDeadZoneAndLargestBinding) {
    AxisBinding keys;
    keys.name = "Throttle";
    keys.positive = "key.w";
    keys.negative = "key.s";
    keys.sensitivity = 9.0f;  // 0.1 per read at 90 reads a second
    // Gravity is the rate of return to 0 after release: 18 / 90 = 0.2 per read.
    keys.gravity = 18.0f;
    AxisBinding stick;
    stick.name = "Throttle";
    stick.analog = "joystick.axis2";
    stick.dead = 0.2f;
    // Both bindings carry the name "Throttle", so one axis query covers the keys and the stick.
    input.SetAxes({keys, stick});

    timeline->Press(0.0, "key.w").Release(Read(3), "key.w");
    timeline->At(Read(6), "joystick.axis2", 0.1f).At(Read(7), "joystick.axis2", -0.6f);
    std::vector<float> filtered, raw;
    for (int i = 0; i < 8; ++i) {
        world.RunFrame();
        filtered.push_back(input.GetAxis("Throttle"));
        raw.push_back(input.GetAxisRaw("Throttle"));
    }
    // Up at 0.1 per read while held, back down at 0.2 per read; then the stick: 0.1 is inside the
    // dead zone, -0.6 is rescaled to -0.5.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f, -0.5f};
    // The release at read 3 takes 0.3 down to 0.1, and read 4 stops at 0 instead of overshooting
    // to -0.1. For the stick, (0.6 - 0.2) / (1 - 0.2) = 0.5 with the sign kept. The tolerance
    // allows for rounding that builds up over the steps.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(filtered[i], expected[i], 1e-5f) << "read " << i;
    // Raw values skip both smoothing and dead zone: 1 at once in read 0, 0 at read 3 while the
    // filtered value is still 0.1, and 0.1 at read 6 where the filtered value is 0.
    EXPECT_EQ(raw[0], 1.0f);
    EXPECT_EQ(raw[3], 0.0f);
    EXPECT_FLOAT_EQ(raw[6], 0.1f);
    EXPECT_FLOAT_EQ(raw[7], -0.6f);
    // -0.6 on the analog binding counts as the button held, its first read down.
    EXPECT_TRUE(input.GetButton("Throttle"));
    // The down edge also shows that the 0.1 of the read before did not count as held.
    EXPECT_TRUE(input.GetButtonDown("Throttle"));
}

TEST_F(DeviceLayer, AxisSettingsAreCheckedAndUnknownNamesLogOnce) {
    AxisBinding bad;
    bad.name = "Bad";
    // There is no such control: sticks have x and y. An unknown name is caught when the axes are
    // set, not at the first query.
    bad.analog = "left.stick.z";
    EXPECT_THROW(input.SetAxes({bad}), std::invalid_argument);
    AxisBinding both;
    both.name = "Both";
    both.positive = "key.a";
    // A binding is driven either by keys or by an analog control; setting both is refused.
    both.analog = "left.stick.x";
    EXPECT_THROW(input.SetAxes({both}), std::invalid_argument);
    AxisBinding notButton;
    notButton.name = "NotButton";
    // The positive side of a key binding must be a button, and a stick axis is not one.
    notButton.positive = "left.stick.x";
    EXPECT_THROW(input.SetAxes({notButton}), std::invalid_argument);
    // The three refused calls changed nothing, so an axis from the default settings is still
    // there.
    EXPECT_TRUE(input.HasAxis("LeftTrigger_Editor")) << "old settings kept";

    // The capture has to exist before the queries below, or their messages would be missed.
    LogCapture log;
    EXPECT_EQ(input.GetAxis("Nope"), 0.0f);
    EXPECT_FALSE(input.GetButtonDown("Nope"));
    EXPECT_FALSE(input.GetKey("hyper"));
    EXPECT_FALSE(input.GetKey("hyper"));
    // GetAxis and GetButtonDown both asked for "Nope", yet one message was logged. A query made
    // every frame therefore does not flood the log.
    EXPECT_EQ(log.Count("Input axis \"Nope\" is not set up"), 1);
    EXPECT_EQ(log.Count("There is no key named \"hyper\""), 1);
}

TEST_F(DeviceLayer, DefaultAxesReadTheControllersAndTheGamepad) {
    timeline->At(0.0, "right.trigger", 0.7f)
        .At(0.0, "joystick.axis10", 1.0f)
        .At(0.0, "left.grip", 1.0f)
        .Press(0.0, "joystick.button7")
        .At(0.0, "right.stick.x", 0.5f);
    world.RunFrame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("RightTrigger"), 0.7f);
    // The headset's trigger is at 0.7 and the gamepad's axis at 1.0, so the differing results show
    // that the plain name and the _Editor name read separate devices.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("RightTrigger_Editor"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Button5"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Button7_Editor"), 1.0f);
    // The pressed joystick button reaches Button7_Editor and must not leak into Button7.
    EXPECT_EQ(input.GetAxisRaw("Button7"), 0.0f);
    // The InvX axis flips the sign: a stick at 0.5 reads -0.5.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("VR_Primary2DAxis_InvX_Right"), -0.5f);
    EXPECT_EQ(input.GetAxis("Recentre"), 0.0f);
    EXPECT_TRUE(input.GetButtonDown("Submit")) << "the right trigger held at 0.7";
}

TEST_F(DeviceLayer, KeysAndMouse) {
    timeline->Press(0.0, "key.p").Release(Read(1), "key.p");
    timeline->Press(0.0, "key.[+]").Press(Read(1), "key.[-]");
    timeline->At(0.0, "mouse.x", 100.0f).At(0.0, "mouse.y", 50.0f).At(Read(1), "mouse.x", 130.0f);
    timeline->At(Read(1), "mouse.scroll", 2.0f).Press(Read(1), "mouse.left");
    world.RunFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::P));
    EXPECT_TRUE(input.GetKey("p"));
    EXPECT_TRUE(input.GetKey(KeyCode::KeypadPlus));
    EXPECT_FALSE(input.GetKey(KeyCode::KeypadMinus));
    EXPECT_EQ(input.mousePosition(), Vector3(100.0f, 50.0f, 0.0f));
    world.RunFrame();
    EXPECT_TRUE(input.GetKey("[+]") && input.GetKeyDown("[-]"));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::P));
    EXPECT_FALSE(input.GetKey(KeyCode::P));
    // The axis is the movement since the last read, scaled: 130 - 100 = 30 units give 3.0, a
    // factor of 0.1. The first event's jump to 100 does not count towards it.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
    EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, 2.0f);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // A button number without a press reads false and does not throw.
    EXPECT_FALSE(input.GetMouseButton(7));
    world.RunFrame();
    // Scroll and mouse movement belong to a single read. No event sets them back, yet both are 0
    // in the next read, whereas the left button stays held until a release arrives.
    EXPECT_EQ(input.mouseScrollDelta().y, 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
}

TEST_F(DeviceLayer, KeyboardMappingDrivesControlsAndLeavesOthersAlone) {
    auto keyboard = std::make_shared<KeyboardSource>();
    input.AddSource(keyboard);
    const ControlId lx = HandControl(Hand::Left, HandInput::StickX);
    const ControlId rt = HandControl(Hand::Right, HandInput::IndexTrigger);

    // Without key events the keyboard changes nothing, so the timeline's value stays.
    timeline->At(0.0, "left.stick.x", 0.3f);
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(input.Value(lx), 0.3f);

    keyboard->KeyDown(KeyCode::D);
    world.RunFrame();
    EXPECT_EQ(input.Value(lx), 1.0f);
    EXPECT_TRUE(input.GetKey(KeyCode::D));
    keyboard->KeyDown(KeyCode::A);  // opposite keys cancel
    world.RunFrame();
    // With both keys down the result is the sum, 1 - 1 = 0. It does not fall back to the
    // timeline's earlier 0.3.
    EXPECT_EQ(input.Value(lx), 0.0f);
    keyboard->KeyUp(KeyCode::D);
    world.RunFrame();
    // A was held all along, so letting go of D leaves -1 without a new key event.
    EXPECT_EQ(input.Value(lx), -1.0f);

    // A tap is down for exactly one read; a press and release before a read is not seen.
    keyboard->Tap("space");
    std::vector<float> trigger;
    for (int i = 0; i < 3; ++i) {
        world.RunFrame();
        trigger.push_back(input.Value(rt));
    }
    EXPECT_EQ(trigger, (std::vector<float>{1.0f, 0.0f, 0.0f}));
    keyboard->KeyDown(KeyCode::J);
    keyboard->KeyUp(KeyCode::J);
    world.RunFrame();
    // Neither the controller button nor the key itself shows the press, so the mapping cannot
    // report an edge that the key query misses.
    EXPECT_FALSE(input.headset().GetDown(HeadsetSdk::Button::One, HeadsetSdk::Controller::Right));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::J));

    // An unknown key name in a live key event returns false, while one in a binding, as below,
    // throws: a bad mapping is a setup error.
    EXPECT_FALSE(keyboard->KeyDown("no such key"));
    EXPECT_THROW(KeyboardSource::Bind("hyper", "right.one", 1.0f), std::invalid_argument);
    // A key may not drive another key's control, and a button control cannot be bound to a value
    // between 0 and 1.
    EXPECT_THROW(KeyboardSource({KeyboardSource::Bind("q", "key.w", 1.0f)}), std::invalid_argument);
    EXPECT_THROW(KeyboardSource({KeyboardSource::Bind("q", "right.one", 0.5f)}), std::invalid_argument);
}

TEST_F(DeviceLayer, WithoutSourcesEveryControlKeepsItsDefault) {
    input.RemoveSource(*timeline);
    world.RunFrames(3);
    // The comparison covers the whole state. The defaults are not all 0: the checks below find the
    // right hand tracked and the headset present with no source at all.
    EXPECT_EQ(input.state(), DeviceState{});
    EXPECT_TRUE(input.GetJoystickNames().empty());
    EXPECT_TRUE(input.xr().IsTracked(XRNode::RightHand));
    EXPECT_TRUE(input.headset().isHmdPresent());
}

}  // namespace
