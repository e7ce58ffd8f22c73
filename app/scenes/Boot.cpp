#include <exception>
#include <memory>
#include <string>

#include "app/RunCommand.h"
#include "app/scenes/BuildList.h"
#include "app/scenes/InGameMenu.h"
#include "engine/core/Log.h"
#include "engine/input/TrackedPoseDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "input/S_InputManager.h"
#include "shell/BoolVariable.h"
#include "shell/DontDestroyOnLoad.h"
#include "shell/OverlayCameraRenderer.h"
#include "shell/S_SceneLoader.h"
#include "shell/TrophyManager.h"
#include "shell/UIController.h"
#include "shell/interaction/IntroContent.h"
#include "shell/interaction/PSVRManager.h"
#include "shell/interaction/SceneLoader.h"

namespace app {

// The objects that outlive the boot scene: the application object (input hub, trophies, the
// overlay in front of the head and the framework scene loader with the in-game menu flag) and the
// VR start-up manager, which sets up the headset and hands over to the main menu.
void BuildBoot(engine::World& world) {
    engine::Object& application = world.CreateObject("[Application]");
    application.AddComponent<ZELT::SceneManagement::DontDestroyOnLoad>();
    application.AddComponent<ZELT::Input::S_InputManager>();
    application.AddComponent<ZELT::PSVR::TrophyManager>();

    engine::Object& overlayObject = world.CreateObject("Overlay", &application.transform());
    engine::Object& overlayCamera = world.CreateObject("Overlay Camera", &overlayObject.transform());
    // Drawn over the head camera's view.
    auto& camera = overlayCamera.AddComponent<engine::Camera>();
    camera.SetDepth(1.0f);
    camera.SetClearFlags(engine::CameraClearFlags::Depth);
    overlayCamera.AddComponent<engine::TrackedPoseDriver>();
    engine::Object& backdrop = world.CreateObject("Backdrop", &overlayCamera.transform());
    backdrop.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        std::make_shared<engine::Material>("Unlit/Texture"));
    auto& overlay = overlayObject.AddComponent<VXA::UI::OverlayCameraRenderer>();
    overlay.overlayCamera = &overlayCamera;
    overlay.m_skybox = &backdrop;

    auto& loader = application.AddComponent<ZELT::SceneManagement::S_SceneLoader>();
    loader.m_overlayRenderer = &overlay;
    loader.canUseInGameMenu = std::make_shared<BoolVariable>();
    BuildInGameMenu(world, application, overlay, loader.canUseInGameMenu);
    // The quit darkens the view through the live scene's fader.
    ZELT::SceneManagement::S_SceneLoader::RegisterFadeToBlack(
        [](float seconds) { ZELT::UI::UIController::FadeToBlack(seconds); });

    // The product scene loader: cards, intro music, the story landings' presets and the four
    // orbital missions (stand-ins until the missions exist, each naming its logical scene).
    auto& product = application.AddComponent<VXA::SceneLoader>();
    try {
        product.introCards = VXA::Data::LoadIntroCards();
        product.introAudioClips = VXA::Data::LoadIntroClips();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Boot: ") + e.what());
    }
    product.landingDayEdwards = "presets/LandingDayEdwards";
    product.landingNightKSC = "presets/LandingNightKSC";
    product.landingDayKSC = "presets/LandingDayKSC";
    product.landingNightEdwards = "presets/LandingNightEdwards";
    product.landingDayWhiteSands = "presets/LandingDayWhiteSands";
    product.landingNightWhiteSands = "presets/LandingNightWhiteSands";
    auto mission = [](VXA::SceneLoader::SceneIndex scene) {
        auto vars = std::make_shared<VXA::Data::OrbitalMissionVariables>();
        vars->sceneIndexExt = static_cast<int>(scene);
        return vars;
    };
    product.omvDeploy = mission(VXA::SceneLoader::SceneIndex::Deploy);
    product.omvService1 = mission(VXA::SceneLoader::SceneIndex::ServiceMission1);
    product.omvService3B = mission(VXA::SceneLoader::SceneIndex::ServiceMission3B);
    product.omvService4 = mission(VXA::SceneLoader::SceneIndex::ServiceMission4);
    product.HasFullExperienceBeenStarted = ActiveRunOptions().fullExperience;

    engine::Object& startUp = world.CreateObject("PSVRManager");
    startUp.AddComponent<ZELT::SceneManagement::DontDestroyOnLoad>();
    startUp.AddComponent<ZELT::PSVR::PSVRManager>();
}

}  // namespace app
