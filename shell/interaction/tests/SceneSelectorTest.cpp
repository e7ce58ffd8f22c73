// The development-scene helpers on the application's build list: the gaze scene menu loading a
// scene, the main-menu button, the load keys, the free mover, and the stick bearing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/CameraGazeBehaviour.h"
#include "input/S_InputManager.h"
#include "input/TriggerEventOnGaze.h"
#include "shell/interaction/RotateWithPrimaryAxis.h"
#include "shell/interaction/ShellTestScaffolding.h"
#include "shell/tests/LoaderWorld.h"

namespace {

using engine::Vector3;

struct ScaffoldWorld : ::testing::Test {
    shelltest::LoaderWorld app;
    engine::World& world = app.world;
    engine::InputSystem input{world};
    std::shared_ptr<engine::InputTimeline> timeline = std::make_shared<engine::InputTimeline>();
    engine::Object* head = nullptr;

    ScaffoldWorld() {
        input.AddSource(timeline);
        world.CreateObject("InputManager").AddComponent<ZELT::Input::S_InputManager>();
        head = &world.CreateObject("Head Camera");
        engine::Object& crossHair = world.CreateObject("CrossHair", &head->transform());
        auto& gaze = head->AddComponent<ZELT::Input::Gaze::CameraGazeBehaviour>();
        gaze.SetCrossHair(&crossHair.transform());
        gaze.uiInteractionLayer = engine::LayerMask::LayerBit(Temp_SceneSelector::kLayer);
        gaze.raycastDistance = 10.0f;
    }
    // The clock of the read n frames after the current one.
    double ReadIn(int n) const {
        return (static_cast<double>(input.readCount()) - 1.0 + n) * static_cast<double>(world.frameDelta());
    }
};

TEST_F(ScaffoldWorld, AGazedSelectorLoadsItsScene) {
    engine::LogCapture log;
    engine::Object& menu = world.CreateObject("Menu");
    menu.transform().SetPosition(Vector3{0, 0, 3});
    menu.transform().SetLocalScale(Vector3{0.001f, 0.001f, 0.001f});  // canvas units to metres
    world.CreateObject("SceneSelector").AddComponent<Temp_SceneSelector>().selectorParent = &menu.transform();
    world.RunFrame();

    ASSERT_EQ(menu.transform().childCount(), 3) << "build indices 2 to 4";
    const char* names[] = {"Selector_MainMenu", "Selector_Launch", "Selector_Orbit"};
    for (int i = 0; i < 3; ++i) {
        engine::Object& selector = menu.transform().GetChild(i).object();
        EXPECT_EQ(selector.name(), names[i]);
        EXPECT_EQ(selector.layer(), 5);
        EXPECT_EQ(selector.transform().localScale(), (Vector3{1, 1, 1}));
        EXPECT_EQ(selector.GetComponent<engine::ui::Text>()->fontSize(), 50);
        EXPECT_EQ(selector.GetComponent<engine::ui::Text>()->text(), std::string(names[i]).substr(9));
        EXPECT_EQ(selector.GetComponent<engine::ui::RectTransform>()->sizeDelta(), (engine::Vector2{1200, 200}));
        EXPECT_EQ(selector.GetComponent<engine::BoxCollider>()->size(), (Vector3{1200, 200, 0.01f}));
        EXPECT_NE(selector.GetComponent<ZELT::Input::Gaze::TriggerEventOnGaze>(), nullptr);
        EXPECT_TRUE(log.Contains(std::string(names[i]).substr(9)));
        // Stacked as a layout would place them: 250 canvas units apart.
        selector.transform().SetLocalPosition(Vector3{0, -250.0f * static_cast<float>(i), 0});
    }

    // Look at "Orbit" (build index 4), then pull the right trigger.
    head->transform().LookAt(Vector3{0, -0.5f, 3});
    world.RunFrames(2);
    timeline->At(ReadIn(1), "right.trigger", 1.0f).At(ReadIn(3), "right.trigger", 0.0f);
    world.RunFrames(2);
    ASSERT_TRUE(app.loader->BeginNewSceneLoadCoroutine.IsRunning());
    ASSERT_TRUE(app.RunChange());
    EXPECT_EQ(app.Active(), 4);
}

TEST_F(ScaffoldWorld, ExitButtonAndLoadKeys) {
    world.CreateObject("Exit").AddComponent<TEMP_ExitToMainMenu>();
    world.CreateObject("Keys").AddComponent<TestLoad>();
    world.RunFrame();
    timeline->At(ReadIn(1), "left.two", 1.0f);  // Button3
    world.RunFrame();
    ASSERT_TRUE(app.RunChange());
    EXPECT_EQ(app.Active(), 2);

    // The main menu has its own keys component; T asks for a single asynchronous load of index 2
    // again, R for the loading scene.
    world.CreateObject("Keys").AddComponent<TestLoad>();
    world.RunFrame();
    timeline->At(ReadIn(1), "key.r", 1.0f);
    world.RunFrames(10);
    EXPECT_EQ(app.Active(), 1);
}

TEST_F(ScaffoldWorld, ExteriorMoverFollowsTheSticksAndLogs) {
    engine::LogCapture log;
    auto& mover = world.CreateObject("Mover").AddComponent<Test_ExteriorMovement>();
    world.RunFrame();
    // A second of the left stick right and the right trigger pulled, then one of the right stick.
    timeline->At(ReadIn(1), "left.stick.x", 1.0f).At(ReadIn(1), "right.trigger", 1.0f);
    timeline->At(ReadIn(1), "left.two", 1.0f);
    world.RunFrames(90);
    EXPECT_NEAR(mover.transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(mover.transform().position().z, 1.0f, 1e-3f);
    timeline->At(ReadIn(1), "left.stick.x", 0.0f).At(ReadIn(1), "right.trigger", 0.0f);
    timeline->At(ReadIn(1), "right.stick.x", 1.0f);
    world.RunFrames(90);
    EXPECT_NEAR(mover.transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(mover.transform().eulerAngles().y, 45.0f, 1e-2f);
    EXPECT_GE(log.Count("Triangle pressed every frame"), 179);
    EXPECT_GE(log.Count("SELECT"), 89) << "the right trigger is a select";
    EXPECT_LE(log.Count("SELECT"), 91);
    world.Destroy(mover.object());
    world.RunFrame();
    log.Clear();
    world.RunFrames(3);
    EXPECT_EQ(log.Count("Triangle pressed every frame"), 0) << "unregistered when disabled";
}

TEST(RotateWithPrimaryAxis, TurnsToTheStickBearingUnlessCentredOrUp) {
    engine::World world;
    engine::InputSystem input{world};
    auto timeline = std::make_shared<engine::InputTimeline>();
    input.AddSource(timeline);
    auto& turner = world.CreateObject("Turner").AddComponent<RotateWithPrimaryAxis>();
    struct Case {
        float x, y;
        float bearing;  // NaN: none
        float yaw;      // the yaw afterwards
    };
    const float none = std::nanf("");
    const Case cases[] = {
        {0, 0, none, 0},      {1, 0, 90, 90},           {0, 1, 0, 90}, {0, -1, 180, 180}, {-1, 0, 270, 270},
        {0.6f, 0.6f, 45, 45}, {-0.6f, -0.6f, 225, 225},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The preferred hand is the right one: its editor axes are joystick axes 4 and 5.
        timeline->At(n * static_cast<double>(world.frameDelta()), "joystick.axis4", c.x);
        timeline->At(n * static_cast<double>(world.frameDelta()), "joystick.axis5", c.y);
        world.RunFrame();
        ++n;
        const float bearing = turner.GetDegreeRotation();
        if (std::isnan(c.bearing))
            EXPECT_TRUE(std::isnan(bearing)) << c.x << "," << c.y;
        else
            EXPECT_NEAR(bearing, c.bearing, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(turner.transform().eulerAngles().y, c.yaw, 1e-3f) << c.x << "," << c.y;
    }
}

}  // namespace
