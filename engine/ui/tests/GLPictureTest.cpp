// Interface graphics and world-space text and sprites drawn by the GL
// backend, checked pixel by pixel. Skipped where no EGL device is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace engine::ui {
namespace {

constexpr int kSize = 128;

TEST(GLPicture, HalfFilledRadialImageAndTwoTextLines) {
    std::string why;
    auto gl = GLBackend::Create(&why);
    if (!gl) GTEST_SKIP() << why;
    GLBackend* backend = gl.get();

    World world;
    RenderSystem render(world, std::move(gl));
    render.SetScreenSize(kSize, kSize);
    Object& camObj = world.CreateObject("Cam");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(1.0f);
    cam.SetClearFlags(CameraClearFlags::SolidColor);
    cam.SetBackgroundColor(Color::black());

    // One canvas unit is a centimetre; the view is 200 units across.
    Object& canvasObj = world.CreateObject("Canvas");
    canvasObj.transform().SetPosition({0, 0, 5});
    canvasObj.AddComponent<Canvas>().SetMetresPerUnit(0.01f);

    Object& imgObj = world.CreateObject("Dial", &canvasObj.transform());
    imgObj.transform().SetLocalPosition({-50, 0, 0});
    RectTransform::Of(imgObj).SetSizeDelta({80, 80});
    Image& img = imgObj.AddComponent<Image>();
    img.SetColor(Color::red());
    img.SetType(Image::Type::Filled);
    img.SetFillMethod(Image::FillMethod::Radial360);
    img.SetFillOrigin(Image::Bottom);
    img.SetFillAmount(0.5f);  // clockwise from the bottom: the left half

    Object& textObj = world.CreateObject("Label", &canvasObj.transform());
    textObj.transform().SetLocalPosition({50, 0, 0});
    RectTransform::Of(textObj).SetSizeDelta({90, 160});
    Text& text = textObj.AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("HHH\nHHH");
    text.SetColor(Color::white());

    world.RunFrame();
    const Texture2D& shot = backend->lastScreenImage();
    if (const char* out = std::getenv("SHUTTLE_UI_PICTURE")) backend->SaveScreenPNG(out);
    ASSERT_EQ(shot.width(), kSize);
    auto at = [&](float x, float y) {
        return shot.GetPixel(static_cast<int>((x + 1.0f) * 0.5f * kSize), static_cast<int>((y + 1.0f) * 0.5f * kSize));
    };
    // Dial: world x -0.9..-0.1, y -0.4..0.4, centre (-0.5, 0).
    for (float y : {-0.3f, 0.0f, 0.3f}) {
        EXPECT_GT(at(-0.75f, y).r, 0.9f) << y;
        EXPECT_LT(at(-0.75f, y).g, 0.1f) << y;
        EXPECT_LT(at(-0.25f, y).r, 0.1f) << y;
    }
    EXPECT_LT(at(-0.95f, 0.0f).r, 0.1f);  // outside the rectangle

    // Text rows: count lit pixels across the label's width in a row.
    auto lit = [&](float y) {
        int n = 0;
        for (int px = kSize / 2; px < kSize; ++px) {
            const Color c = shot.GetPixel(px, static_cast<int>((y + 1.0f) * 0.5f * kSize));
            if (c.r > 0.5f && c.g > 0.5f && c.b > 0.5f) ++n;
        }
        return n;
    };
    const float em = 0.2f;
    const float lineHeight = em * text.preferredHeight() / 40.0f;  // two lines of 20 units
    auto atlas = InterfaceAtlas();
    ASSERT_TRUE(atlas);
    const float baseline1 = 0.8f - em * atlas->ascender() / static_cast<float>(atlas->pixelSize());
    const float baseline2 = baseline1 - lineHeight;
    const float capMid = em * 0.35f;
    EXPECT_GT(lit(baseline1 + capMid), 3);
    EXPECT_GT(lit(baseline2 + capMid), 3);
    EXPECT_EQ(lit((baseline1 + baseline2 + em * 0.73f) * 0.5f), 0);  // between the lines
    EXPECT_EQ(lit(baseline2 - 0.1f), 0);                             // below the second line
    EXPECT_EQ(lit(0.9f), 0);                                         // above the first
}

// An orthographic view 2 units high looking along +z, on black.
struct GLScene {
    World world;
    std::unique_ptr<RenderSystem> render;
    GLBackend* backend = nullptr;

    bool Start(std::string& why) {
        auto gl = GLBackend::Create(&why);
        if (!gl) return false;
        backend = gl.get();
        render = std::make_unique<RenderSystem>(world, std::move(gl));
        render->SetScreenSize(kSize, kSize);
        Camera& cam = world.CreateObject("Cam").AddComponent<Camera>();
        cam.SetOrthographic(true);
        cam.SetOrthographicSize(1.0f);
        cam.SetClearFlags(CameraClearFlags::SolidColor);
        cam.SetBackgroundColor(Color::black());
        return true;
    }
    // The pixel at a point of the view (-1..1 both ways).
    Color At(float x, float y) const {
        return backend->lastScreenImage().GetPixel(static_cast<int>((x + 1.0f) * 0.5f * kSize),
                                                   static_cast<int>((y + 1.0f) * 0.5f * kSize));
    }
};

TEST(GLPicture, TextMeshIsDrawnInItsColourAndSpriteWithItsTextureFlippedAndTinted) {
    GLScene s;
    std::string why;
    if (!s.Start(why)) GTEST_SKIP() << why;

    // Upper half: a green label, 0.2 units to the em, centred on (0, 0.5).
    Object& label = s.world.CreateObject("Label3D");
    label.transform().SetPosition({0, 0.5f, 5});
    TextMesh& tm = label.AddComponent<TextMesh>();
    tm.SetText("HHHH");
    tm.SetFontSize(20);
    tm.SetCharacterSize(0.1f);
    tm.SetAnchor(TextAnchor::MiddleCenter);
    tm.SetColor(Color::green());

    // Lower half: a 100 × 50 texture, red on the left and blue on the right,
    // drawn 1 × 0.5 units about (0, -0.5), mirrored and tinted (0.5, 1, 1).
    auto tex = std::make_shared<Texture2D>(100, 50);
    tex->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) tex->SetPixel(x, y, x < 50 ? Color::red() : Color::blue());
    tex->Apply();
    Object& page = s.world.CreateObject("Page");
    page.transform().SetPosition({0, -0.5f, 5});
    SpriteRenderer& sr = page.AddComponent<SpriteRenderer>();
    sr.SetSprite(Sprite::Create(tex));
    sr.SetFlipX(true);
    sr.SetColor(Color(0.5f, 1.0f, 1.0f, 1.0f));

    s.world.RunFrame();
    if (const char* out = std::getenv("SHUTTLE_UI_PICTURE")) s.backend->SaveScreenPNG(out);

    int green = 0, other = 0;
    for (int py = kSize / 2; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            const Color c = s.backend->lastScreenImage().GetPixel(px, py);
            if (c.g > 0.5f && c.r < 0.1f && c.b < 0.1f)
                ++green;
            else if (c.r > 0.1f || c.b > 0.1f)
                ++other;
        }
    EXPECT_GT(green, 40);
    EXPECT_EQ(other, 0);

    for (float y : {-0.7f, -0.5f, -0.3f}) {
        const Color left = s.At(-0.25f, y), right = s.At(0.25f, y);
        EXPECT_NEAR(left.b, 1.0f, 0.02f) << y;
        EXPECT_NEAR(left.r, 0.0f, 0.02f) << y;
        EXPECT_NEAR(right.r, 0.5f, 0.02f) << y;
        EXPECT_NEAR(right.b, 0.0f, 0.02f) << y;
    }
    EXPECT_LT(s.At(0.0f, -0.85f).r + s.At(0.0f, -0.85f).b, 0.02f);  // below the quad
    EXPECT_LT(s.At(-0.6f, -0.5f).r + s.At(-0.6f, -0.5f).b, 0.02f);  // left of it

    sr.SetEnabled(false);
    s.world.RunFrame();
    EXPECT_LT(s.At(-0.25f, -0.5f).b, 0.02f);
}

}  // namespace
}  // namespace engine::ui
