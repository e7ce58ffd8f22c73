// The joined path: a head camera on a tracked-pose driver, fed by an input timeline, looks at
// three gaze buttons of an option group in turn and presses the right trigger on each; the
// hub's select events and held flag, the stick mapping from the right hand and the haptics log.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/TrackedPoseDriver.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "input/CameraGazeBehaviour.h"
#include "input/Haptics.h"
#include "input/InputMapper.h"
#include "input/S_InputManager.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/UIController.h"
#include "shell/interaction/GazeButton.h"
#include "shell/interaction/GazeToggle.h"

namespace {

using V = std::vector<std::string>;

// Members are built in order and destroyed in reverse, so world stands first: input is constructed
// from it and must go before it. The raw pointers refer to components created in world and own
// nothing. The log is one list for gaze, group and sound entries, so a test can check their order
// against each other.
struct AcceptanceWorld : ::testing::Test {
    engine::World world;
    engine::InputSystem input{world};
    std::shared_ptr<engine::InputTimeline> timeline = std::make_shared<engine::InputTimeline>();
    ZELT::Input::S_InputManager* hub = nullptr;
    engine::AudioSource* uiSource = nullptr;
    std::vector<ZELT::UI::GazeButton*> buttons;
    ZELT::UI::GazeToggle* group = nullptr;
    ZELT::Input::InputMapper* mapper = nullptr;
    V log;

    AcceptanceWorld() {
        input.AddSource(timeline);
        // The head starts pitched 60 degrees down. At the buttons' depth of 0.5 the ray is then
        // about 0.87 below the centre line, while the boxes reach down only 0.1, so the first
        // frame starts no gaze.
        timeline->At(0, "head.tracking", 2).At(0, "head.position.x", 0).At(0, "head.position.y", 0);
        timeline->At(0, "head.position.z", 0).At(0, "head.rotation.x", 60);  // looking at the floor
        // The batch lives until the constructor ends, so the components become active with their
        // sounds, overlays, layer mask and option list already set.
        auto batch = world.DeferActivation();
        hub = &world.CreateObject("InputManager").AddComponent<ZELT::Input::S_InputManager>();
        engine::Object& ui = world.CreateObject("UIController");
        uiSource = &ui.AddComponent<engine::AudioSource>();
        uiSource->SetPlayOnAwake(false);
        auto& controller = ui.AddComponent<ZELT::UI::UIController>();
        // Clips of 60 s far outlast the 39 frames of the test, so no sound ends while Played is
        // counting voices.
        controller.hoverSound = engine::AudioClip::WithLength("hover", 60.0);
        controller.confirmSound = engine::AudioClip::WithLength("confirm", 60.0);

        engine::Object& head = world.CreateObject("Head Camera");
        head.AddComponent<engine::TrackedPoseDriver>(engine::TrackedPoseDriver::TrackedPose::Head,
                                                     engine::TrackedPoseDriver::TrackingType::RotationAndPosition);
        auto& gaze = head.AddComponent<ZELT::Input::Gaze::CameraGazeBehaviour>();
        engine::Object& cross = world.CreateObject("CrossHair", &head.transform());
        gaze.SetCrossHair(&cross.transform());
        // The gaze ray is limited to layer 5, the layer each button is put on below; a button on
        // another layer would not be met.
        gaze.uiInteractionLayer = engine::LayerMask::LayerBit(5);

        engine::Object& menu = world.CreateObject("Menu");
        group = &menu.AddComponent<ZELT::UI::GazeToggle>();
        group->OnOptionSelectedInt = [this](int i) { log.push_back("chosen " + std::to_string(i)); };
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            engine::Object& o = world.CreateObject(names[i]);
            o.SetLayer(5);
            // The centres lie at x = -0.3, 0 and 0.3. Boxes 0.2 wide leave gaps of 0.1 between
            // them, so the ray cannot be on two buttons at once.
            o.transform().SetPosition(engine::Vector3{0.3f * static_cast<float>(i - 1), 0, 0.5f});
            o.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.2f, 0.2f, 0.02f});
            auto& overlay = o.AddComponent<engine::MeshRenderer>();
            overlay.SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Color"));
            auto& b = o.AddComponent<ZELT::UI::GazeButton>();
            b.overlay.Reset(&overlay);
            // The callbacks outlive the loop pass, so each captures its own copy of the name.
            const std::string n = names[i];
            b.OnGazeStart.Add([this, n] { log.push_back(n + " start"); });
            b.OnGazeEnd.Add([this, n] { log.push_back(n + " end"); });
            b.OnGazeSelectDown.Add([this, n] { log.push_back(n + " select"); });
            buttons.push_back(&b);
            // The position in this list is the index the group reports, so A, B and C are 0, 1 and
            // 2.
            group->toggleOptions.emplace_back(&b);
        }
        mapper = &world.CreateObject("Orbiter").AddComponent<ZELT::Input::InputMapper>();
    }

    // Gives the time of the n-th frame counted from 0, for stamping timeline entries: Read(4) is
    // four frame steps after the start, the time at which the fifth RunFrame reads its input.
    double Read(int n) const { return n * static_cast<double>(world.frameDelta()); }
    int Played(const std::string& clip) const {
        int count = 0;
        for (const auto& v : uiSource->voices())
            if (v.oneShot && v.clip && v.clip->name() == clip) ++count;
        return count;
    }
    // Runs a frame and notes the sounds started in it.
    void Frame() {
        // Comparing counts around the frame finds new sounds without a hook in the source. The
        // sound entries therefore follow all callback entries of the same frame, and a clip adds
        // at most one entry per frame.
        const int hover = Played("hover"), confirm = Played("confirm");
        world.RunFrame();
        if (Played("hover") > hover) log.push_back("hover sound");
        if (Played("confirm") > confirm) log.push_back("confirm sound");
    }
};

TEST_F(AcceptanceWorld, LookingAtThreeButtonsAndPressingTheRightTrigger) {
    // The setting is static and outlives the fixture, so the old value is kept here and written
    // back as the last step.
    const bool gyro = VXA::Ground::PersistentLandingSettings::usingGyro;
    VXA::Ground::PersistentLandingSettings::usingGyro = true;
    // The angle to an outer button's centre, about 31 degrees; the factor k - 1 in the loop turns
    // it into -31, 0 and 31 for A, B and C.
    const float yaw = std::atan2(0.3f, 0.5f) * engine::Mathf::Rad2Deg;
    // Ten frames per button: look at it from frame 10k + 1, press on 10k + 4, release on 10k + 6.
    for (int k = 0; k < 3; ++k) {
        const int f = 10 * k + 1;
        timeline->At(Read(f), "head.rotation.x", 0).At(Read(f), "head.rotation.y", yaw * static_cast<float>(k - 1));
        timeline->At(Read(f + 3), "right.trigger", 1).At(Read(f + 5), "right.trigger", 0);
    }
    // Looking down again after the last button's ten frames brings the closing "C end".
    timeline->At(Read(31), "head.rotation.x", 60);
    // These frames take reads 0 to 34, which is why the next entries are stamped from Read(35) on.
    for (int i = 0; i < 35; ++i) Frame();
    // Moving the gaze straight to the next button ends the old gaze before the new one starts, so
    // "A end" precedes "B start". The selection is logged ahead of the group's choice.
    EXPECT_EQ(log, (V{"A start", "hover sound", "A select", "chosen 0", "confirm sound", "A end", "B start",
                      "hover sound", "B select", "chosen 1", "confirm sound", "B end", "C start", "hover sound",
                      "C select", "chosen 2", "confirm sound", "C end"}));
    // Choosing C must have deselected A and B, although the gaze had left them long before.
    EXPECT_FALSE(buttons[0]->selected());
    EXPECT_FALSE(buttons[1]->selected());
    EXPECT_TRUE(buttons[2]->selected());
    EXPECT_EQ(group->currentSelection, 2);
    const engine::Color pressed = buttons[2]->pressedColor;
    EXPECT_NEAR(buttons[2]->overlayColor().g, pressed.g, 1e-4f) << "the choice stays pressed";
    EXPECT_NEAR(buttons[0]->overlayColor().g, buttons[0]->defaultColor.g, 1e-4f);

    // Both triggers: Select twice while selectButton holds.
    int selects = 0;
    hub->RegisterAction(InputButtonType::Select, InputPressType::Down, engine::Delegate<>([&] { ++selects; }), true);
    timeline->At(Read(35), "left.trigger", 1).At(Read(35), "right.trigger", 1);
    // The releases fall one frame apart, so the middle frame shows whether the held flag follows
    // both triggers or drops with the first release.
    timeline->At(Read(36), "left.trigger", 0).At(Read(37), "right.trigger", 0);
    Frame();
    EXPECT_EQ(selects, 2);
    EXPECT_TRUE(hub->selectButton);
    Frame();
    EXPECT_TRUE(hub->selectButton) << "the right trigger still holds";
    Frame();
    EXPECT_FALSE(hub->selectButton);
    // Neither the held frame nor the releases may count as another press.
    EXPECT_EQ(selects, 2);

    // The right hand rolled by -15 degrees: half roll.
    timeline->At(Read(38), "right.rotation.z", -15);
    Frame();
    EXPECT_NEAR(mapper->RollInput(), 0.5f, 1e-4f);
    EXPECT_NEAR(mapper->PitchInput(), 0.0f, 1e-4f);

    // The log is emptied first so that the size check below counts only the two buzzes of this
    // call.
    input.xr().ClearHapticLog();
    ZELT::Input::Haptics::BuzzBothHands(0.03f, 0.7f);
    const auto& haptics = input.xr().hapticLog();
    ASSERT_EQ(haptics.size(), 2u);
    EXPECT_EQ(haptics[0].node, engine::XRNode::LeftHand);
    EXPECT_EQ(haptics[1].node, engine::XRNode::RightHand);
    EXPECT_FLOAT_EQ(haptics[1].amplitude, 0.7f);
    VXA::Ground::PersistentLandingSettings::usingGyro = gyro;
}

}  // namespace
