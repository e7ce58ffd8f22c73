// A 2D replay frame drawn by the GL backend: with a single-pivot camera set the background
// texture holds the orbiter and the idle foreground texture is the screen's empty colour; both
// pictures are written as PNG files and read back.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GLBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "landing/tests/CamerasFixture.h"

namespace {

// A box around the orbiter, its faces wound both ways so that it shows from inside and out.
std::shared_ptr<engine::Mesh> Hull(float h) {
    auto mesh = std::make_shared<engine::Mesh>("HullBox");
    const std::vector<engine::Vector3> v{{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                         {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    std::vector<int32_t> tris;
    for (const auto& f : faces)
        for (const int32_t t : {f[0], f[1], f[2], f[0], f[2], f[3], f[0], f[2], f[1], f[0], f[3], f[2]})
            tris.push_back(t);
    mesh->SetVertices(v);
    EXPECT_TRUE(mesh->SetTriangles(tris));
    return mesh;
}

TEST_F(CamerasFixture, TwoDReplayFrameThroughTheGLBackendWritesThePicturePair) {
    std::string why;
    auto gl = engine::GLBackend::Create(&why);
    if (!gl) GTEST_SKIP() << why;
    engine::RenderSystem render(world, std::move(gl));
    Build(true);
    hull->object().AddComponent<engine::MeshFilter>().SetSharedMesh(Hull(300.0f));
    auto red = std::make_shared<engine::Material>(std::string("Unlit/Color"));
    red->SetColor(engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    hull->SetSharedMaterial(red);
    StartUp();
    cams->StartReplayCamera();
    cams->foregroundRT->StoreClear(engine::Color{0.0f, 1.0f, 0.0f, 1.0f});  // last frame's picture
    world.RunFrame();
    ASSERT_FALSE(foreground->enabled());

    const auto dir = std::filesystem::temp_directory_path() / ("shuttle-replay2d-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string names[2] = {"background.png", "foreground.png"};
    const std::shared_ptr<engine::RenderTexture> textures[2] = {cams->backgroundRT, cams->foregroundRT};
    std::shared_ptr<engine::Texture2D> back[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_FALSE(textures[i]->pixels().empty()) << names[i];
        std::string error;
        ASSERT_TRUE(textures[i]->ToTexture2D()->SavePNG(dir / names[i], &error)) << error;
        back[i] = engine::Texture2D::LoadPNG(dir / names[i], &error);
        ASSERT_TRUE(back[i]) << error;
    }
    const engine::Color32 orbiterRed{255, 0, 0, 255};
    const engine::Color32 empty = engine::Color32::From(engine::Color{1.0f, 0.0f, 1.0f, 1.0f});
    int orbiterPixels = 0, emptyPixels = 0;
    for (int y = 0; y < back[0]->height(); ++y)
        for (int x = 0; x < back[0]->width(); ++x) {
            orbiterPixels += back[0]->GetPixel32(x, y) == orbiterRed ? 1 : 0;
            emptyPixels += back[1]->GetPixel32(x, y) == empty ? 1 : 0;
        }
    EXPECT_EQ(orbiterPixels, back[0]->width() * back[0]->height());
    EXPECT_EQ(emptyPixels, back[1]->width() * back[1]->height());
    std::filesystem::remove_all(dir);
}

}  // namespace
