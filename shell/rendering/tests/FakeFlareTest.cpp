// The fake flare: placed toward the light, shown on a hit of its ray against the
// occluding layers, faded by smoothing, and idle while a reference is missing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "shell/rendering/MeshEffects.h"

namespace {

using engine::Vector3;

// The flare works the other way round from a lens flare that gets blocked: here a ray hit on the
// occluding layers sets the target opacity to 1 and a miss sets it to 0.
TEST(FakeFlare, PlacedTowardTheLightShownOnAHitAndFaded) {
    engine::World world;
    world.SetFrameDelta(0.05f);
    engine::Object& light = world.CreateObject("Sun");
    light.transform().SetPosition({0, 0, 100});
    engine::Object& cam = world.CreateObject("Camera");
    engine::Object& flare = world.CreateObject("Flare");
    auto& flareRenderer = flare.AddComponent<engine::MeshRenderer>();
    auto mat = std::make_shared<engine::Material>("Unlit/Texture");
    flareRenderer.SetSharedMaterial(mat);
    engine::Object& wall = world.CreateObject("Occluder");
    wall.SetLayer(8);
    wall.transform().SetPosition({0, 0, 400});
    wall.AddComponent<engine::BoxCollider>().SetSize({10, 10, 1});
    auto& lens = world.CreateObject("Lens").AddComponent<engine::LensFlare>();

    engine::Object& o = world.CreateObject("FakeFlare");
    // The object stays inactive until its references are filled in, because activation is the
    // moment the component picks up flareMaterial from the renderer.
    o.SetActive(false);
    auto& f = o.AddComponent<FakeFlare>();
    f.lightSource = &light.transform();
    f.flareObject = &flare;
    f.flareRenderer = &flareRenderer;
    f.cameraXform = &cam.transform();
    f.targetPlayerXform = &cam.transform();
    f.targetCameraXform = &cam.transform();
    // Bit 8 matches the wall's layer 8, so the ray can hit it.
    f.occludingLayers = 1 << 8;
    f.cameraFarplane = 1000.0f;
    f._lensFlare = &lens;
    o.SetActive(true);
    EXPECT_EQ(f.flareMaterial, mat);

    world.RunFrames(3);
    // The light is only 100 units away, so 800 is not its distance; the light gives the direction,
    // and the far plane is 1000.
    EXPECT_EQ(flare.transform().position(), (Vector3{0, 0, 800}));
    EXPECT_EQ(f.targetOpacity, 1.0f) << "a hit shows the flare";
    EXPECT_TRUE(lens.enabled());
    EXPECT_GT(f.currentOpacity, 0.0f);
    EXPECT_EQ(mat->GetFloat("_Opacity"), f.currentOpacity);
    EXPECT_TRUE(flareRenderer.enabled());

    const float shown = f.currentOpacity;
    f.occludingLayers = 1 << 9;  // nothing on these layers: a miss
    world.RunFrame();
    EXPECT_EQ(f.targetOpacity, 0.0f);
    EXPECT_FALSE(lens.enabled());
    EXPECT_LT(f.currentOpacity, shown);
    // 200 frames of 0.05 s give the smoothing 10 s, enough to reach exactly 0, at which point the
    // renderer is off too.
    world.RunFrames(200);
    EXPECT_EQ(f.currentOpacity, 0.0f);
    EXPECT_FALSE(flareRenderer.enabled());

    // A missing reference: the frame is skipped.
    f.occludingLayers = 1 << 8;
    // The mask would hit again, so an opacity still at 0 and an unmoved flare show that nothing
    // ran.
    f.lightSource = nullptr;
    flare.transform().SetPosition({1, 2, 3});
    world.RunFrames(2);
    EXPECT_EQ(flare.transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(f.targetOpacity, 0.0f);
}

}  // namespace
