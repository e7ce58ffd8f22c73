// GL pictures: the fog's quad over the whole output, and a screenshot decoded from its
// PNG bytes. Skipped where no EGL device can be had.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/DataFolders.h"
#include "engine/data/tests/TempFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "shell/rendering/RenderingHelpers.h"
#include "shell/rendering/SaveManager.h"

namespace {

using namespace engine;

// Declares both `why` and the named variable in the surrounding scope, so it can be used once per
// scope and only directly in a test body, where the skip returns from the test.
#define REQUIRE_GL(var)                 \
    std::string why;                    \
    auto var = GLBackend::Create(&why); \
    if (!var) GTEST_SKIP() << why;

// A camera 2 units high looking along +z at a red triangle over the lower-left half.
struct Scene {
    // Declared before the render system, which is built on a reference to it, so that the world is
    // also the later of the two to be destroyed.
    World world;
    std::unique_ptr<RenderSystem> render;
    Camera* camera = nullptr;

    explicit Scene(std::unique_ptr<GLBackend> gl) {
        render = std::make_unique<RenderSystem>(world, std::move(gl));
        Object& cam = world.CreateObject("Cam");
        camera = &cam.AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color{0, 0, 1, 1});
        auto tri = std::make_shared<Mesh>("tri");
        // With an orthographic size of 1 and a square target the view spans -1 to 1 on both axes,
        // so the three vertices sit on corners and the red/blue edge runs from upper left to lower
        // right.
        tri->SetVertices(std::vector<Vector3>{{-1, -1, 5}, {-1, 1, 5}, {1, -1, 5}});
        tri->SetTriangles(std::vector<int32_t>{0, 1, 2});
        Object& o = world.CreateObject("Tri");
        o.AddComponent<MeshFilter>().SetSharedMesh(tri);
        auto mat = std::make_shared<Material>("Unlit/Color");
        mat->SetColor(Color{1, 0, 0, 1});
        o.AddComponent<MeshRenderer>().SetSharedMaterial(mat);
    }
    // The world shuts down while the render system still exists; only then is the render system
    // released.
    ~Scene() {
        world.Shutdown();
        render.reset();
    }
};

TEST(RenderingGL, FogQuadCoversTheOutputAndKeepsThePicture) {
    REQUIRE_GL(gl);
    Scene s(std::move(gl));
    auto plain = std::make_shared<RenderTexture>(64, 64);
    s.camera->SetTargetTexture(plain);
    s.world.RunFrame();
    // Copied out of the texture, so the reference picture stays fixed while the fogged frame is
    // rendered.
    const std::vector<Color32> want(plain->pixels().begin(), plain->pixels().end());
    ASSERT_EQ(want.size(), 64u * 64u);
    // Pixels (2, 2) and (61, 61) lie on opposite sides of the diagonal. Without this check a blank
    // picture would pass the comparison below.
    ASSERT_NE(want[64 * 2 + 2], want[64 * 61 + 61]) << "the picture has a red and a blue half";

    auto fogged = std::make_shared<RenderTexture>(64, 64);
    s.camera->SetTargetTexture(fogged);
    auto& fog = s.camera->object().AddComponent<ZELT::Rendering::SkyboxFog>();
    s.world.RunFrame();
    ASSERT_NE(fog.material, nullptr);
    const auto got = fogged->pixels();
    ASSERT_EQ(got.size(), want.size());
    int differ = 0;
    for (size_t i = 0; i < want.size(); ++i) differ += got[i] != want[i] ? 1 : 0;
    // 64 allows one differing pixel for each of the 64 rows, which is what the diagonal edge
    // crosses.
    EXPECT_LE(differ, 64) << "the quad maps the source over the whole output (the diagonal may differ)";
}

TEST(RenderingGL, ScreenshotDecodesToTheIconPicture) {
    REQUIRE_GL(gl);
    engine::testing::TempFolder temp;
    DataFolders::SetPersistentDataPath(temp.path());
    Scene s(std::move(gl));
    Object& shotObj = s.world.CreateObject("Shot");
    // Held inactive, like the save object below, until screenshotCamera is set.
    shotObj.SetActive(false);
    auto& shot = shotObj.AddComponent<Camera>();
    shot.SetBackgroundColor(Color{0, 0, 1, 1});
    Object& saveObj = s.world.CreateObject("Save");
    saveObj.SetActive(false);
    auto& save = saveObj.AddComponent<ZELT::FileIO::SaveManager>();
    save.screenshotCamera = &shot;
    shotObj.SetActive(true);
    saveObj.SetActive(true);
    save.DoScreenShot(s.camera);
    // The same projection as the scene camera, so the triangle covers the same half of the icon.
    shot.SetOrthographic(true);
    shot.SetOrthographicSize(1.0f);
    s.world.RunFrames(3);
    ASSERT_FALSE(save.screenShotBytes.empty());
    std::string error;
    auto img = Texture2D::DecodePNG(save.screenShotBytes, &error);
    ASSERT_NE(img, nullptr) << error;
    EXPECT_EQ(img->width(), 228);
    EXPECT_EQ(img->height(), 228);
    // 217 is 227 - 10, so both samples sit 10 pixels in from opposite corners, well away from the
    // diagonal.
    const Color32 lowLeft = img->GetPixel32(10, 10), upRight = img->GetPixel32(217, 217);
    EXPECT_EQ(lowLeft, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(upRight, (Color32{0, 0, 255, 255}));
    DataFolders::SetPersistentDataPath({});
}

}  // namespace
