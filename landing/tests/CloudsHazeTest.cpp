// The cloud display following the pilot's and the chase camera through camera-slot switches,
// with the overlay anchor; the haze's sky, fog and inverse view-projection matrices, through
// the render service's image-effect chain.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/render/Camera.h"
#include "engine/render/CustomRenderTexture.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/StereoRendering.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "exploration/MatchTransform.h"
#include "landing/CloudDisplay.h"
#include "landing/CycleCamerasBehaviour.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/PostProcessingHazeEffect.h"
#include "landing/data/PersistentLandingSettings.h"

using engine::Vector3;
using VXA::Ground::LandingSelector;
using VXA::Ground::PersistentLandingSettings;

namespace {

// Runs the cloud display and the haze effect through world frames and checks what they leave in
// transforms, materials and render settings. A cloud test that uses a landing selection stores it
// before MakeCloud(), because the display decides at start whether to remove itself and at which
// altitude its layers lie. The scene and camera controllers are inactive holders of fields, so a
// test switches cameras by writing the index directly. Haze tests build cameras through MakeHaze()
// and read the results from the materials. Selection, render settings and stereo state are static,
// so the fixtures reset them around each test.
std::shared_ptr<LandingSelector::SelectionSettings> Selection(bool cloudy, float layerAltitude) {
    auto s = std::make_shared<LandingSelector::SelectionSettings>();
    s->cloudy = cloudy;
    s->clear = !cloudy;
    s->cloudSettings = std::make_shared<LandingSelector::CloudSettings>();
    s->cloudSettings->cloudLayerAltitude = layerAltitude;
    return s;
}

// A landing scene reduced to what the cloud display reads: the scene controller (kept inactive,
// only its camera fields matter) with its camera controller, the two cameras, and the cloud
// object with its overlay, pivots, layers and anchor.
class CloudScene : public testing::Test {
protected:
    engine::World world;
    OrbiterBehaviour* orbiter = nullptr;
    CycleCamerasBehaviour* cams = nullptr;
    engine::Transform* pilot = nullptr;
    engine::Transform* chase = nullptr;
    engine::Object* cloud = nullptr;
    CloudDisplay* display = nullptr;
    engine::MeshRenderer* overlay = nullptr;
    engine::Transform* layers = nullptr;
    engine::MeshRenderer* mid = nullptr;
    engine::MeshRenderer* up = nullptr;
    ZELT::SpaceVis::MatchTransform* anchor = nullptr;
    // Stands for the asset material; the display is expected to copy it and leave this one alone.
    std::shared_ptr<engine::Material> overlayShared = std::make_shared<engine::Material>(std::string("Unlit/Color"));
    std::shared_ptr<engine::CustomRenderTexture> flux = std::make_shared<engine::CustomRenderTexture>(32, 32);

    CloudScene() {
        engine::Time::Reset();
        PersistentLandingSettings::SelectionSettings = nullptr;
        engine::Object& controller = world.CreateObject("Controller");
        // Stays inactive, so the controller's own start and update code does not run and the
        // camera fields keep what the test gives them.
        controller.SetActive(false);
        orbiter = &controller.AddComponent<OrbiterBehaviour>();
        engine::Object& camRig = world.CreateObject("Cameras");
        // Inactive as well, which means nothing but the test changes the active camera index.
        camRig.SetActive(false);
        cams = &camRig.AddComponent<CycleCamerasBehaviour>();
        orbiter->cameraController = &camRig;
        pilot = &world.CreateObject("Pilot").transform();
        chase = &world.CreateObject("Chase").transform();
        orbiter->pilotPOVCamera = pilot;
        orbiter->followerCamera = chase;
    }
    // The selection is static and would otherwise decide whether the next scene keeps its cloud.
    ~CloudScene() override { PersistentLandingSettings::SelectionSettings = nullptr; }

    // Builds the cloud object inactive, fills its fields, then activates it (creation runs).
    void MakeCloud() {
        cloud = &world.CreateObject("CLOUD");
        cloud->SetActive(false);
        display = &cloud->AddComponent<CloudDisplay>();
        overlay = &world.CreateObject("Overlay", &cloud->transform()).AddComponent<engine::MeshRenderer>();
        overlay->SetSharedMaterial(overlayShared);
        layers = &world.CreateObject("Layers", &cloud->transform()).transform();
        mid = &world.CreateObject("Mid", layers).AddComponent<engine::MeshRenderer>();
        up = &world.CreateObject("Up", layers).AddComponent<engine::MeshRenderer>();
        // The upper layer sits 300 above the other one, which gives the two layers different
        // opacities when the viewer is level with the lower one.
        up->transform().SetLocalPosition({0.0f, 300.0f, 0.0f});
        mid->SetSharedMaterial(std::make_shared<engine::Material>(std::string("Unlit/Texture")));
        up->SetSharedMaterial(std::make_shared<engine::Material>(std::string("Unlit/Texture")));
        anchor = &world.CreateObject("Anchor", &cloud->transform()).AddComponent<ZELT::SpaceVis::MatchTransform>();
        display->_orbiter = orbiter;
        display->_cloudRend = overlay;
        display->_cloudLayersXform = layers;
        display->_layerMidRend = mid;
        display->_layerUpRend = up;
        display->_yawPivotXform = &world.CreateObject("Yaw", &cloud->transform()).transform();
        display->_pitchPivotXform = &world.CreateObject("Pitch", &cloud->transform()).transform();
        display->_cloudFluxRT = flux;
        display->_cloudOverlayAnchorMatcher = anchor;
        display->_cloudTextureSpeed = 0.001f;
        display->OverlayCurve_Opacity = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        // A flat curve, so the step count does not vary with the viewer's place in the band. Its
        // value of 0.5 comes out as 10 steps.
        display->OverlayCurve_RayMarchSteps = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.5f);
        display->OverlayCurve_Y = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        // Falls from 1 to 0, so a layer is opaque at no distance and fades as the viewer moves
        // away from it.
        display->CloudCurve_MidOpacity = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        display->CloudCurve_UpOpacity = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        display->CloudBuffer_DistanceRemap = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        cloud->SetActive(true);
    }

    // Dereferences the copy the display makes at start, so a frame must have run after
    // MakeCloud().
    engine::Material& Overlay() { return *display->_cloudMat; }
};

TEST_F(CloudScene, AClearLandingRemovesTheCloudObjectOthersKeepIt) {
    struct Case {
        const char* what;
        std::shared_ptr<LandingSelector::SelectionSettings> selection;
        bool removed;
    } cases[] = {{"clear", Selection(false, 4500.0f), true},
                 {"cloudy", Selection(true, 4500.0f), false},
                 {"no selection", nullptr, false}};
    for (const Case& c : cases) {
        // Must precede MakeCloud(), as the display acts on the selection when it starts.
        PersistentLandingSettings::SelectionSettings = c.selection;
        engine::LogCapture log;
        MakeCloud();
        world.RunFrame();
        EXPECT_EQ(log.Contains("Destroy CLOUD."), c.removed) << c.what;
        // Checked after a full frame, by which time a requested removal has been carried out.
        EXPECT_EQ(world.Find("CLOUD") == nullptr, c.removed) << c.what;
        // Clears the surviving object at once, so the next case cannot find this one's cloud by
        // name.
        if (!c.removed) world.DestroyImmediate(*cloud);
    }
}

// Covers the layers' height and the overlay's visibility, which follow two different distances:
// the layers are held within 3500 of the viewer, while the overlay depends on a band of 3000 to
// either side of the cloud altitude.
TEST_F(CloudScene, LayersStayWithinTheStandOffAndTheOverlayShowsOnlyInsideTheBand) {
    PersistentLandingSettings::SelectionSettings = Selection(true, 4500.0f);
    MakeCloud();
    world.RunFrame();
    // The private copies are made once, at start, and are what the renderers and the texture use.
    ASSERT_TRUE(display->_cloudMat);
    // Per-frame values are written to the copy; written to the shared material, they would show up
    // wherever else that material is used.
    EXPECT_NE(display->_cloudMat, overlayShared);
    EXPECT_EQ(overlay->sharedMaterial(), display->_cloudMat);
    EXPECT_EQ(flux->material(), display->_cloudMat);
    // Kept to prove at the end that the frames in between did not make another copy.
    const auto copy = display->_cloudMat;

    // The layers' height is 4500 clamped to the viewer's height plus or minus 3500: from 0 it
    // becomes 3500, from 9000 it becomes 5500. The overlay uses r = (y - 1500) / 6000 and shows
    // only for r strictly between 0 and 1, so 1500 and 7500 hide it while 1501, with r near
    // 0.00017, shows it. The last case must stay at 4500, since the checks after the loop read the
    // state it leaves.
    struct Case {
        float y;
        float layersAt;
        bool overlayShown;
    } cases[] = {
        {0.0f, 3500.0f, false},     // far below: the layers keep 3500 m above the viewer
        {9000.0f, 5500.0f, false},  // far above: 3500 m below
        {8001.0f, 4501.0f, false},  // just beyond the stand-off
        {1000.0f, 4500.0f, false},  // within 3500 m (in the outer buffer): at the altitude
        {1500.0f, 4500.0f, false},  // exactly the stand-off distance below: r is 0
        {7500.0f, 4500.0f, false},  // exactly above: r is 1
        {1501.0f, 4500.0f, true},   // just inside the band
        {4500.0f, 4500.0f, true},   // in the layer
    };
    for (const Case& c : cases) {
        pilot->SetPosition({120.0f, c.y, -40.0f});
        world.RunFrame();
        EXPECT_FLOAT_EQ(layers->position().y, c.layersAt) << c.y;
        // The layers take the viewer's x and z in every case; only the height is limited.
        EXPECT_FLOAT_EQ(layers->position().x, 120.0f);
        EXPECT_FLOAT_EQ(layers->position().z, -40.0f);
        EXPECT_EQ(overlay->enabled(), c.overlayShown) << c.y;
    }
    // In the layer itself: r = 0.5 drives the overlay's curves and the layers' colours.
    EXPECT_FLOAT_EQ(display->cloudRelative, 0.5f);
    EXPECT_FLOAT_EQ(Overlay().GetFloat("_opacity"), 0.5f);
    EXPECT_FLOAT_EQ(Overlay().GetFloat("_steps"), 10.0f);
    EXPECT_FLOAT_EQ(Overlay().GetFloat("_Y"), -5.0f);
    // The viewer is level with this layer, so the distance is 0 and the falling curve gives full
    // opacity.
    EXPECT_FLOAT_EQ(display->_cloudMidMat->GetColor("_Color").a, 1.0f);
    EXPECT_NEAR(display->_cloudUpMat->GetColor("_Color").a, 0.7f, 1e-5f);  // 300 m of 1000 m fade
    EXPECT_EQ(display->_cloudMat, copy);
}

TEST_F(CloudScene, ASlotSwitchMovesNothingInItsFrameAndTheAnchorFollowsTheNewCamera) {
    PersistentLandingSettings::SelectionSettings = Selection(true, 4500.0f);
    MakeCloud();
    // Level with the layers and set before the first frame, so this position is the starting point
    // from which travel is counted.
    pilot->SetPosition({0.0f, 4500.0f, 0.0f});
    chase->SetPosition({5000.0f, 4600.0f, 9000.0f});
    world.RunFrame();
    // The anchor has to be on the camera within the same frame, not one frame behind.
    EXPECT_EQ(anchor->transform().position(), pilot->position());

    pilot->SetPosition({100.0f, 4500.0f, 200.0f});
    world.RunFrame();
    // Travel is scaled by 0.05: 100 along x gives 5 and 200 along z gives 10. The overlay material
    // receives the values with the sign turned.
    EXPECT_FLOAT_EQ(display->_moveX, 5.0f);
    EXPECT_FLOAT_EQ(display->_moveY, 10.0f);
    EXPECT_FLOAT_EQ(Overlay().GetFloat("_moveX"), -5.0f);
    // Both offsets are kept so that the switch below can be compared with the state just before
    // it.
    const engine::Vector2 midOffset = display->_cloudMidMat->GetTextureOffset("_MainTex");
    const engine::Vector2 upDetail = display->_cloudUpMat->GetTextureOffset("_DetailTex");
    EXPECT_FLOAT_EQ(midOffset.x, -0.05f);
    EXPECT_FLOAT_EQ(upDetail.y, -15.0f);
    EXPECT_EQ(display->_cloudUpMat->GetTextureScale("_DetailTex"), (engine::Vector2{75.0f, 75.0f}));

    // Slot 1: the chase camera, far away. The frame of the switch moves nothing.
    cams->ActiveCameraIndex = 1;
    // The chase camera is 4900 further along x and 8800 further along z. Counted as travel, that
    // gap would add 245 and 440 to the offsets and the cloud texture would jump.
    world.RunFrame();
    EXPECT_EQ(display->cloudOverlayMode(), CloudDisplay::CloudOverlayMode::External);
    EXPECT_FLOAT_EQ(display->_moveX, 5.0f);
    EXPECT_FLOAT_EQ(display->_moveY, 10.0f);
    EXPECT_FLOAT_EQ(Overlay().GetFloat("_moveY"), -10.0f);
    EXPECT_EQ(display->_cloudMidMat->GetTextureOffset("_MainTex"), midOffset);
    EXPECT_EQ(display->_cloudUpMat->GetTextureOffset("_DetailTex"), upDetail);
    // The layers and the anchor do move to the new camera at once; only the texture offsets hold
    // still.
    EXPECT_FLOAT_EQ(layers->position().x, 5000.0f);
    EXPECT_EQ(anchor->transform().position(), chase->position());

    // The chase camera's own travel counts from then on; slot 0 brings the pilot back.
    chase->SetPosition({5020.0f, 4600.0f, 9000.0f});
    world.RunFrame();
    // The chase camera moved 20 along x, which adds 20 * 0.05 = 1 to the 5 from before.
    EXPECT_FLOAT_EQ(display->_moveX, 6.0f);
    cams->ActiveCameraIndex = 0;
    world.RunFrame();
    EXPECT_EQ(display->cloudOverlayMode(), CloudDisplay::CloudOverlayMode::Cockpit);
    // Switching back is treated the same way: the distance to the pilot is not added.
    EXPECT_FLOAT_EQ(display->_moveX, 6.0f);
    EXPECT_EQ(anchor->transform().position(), pilot->position());
}

TEST_F(CloudScene, PivotsFollowTheCameraPitchAndYaw) {
    MakeCloud();  // no selection: layers at 2000 m
    // Level with the layers, so the height clamp plays no part and the test is left with rotation
    // alone.
    pilot->SetPosition({0.0f, 2000.0f, 0.0f});
    pilot->SetRotation(engine::Quaternion::Euler(-30.0f, 250.0f, 0.0f));
    world.RunFrame();
    EXPECT_FLOAT_EQ(layers->position().y, 2000.0f);
    const Vector3 pitch = display->_pitchPivotXform->localEulerAngles();
    const Vector3 yaw = display->_yawPivotXform->localEulerAngles();
    EXPECT_NEAR(pitch.x, 60.0f, 1e-3f);  // -30 + 90
    EXPECT_NEAR(yaw.y, 250.0f, 1e-3f);
    // The material gets the camera's whole rotation as one matrix, while the two pivots split it
    // into pitch and yaw.
    const engine::Matrix4x4 expected = engine::Matrix4x4::Rotate(engine::Quaternion::Euler(-30.0f, 250.0f, 0.0f));
    const engine::Matrix4x4 got = Overlay().GetMatrix("_rotation");
    // Compared element by element with a tolerance, as the angles pass through floating-point
    // trigonometry.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(got(r, c), expected(r, c), 1e-4f);
}

TEST_F(CloudScene, TheDeveloperKeyTogglesTheOverlay) {
    engine::InputSystem input{world};
    auto timeline = std::make_shared<engine::InputTimeline>();
    input.AddSource(timeline);
    const double frame = world.frameDelta();
    // Times are in whole frames from the reset clock. The second press needs the release before
    // it, or the key would simply count as held.
    timeline->Press(2 * frame, "key.e").Release(4 * frame, "key.e").Press(6 * frame, "key.e");
    MakeCloud();
    pilot->SetPosition({0.0f, 9000.0f, 0.0f});  // outside the band: only the key shows the overlay
    world.RunFrames(2);
    // The flag is on from the start, yet the overlay stays hidden because the viewer at 9000 is
    // far outside the band around the default altitude of 2000.
    EXPECT_TRUE(display->_show);
    EXPECT_FALSE(overlay->enabled());
    world.RunFrames(2);
    // The first press has turned the flag off.
    EXPECT_FALSE(display->_show);
    world.RunFrames(4);
    // On again after the release and the second press. Had the release toggled too, the flag would
    // have ended up off.
    EXPECT_TRUE(display->_show);
}

// The test scenes' variants: the cloud test display follows the chase camera at 2200 m in the
// frame update, whatever the selection; the cloud test moves its offsets by the keys.
TEST(CloudVariants, TheTestDisplayAndTheKeyTest) {
    // There is no fixture here, so the test resets the clock itself and clears the selection at
    // its end.
    engine::Time::Reset();
    engine::World world;
    engine::InputSystem input{world};
    auto timeline = std::make_shared<engine::InputTimeline>();
    input.AddSource(timeline);
    PersistentLandingSettings::SelectionSettings = Selection(false, 4500.0f);  // clear: ignored
    engine::Transform& chase = world.CreateObject("Chase").transform();
    chase.SetPosition({30.0f, 2200.0f, 40.0f});
    engine::Object& cloud = world.CreateObject("TestCloud");
    cloud.SetActive(false);
    auto& display = cloud.AddComponent<CloudDisplayTest>();
    auto& overlay = world.CreateObject("Overlay", &cloud.transform()).AddComponent<engine::MeshRenderer>();
    engine::Transform& layers = world.CreateObject("Layers", &cloud.transform()).transform();
    display._cloudRend = &overlay;
    display._cloudLayersXform = &layers;
    // This display is given its camera directly and needs neither a scene controller nor a camera
    // index.
    display._followerCamXform = &chase;
    display.OverlayCurve_Y = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    display.OverlayCurve_RayMarchSteps = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    auto& keys = cloud.AddComponent<CloudTest>();
    // Both components on the object are given the same overlay renderer.
    keys._cloudRend = &overlay;
    cloud.SetActive(true);
    world.RunFrame();
    // A clear selection removes the ordinary display's object, but this one is still there after
    // its first frame.
    EXPECT_TRUE(world.Find("TestCloud"));
    EXPECT_FLOAT_EQ(layers.position().y, 2200.0f);
    EXPECT_FLOAT_EQ(layers.position().x, 30.0f);
    ASSERT_TRUE(display._cloudMat);
    // The viewer is level with the layers, so r is 0.5 and the result is 14.615 - 20 = -5.385. The
    // ordinary display gives -5 at the same r, so the two scale this curve differently.
    EXPECT_FLOAT_EQ(display._cloudMat->GetFloat("_Y"), 0.5f * 29.23f - 20.0f);
    // The curve value of 1 gives 15 steps, where 0.5 gives 10 in the ordinary display.
    EXPECT_FLOAT_EQ(display._cloudMat->GetFloat("_steps"), 15.0f);
    chase.SetPosition({50.0f, 2200.0f, 40.0f});
    world.RunFrame();
    // The same scale of 0.05 applies here: 20 along x gives 1.
    EXPECT_FLOAT_EQ(display._moveX, 1.0f);

    // The starting offsets, checked before any key so that the later values can be read as
    // changes.
    EXPECT_FLOAT_EQ(keys.cameraOffsetX, 516.5f);
    EXPECT_FLOAT_EQ(keys.cameraOffsetY, -11.7f);
    const double frame = world.frameDelta();
    // Frames have already run, so the key times are counted from the present clock and not from
    // zero.
    const double now = engine::Time::unscaledTimeAsDouble();
    timeline->Press(now + frame, "key.d").Press(now + frame, "key.s");
    timeline->Release(now + 3 * frame, "key.d").Release(now + 3 * frame, "key.s");
    timeline->Press(now + 4 * frame, "key.d").Press(now + 4 * frame, "key.w");
    world.RunFrames(6);
    // The two presses of d add 20 in all to x, while s and w move y by equal and opposite amounts
    // and bring it back to its start.
    EXPECT_FLOAT_EQ(keys.cameraOffsetX, 536.5f);
    EXPECT_FLOAT_EQ(keys.cameraOffsetY, -11.7f);
    PersistentLandingSettings::SelectionSettings = nullptr;
}

// ---------------------------------------------------------------- Haze

class HazeScene : public testing::Test {
protected:
    engine::World world;
    // The shader names differ so that a copy, which no longer has its source's pointer, can still
    // be told apart as day or night.
    std::shared_ptr<engine::Material> daySky = std::make_shared<engine::Material>(std::string("Skybox/Day"));
    std::shared_ptr<engine::Material> nightSky = std::make_shared<engine::Material>(std::string("Skybox/Night"));
    std::shared_ptr<engine::Material> dayHaze = std::make_shared<engine::Material>(std::string("Haze/Day"));
    std::shared_ptr<engine::Material> nightHaze = std::make_shared<engine::Material>(std::string("Haze/Night"));

    // Skybox, fog and stereo mode are global. A night set by one test would otherwise leave its
    // fog for the next.
    HazeScene() {
        engine::RenderSettings::Reset();
        engine::StereoRendering::Reset();
    }
    ~HazeScene() override {
        engine::RenderSettings::Reset();
        engine::StereoRendering::Reset();
    }

    // The camera is added before the haze, which works on the camera of its own object, and the
    // object is activated only once the materials are in place. Both calls in a test share the
    // same four materials.
    PostProcessingHazeEffect& MakeHaze(const char* name, Vector3 at) {
        engine::Object& o = world.CreateObject(name);
        o.SetActive(false);
        o.transform().SetPosition(at);
        auto& cam = o.AddComponent<engine::Camera>();
        // A small target of its own lets the camera render without a window.
        cam.SetTargetTexture(std::make_shared<engine::RenderTexture>(16, 16));
        auto& haze = o.AddComponent<PostProcessingHazeEffect>();
        haze.dayPostprocessingMaterial = dayHaze;
        haze.nightPostprocessingMaterial = nightHaze;
        haze.daySkyMaterial = daySky;
        haze.nightSkyMaterial = nightSky;
        o.SetActive(true);
        return haze;
    }
};

TEST_F(HazeScene, NightSetsTheFogALaterDayKeepsItAndOnlyEnabledComponentsFollow) {
    PostProcessingHazeEffect& pilot = MakeHaze("PilotCam", {0, 100, 0});
    PostProcessingHazeEffect& chase = MakeHaze("ChaseCam", {0, 100, 0});
    // Day is the state after creation, with the given haze material used directly and not copied,
    // unlike the sky.
    EXPECT_EQ(pilot.mPostprocessingMaterial, dayHaze);
    EXPECT_EQ(pilot.mCamera->depthTextureMode(), engine::DepthTextureMode::Depth);
    chase.SetEnabled(false);
    // Disabling takes the component off the static list, which is the list the call below works
    // through.
    ASSERT_EQ(PostProcessingHazeEffect::mInstances.size(), 1u);

    PostProcessingHazeEffect::TimeOfDay(PostProcessingHazeEffect::TIME_OF_DAY::NIGHT);
    EXPECT_EQ(pilot.mPostprocessingMaterial, nightHaze);
    EXPECT_EQ(chase.mPostprocessingMaterial, dayHaze);  // disabled: not reached
    ASSERT_TRUE(pilot.mSkyMaterial);
    EXPECT_NE(pilot.mSkyMaterial, nightSky);  // a private copy
    EXPECT_EQ(pilot.mSkyMaterial->shaderName(), "Skybox/Night");
    EXPECT_EQ(engine::RenderSettings::skybox(), pilot.mSkyMaterial);
    EXPECT_TRUE(engine::RenderSettings::fog());
    EXPECT_EQ(engine::RenderSettings::fogColor(), (engine::Color{0.0509f, 0.0823f, 0.2156f, 1.0f}));
    EXPECT_EQ(engine::RenderSettings::fogMode(), engine::FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogDensity(), 0.00025f);

    // Called on one component, yet the sky it sets is global. The fog checks after it show that
    // day leaves the night's fog as it was.
    pilot.SetTimeOfDay(PostProcessingHazeEffect::TIME_OF_DAY::DAY);
    EXPECT_EQ(engine::RenderSettings::skybox()->shaderName(), "Skybox/Day");
    EXPECT_TRUE(engine::RenderSettings::fog());
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogDensity(), 0.00025f);

    try {
        // Only 0 and 1 are valid values, so 2 must raise the error with exactly this text.
        pilot.SetTimeOfDay(static_cast<PostProcessingHazeEffect::TIME_OF_DAY>(2));
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "bad enum value");
    }
    // One component is enabled and the other already off the list, so destruction has to cope with
    // both and leave the list empty.
    world.DestroyImmediate(pilot.object());
    world.DestroyImmediate(chase.object());
    EXPECT_TRUE(PostProcessingHazeEffect::mInstances.empty());
}

TEST_F(HazeScene, TheSkyThinsWithHeight) {
    PostProcessingHazeEffect& haze = MakeHaze("PilotCam", {0, 0, 0});
    // Thickness is 1 - height / 30000, limited to 0..1. At 15000 this gives 0.5; at 45000 the raw
    // value of -0.5 becomes 0, and at -50 the slight excess over 1 is cut to 1.
    const struct {
        float height, thickness;
    } cases[] = {{0.0f, 1.0f}, {15000.0f, 0.5f}, {30000.0f, 0.0f}, {45000.0f, 0.0f}, {-50.0f, 1.0f}};
    for (const auto& c : cases) {
        // The x and z values are not zero, which shows that only the height enters.
        haze.transform().SetPosition({10.0f, c.height, 3.0f});
        world.RunFrame();
        EXPECT_FLOAT_EQ(haze.mSkyMaterial->GetFloat("_AtmosphereThickness"), c.thickness) << c.height;
    }
}

TEST_F(HazeScene, ThePassRebuildsViewRaysFromFlippedZeroToOneClipCoordinates) {
    // Image effects run as part of this render service, so it has to exist before the frame whose
    // matrices are read.
    engine::RenderSystem render(world);
    PostProcessingHazeEffect& haze = MakeHaze("PilotCam", {300.0f, 2500.0f, -80.0f});
    // Turning about all three axes gives the matrix no zero or symmetric parts that could hide a
    // swapped row or a wrong sign.
    haze.transform().SetRotation(engine::Quaternion::Euler(12.0f, 75.0f, 4.0f));
    world.RunFrame();

    // Kept as the reference for the comparison after the camera has moved.
    const auto m = dayHaze->GetMatrixArray("_InvProjection");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], m[1]);  // a mono camera fills both
    EXPECT_FLOAT_EQ(dayHaze->GetFloat("_CameraAltitude"), 2500.0f);

    // A world point relative to the camera goes to clip space through the camera's own
    // matrices; in y-down, 0..1-depth coordinates the pass's matrix takes it back.
    const engine::Camera& cam = *haze.mCamera;
    for (Vector3 point : {Vector3{400.0f, 2520.0f, -60.0f}, Vector3{310.0f, 2400.0f, 100.0f}}) {
        // Relative to the camera the points are (100, 20, 20) and (10, -100, 180), the values the
        // round trip has to return.
        const Vector3 rel = point - haze.transform().position();
        engine::Matrix4x4 view = cam.worldToCameraMatrix();
        // Drops the translation from the view matrix and keeps its rotation. The point is already
        // relative to the camera, so the position would otherwise be subtracted twice.
        view.SetColumn(3, {0, 0, 0, 1});
        const engine::Vector4 clip = cam.projectionMatrix() * (view * engine::Vector4{rel.x, rel.y, rel.z, 1.0f});
        // Turns y over and maps depth from -w..w to 0..w: z = -w becomes 0 and z = w stays w. The
        // pass's matrix is the inverse for this convention, so unconverted coordinates would not
        // lead back to the point.
        const engine::Vector4 flipped{clip.x, -clip.y, 0.5f * clip.z + 0.5f * clip.w, clip.w};
        const engine::Vector4 back = m[0] * flipped;
        // The inverse yields homogeneous coordinates, so they are divided by w before comparison.
        EXPECT_NEAR(back.x / back.w, rel.x, 1e-2f);
        EXPECT_NEAR(back.y / back.w, rel.y, 1e-2f);
        EXPECT_NEAR(back.z / back.w, rel.z, 1e-2f);
    }

    // The camera's position does not enter: only where it looks.
    haze.transform().SetPosition({-9000.0f, 10.0f, 4000.0f});
    world.RunFrame();
    const auto moved = dayHaze->GetMatrixArray("_InvProjection");
    // Position and altitude have changed a great deal while the rotation has not, so the matrix
    // must match within rounding.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(moved[0](r, c), m[0](r, c), 1e-4f);

    // A stereo camera fills the elements from its eyes' matrices.
    engine::StereoRendering::SetEnabled(true);
    // Called directly, so the result can be read from the component without running another frame.
    haze.UpdateViewProjectionMatrices();
    const auto left = PostProcessingHazeEffect::GetInverseViewProjectionMatrix(
        engine::StereoRendering::GetStereoViewMatrix(cam, engine::StereoscopicEye::Left),
        engine::StereoRendering::GetStereoProjectionMatrix(cam, engine::StereoscopicEye::Left));
    // Element 0 belongs to the left eye and must equal exactly what the static helper computes
    // from that eye's view and projection.
    EXPECT_EQ(haze.mViewProjectionMatrices[0], left);
}

}  // namespace
