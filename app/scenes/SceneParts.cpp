/*
 * Builds the objects that scenes have in common: a player rig with camera, gaze ray and fader, an
 * audio pool, ambience, flat panels and two kinds of gaze button. The functions keep no state
 * between calls; they add objects to the world passed in and wire components together by address.
 * The rig and the buttons depend on each other through two constants: buttons go on kGazeLayer at
 * kGazeTargetDistance, and the rig's ray looks at that layer and reaches past that distance.
 */
#include "app/scenes/SceneParts.h"

#include "app/RunCommand.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/TrackedPoseDriver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/CameraGazeBehaviour.h"
#include "shell/AudioPool.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/SetAmbientAudioOnEnable.h"
#include "shell/UIController.h"
#include "shell/interaction/GazeButton.h"
#include "shell/interaction/MainMenuButton.h"

namespace app {

// The scene name goes into the pivot's object name and nowhere else. The caller gets the pivot
// back, not the head; the head is its child.
engine::Object& BuildRig(engine::World& world, const std::string& scene) {
    engine::Object& pivot = world.CreateObject(scene + " Rig");
    engine::Object& head = world.CreateObject("Head Camera", &pivot.transform());
    // The head starts where the headset is, so that the gaze ray of a new scene's first frame
    // does not point at whatever stands straight ahead.
    head.AddComponent<engine::TrackedPoseDriver>().ApplyPose();
    auto& camera = head.AddComponent<engine::Camera>();
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(engine::Color{0.02f, 0.02f, 0.05f, 1.0f});
    engine::Object& crossHair = world.CreateObject("CrossHair", &head.transform());
    auto& gaze = head.AddComponent<ZELT::Input::Gaze::CameraGazeBehaviour>();
    gaze.SetCrossHair(&crossHair.transform());
    // The ray is limited to kGazeLayer, so a target left on another layer would not be gazed at,
    // whatever its collider.
    gaze.uiInteractionLayer = engine::LayerMask::LayerBit(kGazeLayer);
    // Twice the target distance, 2 x 2 m = 4 m, so the ray reaches through targets at 2 m,
    // including their corners, which lie slightly farther away.
    gaze.raycastDistance = 2.0f * kGazeTargetDistance;

    engine::Object& fader = world.CreateObject("Fader", &head.transform());
    // Play-on-awake is off so that the source stays silent when the scene starts.
    fader.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    auto& ui = fader.AddComponent<ZELT::UI::UIController>();
    // A new material for each rig, so changing the blackout does not touch the material of another
    // object.
    ui.blackoutMaterial = std::make_shared<engine::Material>("Unlit/Color");
    ui.hoverSound = engine::AudioClip::WithLength("hover", 0.2);
    ui.confirmSound = engine::AudioClip::WithLength("confirm", 0.4);
    ui.cancelSound = engine::AudioClip::WithLength("cancel", 0.4);
    ui.promptSound = engine::AudioClip::WithLength("prompt", 0.4);

    auto& holder = pivot.AddComponent<ZELT::PlayerReferenceHolder>();
    holder.playerPivot = &pivot.transform();
    // Despite its name, this takes the head's transform and not the Camera component.
    holder.m_camera = &head.transform();
    return pivot;
}

void BuildAudioPool(engine::World& world, const std::string& scene) {
    // The template is created in kTemplateScene, apart from the scene's own objects, and named
    // after the scene.
    engine::Object& templ = world.CreateObject(scene + " Pooled Source", engine::kTemplateScene);
    templ.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    engine::Object& poolObject = world.CreateObject("Audio Pool");
    poolObject.AddComponent<ZELT::Audio::AudioPool>().sourceTemplate = &templ;
}

void BuildAmbience(engine::World& world, const std::string& scene) {
    auto& ambience = world.CreateObject("Ambience").AddComponent<ZELT::Audio::SetAmbientAudioOnEnable>();
    ZELT::Audio::AudioChange change;
    // For a scene called "Launch" the clip is named "Launch ambience" and lasts 120 s.
    change.newClip = engine::AudioClip::WithLength(scene + " ambience", 120.0);
    change.fadeTime = 2.0f;
    ambience.newAudio.push_back(change);
}

engine::MeshRenderer& AddPanel(engine::Object& object, engine::Vector3 size, engine::Color color) {
    auto mesh = std::make_shared<engine::Mesh>(object.name() + " panel");
    // Half extents put the panel's centre on the object's origin: 0.3 x 0.2 gives corners at x =
    // ±0.15 and y = ±0.1. The z of the size is not used, as the panel is flat.
    const float x = size.x * 0.5f;
    const float y = size.y * 0.5f;
    // The triangle indices below rely on this order: lower left, lower right, upper right, upper
    // left.
    const engine::Vector3 corners[] = {{-x, -y, 0.0f}, {x, -y, 0.0f}, {x, y, 0.0f}, {-x, y, 0.0f}};
    mesh->SetVertices(corners);
    // Both windings, so that the panel shows from either side.
    const int32_t triangles[] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    mesh->SetTriangles(triangles);
    object.AddComponent<engine::MeshFilter>().SetMesh(mesh);
    // Each panel gets its own material, so recolouring one leaves the others as they are.
    auto material = std::make_shared<engine::Material>("Unlit/Color");
    material->SetColor("_Color", color);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(material);
    return renderer;
}

engine::Object& BuildGazeButton(engine::World& world, const std::string& label, GazeDirection direction,
                                std::function<void()> onSelect) {
    engine::Object& button = world.CreateObject(label);
    button.SetLayer(kGazeLayer);
    const engine::Quaternion facing = Facing(direction);
    // Turns the forward vector into the gaze direction and scales it, so the button stands on a
    // sphere around the origin, where the rig is. Pitch 0 and yaw 0 give (0, 0, 2).
    button.transform().SetPosition(facing * engine::Vector3::forward() * kGazeTargetDistance);
    // The same rotation squares the panel to the line of sight.
    button.transform().SetRotation(facing);
    // Width and height match the panel below, so what can be gazed at is what is seen. Change both
    // together.
    button.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.3f, 0.2f, 0.02f});
    engine::MeshRenderer& panel =
        AddPanel(button, engine::Vector3{0.3f, 0.2f, 0.0f}, engine::Color{0.2f, 0.4f, 0.8f, 1.0f});
    auto& target = button.AddComponent<ZELT::UI::GazeButton>();
    // The panel itself serves as the overlay; there is no separate object for it.
    target.overlay = &panel;
    // The label is captured by value because the delegate runs long after this call has returned.
    target.OnGazeStart.Add(engine::Delegate<>([label] { Checkpoint("gaze " + label); }));
    target.OnGazeSelectDown.Add(engine::Delegate<>(std::move(onSelect)));
    return button;
}

engine::Quaternion Facing(GazeDirection direction) {
    // Roll stays zero, so targets stand upright in any direction.
    return engine::Quaternion::Euler(direction.pitch, direction.yaw, 0.0f);
}

// Unlike BuildGazeButton, this attaches no select handler; the caller gets the button back and can
// add one.
VXA::UI::MenuOptionButton& BuildOptionButton(engine::World& world, engine::Object& panel, const std::string& label,
                                             GazeDirection direction, bool withLabel) {
    engine::Object& option = world.CreateObject(label, &panel.transform());
    option.SetLayer(kGazeLayer);
    const engine::Quaternion facing = Facing(direction);
    option.transform().SetPosition(facing * engine::Vector3::forward() * kGazeTargetDistance);
    option.transform().SetRotation(facing);
    option.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.3f, 0.1f, 0.01f});
    auto& overlay = world.CreateObject(label + " Overlay", &option.transform()).AddComponent<engine::ui::Image>();
    // Without the text, the label still names the objects and the checkpoint.
    if (withLabel)
        world.CreateObject(label + " Label", &option.transform()).AddComponent<engine::ui::Text>().SetText(label);
    auto& button = option.AddComponent<VXA::UI::MenuOptionButton>();
    button.m_colorOverlay = &overlay;
    button.OnGazeStart.Add(engine::Delegate<>([label] { Checkpoint("gaze " + label); }));
    return button;
}

}  // namespace app
