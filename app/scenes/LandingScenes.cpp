/*
 * Builds the day and night landing scenes in code and registers the site templates they draw on.
 * AddLandingScenesToBuild puts two callbacks on the build list, and each runs
 * BuildLandingSceneObjects when its scene is loaded. That function makes the orbiter, then the
 * controller with its cockpit, lamps, prompts and score card, then the cameras, the preset
 * chooser, the tutorial parts and the scenery, all within one activation batch. The start options
 * travel through a static LandingSceneStart, so SetLandingSceneStart has to be called before the
 * scene is built. The orbiter is left inactive at the end.
 */
#include "app/scenes/LandingScenes.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/LandingOptions.h"
#include "app/OrbiterVehicle.h"
#include "app/scenes/LandingCameras.h"
#include "app/scenes/LandingScenery.h"
#include "app/scenes/LandingTutorialParts.h"
#include "cockpit/AnalogInstruments.h"
#include "cockpit/HudBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flight/gear/ChuteBehaviour.h"
#include "flight/gear/OrbiterGearSetup.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/records/Airframe.h"
#include "flight/scenery/SceneryDescriptor.h"
#include "input/InputMapper.h"
#include "landing/CycleCamerasBehaviour.h"
#include "landing/GreenScreenPromptController.h"
#include "landing/LandingMenuParts.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/PresetChooser.h"
#include "landing/ScoreSheet.h"
#include "landing/WarningLamps.h"
#include "landing/data/PersistentLandingSettings.h"
#include "orbiter/OrbiterImplementation.h"
#include "shell/MaterialFader.h"
#include "shell/interaction/IngameMenuBehaviour.h"

namespace app {

namespace {

using engine::Object;
using engine::Vector3;
using engine::World;

// Used only when no layer is called "Scenery" yet; see SceneryLayer.
constexpr int kSceneryLayerIndex = 9;
constexpr float kRunwayHalfLength = 2286.0f;  // metres: a 15000 ft runway about its centre
constexpr float kRunwayHalfWidth = 46.0f;     // metres
constexpr float kGroundHalfSize = 60000.0f;   // metres, beyond the approach start

struct SiteTemplate {
    Site site;
    const char* displayName;
};
// The one list of sites: RegisterLandingSceneryTemplates makes a day and a night template from
// each entry, six in all. The names are string literals, so copies of an entry stay valid for the
// life of the program.
constexpr SiteTemplate kSiteTemplates[] = {{Site::Kennedy, "Kennedy Space Center"},
                                           {Site::Edwards, "Edwards Air Force Base"},
                                           {Site::WhiteSands, "White Sands Space Harbor"}};

// LocationEntries in LandingPanel.cpp puts the same names together on its own, so the two must
// stay in step.
std::string TemplateName(const SiteInfo& site, bool night) {
    return std::string(site.sceneryName) + (night ? " Night" : " Day");
}

void FlatCollider(Object& object, float halfSize) {
    // Two triangles share the diagonal from corner 0 to corner 2. The corners run clockwise seen
    // from above, which turns both faces upward; the reverse order would make them face down.
    object.AddComponent<engine::MeshCollider>().SetMesh({{-halfSize, 0.0f, -halfSize},
                                                         {-halfSize, 0.0f, halfSize},
                                                         {halfSize, 0.0f, halfSize},
                                                         {halfSize, 0.0f, -halfSize}},
                                                        {0, 1, 2, 0, 2, 3});
}

// Centre and size are in the object's own frame, so a box turns and moves with the object it is
// added to. The collider is returned so that a caller can go on to make it a trigger.
engine::BoxCollider& Box(Object& object, Vector3 center, Vector3 size) {
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetCenter(center);
    box.SetSize(size);
    return box;
}

// A landing site: the terrain, two runways along one centre line (the site's direction and its
// reciprocal), the corridor mesh, the runway trigger, the two runway-end colliders, Kennedy's
// water and a sun.
void BuildSite(World& world, Object& root, const SiteTemplate& entry, bool night) {
    const SiteInfo& site = GetSiteInfo(entry.site);
    auto& scenery = root.AddComponent<KORV::SceneryDescriptor>();
    scenery.SceneryName = entry.displayName;
    scenery.TimeOfDay = night ? KORV::SceneryDescriptor::TIME_OF_DAY::NIGHT : KORV::SceneryDescriptor::TIME_OF_DAY::DAY;
    // White Sands alone gets the lakebed surface; a site added to the table counts as concrete
    // unless this test is extended.
    scenery.RunwayType = entry.site == Site::WhiteSands ? KORV::SceneryDescriptor::RUNWAY_TYPE::LAKEBED
                                                        : KORV::SceneryDescriptor::RUNWAY_TYPE::CONCRETE;
    scenery.Latitude = site.latitude;
    scenery.Longitude = site.longitude;
    // The runway centre lies at x = 0, z = 0, raised by the site's elevation. Terrain, runways,
    // corridor, trigger and end colliders all use this point, so they stay level with each other.
    const Vector3 centre{0.0f, site.elevationM, 0.0f};
    // Turns an object's local z axis along the runway heading, so the boxes below can be sized as
    // width, height and length.
    const engine::Quaternion along = engine::Quaternion::Euler(0.0f, site.runwayHeadingDeg, 0.0f);

    Object& terrain = world.CreateObject("Terrain", &root.transform());
    terrain.SetTag("Terrain");
    // The layer must be the one whose mask BuildLandingSceneObjects passes to BuildOrbiterVehicle.
    terrain.SetLayer(SceneryLayer());
    terrain.transform().SetPosition(centre);
    FlatCollider(terrain, kGroundHalfSize);

    for (int i = 0; i < 2; ++i) {
        const float heading = site.runwayHeadingDeg + (i == 0 ? 0.0f : 180.0f);
        // Rounds the heading to tens of degrees, as runways are numbered. Adding 360 before the
        // remainder keeps a slightly negative heading in range. For a heading of 220 the
        // reciprocal is 400, which becomes 40 and gives "Runway 4"; a heading of 2 rounds to 0 and
        // is named 36.
        const int number = static_cast<int>(std::lround(std::fmod(heading + 360.0f, 360.0f) / 10.0f));
        Object& runway = world.CreateObject("Runway " + std::to_string(number == 0 ? 36 : number), &root.transform());
        // Both runways share the centre and differ only in direction, so they are one strip seen
        // from its two ends.
        runway.transform().SetPositionAndRotation(centre, engine::Quaternion::Euler(0.0f, heading, 0.0f));
        // The order of adding counts: 0 is the site's heading and 1 the reciprocal, as in the
        // runwayIndex of the menu's entries.
        scenery.Runways.emplace_back(&runway.transform());
    }

    Object& glideslope = world.CreateObject("Glideslope", &root.transform());
    glideslope.transform().SetPositionAndRotation(centre, along);
    // The filter is handed over without a mesh; the descriptor holds it so that the corridor's
    // shape can be put in later.
    scenery.Glideslope = &glideslope.AddComponent<engine::MeshFilter>();
    glideslope.AddComponent<engine::MeshRenderer>();

    Object& trigger = world.CreateObject("LandingTrigger", &root.transform());
    trigger.transform().SetPositionAndRotation(centre, along);
    // Covers the strip from the ground to 200 m above it: the centre at 100 m puts the bottom of
    // the box on the runway. It is 92 m wide and 4572 m long, and as a trigger it reports a
    // passing body without stopping it.
    Box(trigger, {0.0f, 100.0f, 0.0f}, {2.0f * kRunwayHalfWidth, 200.0f, 2.0f * kRunwayHalfLength}).SetIsTrigger(true);

    Object& ends = world.CreateObject("RunwayEndColliders", &root.transform());
    ends.transform().SetPositionAndRotation(centre, along);
    for (float side : {-1.0f, 1.0f}) {
        Object& end = world.CreateObject(side < 0.0f ? "RunwayEndNear" : "RunwayEndFar", &ends.transform());
        end.SetTag("RunwayEndColliders");
        // The ends stand 2286 + 150 = 2436 m from the centre. With a depth of 40 m each box
        // reaches from 2416 to 2456 m, so it lies wholly beyond the runway and not on it.
        end.transform().SetLocalPosition({0.0f, 0.0f, side * (kRunwayHalfLength + 150.0f)});
        // Solid boxes, unlike the trigger above: 300 m wide and 20 m high, with their base at
        // runway level.
        Box(end, {0.0f, 10.0f, 0.0f}, {300.0f, 20.0f, 40.0f});
    }

    if (entry.site == Site::Kennedy) {
        // The water east of the site, clear of the approach and the runway.
        Object& water = world.CreateObject("Water", &root.transform());
        water.SetTag("Water");
        water.SetLayer(SceneryLayer());
        water.transform().SetPosition({8000.0f, site.elevationM - 2.5f, 0.0f});
        FlatCollider(water, 3000.0f);
    }

    Object& sun = world.CreateObject("Sun", &root.transform());
    // A directional light shines along its forward axis. The pitch of 50 degrees sends daylight
    // down onto the site, and -20 points the light upward, as from a sun below the horizon.
    sun.transform().SetRotation(engine::Quaternion::Euler(night ? -20.0f : 50.0f, 30.0f, 0.0f));
    auto& light = sun.AddComponent<engine::Light>();
    light.SetType(engine::LightType::Directional);
    scenery.Sun = &light;
    scenery.Sky = &world.CreateObject("Sky", &root.transform()).transform();
    scenery.Stars = &world.CreateObject("Stars", &root.transform()).transform();
}

engine::MeshRenderer& Lamp(World& world, const char* name, engine::Transform* parent) {
    Object& o = world.CreateObject(name, parent);
    o.AddComponent<engine::MeshFilter>();
    auto& r = o.AddComponent<engine::MeshRenderer>();
    // Starts switched off, so a lamp or prompt stays hidden until the component holding the
    // renderer enables it.
    r.SetEnabled(false);
    return r;
}

// The source does not start by itself. Its clip is half a second of silence under the given name,
// so code that plays it or reads its clip has one to work with.
engine::AudioSource& SilentSource(Object& o, const char* clipName) {
    auto& source = o.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(engine::AudioClip::Silent(clipName, 0.5));
    return source;
}

// The position is relative to the parent and defaults to its origin; the rotation is left in line
// with the parent's.
engine::Transform& Child(World& world, const char* name, engine::Transform& parent, Vector3 localPosition = {}) {
    Object& o = world.CreateObject(name, &parent);
    o.transform().SetLocalPosition(localPosition);
    return o.transform();
}

// The vortex effect made under each wingtip.
Object& VortexTemplate(World& world) {
    Object& vortex = world.CreateObject("WingtipVortex", engine::kTemplateScene);
    auto& particles = vortex.AddComponent<engine::ParticleSystem>();
    // The particles wait for an explicit start, in the template and in the copies made from it.
    particles.main().playOnAwake = false;
    return vortex;
}

KORV::ApproachPreset QuickStartPreset() {
    KORV::ApproachPreset preset;
    try {
        // Read again into this world: the cached asset's scenery may be another world's.
        preset.SetData(engine::AssetStore::Default().Load<KORV::ApproachPreset>("presets/QuickStart.json")->Data());
    } catch (const std::exception& e) {
        // A failed load is logged and not passed on: the function returns a preset with its
        // default values and the scene is still built.
        engine::Log::Error(std::string("Quick-start preset: ") + e.what());
    }
    return preset;
}

}  // namespace

int SceneryLayer() {
    // A negative result means the name is unknown. The first call then gives index 9 the name, and
    // later calls find it here. A layer already named "Scenery" elsewhere keeps its own index.
    int layer = engine::LayerMask::NameToLayer("Scenery");
    if (layer < 0) {
        engine::LayerMask::SetLayerName(kSceneryLayerIndex, "Scenery");
        layer = kSceneryLayerIndex;
    }
    return layer;
}

void RegisterLandingSceneryTemplates() {
    for (const SiteTemplate& entry : kSiteTemplates)
        for (bool night : {false, true})
            engine::Templates::Register(
                TemplateName(GetSiteInfo(entry.site), night),
                [entry, night](World& world, Object& root) { BuildSite(world, root, entry, night); });
}

// The score card: a canvas (hidden until the landing is scored) with every text widget, three
// stars, the verdict clips and the fader in front of the camera.
ScoreSheet& ScoreCard(World& world) {
    Object& root = world.CreateObject("ScoreSheet");
    auto& sheet = root.AddComponent<ScoreSheet>();
    // The sheet keeps a reference to the source on its own object, and the verdict clips below are
    // separate from the silent clip that source starts with.
    sheet._audioSource = &SilentSource(root, "ScoreCard");
    sheet.distinctionScoreCardAudio = engine::AudioClip::WithLength("Distinction", 3.0);
    sheet.passScoreCardAudio = engine::AudioClip::WithLength("Pass", 3.0);
    sheet.failScoreCardAudio = engine::AudioClip::WithLength("Fail", 3.0);
    sheet.PerOverspeedPenalty = 500;
    BuildScoreCardCanvas(world, sheet, "ScoreCanvas");
    Object& fader = world.CreateObject("CameraFader");
    fader.AddComponent<engine::MeshFilter>();
    // The fader has a material of its own, so that fading does not change other objects drawn with
    // "Unlit/Color".
    fader.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Color"));
    sheet.cameraFader = &fader.AddComponent<MaterialFader>();
    return sheet;
}

// Builds the whole scene in an order that later steps rely on: the vehicle before the controller
// that refers to it, the controller's camera transforms before the cameras, and the cameras before
// the haze. `night` is handed on only to AddLandingTutorialParts, and `startValue` goes to the
// controller as its RandomStartValue.
void BuildLandingSceneObjects(World& world, bool night, unsigned startValue) {
    RegisterLandingSceneryTemplates();
    // Holds back activation until the batch object is destroyed at the end of the function. Most
    // components below get their references after AddComponent, and without the batch they could
    // wake with empty fields. It has to stay in a named variable, as a temporary would end at
    // once.
    auto batch = world.DeferActivation();

    // The holder of the landing selection: the first one made stays across scene loads, a later
    // one removes itself.
    world.CreateObject("PersistentLandingSettings").AddComponent<VXA::Ground::PersistentLandingSettings>();

    // The orbiter and its parts.
    const KORV::OrbiterVehicle vehicle =
        KORV::BuildOrbiterVehicle(world, true, engine::LayerMask::LayerBit(SceneryLayer()));
    // The orbiter object must exist here, since it is used without a test. The chute and the HUD
    // may be missing and are checked further down.
    Object& orbiterObject = *vehicle.object;
    engine::Transform& orbiterT = orbiterObject.transform();
    orbiterObject.AddComponent<ZELT::Input::InputMapper>();
    orbiterObject.AddComponent<VXA::Ground::ShuttleCollisionDetection>();

    // The body's boxes hang under one child object, each on the airframe layer, so the controller
    // can hold the whole set through a single transform.
    engine::Object& structure = world.CreateObject("StructureColliders", &orbiterT);
    structure.SetLayer(KORV::Airframe::Layer);
    auto addBox = [&](const char* name, Vector3 center, Vector3 size, float rollDeg) {
        engine::Object& part = world.CreateObject(name, &structure.transform());
        part.SetLayer(KORV::Airframe::Layer);
        // The roll turns the part about the orbiter's axis, and the box centre is then read in the
        // turned frame. For the right wing, 3.5 degrees moves the centre from y = -0.7 to about
        // -0.27, so the wing rises towards its tip; the left wing has the opposite sign to mirror
        // it.
        part.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, rollDeg));
        Box(part, center, size);
    };
    // The two fuselage boxes meet at z = -6: this one reaches from -6 to 18 and the aft one from
    // -14 to -6. The aft box has its underside higher, at -0.6 against -1.8.
    addBox("ForwardFuselage", {0.0f, 0.7f, 6.0f}, {5.0f, 5.0f, 24.0f}, 0.0f);
    addBox("AftFuselage", {0.0f, 2.0f, -10.0f}, {5.0f, 5.2f, 8.0f}, 0.0f);
    addBox("RightWing", {7.0f, -0.7f, -4.0f}, {9.0f, 1.0f, 12.0f}, 3.5f);
    addBox("LeftWing", {-7.0f, -0.7f, -4.0f}, {9.0f, 1.0f, 12.0f}, -3.5f);

    auto& controller = orbiterObject.AddComponent<OrbiterBehaviour>();
    controller.RandomStartValue = startValue;
    controller.mainShuttleRigibody = vehicle.body;
    controller.RadarAltitudeReference = vehicle.radarReference;
    controller.StructureColliders = &structure.transform();
    controller.LeftElevon = &Child(world, "LeftElevon", orbiterT, {-5.0f, -1.0f, -14.0f});
    controller.RightElevon = &Child(world, "RightElevon", orbiterT, {5.0f, -1.0f, -14.0f});
    // Both rudder transforms stand at the same point on the tail, whereas the elevons and wingtips
    // mirror each other in x.
    controller.LeftRudder = &Child(world, "LeftRudder", orbiterT, {0.0f, 8.0f, -15.0f});
    controller.RightRudder = &Child(world, "RightRudder", orbiterT, {0.0f, 8.0f, -15.0f});
    controller.LeftWingtip = &Child(world, "LeftWingtip", orbiterT, {-11.9f, -1.0f, -9.0f});
    controller.RightWingtip = &Child(world, "RightWingtip", orbiterT, {11.9f, -1.0f, -9.0f});
    // Null is a permitted value here and for the HUD: a vehicle without the part leaves the
    // controller's reference empty.
    controller.chute = vehicle.gear.chute ? &vehicle.gear.chute->object() : nullptr;
    controller.hudDisplay = vehicle.hud ? &vehicle.hud->object() : nullptr;
    // The one source that starts with the scene: this call reverses the setting SilentSource has
    // just made.
    SilentSource(orbiterObject, "Music").SetPlayOnAwake(true);
    controller.SetSpeedbrakeAudio(&SilentSource(Child(world, "Speedbrake", orbiterT).object(), "Speedbrake"));
    // The two touchdown sources are not handed to the controller; they sit on named children at
    // the places of the gear.
    SilentSource(Child(world, "RightGear", orbiterT, {2.0f, -3.0f, -3.0f}).object(), "MainGearTouchdown");
    SilentSource(Child(world, "NoseGear", orbiterT, {0.0f, -3.0f, 10.0f}).object(), "NoseWheelTouchdown");

    // Flight decks: the OLD and the MODERN panel layouts, each with both seats' stick and ADI.
    for (size_t i = 0; i < 2; ++i) {
        engine::Transform& deck =
            Child(world, i == 0 ? "FlightdeckOld" : "FlightdeckModern", orbiterT, {0.0f, 1.5f, 12.0f});
        auto& config = deck.object().AddComponent<KORV::FlightdeckConfiguration>();
        // The pairs hold pointers to the configuration's own sides, so the loop fills those fields
        // directly. Holding the sides by value would fill copies that are then lost.
        for (auto [side, name] : {std::pair{&config.leftSide, "Left"}, std::pair{&config.rightSide, "Right"}}) {
            engine::Transform& seat = Child(world, name, deck);
            side->controlStick = &Child(world, "ControlStick", seat);
            side->speedbrakeLever = &Child(world, "SpeedbrakeLever", seat);
            side->attitudeDirectionIndicator = &Child(world, "AttitudeDirectionIndicator", seat);
        }
        // The position is the layout: 0 is the old flight deck and 1 the modern one, matching the
        // names chosen above.
        controller.Flightdecks[i] = &config;
    }
    // A root object and not a child of the orbiter, so it does not follow the vehicle by parenting
    // and is not switched off with it at the end.
    engine::Object& pov = world.CreateObject("PilotPOVPosition");
    controller.pilotPOVCamera = &Child(world, "PilotPOVCamera", pov.transform());
    controller.followerCamera = &world.CreateObject("FollowerCamera").transform();
    controller.replayCameraRoot = &world.CreateObject("ReplayCameraRoot").transform();
    controller.flightdeckSun = &world.CreateObject("FlightdeckSun").transform();

    // Touchdown and vortex effects; the sky when the selection has no cloud settings.
    KORV::ParticleFX effects = vehicle.gear.effects;
    // The gear's effects were copied just above, so only this copy gets the vortex. Day and night
    // then receive the same set and refer to the same vortex template.
    effects.WingtipVortex = &VortexTemplate(world);
    controller.dayParticleEffects = effects;
    controller.nightParticleEffects = effects;
    controller.dayClouds = &world.CreateObject("DayClouds", engine::kTemplateScene);
    controller.nightClouds = &world.CreateObject("NightClouds", engine::kTemplateScene);
    controller.masterMixer = std::make_shared<engine::AudioMixer>("Master");
    // The parameter is exposed under this name so that it can be set through the mixer.
    controller.masterMixer->ExposeParameter("Music", 0.0f);
    (void)night;

    // The analog instruments read the orbiter's record (their shown velocity gates the gear).
    auto& analog = world.CreateObject("AnalogRenderer").AddComponent<KORV::OrbiterAnalogInstrumentRenderBehaviour>();
    analog.Animate = false;
    // The instruments see the orbiter only through the cockpit interface, held by a handle and not
    // a plain pointer.
    analog.Orbiter = engine::Handle<KORV::ICockpitVehicle>(vehicle.orbiter);

    // Prompts.
    engine::Object& promptsObject = world.CreateObject("GreenScreenPrompts");
    auto& prompts = promptsObject.AddComponent<GreenScreenPromptController>();
    engine::Transform* pt = &promptsObject.transform();
    // The seven prompts start dark under one parent; the controller gets each renderer in its own
    // field and can show them one at a time.
    prompts._promptArmGearMeshRenderer = &Lamp(world, "PromptArmGear", pt);
    prompts._promptApplyArmChuteMeshRenderer = &Lamp(world, "PromptArmChute", pt);
    prompts._promptDeployGearMeshRenderer = &Lamp(world, "PromptDeployGear", pt);
    prompts._promptApplySpeedbrakeMeshRenderer = &Lamp(world, "PromptApplySpeedbrake", pt);
    prompts._promptDeployChuteMeshRenderer = &Lamp(world, "PromptDeployChute", pt);
    prompts._promptJettisonMeshRenderer = &Lamp(world, "PromptJettisonChute", pt);
    prompts._promptHUDApplyWheelbrakesMeshRenderer = &Lamp(world, "PromptHUDApplyWheelbrakes", pt);
    prompts.BackingMasterGO = &world.CreateObject("PromptBacking", pt);

    // Lamps.
    engine::Object& armLamp = world.CreateObject("ArmLandingLightOff");
    auto& arm = armLamp.AddComponent<ArmLandingLightController>();
    arm.ArmLandingLightsMeshRenderer = &Lamp(world, "ArmLandingLight", &armLamp.transform());
    SilentSource(armLamp, "GearArmed");

    engine::Object& gearLamp = world.CreateObject("LandingGearBackground");
    gearLamp.AddComponent<engine::MeshFilter>();
    // Uses its own material, so that a change of colour on this lamp leaves other "Unlit/Color"
    // objects alone.
    gearLamp.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Color"));
    gearLamp.AddComponent<LandingGearLightsController>();

    engine::Object& chuteLamps = world.CreateObject("ChuteButtonBacking");
    auto& chute = chuteLamps.AddComponent<ChuteWarningController>();
    chute.ArmChuteLightMeshRenderer = &Lamp(world, "ArmChuteLight", &chuteLamps.transform());
    chute.DeployChuteLightMeshRenderer = &Lamp(world, "DeployChuteLight", &chuteLamps.transform());
    chute.JettisonLightMeshRenderer = &Lamp(world, "JettisonChuteLight", &chuteLamps.transform());
    // Each chute sound has a source on its own child, so arming, deploying and jettisoning can be
    // told apart and can overlap.
    chute._armAudioSource = &SilentSource(Child(world, "ArmChuteSound", chuteLamps.transform()).object(), "ArmChute");
    chute._deployAudioSource =
        &SilentSource(Child(world, "DeployChuteSound", chuteLamps.transform()).object(), "DeployChute");
    chute._jettisonAudioSource =
        &SilentSource(Child(world, "JettisonChuteSound", chuteLamps.transform()).object(), "JettisonChute");

    engine::Object& warning = world.CreateObject("MasterWarning");
    auto& master = warning.AddComponent<MasterWarningController>();
    master.MasterWarningMeshRenderer = &Lamp(world, "MasterWarningLamp", &warning.transform());
    master.OverspeedWarningMeshRenderer = &Lamp(world, "OverspeedWarningLamp", &warning.transform());
    SilentSource(warning, "MasterAlarm");

    // The gear display's animation: its one state and the "Release" switch the display sets.
    engine::Object& gearDisplay = world.CreateObject("LandingGearDisplay");
    auto gearAnimation = std::make_shared<engine::AnimatorController>();
    gearAnimation->name = "LandingGearDisplay";
    engine::AnimatorControllerParameter release;
    release.name = "Release";
    release.type = engine::AnimatorControllerParameterType::Bool;
    gearAnimation->parameters.push_back(release);
    // The layer is added before its state, and the state before its name, since each line reaches
    // into what the one above created. The finished controller is then handed to the animator.
    gearAnimation->layers.emplace_back();
    gearAnimation->layers[0].states.emplace_back();
    gearAnimation->layers[0].states[0].name = "Stowed";
    gearDisplay.AddComponent<engine::Animator>().SetController(gearAnimation);
    gearDisplay.AddComponent<VXA::Groundz::LandingGearDisplay>().m_landingGear = vehicle.gear.gear;

    engine::Object& readout = world.CreateObject("CockpitReadout");
    auto& screen = readout.AddComponent<SwitchVisualReadout>();
    screen.Display1RenderMat = std::make_shared<engine::Material>("Unlit/Texture");
    screen.Display2RenderMat = std::make_shared<engine::Material>("Unlit/Texture");
    screen.Display1RenderTex = std::make_shared<engine::RenderTexture>(256, 256);

    controller.scoreSheet = &ScoreCard(world).object();
    engine::Object& prompt = world.CreateObject("ReplayCameraPrompt");
    prompt.AddComponent<engine::ui::Canvas>();
    prompt.AddComponent<engine::ui::Text>();
    prompt.AddComponent<engine::ui::Image>();
    // Hidden from the start; the controller holds the object so that it can be shown during a
    // replay.
    prompt.SetActive(false);
    controller.replayCameraPrompt = &prompt;
    // Comes after the controller's view transforms and the vehicle are in place, because the
    // camera sets are built around them.
    BuildLandingCameras(world, controller, vehicle);

    // The chooser starts the landing from the held selection (or the quick-start preset).
    engine::Object& chooserObject = world.CreateObject("PresetChooser");
    auto& chooser = chooserObject.AddComponent<PresetChooser>();
    chooser.orbiterBehaviour = &controller;
    chooser.startImmediately = true;
    chooser.quickstartPreset = std::make_shared<KORV::ApproachPreset>(QuickStartPreset());
    // The start options are read once, while the scene is being built; setting them afterwards
    // affects only the next build.
    chooser.shortApproach = CurrentLandingSceneStart().shortApproach;
    // The file name doubles as the switch: an empty one means a new landing, and any other text
    // starts the scene with the replay of that file.
    chooser.startWithReplay = !CurrentLandingSceneStart().replayFile.empty();
    chooser.pathToReplayFile = CurrentLandingSceneStart().replayFile;
    AddLandingTutorialParts(world, chooser, night);
    // Has to follow BuildLandingCameras: AddHaze looks for a camera at or below each view, and
    // with none there yet it would put the haze on the view's own object.
    AddLandingScenery(world, controller, vehicle);

    // Done before the batch ends, so the orbiter's components do not wake with the rest of the
    // scene but wait until the orbiter is switched on.
    orbiterObject.SetActive(false);
}

namespace {
LandingSceneStart& SceneStart() {
    // Made on first use, so it exists whichever file asks for it first during start-up.
    static LandingSceneStart start;
    return start;
}
}  // namespace

// Replaces all options at once. They stay in force for each later scene build until the next call,
// so a replay file set here has to be cleared by setting a new start.
void SetLandingSceneStart(LandingSceneStart start) { SceneStart() = std::move(start); }
// Returns a reference to the stored options and not a copy, so its contents change with the next
// SetLandingSceneStart.
const LandingSceneStart& CurrentLandingSceneStart() { return SceneStart(); }

void AddLandingScenesToBuild(engine::SceneManager& scenes, unsigned startValue) {
    // Makes the site templates available before the first landing scene is loaded; each scene
    // build registers them again.
    RegisterLandingSceneryTemplates();
    // The flight's controls picture goes to the in-game menu.
    CycleCamerasBehaviour::SetMenuControls = &VXA::UI::IngameMenuBehaviour::SetMenuControls;
    // `startValue` is captured by value because the callback runs at each load of the scene, after
    // this function has returned. The two scenes differ only in the night flag they pass.
    scenes.AddToBuild(kLandingDayBuildIndex, kLandingDaySceneName, [startValue](World& world, engine::Scene) {
        BuildLandingSceneObjects(world, false, startValue);
    });
    scenes.AddToBuild(kLandingNightBuildIndex, kLandingNightSceneName,
                      [startValue](World& world, engine::Scene) { BuildLandingSceneObjects(world, true, startValue); });
}

}  // namespace app
