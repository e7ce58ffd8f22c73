/*
 * Builds object trees for pausing and wires them together; the behaviour itself lives in the
 * components it adds. BuildInGameMenu hangs the canvas and controller models under the overlay
 * object and the event system under the application object, then gives one IngameMenuBehaviour
 * pointers to the pieces. A click on a button reaches that behaviour or the scene loader through
 * the listeners added at the end. BuildScenePause is separate and gives one scene the pause
 * components that suit its build index.
 */
#include "app/scenes/InGameMenu.h"

#include <string>

#include "engine/input/TrackedPoseDriver.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "exploration/PauseHandlerV.h"
#include "exploration/WorldControl.h"
#include "input/CustomStandaloneInputModule.h"
#include "input/QuestAxisProvider.h"
#include "input/hitByRay.h"
#include "missions/PauseHandlerG.h"
#include "shell/S_SceneLoader.h"
#include "shell/interaction/ApplicationController.h"
#include "shell/interaction/IngameMenuBehaviour.h"
#include "shell/interaction/PauseHandlers.h"
#include "shell/interaction/PointerWidgets.h"

namespace app {

namespace {

using VXA::UI::IngameMenuBehaviour;

// A button of the menu canvas, a row below the one before: a label and a thin collider tagged for
// the laser pointer.
engine::ui::Button& MenuButton(engine::World& world, engine::Object& panel, const std::string& label, int row) {
    engine::Object& o = world.CreateObject(label, &panel.transform());
    // Row 0 sits at y = 0.1, row 1 at 0 and row 2 at -0.1.
    o.transform().SetLocalPosition(engine::Vector3{0.0f, 0.1f - 0.1f * static_cast<float>(row), 0.0f});
    auto& image = o.AddComponent<engine::ui::Image>();
    image.SetColor(engine::Color{0.15f, 0.2f, 0.3f, 1.0f});
    auto& button = o.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&image);
    world.CreateObject(label + " Label", &o.transform()).AddComponent<engine::ui::Text>().SetText(label);
    engine::Object& collider = world.CreateObject(label + " Collider", &o.transform());
    collider.SetTag("buttonCollider");
    // At 0.08 high on a 0.1 step, neighbouring colliders keep a gap of 0.02, so a point on the
    // panel belongs to one button at most.
    collider.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.4f, 0.08f, 0.01f});
    // The collider is a child object without a Button of its own; this pointer leads from a hit
    // back to the button.
    collider.AddComponent<hitByRay>().buttonForCollider = &button;
    return button;
}

// Sets explicit neighbours, so the stick moves only along the links given here and not to whatever
// button lies nearest, such as one on the other panel.
void Vertical(engine::ui::Button& from, engine::ui::Button* up, engine::ui::Button* down) {
    engine::ui::Navigation nav;
    nav.mode = engine::ui::Navigation::Mode::Explicit;
    nav.selectOnUp = up;
    nav.selectOnDown = down;
    from.SetNavigation(nav);
}

engine::Object& ControllerModel(engine::World& world, engine::Object& parent, const std::string& name,
                                engine::TrackedPoseDriver::TrackedPose pose) {
    engine::Object& model = world.CreateObject(name, &parent.transform());
    model.AddComponent<engine::TrackedPoseDriver>().SetPoseSource(pose);
    // Both models start inactive; the menu behaviour receives them as leftController and
    // rightController.
    model.SetActive(false);
    return model;
}

}  // namespace

void BuildInGameMenu(engine::World& world, engine::Object& application, VXA::UI::OverlayCameraRenderer& overlay,
                     std::shared_ptr<BoolVariable> menuFlag) {
    engine::Object& overlayObject = overlay.object();
    engine::Object& canvasObject = world.CreateObject("Menu Canvas", &overlayObject.transform());
    canvasObject.AddComponent<engine::ui::Canvas>();
    auto& group = canvasObject.AddComponent<engine::ui::CanvasGroup>();
    overlay.canvasParent = &group;

    engine::Object& mainPanel = world.CreateObject("Main Panel", &canvasObject.transform());
    auto& resume = MenuButton(world, mainPanel, "Resume", 0);
    auto& quitToMenu = MenuButton(world, mainPanel, "Quit to main menu", 1);
    auto& exit = MenuButton(world, mainPanel, "Exit", 2);
    // The three links form a ring: up from Resume reaches Exit, and down from Exit reaches Resume.
    // A new button has to be linked in from both neighbours.
    Vertical(resume, &exit, &quitToMenu);
    Vertical(quitToMenu, &resume, &exit);
    Vertical(exit, &quitToMenu, &resume);

    engine::Object& quitPanel = world.CreateObject("Exit Confirmation", &canvasObject.transform());
    world.CreateObject("Exit Question", &quitPanel.transform())
        .AddComponent<engine::ui::Text>()
        .SetText("Leave the application?");
    auto& yes = MenuButton(world, quitPanel, "Yes", 1);
    auto& no = MenuButton(world, quitPanel, "No", 2);
    // With two buttons, up and down both lead to the other one.
    Vertical(yes, &no, &no);
    Vertical(no, &yes, &yes);

    engine::Object& controlsObject = world.CreateObject("Controls Image", &canvasObject.transform());
    controlsObject.transform().SetLocalPosition(engine::Vector3{0.5f, 0.0f, 0.0f});
    auto& controls = controlsObject.AddComponent<engine::ui::Image>();
    controlsObject.SetActive(false);

    engine::Object& left =
        ControllerModel(world, overlayObject, "Menu Controller Left", engine::TrackedPoseDriver::TrackedPose::LeftPose);
    engine::Object& right = ControllerModel(world, overlayObject, "Menu Controller Right",
                                            engine::TrackedPoseDriver::TrackedPose::RightPose);
    // As a child of the right model, the pointer follows that hand's pose, and the ray starts at
    // its own transform.
    engine::Object& pointer = world.CreateObject("Laser Pointer", &right.transform());
    auto& beam = pointer.AddComponent<engine::LineRenderer>();
    // Two points, one for each end of a straight beam.
    beam.SetPositionCount(2);
    auto& ray = pointer.AddComponent<TouchRayCastForMenu>();
    ray.lineR = &beam;
    ray.startPoint = &pointer.transform();

    auto& menu = overlayObject.AddComponent<IngameMenuBehaviour>();
    // The flag is shared: BuildBoot passes the same BoolVariable that the scene loader holds, so a
    // change by either is seen by both. The move empties only this function's copy of the pointer.
    menu.canUseInGameMenu = std::move(menuFlag);
    menu.mainStateParent = &mainPanel;
    menu.quitConfirmParent = &quitPanel;
    menu.highlightedButton = &resume;
    // Despite the field's name this is the No button, not Yes.
    menu.quitConfirmButton = &no;
    menu.leftController = &left;
    menu.rightController = &right;
    menu.controlsImage = &controls;
    // The listeners keep this raw pointer, so the behaviour must live as long as the buttons can
    // be clicked. It sits on the overlay object, the parent of their canvas.
    IngameMenuBehaviour* live = &menu;
    resume.onClick.AddListener([] { IngameMenuBehaviour::ToggleMenu(); });
    quitToMenu.onClick.AddListener([live] { live->QuitToMainMenu(); });
    // Exit only switches to the confirmation; the application is left through Yes, and No returns
    // to the main panel.
    exit.onClick.AddListener(
        [live] { live->SetMenuState(static_cast<int>(IngameMenuBehaviour::MenuState::QuitConfirm)); });
    no.onClick.AddListener([live] { live->SetMenuState(static_cast<int>(IngameMenuBehaviour::MenuState::Main)); });
    yes.onClick.AddListener([] {
        // The loader is looked up at the click, and without one the click does nothing.
        if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance()) loader->Quit();
    });

    engine::Object& events = world.CreateObject("EventSystem", &application.transform());
    events.AddComponent<engine::ui::EventSystem>();
    events.AddComponent<QuestAxisProvider>();
    events.AddComponent<VXA::UI::CustomStandaloneInputModule>().SetForceModuleActive(true);
}

// Every scene gets the application controller and a camera target, which stays at the default
// transform; only the pause components depend on the build index.
void BuildScenePause(engine::World& world, int buildIndex) {
    engine::Object& control = world.CreateObject("Application Controller");
    engine::Object& target = world.CreateObject("Player Start");
    control.AddComponent<ZELT::ApplicationControl::ApplicationController>().targetCameraPosition = &target.transform();
    engine::Object& pause = world.CreateObject("Pause Handler");
    switch (buildIndex) {
        case 3: {
            // The launch's least controller; its timeline comes with the launch mode.
            auto& launch = world.CreateObject("Launch Controller").AddComponent<VXA::Cinematics::LaunchController>();
            // This handler needs the launch controller, so that object is created first.
            pause.AddComponent<VXA::UI::PauseHandlerG>().LaunchController = &launch;
            break;
        }
        case 4:
        case 7:
        case 10: pause.AddComponent<VXA::UI::PauseHandlerSOS>(); break;
        case 5:
            // Build 5 gets its world control, its own handler and the debugger as well.
            world.CreateObject("World Control").AddComponent<ZELT::SpaceVis::WorldControl>();
            pause.AddComponent<VXA::UI::PauseHandlerV>();
            pause.AddComponent<VXA::UI::PauseMenuDebugger>();
            break;
        case 8: pause.AddComponent<VXA::UI::PauseHandlerPV>(); break;
        // Among builds 3 to 10 this is reached by 6 and 9, the landings, which get no pause
        // handler here.
        default: pause.AddComponent<VXA::UI::PauseMenuDebugger>(); break;
    }
}

}  // namespace app
