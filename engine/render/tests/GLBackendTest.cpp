// The GL backend draws real pixels offscreen. Skipped (with the reason) where
// no EGL device is available.
#include <gtest/gtest.h>
#include <string>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// Returns null where no device can be opened, and then also checks that a reason was given.
// Callers must handle the null.
std::unique_ptr<GLBackend> MakeBackend() {
    std::string error;
    auto gl = GLBackend::Create(&error);
    if (!gl) {
        EXPECT_FALSE(error.empty());
    }
    return gl;
}

// Must stand directly in a test body, because GTEST_SKIP returns from the function it is in.
// MakeBackend does not hand out its error text, so a second Create call fetches the reason for the
// skip message.
#define REQUIRE_GL(var)          \
    auto var = MakeBackend();    \
    if (!var) {                  \
        std::string why;         \
        GLBackend::Create(&why); \
        GTEST_SKIP() << why;     \
    }

// An orthographic camera 2 units high at the origin looking along +z, and a
// triangle 5 units ahead covering the lower-left half of the view.
struct TriangleScene {
    // Tests declare the scene before their RenderSystem, so the render system is destroyed while
    // this world still exists.
    World world;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> tri;

    explicit TriangleScene() {
        Object& cam = world.CreateObject("Cam");
        camera = &cam.AddComponent<Camera>();
        camera->SetOrthographic(true);
        // The size is half the view height. With a square screen the view spans -1 to 1 on both
        // axes.
        camera->SetOrthographicSize(1.0f);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color::black());
        tri = std::make_shared<Mesh>("tri");
        // The long edge runs from (-1, 1) to (1, -1), so a point is inside when x + y is below 0.
        // On a square target of N pixels this means column + row < N - 1.
        const std::vector<Vector3> v{{-1, -1, 5}, {-1, 1, 5}, {1, -1, 5}};
        tri->SetVertices(v);
        EXPECT_TRUE(tri->SetTriangles(std::vector<int32_t>{0, 1, 2}));
    }
    // Each call makes another object that shares the one mesh. The result can be used to change
    // the object further.
    Object& AddTriangle(std::shared_ptr<Material> mat) {
        Object& o = world.CreateObject("Tri");
        o.AddComponent<MeshFilter>().SetSharedMesh(tri);
        o.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(mat));
        return o;
    }
};

TEST(GLBackend, RendersAColouredTriangle) {
    REQUIRE_GL(gl);
    // Taken before the move below: the render system owns the backend afterwards, and this pointer
    // is valid as long as that system lives.
    GLBackend* backend = gl.get();
    TriangleScene s;
    RenderSystem render(s.world, std::move(gl));
    render.SetScreenSize(64, 64);
    auto mat = std::make_shared<Material>("Unlit/Color");
    mat->SetColor(Color::red());
    s.AddTriangle(mat);
    s.world.RunFrame();

    const Texture2D& img = backend->lastScreenImage();
    ASSERT_EQ(img.width(), 64);
    ASSERT_EQ(img.height(), 64);
    // Lower left is inside the triangle, upper right outside; rows run bottom-up.
    EXPECT_EQ(img.GetPixel32(8, 8), (Color32{255, 0, 0, 255}));
    // 56 + 56 = 112 is above 63, so this is background. The two corner checks that follow add up
    // to 58 and are inside; a flipped or mirrored image alone would not move them out, but (8, 8)
    // and this pixel would swap.
    EXPECT_EQ(img.GetPixel32(56, 56), (Color32{0, 0, 0, 255}));
    // Near the upper-left and lower-right corners is inside: x right, y up.
    EXPECT_EQ(img.GetPixel32(2, 56), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(img.GetPixel32(56, 2), (Color32{255, 0, 0, 255}));
}

TEST(GLBackend, TextureTimesVertexColourIntoARenderTextureAndPNG) {
    REQUIRE_GL(gl);
    TriangleScene s;
    RenderSystem render(s.world, std::move(gl));
    auto target = std::make_shared<RenderTexture>(32, 32);
    s.camera->SetTargetTexture(target);
    // A 2x1 texture: left half green, right half white; vertex colours blue-ish.
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel32(0, 0, {0, 255, 0, 255});
    tex->SetPixel32(1, 0, {255, 255, 255, 255});
    tex->SetFilterMode(FilterMode::Point);
    tex->SetWrapMode(TextureWrapMode::Clamp);
    tex->Apply();
    // All three corners share u = 0.1, so the whole triangle samples the left, green texel. Times
    // the vertex colour (0.5, 1, 1) this gives (0, 255, 0); the white texel would have given half
    // red.
    ASSERT_TRUE(s.tri->SetUVs(0, std::vector<Vector2>{{0.1f, 0.5f}, {0.1f, 0.5f}, {0.1f, 0.5f}}));
    ASSERT_TRUE(s.tri->SetColors(std::vector<Color>{{0.5f, 1, 1, 1}, {0.5f, 1, 1, 1}, {0.5f, 1, 1, 1}}));
    auto mat = std::make_shared<Material>("Unlit/Texture");
    mat->SetMainTexture(tex);
    s.AddTriangle(mat);
    s.world.RunFrame();

    ASSERT_EQ(target->pixels().size(), 32u * 32u);
    auto rendered = target->ToTexture2D();
    const Color32 inside = rendered->GetPixel32(4, 4);
    EXPECT_EQ(inside.r, 0);
    EXPECT_EQ(inside.g, 255);
    EXPECT_EQ(inside.b, 0);

    // The process id in the name keeps test runs in parallel from writing the same file.
    const auto file =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-shuttle_gl_triangle.png");
    std::string error;
    ASSERT_TRUE(rendered->SavePNG(file, &error)) << error;
    auto back = Texture2D::LoadPNG(file, &error);
    ASSERT_TRUE(back) << error;
    // One pixel inside the triangle and one outside must survive the trip through the file.
    EXPECT_EQ(back->GetPixel32(4, 4), inside);
    EXPECT_EQ(back->GetPixel32(30, 30), rendered->GetPixel32(30, 30));
    std::filesystem::remove(file);
}

TEST(GLBackend, AdditiveAddsAndDepthOnlyKeepsTheColour) {
    REQUIRE_GL(gl);
    GLBackend* backend = gl.get();
    TriangleScene s;
    RenderSystem render(s.world, std::move(gl));
    render.SetScreenSize(16, 16);
    s.camera->SetBackgroundColor({0.25f, 0, 0, 1});
    auto add = std::make_shared<Material>("Unlit/Additive");
    add->SetColor({0, 0.5f, 0, 1});
    s.AddTriangle(add);
    // A second camera that clears depth only and sees nothing keeps the picture.
    Object& second = s.world.CreateObject("Second");
    Camera& cam2 = second.AddComponent<Camera>();
    cam2.SetDepth(1);
    cam2.SetClearFlags(CameraClearFlags::Depth);
    // Matches no layer, so this camera draws no triangle of its own and can change the picture
    // only through its clear.
    cam2.SetCullingMask(0);
    s.world.RunFrame();
    const Color32 p = backend->lastScreenImage().GetPixel32(2, 2);
    // Red is the background, 0.25 × 255 = 63.75, and green is the added 0.5 × 255 = 127.5. The
    // tolerance of 1 allows for either rounding.
    EXPECT_NEAR(p.r, 64, 1);
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_EQ(p.b, 0);
}

TEST(GLBackend, EachBlendModeOverTheBackground) {
    REQUIRE_GL(gl);
    struct Case {
        const char* shader;
        Color32 expected;  // half-transparent red over blue
    };
    // The same red with alpha 0.5 is drawn over blue through three shaders, so the differences
    // come from blending alone. The alpha in the expected values is not compared.
    const Case cases[] = {
        {"Unlit/Color", {255, 0, 0, 0}},       // opaque: the colour alone, alpha ignored
        {"Unlit/Texture", {128, 0, 128, 0}},   // alpha: half of each
        {"Unlit/Additive", {255, 0, 255, 0}},  // added, alpha ignored
    };
    for (const Case& c : cases) {
        // A render system takes its backend over, so each case needs a new one. The backend from
        // the macro above decides only whether the test is skipped.
        auto backend = MakeBackend();
        ASSERT_TRUE(backend);
        GLBackend* raw = backend.get();
        TriangleScene s;
        RenderSystem render(s.world, std::move(backend));
        render.SetScreenSize(16, 16);
        s.camera->SetBackgroundColor(Color::blue());
        auto mat = std::make_shared<Material>(c.shader);
        mat->SetColor({1, 0, 0, 0.5f});
        s.AddTriangle(mat);
        s.world.RunFrame();
        const Color32 p = raw->lastScreenImage().GetPixel32(2, 2);
        EXPECT_NEAR(p.r, c.expected.r, 1) << c.shader;
        EXPECT_EQ(p.g, 0) << c.shader;
        EXPECT_NEAR(p.b, c.expected.b, 1) << c.shader;
    }
}

TEST(GLBackend, ImmediateDrawAfterTheCamera) {
    REQUIRE_GL(gl);
    GLBackend* backend = gl.get();
    TriangleScene s;
    RenderSystem render(s.world, std::move(gl));
    render.SetScreenSize(16, 16);
    // Has no camera on its own object; the test relies on OnPostRender reaching it all the same.
    class Overlay : public Component {
    public:
        std::shared_ptr<Mesh> mesh;
        Material mat{"Unlit/Color"};
        void OnPostRender(Camera*) override {
            mat.SetColor(Color::white());
            mat.SetPass(0);
            // Identity is enough because the mesh's vertices are already placed 5 units ahead of
            // the camera.
            Graphics::DrawMeshNow(*mesh, Matrix4x4::identity());
        }
    };
    s.world.CreateObject("Overlay").AddComponent<Overlay>().mesh = s.tri;
    s.world.RunFrame();
    // No renderer in this scene shows the triangle, so white here can come only from the immediate
    // draw. 2 + 2 is below 15 and inside; 14 + 14 is outside and keeps the black clear.
    EXPECT_EQ(backend->lastScreenImage().GetPixel32(2, 2), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(backend->lastScreenImage().GetPixel32(14, 14), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
