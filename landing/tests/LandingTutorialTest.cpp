// The landing tutorial's pages, closing and late releases, and the preset picker's list, saved
// index, D-pad repeat and refused entries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "flight/scenery/SceneryDescriptor.h"
#include "input/S_InputManager.h"
#include "landing/LandingTutorial.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/PresetChooser.h"
#include "landing/data/PersistentLandingSettings.h"

namespace {

using Selection = VXA::Ground::LandingSelector::SelectionSettings;

// The picture's content does not matter. The sprite's name is what the tests compare to see which
// page is showing.
std::shared_ptr<engine::ui::Sprite> Picture(const char* name) {
    return engine::ui::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), name);
}

// The bool "on" starts true, so reading it as false later shows that the tutorial cleared it. The
// trigger "go" starts unset for the same kind of check.
std::shared_ptr<engine::AnimatorController> ScreenController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->parameters.push_back({"on", engine::AnimatorControllerParameterType::Bool, 0.0f, 0, true});
    c->parameters.push_back({"go", engine::AnimatorControllerParameterType::Trigger, 0.0f, 0, false});
    return c;
}

// The tutorial with its panel, pictures, icon places, animators and player objects, in a world
// of 0.1 s frames with the input hub.
struct TutorialScene {
    engine::World world;
    ZELT::Input::S_InputManager* hub = nullptr;
    LandingTutorial* tutorial = nullptr;
    engine::Object *panel = nullptr, *blocker = nullptr, *appControl = nullptr, *playerView = nullptr,
                   *pvvView = nullptr, *uiCam = nullptr;
    engine::ui::Image* info = nullptr;
    engine::Transform* icon = nullptr;
    engine::Animator *screen = nullptr, *sphere = nullptr;
    std::shared_ptr<engine::ui::Sprite> editor = Picture("Editor"), joystick = Picture("Joystick"),
                                        gyro = Picture("Gyro"), second = Picture("Second");

    TutorialScene() {
        engine::Time::SetTimeScale(1.0f);
        world.SetFrameDelta(0.1f);
        // The hub is created before activation is deferred, so it is already in place when the
        // tutorial becomes active.
        hub = &world.CreateObject("InputManager").AddComponent<ZELT::Input::S_InputManager>();
        // Held until the constructor ends, so the tutorial does not become active before all its
        // fields below are assigned.
        auto batch = world.DeferActivation();
        auto object = [&](const char* name, bool active) -> engine::Object& {
            engine::Object& o = world.CreateObject(name);
            o.SetActive(active);
            return o;
        };
        // The panel and the player objects start inactive, while the blocker and the interface
        // camera start active. Each later check of these states is thus a change the tutorial
        // made.
        panel = &object("Panel", false);
        info = &world.CreateObject("InfoImage", &panel->transform()).AddComponent<engine::ui::Image>();
        info->SetSprite(editor);
        blocker = &object("ButtonBlocker", true);
        appControl = &object("AppControl", false);
        playerView = &object("PlayerView", false);
        pvvView = &object("PlayerPVVView", false);
        uiCam = &object("UICam", true);
        screen = &object("InstructionScreen", true).AddComponent<engine::Animator>();
        screen->SetController(ScreenController());
        sphere = &object("BGSphere", true).AddComponent<engine::Animator>();
        sphere->SetController(ScreenController());
        icon = &object("ButtonIcon", true).transform();
        // A position that no page uses. Reading 9 later means the icon was never moved.
        icon->SetPosition({9.0f, 9.0f, 9.0f});
        tutorial = &object("Tutorial", true).AddComponent<LandingTutorial>();
        tutorial->AppControl = appControl;
        tutorial->PlayerView = playerView;
        tutorial->PlayerPVVView = pvvView;
        tutorial->UICam = uiCam;
        tutorial->BGSphere = sphere;
        tutorial->InstructionScreenAnim = screen;
        tutorial->panel = panel;
        tutorial->buttonBlocker1 = blocker;
        tutorial->InfoImage = info;
        tutorial->JoystickImage = joystick;
        tutorial->GyroImage = gyro;
        tutorial->InfoImage2 = second;
        tutorial->buttonIcon = icon;
        // The page places are at x = 1 and x = 2, so the icon's x alone tells which page it was
        // put on.
        for (size_t i = 0; i < 2; ++i) {
            engine::Transform& place = object(i == 0 ? "IconPage1" : "IconPage2", true).transform();
            place.SetPosition({static_cast<float>(i) + 1.0f, 0.0f, 0.0f});
            tutorial->buttonIconPositions[i] = &place;
        }
    }
    // The time scale and the landing settings are static, so they are put back for the next scene.
    ~TutorialScene() {
        engine::Time::SetTimeScale(1.0f);
        VXA::Ground::PersistentLandingSettings::SetLandingSettings(nullptr);
    }
    // Raises the hub's event directly, without a frame in between, so its effect can be checked
    // right after the call.
    void Release() { hub->OnRightSelectButtonUp.Raise(); }
    // Runs frames until `seconds` of unscaled time have passed since the start.
    void RunTo(double seconds) {
        // Waits on unscaled time, so it also ends while the game is paused. The small tolerance
        // allows for rounding in the sum of 0.1 s frames, which might otherwise cost one frame
        // more.
        world.RunUntil([&] { return engine::Time::unscaledTimeAsDouble() >= seconds - 1e-6; });
    }
};

TEST(LandingTutorial, FirstPagePictureFollowsTheHeldSelection) {
    struct Case {
        const char* what;
        bool held;
        bool gyro;
        const char* picture;
        float iconX;
    };
    for (const Case& c :
         {Case{"no selection keeps the editor's picture and icon", false, true, "Editor", 9.0f},
          Case{"gyro flying", true, true, "Gyro", 1.0f}, Case{"stick flying", true, false, "Joystick", 1.0f}}) {
        SCOPED_TRACE(c.what);
        const bool gyroBefore = VXA::Ground::PersistentLandingSettings::usingGyro;
        // Set before the scene is built and restored at the end of the round, because the flag is
        // static and shared with other tests.
        VXA::Ground::PersistentLandingSettings::usingGyro = c.gyro;
        TutorialScene s;
        // The selection is put in place after the tutorial was built but before the first frame,
        // so it is there by the time frames run.
        VXA::Ground::PersistentLandingSettings::SetLandingSettings(c.held ? std::make_shared<Selection>() : nullptr);
        s.RunTo(0.5);
        EXPECT_EQ(s.info->sprite()->name(), c.picture);
        EXPECT_FLOAT_EQ(s.icon->position().x, c.iconX);
        EXPECT_FALSE(s.panel->activeSelf()) << "the panel shows after 1 s";
        // Half a frame beyond 1 s, so the check does not depend on how the sum of frames rounds at
        // exactly 1 s.
        s.RunTo(1.05);
        EXPECT_TRUE(s.panel->activeSelf());
        VXA::Ground::PersistentLandingSettings::usingGyro = gyroBefore;
    }
}

// Releases in the first 3 s do nothing, even with the game paused (the delay is unscaled); the
// first later release turns the page, the second closes, and the closing runs once.
TEST(LandingTutorial, PagesCloseAndLateReleases) {
    TutorialScene s;
    // With the game clock stopped, a delay measured in scaled time would never end and the blocker
    // below would stay on.
    engine::Time::SetTimeScale(0.0f);
    s.RunTo(2.9);
    s.Release();
    EXPECT_FALSE(s.tutorial->_loadLanding);
    EXPECT_EQ(s.info->sprite()->name(), "Editor");
    EXPECT_TRUE(s.blocker->activeSelf());
    s.RunTo(3.05);
    EXPECT_FALSE(s.blocker->activeSelf());
    engine::Time::SetTimeScale(1.0f);

    // The first release that counts only turns the page: it swaps the picture, moves the icon to
    // the second place at x = 2, and leaves closing() false.
    s.Release();
    EXPECT_TRUE(s.tutorial->_loadLanding);
    EXPECT_EQ(s.info->sprite()->name(), "Second");
    EXPECT_FLOAT_EQ(s.icon->position().x, 2.0f);
    EXPECT_FALSE(s.tutorial->closing());

    // All later times are offsets from this release. The steps add up: the panel goes after 0.5 s,
    // and the player objects appear at 0.5 + 1 = 1.5 s.
    const double closedAt = engine::Time::unscaledTimeAsDouble();
    s.Release();
    EXPECT_TRUE(s.tutorial->closing());
    EXPECT_FALSE(s.screen->GetBool("on"));
    // Comes while the closing is already running and must not start another one.
    s.Release();
    // The info image is a child of the panel, so from here on neither s.panel nor s.info may be
    // used.
    s.RunTo(closedAt + 0.7);
    EXPECT_EQ(s.world.Find("Panel"), nullptr) << "the panel is destroyed after 0.5 s";
    EXPECT_FALSE(s.appControl->activeSelf()) << "the player objects wait 1 s more";
    s.RunTo(closedAt + 1.65);
    EXPECT_TRUE(s.appControl->activeSelf());
    EXPECT_TRUE(s.playerView->activeSelf());
    EXPECT_TRUE(s.pvvView->activeSelf());
    // The sphere's trigger is a step of its own: still unset at 1.65 s, when the player objects
    // are already on, and set by 1.85 s. The interface camera goes off after that.
    EXPECT_FALSE(s.sphere->IsTriggerSet("go"));
    s.RunTo(closedAt + 1.85);
    EXPECT_TRUE(s.sphere->IsTriggerSet("go"));
    EXPECT_TRUE(s.uiCam->activeSelf());
    s.RunTo(closedAt + 2.4);
    EXPECT_FALSE(s.uiCam->activeSelf());

    // A second closing would switch the interface camera off again.
    s.uiCam->SetActive(true);
    s.Release();
    s.RunTo(closedAt + 5.0);
    EXPECT_TRUE(s.uiCam->activeSelf());
}

TEST(LandingTutorial, DisablingDropsTheTrigger) {
    TutorialScene s;
    s.RunTo(3.05);
    // Disabling must drop the subscription to the release event; otherwise the hub would still
    // reach the tutorial and turn the page.
    s.tutorial->SetEnabled(false);
    s.Release();
    EXPECT_FALSE(s.tutorial->_loadLanding);
    s.tutorial->SetEnabled(true);
    s.Release();
    EXPECT_FALSE(s.tutorial->_loadLanding) << "enabled again, it waits 3 s again";
    // RunTo takes a point in time and not a duration, so the new 3 s wait is added to the current
    // time.
    s.RunTo(engine::Time::unscaledTimeAsDouble() + 3.05);
    s.Release();
    EXPECT_TRUE(s.tutorial->_loadLanding);
}

// ---- The preset picker ----

// Sets controls of the device layer at each read.
struct Pad : engine::InputSource {
    float dpadY = 0.0f;
    bool up = false, space = false;
    // Writes all three controls at every read, so setting a member back to its default releases
    // that control at the next frame.
    void Feed(engine::DeviceState& state, double) override {
        state.Set(*engine::FindControl("left.stick.y"), dpadY);
        state.Set(engine::KeyControl(engine::KeyCode::UpArrow), up ? 1.0f : 0.0f);
        state.Set(engine::KeyControl(engine::KeyCode::Space), space ? 1.0f : 0.0f);
    }
};

// The name the template is registered under and which a preset has to give to be found. It is not
// the same text as the descriptor's own SceneryName.
constexpr const char* kSite = "PickerSite Night";

// A picker over a scenery template with two runways, with a settings folder of its own and a pad
// whose state each test sets directly.
class PresetPicker : public testing::Test {
protected:
    std::filesystem::path folder, previous;
    engine::World world;
    engine::InputSystem input{world};
    std::shared_ptr<Pad> pad = std::make_shared<Pad>();
    OrbiterBehaviour* controller = nullptr;
    PresetChooser* chooser = nullptr;
    engine::ui::Text* title = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        previous = engine::DataFolders::PersistentDataPath();
        folder = std::filesystem::temp_directory_path() / ("preset-picker-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        engine::SavedSettings::ResetDefault();
        engine::Time::SetTimeScale(1.0f);
        world.SetFrameDelta(0.1f);
        input.AddSource(pad);
        // The scenery exists only as a template that builds a descriptor with two runways. Valid
        // runway indexes are therefore 0 and 1.
        engine::Templates::Register(kSite, [](engine::World& w, engine::Object& root) {
            auto& scenery = root.AddComponent<KORV::SceneryDescriptor>();
            scenery.SceneryName = "Picker Site";
            scenery.TimeOfDay = KORV::SceneryDescriptor::TIME_OF_DAY::NIGHT;
            for (const char* name : {"Runway 04", "Runway 22"})
                scenery.Runways.emplace_back(&w.CreateObject(name, &root.transform()).transform());
        });
    }
    void TearDown() override {
        engine::DataFolders::SetPersistentDataPath(previous);
        engine::SavedSettings::ResetDefault();
        std::filesystem::remove_all(folder);
    }

    // Layout, side and wind are the same in every preset and all appear in the title text. Only
    // scenery, runway and turn angle differ.
    static std::shared_ptr<KORV::ApproachPreset> Preset(const std::string& scenery, int runway, float turn = 0.0f) {
        KORV::ApproachPreset::ApproachPresetData data;
        data.SceneryName = scenery;
        data.RunwayIndex = runway;
        data.HacTurnAngle = turn;
        data.HacSide = KORV::ApproachPreset::HAC_SIDE::RIGHT;
        data.FlightdeckPanelLayout = KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT::MODERN;
        data.Wind.Speed = 12.0f;
        data.Wind.Gust = 4.5f;
        auto p = std::make_shared<KORV::ApproachPreset>();
        p->SetData(data);
        return p;
    }

    // The picker with presets First, Second (turn 270), NoSuchSite and BadRunway; `saved` is the
    // index saved before it starts (none when negative).
    void Start(int saved) {
        // Has to be written before the chooser is created, as it looks for the saved index when it
        // starts.
        if (saved >= 0) engine::SavedSettings::Default().SetInt(PresetChooser::kKEY, saved);
        auto batch = world.DeferActivation();
        engine::Object& orbiter = world.CreateObject("Orbiter");
        // The controller starts inactive, so its object becoming active is the sign that the
        // landing was started.
        orbiter.SetActive(false);
        controller = &orbiter.AddComponent<OrbiterBehaviour>();
        camera = &world.CreateObject("FlightDeckCamera").AddComponent<engine::Camera>();
        title = &world.CreateObject("Title").AddComponent<engine::ui::Text>();
        chooser = &world.CreateObject("PresetChooser").AddComponent<PresetChooser>();
        chooser->orbiterBehaviour = controller;
        chooser->flightDeckCamera = camera;
        chooser->titleText = title;
        // The last two entries are there to be refused: one names a scenery that has no template,
        // the other asks for runway 2 of a site that has only 0 and 1.
        chooser->presets = {{"First", Preset(kSite, 0)},
                            {"Second", Preset(kSite, 1, 270.0f)},
                            {"NoSuchSite", Preset("Nowhere Day", 0)},
                            {"BadRunway", Preset(kSite, 2)}};
    }
};

TEST_F(PresetPicker, ListWrapsAndTheIndexIsSaved) {
    Start(7);
    world.RunFrame();
    EXPECT_EQ(chooser->index(), 0) << "a saved index beyond the list picks the first";
    EXPECT_FALSE(controller->object().activeSelf());
    EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::SolidColor);
    // A turn angle of 0 is shown as "final". Any other angle is shown with its side, as in the
    // second preset's "270 RIGHT".
    EXPECT_EQ(title->text(),
              "First\nFlightdeck:MODERN\nRunway: Runway 04\nTime: NIGHT\n Approach: final\n Wind: 12 gust 4.5");
    chooser->index(1);
    EXPECT_EQ(title->text(),
              "Second\nFlightdeck:MODERN\nRunway: Runway 22\nTime: NIGHT\n Approach: 270 RIGHT\n Wind: 12 gust 4.5");
    EXPECT_EQ(controller->Preset.RunwayIndex, 1);
    chooser->index(0);
    // Passes -1, which wraps to the last of the four entries. Passing 4 below wraps to the first.
    chooser->index(chooser->index() - 1);
    EXPECT_EQ(chooser->index(), 3) << "up from the first picks the last";
    chooser->index(4);
    EXPECT_EQ(chooser->index(), 0);
    // Drops the store in memory, so the index must come from the file. The default of -1 tells a
    // missing key apart from a saved 0.
    engine::SavedSettings::ResetDefault();
    EXPECT_EQ(engine::SavedSettings::Default().GetInt(PresetChooser::kKEY, -1), 0) << "saved to the file";

    // Space starts the landing with the picked preset.
    pad->space = true;
    world.RunFrame();
    EXPECT_TRUE(controller->object().activeSelf());
    EXPECT_FALSE(chooser->object().activeSelf());
    EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::Depth);
}

TEST_F(PresetPicker, MissingSceneryOrRunwayIsRefused) {
    // Starts on the second preset, so the controller holds runway 1, which neither refused entry
    // would give it.
    Start(1);
    world.RunFrame();
    ASSERT_EQ(controller->Preset.RunwayIndex, 1);
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        // The picker does move to the refused entry, and its title names both the entry and the
        // reason. Only the controller's preset is left as it was.
        chooser->index(i);
        EXPECT_NE(title->text().find(i == 2 ? "NoSuchSite" : "BadRunway"), std::string::npos) << title->text();
        EXPECT_NE(title->text().find(i == 2 ? "unknown scenery \"Nowhere Day\"" : "runway index 2"), std::string::npos)
            << title->text();
        EXPECT_EQ(controller->Preset.RunwayIndex, 1) << "the controller keeps the last sound preset";
    }
    pad->space = true;
    world.RunFrame();
    EXPECT_FALSE(controller->object().activeSelf()) << "a refused preset does not start";
    EXPECT_TRUE(chooser->object().activeSelf());
}

// Held up on the D-pad, the picker steps once, then once every 0.5 s plus a frame.
TEST_F(PresetPicker, HeldDPadStepsOncePerHalfSecond) {
    // Nothing is saved, so the picker starts at 0.
    Start(-1);
    world.RunFrames(7);  // the timer passes 0.5 s
    ASSERT_EQ(chooser->index(), 0);
    pad->dpadY = 1.0f;
    std::vector<int> steps;
    int last = chooser->index();
    for (int frame = 1; frame <= 15; ++frame) {
        world.RunFrame();
        if (chooser->index() != last) steps.push_back(frame);
        last = chooser->index();
    }
    // 0.1 s frames: after a step the timer takes six frames to pass 0.5 s, the seventh steps.
    EXPECT_EQ(steps, (std::vector<int>{1, 8, 15}));
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i] - steps[i - 1], 6) << "0.5 s plus a frame";
    // Up lowers the index: 0 wraps to 3, then 2, then 1.
    EXPECT_EQ(chooser->index(), 1) << "three steps up from 0 through the wrap";
    pad->dpadY = 0.0f;
    // The stick is let go long enough for the repeat timer to pass 0.5 s again, so the key press
    // that follows is not held back by it.
    world.RunFrames(8);
    pad->up = true;
    // Eight frames are enough for a repeat: the held stick stepped in frames 1 and 8. A repeating
    // key would go from 1 to 0 and wrap to 3, a single step ends at 0.
    world.RunFrames(8);
    EXPECT_EQ(chooser->index(), 0) << "the up key steps when pressed, not while held";
}

}  // namespace
