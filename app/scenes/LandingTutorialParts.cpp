/*
 * Puts the instruction panel, the picker's presets, the pause handler and the replay control into
 * a landing world whose chooser already exists. AddLandingTutorialParts is the way in: it builds
 * the pause handler, then the tutorial's object tree, then fills in the chooser and the replay
 * control. The order counts, because the picker's camera goes on the PlayerView object that
 * BuildTutorial makes. The parts reach each other through pointers and handles stored in the
 * components. A preset that cannot be read is logged and does not stop the build.
 */
#include "app/scenes/LandingTutorialParts.h"

#include <exception>
#include <memory>
#include <string>

#include "app/scenes/InGameMenu.h"
#include "app/scenes/LandingScenes.h"
#include "app/scenes/SceneParts.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "landing/LandingTutorial.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/PresetChooser.h"
#include "landing/ReplayControl.h"
#include "orbiter/OrbiterImplementation.h"

namespace app {

namespace {

using engine::Object;
using engine::World;

// Makes a new 4 by 4 texture on each call and draws nothing into it, so the name is what tells one
// picture from another.
std::shared_ptr<engine::ui::Sprite> Picture(const char* name) {
    return engine::ui::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), name);
}

// The instruction screen's "on" and the background sphere's "go".
std::shared_ptr<engine::AnimatorController> TutorialAnimation() {
    // A new controller on each call, so the two animators do not share one. Both get both
    // parameters; "on" starts true and the trigger starts unset.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters.push_back({"on", engine::AnimatorControllerParameterType::Bool, 0.0f, 0, true});
    controller->parameters.push_back({"go", engine::AnimatorControllerParameterType::Trigger, 0.0f, 0, false});
    return controller;
}

// The picker's presets: every entry of the list asset, read into this world. An entry that
// cannot be read stays in the list without a preset; picking it shows why.
std::vector<PresetChooser::PresetAsset> PickerPresets() {
    std::vector<PresetChooser::PresetAsset> presets;
    // An error in the list itself, unlike one in a single preset, ends in the outer catch and
    // stops the reading. The entries added before it are still returned, so the result can be
    // short or empty.
    try {
        const auto text = engine::AssetStore::Default().LoadText(kPickerListAsset);
        const engine::Json list = engine::ParseJson(*text);
        for (const engine::Json& entry : list.at("presets")) {
            const std::string path = entry.get<std::string>();
            // The name is what follows the last slash, extension included: "presets/A.json" gives
            // "A.json". With no slash, find_last_of returns npos, npos + 1 wraps to 0 and the
            // whole path is kept.
            PresetChooser::PresetAsset asset{path.substr(path.find_last_of('/') + 1), nullptr};
            try {
                // The preset is filled first and handed to the entry last, so a throw from Load or
                // SetData leaves the entry's pointer null.
                auto preset = std::make_shared<KORV::ApproachPreset>();
                preset->SetData(engine::AssetStore::Default().Load<KORV::ApproachPreset>(path)->Data());
                asset.preset = std::move(preset);
            } catch (const std::exception& e) {
                engine::Log::Error("Preset list " + std::string(kPickerListAsset) + ": " + path + ": " + e.what());
            }
            // Outside the inner try, so it runs after a failure too and an entry's position here
            // matches its position in the JSON array.
            presets.push_back(std::move(asset));
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Preset list " + std::string(kPickerListAsset) + ": " + e.what());
    }
    return presets;
}

LandingTutorial& BuildTutorial(World& world) {
    Object& root = world.CreateObject("LandingTutorial");
    auto child = [&](const char* name, bool active) -> Object& {
        Object& o = world.CreateObject(name, &root.transform());
        o.SetActive(active);
        return o;
    };
    Object& uiCam = child("UICam", true);
    uiCam.AddComponent<engine::Camera>();
    Object& screen = child("InstructionScreen", true);
    // A world position, straight ahead of the origin at the gaze distance. The panel and its
    // contents hang below the screen and move with it.
    screen.transform().SetPosition(engine::Vector3{0.0f, 0.0f, kGazeTargetDistance});
    auto& screenAnim = screen.AddComponent<engine::Animator>();
    screenAnim.SetController(TutorialAnimation());
    auto& sphere = child("BGSphere", true).AddComponent<engine::Animator>();
    sphere.SetController(TutorialAnimation());

    // The panel shows after a second; the tutorial sits outside it, since closing destroys it.
    Object& panel = world.CreateObject("InstructionPanel", &screen.transform());
    panel.SetActive(false);
    panel.AddComponent<engine::ui::Canvas>().SetMetresPerUnit(kTextMetresPerUnit);
    auto& info = world.CreateObject("InfoImage", &panel.transform()).AddComponent<engine::ui::Image>();
    // Held in a local because the same sprite is used twice: the image shows it from the start,
    // and the tutorial keeps it as JoystickImage.
    auto joystick = Picture("JoystickInstructions");
    info.SetSprite(joystick);
    Object& icon = world.CreateObject("ButtonIcon", &panel.transform());
    icon.AddComponent<engine::ui::Image>().SetSprite(Picture("RightTriggerIcon"));
    Object& blocker = child("ButtonBlocker", true);

    auto& tutorial = root.AddComponent<LandingTutorial>();
    tutorial.UICam = &uiCam;
    tutorial.InstructionScreenAnim = &screenAnim;
    tutorial.BGSphere = &sphere;
    tutorial.panel = &panel;
    tutorial.buttonBlocker1 = &blocker;
    tutorial.InfoImage = &info;
    tutorial.JoystickImage = joystick;
    tutorial.GyroImage = Picture("GyroInstructions");
    tutorial.InfoImage2 = Picture("LandingInstructions");
    tutorial.buttonIcon = &icon.transform();
    // Local to the panel, which is also the icon's parent, so the icon can take these places over
    // directly. The second lies 0.15 below the first.
    const engine::Vector3 places[] = {{0.3f, -0.2f, 0.0f}, {0.3f, -0.35f, 0.0f}};
    for (size_t i = 0; i < 2; ++i) {
        Object& place = world.CreateObject(i == 0 ? "IconPage1" : "IconPage2", &panel.transform());
        place.transform().SetLocalPosition(places[i]);
        tutorial.buttonIconPositions[i] = &place.transform();
    }
    // The player objects: the application controller (options opens the in-game menu) and the
    // two views.
    tutorial.AppControl = world.Find("Application Controller");
    // The two views are made here, but the application controller is looked up by name and so must
    // be in the world before this runs. The loop below switches off those that exist and skips an
    // empty handle.
    tutorial.PlayerView = &world.CreateObject("PlayerView");
    tutorial.PlayerPVVView = &world.CreateObject("PlayerPVVView");
    for (engine::Handle<Object>* player : {&tutorial.AppControl, &tutorial.PlayerView, &tutorial.PlayerPVVView})
        if (Object* o = player->get()) o->SetActive(false);
    return tutorial;
}

}  // namespace

void AddLandingTutorialParts(World& world, PresetChooser& chooser, bool night) {
    // The pause handler gets the build index of the scene it belongs to: 9 for night, 6 for day.
    BuildScenePause(world, night ? kLandingNightBuildIndex : kLandingDayBuildIndex);
    LandingTutorial& tutorial = BuildTutorial(world);

    // The picker's list, its title and the flight-deck camera it clears; the list is used when
    // the chooser starts neither from a replay nor at once.
    chooser.presets = PickerPresets();
    Object& titleCanvas = world.CreateObject("PresetCanvas", &chooser.object().transform());
    titleCanvas.AddComponent<engine::ui::Canvas>().SetMetresPerUnit(kTextMetresPerUnit);
    chooser.titleText = &world.CreateObject("PresetTitle", &titleCanvas.transform()).AddComponent<engine::ui::Text>();
    // PlayerView is already inactive at this point, so the camera starts on an inactive object.
    if (Object* view = tutorial.PlayerView.get()) chooser.flightDeckCamera = &view->AddComponent<engine::Camera>();

    auto& replay = world.CreateObject("ReplayControl").AddComponent<ReplayControl>();
    // Needs chooser.orbiterBehaviour to be set before the call; with an empty handle the replay
    // control is still made, but its orbiterImplementation is not set here.
    if (OrbiterBehaviour* controller = chooser.orbiterBehaviour.get())
        replay.orbiterImplementation = controller->object().GetComponent<KORV::OrbiterImplementation>();
}

}  // namespace app
