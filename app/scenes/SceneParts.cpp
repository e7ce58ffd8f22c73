#include "app/scenes/SceneParts.h"

#include "app/RunCommand.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/TrackedPoseDriver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "input/CameraGazeBehaviour.h"
#include "input/TriggerEventOnGaze.h"
#include "shell/AudioPool.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/SetAmbientAudioOnEnable.h"
#include "shell/UIController.h"

namespace app {

engine::Object& BuildRig(engine::World& world, const std::string& scene) {
    engine::Object& pivot = world.CreateObject(scene + " Rig");
    engine::Object& head = world.CreateObject("Head Camera", &pivot.transform());
    // The head starts where the headset is, so that the gaze ray of a new scene's first frame
    // does not point at whatever stands straight ahead.
    head.AddComponent<engine::TrackedPoseDriver>().ApplyPose();
    head.AddComponent<engine::Camera>();
    engine::Object& crossHair = world.CreateObject("CrossHair", &head.transform());
    auto& gaze = head.AddComponent<ZELT::Input::Gaze::CameraGazeBehaviour>();
    gaze.SetCrossHair(&crossHair.transform());
    gaze.uiInteractionLayer = engine::LayerMask::LayerBit(kGazeLayer);
    gaze.raycastDistance = 2.0f * kGazeTargetDistance;

    engine::Object& fader = world.CreateObject("Fader", &head.transform());
    fader.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    auto& ui = fader.AddComponent<ZELT::UI::UIController>();
    ui.blackoutMaterial = std::make_shared<engine::Material>("Unlit/Color");
    ui.hoverSound = engine::AudioClip::WithLength("hover", 0.2);
    ui.confirmSound = engine::AudioClip::WithLength("confirm", 0.4);
    ui.cancelSound = engine::AudioClip::WithLength("cancel", 0.4);
    ui.promptSound = engine::AudioClip::WithLength("prompt", 0.4);

    auto& holder = pivot.AddComponent<ZELT::PlayerReferenceHolder>();
    holder.playerPivot = &pivot.transform();
    holder.m_camera = &head.transform();
    return pivot;
}

void BuildAudioPool(engine::World& world, const std::string& scene) {
    engine::Object& templ = world.CreateObject(scene + " Pooled Source", engine::kTemplateScene);
    templ.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    engine::Object& poolObject = world.CreateObject("Audio Pool");
    poolObject.AddComponent<ZELT::Audio::AudioPool>().sourceTemplate = &templ;
}

void BuildAmbience(engine::World& world, const std::string& scene) {
    auto& ambience = world.CreateObject("Ambience").AddComponent<ZELT::Audio::SetAmbientAudioOnEnable>();
    ZELT::Audio::AudioChange change;
    change.newClip = engine::AudioClip::WithLength(scene + " ambience", 120.0);
    change.fadeTime = 2.0f;
    ambience.newAudio.push_back(change);
}

engine::Object& BuildGazeButton(engine::World& world, const std::string& label, GazeDirection direction,
                                std::function<void()> onSelect) {
    engine::Object& button = world.CreateObject(label);
    button.SetLayer(kGazeLayer);
    const engine::Quaternion facing = engine::Quaternion::Euler(direction.pitch, direction.yaw, 0.0f);
    button.transform().SetPosition(facing * engine::Vector3::forward() * kGazeTargetDistance);
    button.transform().SetRotation(facing);
    button.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.3f, 0.2f, 0.02f});
    auto& target = button.AddComponent<ZELT::Input::Gaze::TriggerEventOnGaze>();
    target.OnGazeStart.Add(engine::Delegate<>([label] { Checkpoint("gaze " + label); }));
    target.OnGazeSelectDown.Add(engine::Delegate<>(std::move(onSelect)));
    return button;
}

}  // namespace app
