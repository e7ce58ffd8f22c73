/*
 * Adds the clouds, haze, chute shadow, wingtip turbulence, terrain tiles and wheel contacts to a
 * landing scene under construction. AddLandingScenery registers the shaders first, because the
 * later steps make materials by those names, then runs one helper per effect. The helpers create
 * objects, add components and fill their references by hand, which relies on the caller's open
 * activation batch. The haze and vortex steps read the controller's cameras and particle effects,
 * so those must be set beforehand. A missing chute, wheel, view or vortex is skipped. The wheel
 * contact events are static and are shared by the scenes built in one run.
 */
#include "app/scenes/LandingScenery.h"

#include <array>
#include <memory>
#include <string>

#include "app/OrbiterVehicle.h"
#include "engine/core/Curve.h"
#include "engine/render/Camera.h"
#include "engine/render/CustomRenderTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "exploration/MatchTransform.h"
#include "flight/gear/ChuteBehaviour.h"
#include "flight/gear/OrbiterGearSetup.h"
#include "flight/gear/UniversalWheel.h"
#include "landing/CloudDisplay.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/PostProcessingHazeEffect.h"
#include "landing/SceneryEffects.h"
#include "shell/ScriptableEvent.h"

namespace app {

namespace {

using engine::AnimationCurve;
using engine::Object;
using engine::Vector3;
using engine::World;

// Tile positions are counted from the middle tile, so the number has to be odd for the grid to be
// even about the origin: 3 gives steps -1, 0 and 1, while 4 would give -2 to 1.
constexpr int kTileGrid = 3;            // tiles along each side of the site's square
constexpr float kTileWidth = 40000.0f;  // metres

// The shaders of the clouds, the haze and the sky: scene content the backends draw with their
// stand-in (a textured pass-through), so that the haze pass keeps the picture.
void RegisterSceneryShaders() {
    // These names must match the ones given to MaterialOf below. The loop runs again for each
    // landing scene that is built.
    for (const char* name : {"Landing/CloudOverlay", "Landing/CloudLayer", "Landing/HazeDay", "Landing/HazeNight",
                             "Landing/SkyDay", "Landing/SkyNight"})
        engine::Shader::Register(name, 1, engine::RenderQueue::Transparent, engine::BlendMode::Alpha, false);
}

// Each call makes a new material, so objects with the same shader, such as the two cloud layers,
// can change their settings independently.
std::shared_ptr<engine::Material> MaterialOf(const char* shader) { return std::make_shared<engine::Material>(shader); }

// Rises from 0 to 1 at the middle of the band and falls back.
AnimationCurve Bell() { return AnimationCurve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}; }

void AddClouds(World& world, OrbiterBehaviour& controller) {
    Object& cloud = world.CreateObject("CLOUD");
    auto& display = cloud.AddComponent<CloudDisplay>();
    // The overlay hangs below pitch, yaw and anchor in that order: the matcher on the anchor
    // carries the whole chain, and a turn of the yaw pivot takes the pitch pivot with it.
    Object& anchor = world.CreateObject("CloudOverlayAnchor", &cloud.transform());
    Object& yaw = world.CreateObject("CloudYawPivot", &anchor.transform());
    Object& pitch = world.CreateObject("CloudPitchPivot", &yaw.transform());
    auto& overlay = world.CreateObject("CloudOverlay", &pitch.transform()).AddComponent<engine::MeshRenderer>();
    overlay.SetSharedMaterial(MaterialOf("Landing/CloudOverlay"));
    Object& layers = world.CreateObject("CloudLayers", &cloud.transform());
    auto& mid = world.CreateObject("CloudLayerMid", &layers.transform()).AddComponent<engine::MeshRenderer>();
    auto& up = world.CreateObject("CloudLayerUp", &layers.transform()).AddComponent<engine::MeshRenderer>();
    // Puts the upper layer 400 m above the middle one, which stays at the origin of the layers'
    // parent.
    up.transform().SetLocalPosition({0.0f, 400.0f, 0.0f});
    mid.SetSharedMaterial(MaterialOf("Landing/CloudLayer"));
    up.SetSharedMaterial(MaterialOf("Landing/CloudLayer"));

    display._orbiter = &controller;
    display._cloudOverlayAnchorMatcher = &anchor.AddComponent<ZELT::SpaceVis::MatchTransform>();
    display._yawPivotXform = &yaw.transform();
    display._pitchPivotXform = &pitch.transform();
    display._cloudRend = &overlay;
    display._cloudLayersXform = &layers.transform();
    display._layerMidRend = &mid;
    display._layerUpRend = &up;
    display._cloudFluxRT = std::make_shared<engine::CustomRenderTexture>(256, 256);
    display._cloudTextureSpeed = 0.0001f;
    display.OverlayCurve_Y = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Step count and opacity of the overlay peak in the middle of the band, while the layer curves
    // below fall steadily from 1 to 0. At 0.5 the overlay's opacity curve gives 1 and the layers'
    // curves give 0.5.
    display.OverlayCurve_RayMarchSteps = Bell();
    display.OverlayCurve_Opacity = Bell();
    display.CloudCurve_MidOpacity = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    display.CloudCurve_UpOpacity = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    display.CloudBuffer_DistanceRemap = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
}

// The haze goes on the camera's own object: the object of the camera at or below the view's
// transform, or the transform's own object while it has no camera yet.
void AddHaze(engine::Transform* view) {
    if (!view) return;
    // The argument true also finds a camera on an inactive object, which matters while the scene
    // is still being built.
    engine::Camera* camera = view->object().GetComponentInChildren<engine::Camera>(true);
    Object& host = camera ? camera->object() : view->object();
    // Keeps one haze effect per object, for instance when both views lead to the same camera.
    if (host.GetComponent<PostProcessingHazeEffect>()) return;
    auto& haze = host.AddComponent<PostProcessingHazeEffect>();
    haze.dayPostprocessingMaterial = MaterialOf("Landing/HazeDay");
    haze.nightPostprocessingMaterial = MaterialOf("Landing/HazeNight");
    haze.daySkyMaterial = MaterialOf("Landing/SkyDay");
    haze.nightSkyMaterial = MaterialOf("Landing/SkyNight");
}

void AddChuteShadow(World& world, const KORV::OrbiterVehicle& vehicle) {
    KORV::ChuteBehaviour* chute = vehicle.gear.chute;
    // Without a chute or an orbiter object there is nothing to cast or carry the shadow, so no
    // object is made.
    if (!chute || !vehicle.object) return;
    engine::Transform& orbiter = vehicle.object->transform();
    const Vector3 mount = KORV::OrbiterGearValues::ChuteMount();
    engine::Transform& start = world.CreateObject("ChuteShadowStart", &orbiter).transform();
    start.SetLocalPosition({mount.x, -3.0f, mount.z});
    engine::Transform& end = world.CreateObject("ChuteShadowEnd", &orbiter).transform();
    // The shadow's path runs from below the chute mount to 40 m behind it, level at 3 m under the
    // orbiter's origin. With a mount at z = -15, say, it would end at z = -55.
    end.SetLocalPosition({mount.x, -3.0f, mount.z - 40.0f});
    Object& shadow = world.CreateObject("ChuteBlobShadow", &orbiter);
    shadow.transform().SetLocalPosition(start.localPosition());
    shadow.transform().SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));  // casting down
    auto& projector = shadow.AddComponent<engine::Projector>();
    projector.material = MaterialOf("Unlit/Texture");
    // The helper lives under the canopy, so its opening starts when the chute comes out.
    Object& host = world.CreateObject("ChuteBlobShadowHelper", &chute->transform());
    auto& helper = host.AddComponent<ChuteBlobShadowHelper>();
    helper.p1 = &start;
    helper.p2 = &end;
    helper.chute = &chute->transform();
    helper.shadowProjector = &projector;
    helper.chuteDelayTime = 0.5f;
    helper.chuteOpenTime = 2.0f;
    // The last two numbers of each key are its tangents: the curve leaves 0 with slope 2 and
    // arrives at 1 flat. It opens quickly and then settles, so half the time already gives 0.75.
    helper.curve = AnimationCurve{{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}

void AddTerrainTiles(World& world) {
    Object& site = world.CreateObject("TerrainTiles");
    for (int i = 0; i < kTileGrid * kTileGrid; ++i) {
        Object& tile = world.CreateObject("TerrainTile" + std::to_string(i), &site.transform());
        // The remainder picks the column and the quotient the row, both less the middle index 1.
        // Tile 5 is column 2, row 1, which gives x = 40000 and z = 0.
        const float x = static_cast<float>(i % kTileGrid - kTileGrid / 2) * kTileWidth;
        const float z = static_cast<float>(i / kTileGrid - kTileGrid / 2) * kTileWidth;
        tile.transform().SetPosition({x, 0.0f, z});
        tile.AddComponent<engine::Terrain>().terrainData->SetSize({kTileWidth, 600.0f, kTileWidth});
    }
    // Goes on the parent after the loop, when its nine tiles exist below it.
    site.AddComponent<TerrainNeighbors>();
}

void AddWheelContacts(const KORV::OrbiterVehicle& vehicle) {
    // The order is the index contract of WheelContactEvent: nose, left main, right main. A null
    // wheel is skipped below without shifting the indices of the others.
    const std::array<KORV::UniversalWheel*, 3> wheels{vehicle.gear.noseWheel, vehicle.gear.leftMainWheel,
                                                      vehicle.gear.rightMainWheel};
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (!wheels[i]) continue;
        auto& contact = wheels[i]->object().AddComponent<WheelCollision>();
        contact.universalWheel = wheels[i];
        contact.wheelContactEvent = &WheelContactEvent(static_cast<int>(i));
    }
}

}  // namespace

VXA::Events::ScriptableEvent& WheelContactEvent(int wheel) {
    // Built on the first call and kept until the program ends, so the pointers stored in the
    // WheelCollision components stay valid when a scene is unloaded and built again.
    static VXA::Events::ScriptableEvent events[3] = {VXA::Events::ScriptableEvent("NoseWheelContact"),
                                                     VXA::Events::ScriptableEvent("LeftMainWheelContact"),
                                                     VXA::Events::ScriptableEvent("RightMainWheelContact")};
    return events[wheel >= 0 && wheel < 3 ? wheel : 0];
}

void AddLandingScenery(World& world, OrbiterBehaviour& controller, const KORV::OrbiterVehicle& vehicle) {
    RegisterSceneryShaders();
    AddClouds(world, controller);
    AddHaze(controller.pilotPOVCamera.get());
    AddHaze(controller.followerCamera.get());
    AddChuteShadow(world, vehicle);
    // The component goes on the effect's template, so vortices copied from it carry the
    // turbulence. BuildLandingSceneObjects gives day and night the same template, which is why
    // only the day effects are handled.
    if (Object* vortex = controller.dayParticleEffects.WingtipVortex.get())
        if (!vortex->GetComponent<WingtipVortexTurbulence>()) vortex->AddComponent<WingtipVortexTurbulence>();
    AddTerrainTiles(world);
    AddWheelContacts(vehicle);
}

}  // namespace app
