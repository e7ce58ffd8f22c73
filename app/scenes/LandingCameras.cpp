#include "app/scenes/LandingCameras.h"

#include <memory>
#include <string>

#include "app/OrbiterVehicle.h"
#include "cockpit/AudioSourcesBehaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "landing/FollowerCamBehaviour.h"
#include "landing/OrbiterBehaviour.h"

namespace app {

namespace {

using engine::Object;
using engine::Vector3;
using engine::World;

// Places the landing pivots (both sides of the centre line, from before the threshold to past
// the far end, all at one height so that the first one is the floor of the replay views) and the
// tower pivot beside the runway the controller landed on. The camera component waits for them.
class LandingCameraPivots : public engine::Component {
public:
    engine::Handle<OrbiterBehaviour> controller;

    void Update() override {
        OrbiterBehaviour* c = controller.get();
        engine::Transform* runway = c ? c->RunwayCenterAndOrientation() : nullptr;
        if (!runway) return;
        World& w = world();
        Object& root = w.CreateObject("LandingCameras");
        root.transform().SetPositionAndRotation(runway->position(), runway->rotation());
        int index = 0;
        for (float along : {-3500.0f, -2000.0f, -800.0f, 400.0f, 1600.0f, 2800.0f}) {
            for (float side : {-120.0f, 120.0f}) {
                Object& pivot = w.CreateObject("LandingCameraPivot" + std::to_string(index++), &root.transform());
                pivot.transform().SetLocalPosition({side, 5.0f, along});
            }
        }
        root.SetTag("LandingCameras");
        // Not a child of the pivots' root: its children are all landing pivots.
        Object& tower = w.CreateObject("ControlTower");
        tower.transform().SetPosition(runway->TransformPoint({900.0f, 45.0f, 300.0f}));
        tower.SetTag("ATCPivot");
        SetEnabled(false);
    }
};

engine::Camera& CameraUnder(World& world, const std::string& name, engine::Transform& parent, Vector3 local = {}) {
    Object& o = world.CreateObject(name, &parent);
    o.transform().SetLocalPosition(local);
    auto& camera = o.AddComponent<engine::Camera>();
    camera.SetEnabled(false);
    return camera;
}

}  // namespace

CycleCamerasBehaviour& BuildLandingCameras(World& world, OrbiterBehaviour& controller,
                                           const KORV::OrbiterVehicle& vehicle) {
    engine::Transform& orbiterT = vehicle.object->transform();

    // The exterior model hidden from the cockpit view (the bay doors with it).
    Object& exterior = world.CreateObject("ExteriorModel", &orbiterT);
    exterior.AddComponent<engine::MeshFilter>();
    exterior.AddComponent<engine::MeshRenderer>();
    Object& bay = world.CreateObject("PayloadBay", &exterior.transform());
    Object& door = world.CreateObject("PayloadBayDoors", &bay.transform());
    door.SetTag("BayDoor");
    door.AddComponent<engine::MeshFilter>();
    door.AddComponent<engine::MeshRenderer>();
    engine::Transform& nose = world.CreateObject("NoseCameraPivot", &orbiterT).transform();
    nose.SetLocalPosition({0.0f, 1.0f, 17.0f});

    Object& host = world.CreateObject("CameraSets");
    auto& cams = host.AddComponent<CycleCamerasBehaviour>();
    cams.Audio = vehicle.audio;
    cams.OrbiterRootForMeshes = &exterior;
    cams._orbiterTransform = &orbiterT;
    cams._noseCameraPivotTransform = &nose;
    // The controls pictures the in-game menu shows during the flight: the hand's attitude or the stick.
    cams.flightControls = engine::ui::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), "FlightControls");
    cams.flightControlsGyro =
        engine::ui::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), "FlightControlsGyro");

    auto addSet = [&](const char* name, const char* tag, engine::Camera& camera) {
        CycleCamerasBehaviour::Cameras set;
        set.Name = name;
        set.Tag = tag;
        set.CameraArray.emplace_back(&camera);
        cams.Cams.push_back(std::move(set));
    };

    // 0: the pilot's view, cameras 0 (background) and 1 (foreground) on the pilot's rig.
    engine::Transform* povRig = controller.pilotPOVCamera.get();
    if (!povRig) povRig = &world.CreateObject("PilotPOVCamera").transform();
    engine::Camera& pov = povRig->object().AddComponent<engine::Camera>();
    pov.SetFieldOfView(96.0f);
    engine::Camera& povFront = CameraUnder(world, "PilotPOVForeground", *povRig);
    addSet("Cockpit", "Inside", pov);
    cams.Cams.back().CameraArray.emplace_back(&povFront);
    cams.pOVCamera = &pov;

    // 1: the chase view on the follower rig, driven from the orbiter's body.
    engine::Transform* chaseRig = controller.followerCamera.get();
    if (!chaseRig) chaseRig = &world.CreateObject("FollowerCamera").transform();
    engine::Camera& chase = CameraUnder(world, "FollowerCameraLens", *chaseRig);
    chase.SetNearClipPlane(0.3f);
    addSet("Follower Camera", "Outside", chase);
    auto& follower = vehicle.object->AddComponent<FollowerCamBehaviour>();
    follower.FollowerCameraRoot = chaseRig;
    engine::Transform& rest = world.CreateObject("FollowerDefaultPosition", &orbiterT).transform();
    rest.SetLocalPosition({0.0f, 9.0f, -55.0f});
    follower.DefaultPosition = &rest;

    // 2 to 10: the replay views, each camera moved by its slot.
    struct Slot {
        const char* name;
        engine::Handle<engine::Transform> CycleCamerasBehaviour::*field;
    };
    const Slot slots[] = {{"Touchdown Camera", nullptr},
                          {"Flyby Camera", &CycleCamerasBehaviour::_flybyCameraTransform},
                          {"Landing Camera", &CycleCamerasBehaviour::_landingCameraTransform},
                          {"Orbit Camera", &CycleCamerasBehaviour::_orbitCameraTransform},
                          {"Wheel Camera", &CycleCamerasBehaviour::_wheelCameraTransform},
                          {"Nose Camera", &CycleCamerasBehaviour::_noseCameraTransform},
                          {"Wingtip Camera", &CycleCamerasBehaviour::_wingtipCameraTransform},
                          {"Pingpong Camera", &CycleCamerasBehaviour::_pingpongCameraTransform},
                          {"ATC Camera", &CycleCamerasBehaviour::_atcCameraTransform}};
    for (const Slot& slot : slots) {
        Object& rig = world.CreateObject(slot.name);
        if (slot.field == &CycleCamerasBehaviour::_orbitCameraTransform) {
            // The orbit turns its rig about the orbiter; the lens sits behind it on a child.
            engine::Camera& lens = CameraUnder(world, std::string(slot.name) + " Lens", rig.transform());
            addSet(slot.name, "Outside", lens);
        } else {
            auto& camera = rig.AddComponent<engine::Camera>();
            camera.SetEnabled(false);
            addSet(slot.name, "Outside", camera);
        }
        if (slot.field) cams.*(slot.field) = &rig.transform();
    }

    // The crash camera looks from the replay camera root; the label and the 2D replay screen.
    engine::Transform* crashRig = controller.replayCameraRoot.get();
    if (!crashRig) crashRig = &world.CreateObject("ReplayCameraRoot").transform();
    cams.CrashStateCamRoot = &CameraUnder(world, "CrashStateCamera", *crashRig);
    Object& label = world.CreateObject("ReplayCameraLabel");
    label.AddComponent<engine::ui::Canvas>();
    cams.CamUIText = &label.AddComponent<engine::ui::Text>();
    Object& screen = world.CreateObject("VideoReplayScreen");
    screen.AddComponent<engine::MeshFilter>();
    screen.AddComponent<engine::MeshRenderer>();
    screen.SetActive(false);
    cams.vidScreen = &screen;
    cams.backgroundRT = std::make_shared<engine::RenderTexture>(256, 256);
    cams.foregroundRT = std::make_shared<engine::RenderTexture>(256, 256);
    if (engine::Object* prompt = controller.replayCameraPrompt.get()) cams.UIScreens.emplace_back(&prompt->transform());

    world.CreateObject("LandingCameraSite").AddComponent<LandingCameraPivots>().controller = &controller;
    controller.cameraSets = &cams;
    controller.cameraController = &host;
    return cams;
}

}  // namespace app
