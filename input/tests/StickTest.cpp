// The flight-stick mapping, the stick alias table, the 2D-axis mover and the older input
// readers (the named-axes hub and the two axis readers).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/data/tests/TempFolder.h"
#include "engine/input/XRRuntime.h"
#include "input/DefaultPlatformInput.h"
#include "input/InputAbstraction.h"
#include "input/InputMapper.h"
#include "input/MoveRelativeTo2DAxis.h"
#include "input/QuestPlatformInput.h"
#include "input/S_Rift_InputManager.h"
#include "input/tests/HubFixture.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/GlobalSettings.h"

namespace {

using inputtest::HubFixture;
using ZELT::Input::InputAbstraction;
using ZELT::Input::InputMapper;
using Alias = InputAbstraction::AxisAlias;
using Hand = InputAbstraction::Handedness;

// The settings store in a folder of its own; the held flag restored after each test.
struct StickFixture : HubFixture {
    // Members are destroyed after the destructor's body has run, so the folder still exists while
    // the body resets the store and moves the path away.
    engine::testing::TempFolder temp;
    // Taken when the fixture is built, before a test body can change the flag. The flag is static
    // and would otherwise carry over into later tests.
    bool gyroBefore = VXA::Ground::PersistentLandingSettings::usingGyro;
    // The path is set before the store is reset, so settings used after the reset belong to the
    // temporary folder and not to the one in use before.
    StickFixture() {
        engine::DataFolders::SetPersistentDataPath(temp.path());
        engine::SavedSettings::ResetDefault();
    }
    // Undoes the constructor: the store is dropped while the path still points at the temporary
    // folder, and the path is cleared last.
    ~StickFixture() override {
        VXA::Ground::PersistentLandingSettings::usingGyro = gyroBefore;
        engine::SavedSettings::ResetDefault();
        engine::DataFolders::SetPersistentDataPath({});
    }
};

TEST(InputMapperAngles, SanitizeAngle) {
    // The result lies above -180 and up to 180, so the half turn has one form: both -180 and 540
    // give 180. Just past it the sign flips, as 181 - 360 = -179.
    const struct {
        float in, out;
    } rows[] = {{-180, 180}, {540, 180}, {-190, 170}, {180, 180}, {181, -179}, {-179, -179}, {720, 0}, {-15, -15}};
    for (const auto& row : rows) EXPECT_FLOAT_EQ(InputMapper::SanitizeAngle(row.in), row.out) << row.in;
}

// With the gyro flag on, the right hand's rotation acts as the stick. An angle is divided by the
// full travel, its sign is turned round, and the result is held between -1 and 1.
TEST_F(StickFixture, HandRollDrivesRollAndSaturates) {
    VXA::Ground::PersistentLandingSettings::usingGyro = true;
    auto& mapper = world.CreateObject("Orbiter").AddComponent<InputMapper>();
    // Full travel is 30 degrees: z = -15 gives 0.5, and z = -45 would give 1.5 but stops at 1. On
    // the pitch side x = 10 gives -1/3 and x = -40 stops at 1.
    const struct {
        float x, z;
        float roll, pitch;
    } rows[] = {{0, -15, 0.5f, 0}, {0, -45, 1, 0}, {0, 180, -1, 0}, {10, 0, 0, -1.0f / 3}, {-40, 15, -0.5f, 1}};
    // Starts at 0 because no frame has run yet; the mapper starts and answers within the first
    // row's frame.
    int n = 0;
    for (const auto& row : rows) {
        // Both angles are written for each row, so nothing of the previous row leaks into the
        // next.
        timeline->At(Read(n), "right.rotation.x", row.x).At(Read(n), "right.rotation.z", row.z);
        world.RunFrame();
        ++n;
        EXPECT_NEAR(mapper.RollInput(), row.roll, 1e-4f) << row.x << " " << row.z;
        EXPECT_NEAR(mapper.PitchInput(), row.pitch, 1e-4f) << row.x << " " << row.z;
    }
    // The hand still stands at z = 15 from the last row, so a zero here comes from the missing
    // travel and not from a hand at rest.
    mapper.MaxStickRoll = 0.0f;
    world.RunFrame();
    EXPECT_EQ(mapper.RollInput(), 0.0f) << "no travel, no input (and no division by zero)";
}

TEST_F(StickFixture, ThumbstickForwardFollowsTheInvertSetting) {
    // Turns the hand rotation off as a source, so the left thumbstick drives the mapper.
    VXA::Ground::PersistentLandingSettings::usingGyro = false;
    auto& mapper = world.CreateObject("Orbiter").AddComponent<InputMapper>();
    // Set once and held for both rows, so the invert setting is the only thing that changes
    // between them.
    timeline->At(0, "left.stick.y", 1.0f).At(0, "left.stick.x", -0.5f);
    const struct {
        bool invert;
        float pitch;
    } rows[] = {{true, -1}, {false, 1}};
    for (const auto& row : rows) {
        // The same mapper is kept while the setting changes, so the mapper has to pick up the new
        // value in the next frame and may not hold on to the one it started with.
        VXA::Data::GlobalSettings::SetFlightInvertY(row.invert);
        world.RunFrame();
        EXPECT_NEAR(mapper.PitchInput(), row.pitch, 1e-5f) << row.invert;
        // Inverting touches the pitch alone; the roll follows the stick's x in both rows.
        EXPECT_NEAR(mapper.RollInput(), -0.5f, 1e-5f);
        // The drawn stick scales the inputs by 30 degrees: a roll of -0.5 gives -15, and a pitch
        // of 1 or -1 gives a full tilt either way.
        const engine::Quaternion expected = engine::Quaternion::Euler(row.pitch * 30.0f, 0.0f, -15.0f);
        // The angle between the rotations is compared, not their components, because a quaternion
        // and its negative describe the same rotation.
        EXPECT_LT(engine::Quaternion::Angle(mapper.VirtualStickRotation(), expected), 1e-2f);
    }
}

TEST_F(HubFixture, AliasTableAndTheDaydreamVariant) {
    // On daydream each alias takes the name of the other axis. The left hand just swaps its two
    // stick names, while the right hand gets names of its own.
    const struct {
        Alias alias;
        Hand hand;
        const char* plain;
        const char* daydream;
    } rows[] = {
        {Alias::X, Hand::RIGHT, "RightStick_X_Editor", "VR_Primary2DAxis_InvY_Right"},
        {Alias::Y, Hand::RIGHT, "RightStick_Y_Editor", "VR_Primary2DAxis_InvX_Right"},
        {Alias::X, Hand::LEFT, "LeftStick_X", "LeftStick_Y"},
        {Alias::Y, Hand::LEFT, "LeftStick_Y", "LeftStick_X"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(InputAbstraction::AliasToControlString(row.alias, row.hand), row.plain);
        // Before that runtime is loaded, both lookups give the same name.
        EXPECT_EQ(InputAbstraction::AliasToControlStringSDKSpecific(row.alias, row.hand), row.plain);
    }
    // An unknown alias gives an empty name instead of an exception, unlike an unknown axis in the
    // processors' GetAxis.
    EXPECT_EQ(InputAbstraction::AliasToControlString(static_cast<Alias>(5), Hand::LEFT), "");
    // The device is listed as supported before it is loaded by name, and a frame runs before the
    // names are checked.
    input.xr().SetSupportedDevices({"Oculus", "daydream"});
    input.xr().LoadDeviceByName("daydream");
    world.RunFrame();
    for (const auto& row : rows) {
        EXPECT_EQ(InputAbstraction::AliasToControlStringSDKSpecific(row.alias, row.hand), row.daydream);
        // The plain lookup ignores the runtime, so code that uses it keeps the unswapped names
        // even now.
        EXPECT_EQ(InputAbstraction::AliasToControlString(row.alias, row.hand), row.plain);
    }
    EXPECT_EQ(InputAbstraction::AliasToControlStringSDKSpecific(static_cast<Alias>(5), Hand::LEFT), "");
    // The axes swap on that runtime unless the SDK-specific names are ignored.
    timeline->At(Read(1), "left.stick.x", 0.8f);
    world.RunFrame();
    // The expected value is taken from the input layer itself, so the test need not repeat its
    // filtering. The next check makes sure it is not zero, or the comparisons below would prove
    // nothing.
    const float filtered = input.GetAxis("LeftStick_X");
    EXPECT_GT(filtered, 0.5f);
    // The last argument set to true ignores the SDK-specific names, so X reads the stick's x.
    EXPECT_FLOAT_EQ(InputAbstraction::GetAxis(Alias::X, Hand::LEFT, true), filtered);
    // With the swap in force, alias Y reads LeftStick_X and gets the deflection, while alias X
    // below reads the untouched LeftStick_Y.
    EXPECT_FLOAT_EQ(InputAbstraction::GetAxis(Alias::Y, Hand::LEFT, false), filtered);
    EXPECT_NEAR(InputAbstraction::GetAxis(Alias::X, Hand::LEFT, false), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(InputAbstraction::m_FireTriggerThreshold, 0.75f);
    EXPECT_EQ(InputAbstraction::m_EditorSuffix(), "_Editor");
}

TEST_F(HubFixture, PreferedHand) {
    // The left hand is preferred when it is tracked and the right one is not. With both or neither
    // tracked the answer is the right hand, so there is always one to use.
    const struct {
        int left, right;
        Hand hand;
    } rows[] = {{2, 0, Hand::LEFT}, {1, 0, Hand::LEFT}, {2, 2, Hand::RIGHT}, {0, 0, Hand::RIGHT}, {0, 2, Hand::RIGHT}};
    int n = 0;
    for (const auto& row : rows) {
        // Both hands are written in each row, since a control keeps its last value.
        timeline->At(Read(n), "left.tracking", static_cast<float>(row.left))
            .At(Read(n), "right.tracking", static_cast<float>(row.right));
        world.RunFrame();
        ++n;
        EXPECT_EQ(InputAbstraction::PreferedHand(), row.hand) << row.left << " " << row.right;
    }
}

TEST_F(HubFixture, MoverFollowsTheStickInItsHorizontalPlane) {
    engine::Object& o = world.CreateObject("Marker");
    // The three start values tell the axes apart afterwards: x and z must be replaced by the
    // stick's offset, and the height of 2 must survive.
    o.transform().SetLocalPosition(engine::Vector3{9, 2, 9});
    auto& mover = o.AddComponent<ZELT::Input::MoveRelativeTo2DAxis>();
    // A negative amplitude would mirror the movement; it is given here to show that the sign is
    // dropped.
    mover.amplitudeMaxX = -2.0f;
    mover.amplitudeMaxY = 3.0f;
    mover.hand = Hand::LEFT;
    timeline->At(0, "left.stick.x", 0.5f).At(0, "left.stick.y", -1.0f);
    world.RunFrame();
    EXPECT_EQ(mover.amplitudeMaxX, 2.0f) << "made positive when it starts";
    const engine::Vector3 p = o.transform().localPosition();
    // The expected value goes through the layer's own filter, so it holds whatever the dead zone
    // does to 0.5.
    EXPECT_FLOAT_EQ(p.x, input.GetAxis("LeftStick_X") * 2.0f);
    // Guards the line above, which would also hold if both sides were zero.
    EXPECT_GT(p.x, 0.5f);
    EXPECT_EQ(p.y, 2.0f);
    // The stick's y moves the object along z: -1 x 3 = -3, at full deflection.
    EXPECT_NEAR(p.z, -3.0f, 1e-4f);
}

TEST_F(HubFixture, OlderHubReadsNamedAxesWithItsOwnRows) {
    auto& old = world.CreateObject("Rift").AddComponent<ZELT::Input::S_Rift_InputManager>();
    std::vector<std::string> seen;
    // The text is copied into the callback because the callback outlives this call. The list is
    // captured by reference, so it must live as long as frames are run.
    auto note = [&](std::string s) { return engine::Delegate<>([&seen, s] { seen.push_back(s); }); };
    old.RegisterAction(InputButtonType::Select, InputPressType::Down, note("select down"), true);
    old.RegisterAction(InputButtonType::Select, InputPressType::Up, note("select up"), true);
    old.RegisterAction(InputButtonType::RightTrigger, InputPressType::Down, note("right down"), true);
    // This hub has no events for Button0 and Options, and says so with false. A value outside the
    // enum is a different case and throws.
    EXPECT_FALSE(old.RegisterAction(InputButtonType::Button0, InputPressType::Down, note("b0"), true));
    EXPECT_FALSE(old.RegisterAction(InputButtonType::Options, InputPressType::Down, note("opt"), true));
    EXPECT_THROW(old.RegisterAction(static_cast<InputButtonType>(40), InputPressType::Down, note("x"), true),
                 std::out_of_range);
    // The left trigger (chained into Select) above 0.2; the right one scaled by 0.5 stays below.
    timeline->At(0, "joystick.axis9", 0.3f).At(0, "joystick.axis10", 0.3f);
    world.RunFrame();
    // The left trigger's 0.3 passes the limit of 0.2, while the right one counts as 0.15.
    EXPECT_EQ(seen, (std::vector<std::string>{"select down"}));
    EXPECT_TRUE(old.leftSelect);
    EXPECT_FALSE(old.rightSelect) << "0.3 x 0.5 is not above 0.2";
    // The right axis now gives 0.5 x 0.5 = 0.25 and passes the limit, while the left trigger
    // returns to 0 in the same read.
    timeline->At(Read(1), "joystick.axis10", 0.5f).At(Read(1), "joystick.axis9", 0.0f);
    seen.clear();
    world.RunFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"select up", "right down"})) << "the right select is not chained";
    // Button0 raises the Select events and latches selectButton.
    timeline->At(Read(2), "joystick.button0", 1.0f);
    seen.clear();
    world.RunFrame();
    // The right trigger is still held but adds nothing, since its Down is not raised again.
    EXPECT_EQ(seen, (std::vector<std::string>{"select down"}));
    EXPECT_TRUE(old.selectButton);
    EXPECT_EQ(old.GetSelectLetter(), "Space");
    // GetAxis scales and shifts, giving about 0.75, whereas the row above used the scaled value
    // without the shift. The tolerance leaves room for the small effect of the dead zone.
    EXPECT_NEAR(old.GetAxis(InputAxisType::RightTrigger), 0.5f * 0.5f + 0.5f, 1e-3f);
}

TEST_F(HubFixture, AxisReadersOfTheNamedAxesAndTheHeadsetSdk) {
    auto& reader = world.CreateObject("Default").AddComponent<DefaultPlatformInput>();
    auto& quest = world.CreateObject("Quest").AddComponent<QuestPlatformInput>();
    // The two sources of the left trigger get different values, 0.4 and 0.6, so the result tells
    // which of them was read.
    timeline->At(0, "joystick.axis9", 0.4f).At(0, "left.trigger", 0.6f).At(0, "right.stick.y", 0.05f);
    timeline->At(0, "left.stick.x", 0.3f);
    world.RunFrame();
    // The remap turns 0.4 into about 0.7.
    EXPECT_NEAR(reader.GetAxis(InputAxisType::LeftTrigger), 0.4f * 0.5f + 0.5f, 1e-3f) << "remapped like the right";
    EXPECT_FLOAT_EQ(reader.GetAxis(InputAxisType::LeftStick_X), input.GetAxis("LeftStick_X")) << "by name alone";
    EXPECT_GT(reader.GetAxis(InputAxisType::LeftStick_X), 0.1f);
    reader.InputDevices = ZELT::Input::S_InputManager::InputDevice::Oculus_Touch;
    // The suffix is worked out from the family, so the family has to be set first and this call
    // has to follow. Afterwards the reader takes the trigger from the headset control, without the
    // remap.
    reader.SetEditorSuffix();
    EXPECT_EQ(reader.editorSuffix, "");
    EXPECT_NEAR(reader.GetAxis(InputAxisType::LeftTrigger), 0.6f, 1e-3f);
    EXPECT_THROW(reader.GetAxis(static_cast<InputAxisType>(8)), std::out_of_range);

    // The hub's headset processor would return 0 for so small a value; this reader hands it on.
    EXPECT_FLOAT_EQ(quest.GetAxis(InputAxisType::RightStick_Y), 0.05f) << "no dead zone";
    EXPECT_FLOAT_EQ(quest.GetAxis(InputAxisType::LeftStick_X), 0.3f);
    EXPECT_FLOAT_EQ(quest.GetAxis(InputAxisType::LeftTrigger), 0.6f);
    // The left stick stands at 0.3, yet the DPad axis stays 0, so this reader does not copy the
    // stick to it as the headset processor does.
    EXPECT_FLOAT_EQ(quest.GetAxis(InputAxisType::DPad_X), 0.0f);
    try {
        quest.GetAxis(static_cast<InputAxisType>(9));
        // Reached when no exception comes; without it the test would pass with the message
        // unchecked.
        ADD_FAILURE() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("axisType"), std::string::npos);
    }
}

}  // namespace
