// State the landing scenery sets on the engine: particle curves over the lifetime, fog, the
// eye views of a stereo camera, projector and terrain values, material matrix arrays and
// custom render textures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CustomRenderTexture.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/StereoRendering.h"
#include "engine/render/Terrain.h"
#include "engine/runtime/World.h"

using namespace engine;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(MinMaxCurve, CurveModeIsTheCurveTimesTheMultiplierOverTheLifetime) {
    MinMaxCurve force(4.0f, AnimationCurve{{0.0f, 2.0f}, {0.1f, 0.0f}});
    EXPECT_EQ(force.mode, MinMaxCurve::Mode::Curve);
    EXPECT_FLOAT_EQ(force.Evaluate(0.0f), 8.0f);
    EXPECT_FLOAT_EQ(force.Evaluate(0.05f), 4.0f);  // flat tangents: halfway at the midpoint
    EXPECT_FLOAT_EQ(force.Evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(force.Evaluate(-3.0f), 8.0f);  // clamped to the lifetime
    // The constant modes ignore the time.
    EXPECT_FLOAT_EQ(MinMaxCurve(2.5f).Evaluate(0.7f), 2.5f);
    EXPECT_FLOAT_EQ(MinMaxCurve(1.0f, 3.0f).Evaluate(0.7f), 3.0f);
    // The module keeps it through a copy of the system.
    World world;
    auto& ps = world.CreateObject("Vortex").AddComponent<ParticleSystem>();
    ps.forceOverLifetime().x = force;
    ParticleSystem copy(ps);
    EXPECT_FLOAT_EQ(copy.forceOverLifetime().x.Evaluate(0.0f), 8.0f);
}

TEST(RenderSettings, FogIsKeptUntilResetAndBadValuesAreRefused) {
    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::fog());
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor({0.1f, 0.2f, 0.3f, 1.0f});
    RenderSettings::SetFogMode(FogMode::Exponential);
    RenderSettings::SetFogDensity(0.002f);
    LogCapture log;
    RenderSettings::SetFogDensity(-1.0f);
    RenderSettings::SetFogDensity(kNaN);
    RenderSettings::SetFogColor({kNaN, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(log.Entries().size(), 3u);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Exponential);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.002f);
    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::fog());
}

TEST(StereoRendering, EyeViewsSitHalfTheSeparationEitherSideOfTheCamera) {
    StereoRendering::Reset();
    World world;
    Object& head = world.CreateObject("Head");
    head.transform().SetPosition({10.0f, 2.0f, -5.0f});
    head.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));  // looking along +x
    auto& cam = head.AddComponent<Camera>();
    EXPECT_FALSE(StereoRendering::IsStereo(cam));
    StereoRendering::SetEnabled(true);
    StereoRendering::SetEyeSeparation(0.06f);
    EXPECT_TRUE(StereoRendering::IsStereo(cam));

    // A point straight ahead of the head shows right of centre to the left eye and left of it
    // to the right eye, at the head's depth.
    const Vector3 ahead{20.0f, 2.0f, -5.0f};
    const Vector3 left = StereoRendering::GetStereoViewMatrix(cam, StereoscopicEye::Left).MultiplyPoint3x4(ahead);
    const Vector3 right = StereoRendering::GetStereoViewMatrix(cam, StereoscopicEye::Right).MultiplyPoint3x4(ahead);
    EXPECT_NEAR(left.x, 0.03f, 1e-4f);
    EXPECT_NEAR(right.x, -0.03f, 1e-4f);
    EXPECT_NEAR(left.z, -10.0f, 1e-4f);
    EXPECT_NEAR(right.z, -10.0f, 1e-4f);
    EXPECT_EQ(StereoRendering::GetStereoProjectionMatrix(cam, StereoscopicEye::Right), cam.projectionMatrix());

    cam.SetStereoTargetEye(StereoTargetEyeMask::None);
    EXPECT_FALSE(StereoRendering::IsStereo(cam));
    LogCapture log;
    StereoRendering::SetEyeSeparation(-0.1f);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_FLOAT_EQ(StereoRendering::eyeSeparation(), 0.06f);
    StereoRendering::Reset();
}

TEST(SceneryState, ProjectorTerrainMatrixArraysAndCustomTextures) {
    World world;
    LogCapture log;
    auto& projector = world.CreateObject("Shadow").AddComponent<Projector>();
    projector.SetAspectRatio(0.0f);
    projector.SetAspectRatio(kNaN);
    EXPECT_EQ(projector.aspectRatio(), 0.0f);

    auto& terrain = world.CreateObject("Tile").AddComponent<Terrain>();
    terrain.terrainData->SetSize({250.0f, 10.0f, 300.0f});
    EXPECT_EQ(terrain.width(), 250.0f);
    terrain.SetBasemapDistance(3000.0f);
    terrain.SetBasemapDistance(-1.0f);
    EXPECT_EQ(terrain.basemapDistance(), 3000.0f);
    EXPECT_FALSE(terrain.allowAutoConnect);
    EXPECT_EQ(log.Entries().size(), 2u);

    // A matrix array survives a material copy and is replaced whole by the next write.
    Material haze("Unlit/Color");
    const std::array<Matrix4x4, 2> two{Matrix4x4::Translate({1, 0, 0}), Matrix4x4::Translate({0, 2, 0})};
    haze.SetMatrixArray("_InvProjection", two);
    Material copy(haze);
    ASSERT_EQ(copy.GetMatrixArray("_InvProjection").size(), 2u);
    EXPECT_EQ(copy.GetMatrixArray("_InvProjection")[1], two[1]);
    haze.SetMatrixArray("_InvProjection", std::span(two).first(1));
    EXPECT_EQ(haze.GetMatrixArray("_InvProjection").size(), 1u);
    EXPECT_TRUE(haze.GetMatrixArray("_Other").empty());

    // Updates count only with a material.
    CustomRenderTexture flux(64, 64);
    EXPECT_EQ(flux.Update(), 0);
    flux.SetMaterial(std::make_shared<Material>("Unlit/Color"));
    EXPECT_EQ(flux.Update(2), 2);
    EXPECT_EQ(flux.updateCount(), 2);
}

}  // namespace
