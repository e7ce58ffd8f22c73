// Light and sky state: texture offsets and scales (with the GL backend's use of
// them), shadow-casting modes, baked blend shapes, lights, flares, reflection
// probes, render settings and the sky system's sun.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkySystem.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// A check such as x < 0 lets NaN through, because ordered comparisons with NaN are false. The
// tests below pass it to setters that must keep their old value.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Transforms are stored by property name. A name that was not set reads as offset (0, 0) and scale
// (1, 1), and setting the offset leaves the scale at that default.
TEST(MaterialTextureTransform, OffsetsAndScalesArePerPropertyAndCopied) {
    Material m("Unlit/Texture");
    EXPECT_EQ(m.GetTextureOffset("_CubeMap"), Vector2(0.0f, 0.0f));
    EXPECT_EQ(m.GetTextureScale("_CubeMap"), Vector2(1.0f, 1.0f));
    m.SetTextureOffset("_CubeMap", {0.0f, 0.15f});
    // The main-texture calls are shorthand for the "_MainTex" property, as the read by name below
    // shows.
    m.SetMainTextureScale({4.0f, 4.0f});
    m.SetMainTextureOffset({-0.25f, 0.5f});
    EXPECT_EQ(m.GetTextureOffset("_CubeMap"), Vector2(0.0f, 0.15f));
    EXPECT_EQ(m.GetTextureScale("_CubeMap"), Vector2(1.0f, 1.0f));
    EXPECT_EQ(m.mainTextureScale(), Vector2(4.0f, 4.0f));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(-0.25f, 0.5f));

    LogCapture log;
    // One bad component refuses the whole vector: the valid 0 is not stored either, and y stays
    // 0.5.
    m.SetTextureOffset("_MainTex", {kNaN, 0.0f});
    m.SetTextureScale("_MainTex", {1.0f, std::numeric_limits<float>::infinity()});
    EXPECT_EQ(m.mainTextureOffset(), Vector2(-0.25f, 0.5f));
    EXPECT_EQ(m.mainTextureScale(), Vector2(4.0f, 4.0f));
    EXPECT_EQ(log.Count("not finite"), 2);

    // An instance starts with the same transforms and changes on its own.
    Material copy(m);
    EXPECT_EQ(copy.GetTextureOffset("_CubeMap"), Vector2(0.0f, 0.15f));
    copy.SetTextureOffset("_CubeMap", {0.0f, 0.0f});
    EXPECT_EQ(m.GetTextureOffset("_CubeMap"), Vector2(0.0f, 0.15f));
}

// Draws a two-colour texture through the real backend and reads pixels back, first with the
// default transform and then with one that selects only the blue half. The test is skipped where
// no GL context can be made.
TEST(MaterialTextureTransform, TheGLBackendSamplesThroughOffsetAndScale) {
    std::string why;
    auto gl = GLBackend::Create(&why);
    if (!gl) GTEST_SKIP() << why;
    GLBackend* backend = gl.get();
    World world;
    RenderSystem render(world, std::move(gl));
    render.SetScreenSize(32, 32);
    Camera& cam = world.CreateObject("Cam").AddComponent<Camera>();
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(1.0f);
    cam.SetClearFlags(CameraClearFlags::SolidColor);
    cam.SetBackgroundColor(Color::black());
    // A quad filling the view with uv 0..1 and a texture whose left half is red
    // and right half blue.
    auto quad = std::make_shared<Mesh>("quad");
    const std::vector<Vector3> v{{-1, -1, 5}, {-1, 1, 5}, {1, 1, 5}, {1, -1, 5}};
    // The uvs follow the order of the vertices, so u grows from left to right across the screen.
    const std::vector<Vector2> uv{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad->SetVertices(v);
    ASSERT_TRUE(quad->SetUVs(0, uv));
    ASSERT_TRUE(quad->SetTriangles(std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    auto tex = std::make_shared<Texture2D>(2, 1);
    // Point filtering keeps the two texels from blending. With bilinear filtering, the second
    // frame's sample at u = 0.57 would mix red and blue and the exact colour comparison would
    // fail.
    tex->SetFilterMode(FilterMode::Point);
    tex->SetWrapMode(TextureWrapMode::Clamp);
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    tex->Apply();
    auto mat = std::make_shared<Material>("Unlit/Texture");
    mat->SetMainTexture(tex);
    Object& o = world.CreateObject("Quad");
    o.AddComponent<MeshFilter>().SetSharedMesh(quad);
    o.AddComponent<MeshRenderer>().SetSharedMaterial(mat);

    world.RunFrame();
    // Pixel centres give u = 4.5 / 32 = 0.14 and 28.5 / 32 = 0.89, well to either side of the
    // texel edge at 0.5.
    EXPECT_EQ(backend->lastScreenImage().GetPixel32(4, 16), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(backend->lastScreenImage().GetPixel32(28, 16), (Color32{0, 0, 255, 255}));
    // Scale 0.5 and offset 0.5 pick the right half for the whole quad.
    mat->SetMainTextureScale({0.5f, 1.0f});
    // The lookup is u * scale + offset: 0.14 becomes 0.57 and 0.89 becomes 0.95, both in the blue
    // texel.
    mat->SetMainTextureOffset({0.5f, 0.0f});
    world.RunFrame();
    EXPECT_EQ(backend->lastScreenImage().GetPixel32(4, 16), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(backend->lastScreenImage().GetPixel32(28, 16), (Color32{0, 0, 255, 255}));
}

// Counts the draws of one object under each casting mode. Off still draws the object, since it
// concerns shadows alone, while ShadowsOnly removes it from the camera's draws.
TEST(ShadowCasting, ShadowsOnlyRenderersAreLeftOutOfCameraRendersAndModesAreCopied) {
    World world;
    RenderSystem render(world);
    world.CreateObject("Cam").AddComponent<Camera>();
    auto mesh = std::make_shared<Mesh>("tri");
    mesh->SetVertices(std::vector<Vector3>{{0, 0, 5}, {0, 1, 5}, {1, 0, 5}});
    ASSERT_TRUE(mesh->SetTriangles(std::vector<int32_t>{0, 1, 2}));
    Object& o = world.CreateObject("Shape");
    o.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(std::make_shared<Material>("Unlit/Color"));
    EXPECT_EQ(r.shadowCastingMode(), ShadowCastingMode::On);

    auto drawsOfShape = [&] {
        // The recording accumulates over frames, so it is emptied first to make the result the
        // count for this one frame.
        render.recording()->Clear();
        world.RunFrame();
        int n = 0;
        // rfind with position 0 can match only at the start, which makes this a prefix test on the
        // object's name.
        for (const DrawRecord& d : render.recording()->draws()) n += d.objectName.rfind("Shape", 0) == 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(drawsOfShape(), 1);
    r.SetShadowCastingMode(ShadowCastingMode::Off);
    EXPECT_EQ(drawsOfShape(), 1);
    r.SetShadowCastingMode(ShadowCastingMode::ShadowsOnly);
    EXPECT_EQ(drawsOfShape(), 0);
    r.SetShadowCastingMode(ShadowCastingMode::TwoSided);
    // TwoSided is not the default, so finding it on the clone shows that the mode was copied
    // rather than initialised.
    Object& copy = world.Instantiate(o);
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->shadowCastingMode(), ShadowCastingMode::TwoSided);
}

// Baking adds the weighted blend-shape deltas to the shared mesh and writes plain geometry into a
// mesh supplied by the caller. The result has no blend shapes of its own, and the source must stay
// unchanged.
TEST(SkinnedMeshBake, TheBakedMeshHoldsTheBlendShapedVertices) {
    World world;
    auto mesh = std::make_shared<Mesh>("face");
    const std::vector<Vector3> base{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Vector3> normals{{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh->SetVertices(base);
    ASSERT_TRUE(mesh->SetNormals(normals));
    ASSERT_TRUE(mesh->SetTriangles(std::vector<int32_t>{0, 1, 2}));
    // Blend-shape arrays hold one delta per vertex, not positions: "smile" moves only vertex 1, up
    // by 2 at full weight.
    const std::vector<Vector3> smile{{0, 0, 0}, {0, 2, 0}, {0, 0, 0}};
    const std::vector<Vector3> smileNormals{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    const std::vector<Vector3> raise{{0, 0, 4}, {0, 0, 0}, {-1, 0, 0}};
    ASSERT_TRUE(mesh->AddBlendShapeFrame("smile", 100.0f, smile, smileNormals));
    // This shape reaches its full deltas at weight 50 rather than 100, and it has no normal
    // deltas, so only "smile" bends the normals.
    ASSERT_TRUE(mesh->AddBlendShapeFrame("raise", 50.0f, raise));
    SkinnedMeshRenderer& r = world.CreateObject("Face").AddComponent<SkinnedMeshRenderer>();
    r.SetSharedMesh(mesh);
    r.SetBlendShapeWeight(0, 50.0f);  // half of smile
    r.SetBlendShapeWeight(1, 25.0f);  // half of raise (frame weight 50)

    Mesh baked("baked");
    // The target is filled in place: its id and name must survive, so that whatever already refers
    // to the mesh sees the new geometry.
    const uint64_t id = baked.id();
    r.BakeMesh(baked);
    EXPECT_EQ(baked.id(), id);
    EXPECT_EQ(baked.name(), "baked");
    EXPECT_EQ(baked.blendShapeCount(), 0);
    ASSERT_EQ(baked.vertexCount(), 3);
    // Both shapes apply at one half. Vertex 0 is (0, 0, 0) + 0.5 * (0, 0, 4), vertex 1 is (1, 0,
    // 0) + 0.5 * (0, 2, 0), and vertex 2 is (0, 1, 0) + 0.5 * (-1, 0, 0).
    const std::vector<Vector3> expected{{0, 0, 2}, {1, 1, 0}, {-0.5f, 1, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_LT(Vector3::Distance(baked.vertices()[i], expected[i]), 1e-6f) << i;
        // Normals are blended and then brought back to unit length: (0, 0, -1) + 0.5 * (1, 0, 0)
        // gives (0.5, 0, -1) before normalising.
        EXPECT_LT(Vector3::Distance(baked.normals()[i], Vector3(0.5f, 0, -1).normalized()), 1e-6f) << i;
    }
    EXPECT_EQ(baked.GetIndices(0), mesh->GetIndices(0));
    // The bounds must come from the baked vertices. The rest shape is flat at z = 0, so a maximum
    // z of 2 can only come from "raise".
    EXPECT_LT(Vector3::Distance(baked.bounds().max(), {1, 1, 2}), 1e-6f);
    // The shared mesh is left as it was.
    EXPECT_EQ(mesh->vertices()[1], Vector3(1, 0, 0));
    EXPECT_EQ(mesh->blendShapeCount(), 2);

    // Weights of zero give the rest shape; no shared mesh clears the target; the
    // shared mesh itself is never the target.
    r.SetBlendShapeWeight(0, 0.0f);
    r.SetBlendShapeWeight(1, 0.0f);
    // The same target is used again, so this also shows that a bake replaces the earlier contents
    // instead of adding to them.
    r.BakeMesh(baked);
    EXPECT_EQ(baked.vertices(), base);
    LogCapture log;
    // Baking into the source would overwrite the rest shape and drop its blend shapes, so the call
    // is refused with a log message.
    r.BakeMesh(*mesh);
    EXPECT_TRUE(log.Contains("cannot bake"));
    EXPECT_EQ(mesh->blendShapeCount(), 2);
    SkinnedMeshRenderer& empty = world.CreateObject("Empty").AddComponent<SkinnedMeshRenderer>();
    empty.BakeMesh(baked);
    EXPECT_EQ(baked.vertexCount(), 0);
}

// Setters refuse bad values by logging and keeping the last good one, so the state read after the
// three refused calls is exactly what was set before them.
TEST(Lights, StateWithRefusedValues) {
    World world;
    Object& sun = world.CreateObject("Sun");
    Light& light = sun.AddComponent<Light>();
    EXPECT_EQ(light.type(), LightType::Point);
    EXPECT_EQ(light.color(), Color::white());
    EXPECT_FLOAT_EQ(light.intensity(), 1.0f);
    light.SetType(LightType::Directional);
    light.SetColor({1.0f, 0.8f, 0.6f});
    light.SetIntensity(2.5f);
    LogCapture log;
    // Negative and NaN intensities and a colour with one NaN channel are each refused, giving one
    // "ignored" message apiece.
    light.SetIntensity(-1.0f);
    light.SetIntensity(kNaN);
    light.SetColor({kNaN, 0, 0});
    EXPECT_EQ(log.Count("ignored"), 3);
    EXPECT_EQ(light.type(), LightType::Directional);
    EXPECT_EQ(light.color(), Color(1.0f, 0.8f, 0.6f));
    EXPECT_FLOAT_EQ(light.intensity(), 2.5f);
    light.SetEnabled(false);
    EXPECT_FALSE(light.isActiveAndEnabled());

    // The sun's flare takes the grey value of the light's colour.
    LensFlare& flare = sun.AddComponent<LensFlare>();
    flare.SetBrightness(light.color().grayscale());
    // The grey value is a weighted sum of the channels: 0.299 + 0.4696 + 0.0684 = 0.837 for the
    // colour (1, 0.8, 0.6).
    EXPECT_NEAR(flare.brightness(), 0.299f + 0.587f * 0.8f + 0.114f * 0.6f, 1e-6f);
    flare.SetBrightness(kNaN);
    EXPECT_NEAR(flare.brightness(), 0.299f + 0.587f * 0.8f + 0.114f * 0.6f, 1e-6f);
}

// texture() picks its result by mode: the baked texture in Baked mode and the last render target
// in Realtime mode. Custom mode uses the custom texture, or the render target here while none is
// set. The baked texture can be swapped at any point and shows at once.
TEST(ReflectionProbes, TexturesByModeAndRendersThatBumpTheTarget) {
    World world;
    Object& o = world.CreateObject("Probe");
    o.transform().SetPosition({1, 2, 3});
    ReflectionProbe& probe = o.AddComponent<ReflectionProbe>();
    EXPECT_EQ(probe.texture(), nullptr);
    auto lit = std::make_shared<Texture2D>(4, 4);
    auto unlit = std::make_shared<Texture2D>(4, 4);
    probe.SetBakedTexture(lit);
    EXPECT_EQ(probe.texture(), lit);
    probe.SetBakedTexture(unlit);
    EXPECT_EQ(probe.texture(), unlit);
    // The centre is an offset from the object's position, so a world point must have the position
    // subtracted: (5, 0, 0) - (1, 2, 3) = (4, -2, -3).
    probe.SetCenter(Vector3{5, 0, 0} - o.transform().position());
    EXPECT_EQ(probe.center(), Vector3(4, -2, -3));

    auto target = std::make_shared<RenderTexture>(16, 16);
    const uint64_t before = target->version();
    RenderSettings::SetAmbientSkyColor({0.0f, 0.5f, 1.0f});
    // The returned number is the probe's own running render count. It serves as the id for
    // IsFinishedRendering(), which is already true on return because the render completes within
    // the call.
    const int first = probe.RenderProbe(target);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(probe.IsFinishedRendering(first));
    EXPECT_GT(target->version(), before);
    // The probe fills the target from the ambient sky colour. The green channel is 0.5 * 255 =
    // 127.5, which rounds up to 128.
    EXPECT_EQ(target->pixels()[0], (Color32{0, 128, 255, 255}));
    EXPECT_EQ(probe.realtimeTexture(), target);
    const uint64_t afterFirst = target->version();
    // The target is the same object as before, so the pointer cannot show that its contents
    // changed; the higher version does.
    EXPECT_EQ(probe.RenderProbe(target), 2);
    EXPECT_GT(target->version(), afterFirst);
    EXPECT_EQ(probe.texture(), unlit);  // baked mode still lights with the baked texture
    probe.SetMode(ReflectionProbeMode::Realtime);
    EXPECT_EQ(probe.texture(), target);
    probe.SetMode(ReflectionProbeMode::Custom);
    EXPECT_EQ(probe.texture(), target);  // no custom texture yet: falls back
    probe.SetCustomBakedTexture(target);
    EXPECT_EQ(probe.customBakedTexture(), target);
    EXPECT_EQ(probe.texture(), target);

    // Its own texture when none is given; nothing while disabled.
    ReflectionProbe& other = world.CreateObject("Other").AddComponent<ReflectionProbe>();
    // Counting is per probe: this one starts at 1 although the first has rendered twice.
    EXPECT_EQ(other.RenderProbe(), 1);
    ASSERT_NE(other.realtimeTexture(), nullptr);
    EXPECT_EQ(other.realtimeTexture()->width(), 128);
    other.SetEnabled(false);
    // Zero is never a valid render id here, since ids start at 1, so it can mean that nothing was
    // rendered. The count stays as it was.
    EXPECT_EQ(other.RenderProbe(), 0);
    EXPECT_EQ(other.renderCount(), 1);
    // RenderSettings is static and outlives the world, so the sky colour set above would otherwise
    // carry over into later tests.
    RenderSettings::Reset();
}

TEST(RenderSettingsState, AmbientColoursSkyboxAndReset) {
    // Start from the defaults whatever ran earlier. The default sky colour is then read rather
    // than written out, so the final check holds even if the default changes.
    RenderSettings::Reset();
    const Color sky = RenderSettings::ambientSkyColor();
    RenderSettings::SetAmbientSkyColor({0.5f, 0.25f, 0.125f, 0.5f});
    RenderSettings::SetAmbientEquatorColor({0.1f, 0.2f, 0.3f});
    RenderSettings::SetAmbientGroundColor({0.3f, 0.2f, 0.1f});
    auto skybox = std::make_shared<Material>("Unlit/Color");
    RenderSettings::SetSkybox(skybox);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Color(0.5f, 0.25f, 0.125f, 0.5f));
    // ambientLight() and ambientSkyColor() read the same value, alpha included.
    EXPECT_EQ(RenderSettings::ambientLight(), RenderSettings::ambientSkyColor());
    EXPECT_EQ(RenderSettings::ambientEquatorColor(), Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(RenderSettings::ambientGroundColor(), Color(0.3f, 0.2f, 0.1f));
    EXPECT_EQ(RenderSettings::skybox(), skybox);
    LogCapture log;
    RenderSettings::SetAmbientEquatorColor({kNaN, 0, 0});
    EXPECT_EQ(RenderSettings::ambientEquatorColor(), Color(0.1f, 0.2f, 0.3f));
    // The message names the property, which tells the three ambient setters apart in a log.
    EXPECT_TRUE(log.Contains("ambientEquatorColor"));
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::ambientSkyColor(), sky);
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

// Compares the sun model with published figures, once for the horizontal position at a place and
// once for declination and equation of time. Each setter keeps what the other set, and the angles
// reflect both.
TEST(SkySystemSun, PublishedSolarPositions) {
    World world;
    SkySystem& sky = world.CreateObject("Sky").AddComponent<SkySystem>();
    // The worked example of the solar position algorithm published with NREL's
    // SPA (Golden, Colorado, 17 October 2003, 12:30:30 at UTC-7): topocentric
    // zenith 50.11162 and azimuth 194.34024 degrees. The zenith there includes
    // 0.01633 degrees of refraction (820 mbar, 11 C); the true elevation is
    // 90 - 50.11162 - 0.01633.
    ASSERT_TRUE(sky.SetTime(2003, 290, 12, 30, 30));
    // The arguments are the UTC offset in hours, the latitude and the longitude. East is positive,
    // so Colorado is negative in both offset and longitude.
    ASSERT_TRUE(sky.SetLocation(-7.0f, 39.742476f, -105.1786f));
    // The expected value is 39.87205 degrees. Refraction lifts the apparent sun, so it is taken
    // off to compare with the true elevation that the sky system gives.
    EXPECT_NEAR(sky.sunElevation(), 90.0f - 50.11162f - 0.01633f, 0.01f);
    EXPECT_NEAR(sky.sunAzimuth(), 194.34024f, 0.01f);
    // The sun of 13 October 1992 at 0h (the textbook example of solar
    // coordinates and of the equation of time): declination -7.78507 degrees,
    // equation of time 13 min 42.6 s.
    ASSERT_TRUE(sky.SetTime(1992, 287, 0, 0, 0));
    // With offset and longitude both zero, the local time set above is universal time, as the
    // reference figures require.
    ASSERT_TRUE(sky.SetLocation(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(sky.sunDeclination(), -7.78507f, 0.001f);
    // The result is in minutes, so 42.6 s is added as 0.71, giving 13.71.
    EXPECT_NEAR(sky.equationOfTime(), 13.0f + 42.6f / 60.0f, 0.01f);
}

// Checks only the sign of the elevation for each place and time, then that the direction vector
// agrees with the elevation angle.
TEST(SkySystemSun, DayAndNightAtTheLandingSitesAndDirections) {
    World world;
    SkySystem& sky = world.CreateObject("Sky").AddComponent<SkySystem>();
    struct Case {
        const char* place;
        // The offset is the one in force on that date, which is why Kennedy has -4 in summer and
        // -5 at new year.
        float utc, lat, lon;
        int day, hour;
        bool daylight;
    };
    const Case cases[] = {
        {"Kennedy, midsummer noon", -4, 28.6f, -80.6f, 172, 12, true},
        {"Kennedy, midsummer 00:30", -4, 28.6f, -80.6f, 172, 0, false},
        {"Kennedy, new year 06:30", -5, 28.6f, -80.6f, 1, 6, false},
        {"Edwards, winter 15:30", -8, 34.9f, -117.9f, 20, 15, true},
        {"White Sands, spring 20:30", -7, 32.4f, -106.5f, 100, 20, false},
        {"Sydney, June noon", 10, -33.9f, 151.2f, 172, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_TRUE(sky.SetLocation(c.utc, c.lat, c.lon));
        // Minutes and seconds are fixed at 30, so a row labelled noon is tested at 12:30:30.
        ASSERT_TRUE(sky.SetTime(2020, c.day, c.hour, 30, 30));
        EXPECT_EQ(sky.sunElevation() > 0.0f, c.daylight) << sky.sunElevation();
        const Vector3 d = sky.sunDirection();
        EXPECT_NEAR(d.magnitude(), 1.0f, 1e-5f);
        // y is up in the direction vector, so its arcsine is the elevation. This holds only for a
        // unit vector, hence the length check first.
        EXPECT_NEAR(std::asin(d.y) * Mathf::Rad2Deg, sky.sunElevation(), 1e-3f);
    }
    // Near local noon the sun stands south of the northern sites and north of
    // the southern ones.
    sky.SetLocation(-8, 34.9f, -117.9f);
    sky.SetTime(2020, 20, 12, 0, 0);
    // The zone's meridian is -8 * 15 = -120 degrees, close to the site's -117.9, so clock noon is
    // near solar noon. The 15 degrees of slack cover the rest.
    EXPECT_NEAR(sky.sunAzimuth(), 180.0f, 15.0f);
    // Only the place changes; day 20 at 12:00 is kept and read as local time in the new zone.
    sky.SetLocation(10, -33.9f, 151.2f);
    // North is where azimuth wraps from 360 to 0, so nearness to it takes two ranges.
    EXPECT_TRUE(sky.sunAzimuth() < 20.0f || sky.sunAzimuth() > 340.0f) << sky.sunAzimuth();
}

// Sets a valid state, then makes calls that each break one limit. A refused call must return
// false, log once and leave the whole earlier state in place.
TEST(SkySystemSun, OutOfRangeDatesAndPlacesAreRefused) {
    World world;
    SkySystem& sky = world.CreateObject("Sky").AddComponent<SkySystem>();
    ASSERT_TRUE(sky.SetTime(2020, 366, 23, 59, 59));  // 2020 is a leap year
    ASSERT_TRUE(sky.SetLocation(-4, 28.6f, -80.6f));
    LogCapture log;
    // Day 366 was accepted for 2020 above, so the day limit has to depend on the year passed in
    // the same call.
    EXPECT_FALSE(sky.SetTime(2021, 366, 7, 30, 30));
    EXPECT_FALSE(sky.SetTime(2020, 0, 7, 30, 30));
    // Hours end at 23 and minutes at 59: 24 and 60 are refused, not carried over into the next day
    // or hour.
    EXPECT_FALSE(sky.SetTime(2020, 10, 24, 30, 30));
    EXPECT_FALSE(sky.SetTime(2020, 10, 7, 60, 30));
    EXPECT_FALSE(sky.SetTime(2020, 10, 7, 30, -1));
    EXPECT_FALSE(sky.SetTime(0, 10, 7, 30, 30));
    EXPECT_FALSE(sky.SetLocation(15, 0, 0));
    EXPECT_FALSE(sky.SetLocation(0, 91, 0));
    EXPECT_FALSE(sky.SetLocation(0, 0, kNaN));
    EXPECT_EQ(log.Count("ignored"), 9);
    EXPECT_TRUE(log.Contains("day 366 is outside 1 to 365 of 2021"));
    // Day 366 and hour 23 come from the first call, so no part of a refused date was stored, not
    // even its valid fields.
    EXPECT_EQ(sky.dayOfYear(), 366);
    EXPECT_EQ(sky.hour(), 23);
    EXPECT_FLOAT_EQ(sky.latitude(), 28.6f);
    EXPECT_FLOAT_EQ(sky.longitude(), -80.6f);
    EXPECT_TRUE(std::isfinite(sky.sunElevation()) && std::isfinite(sky.sunAzimuth()));
}

}  // namespace
}  // namespace engine
