// The HUD rendered through the GL backend: each element's pixels lie inside its
// window. Skipped (with the reason) where no EGL device is available.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "cockpit/HudSymbology.h"
#include "engine/render/Texture.h"

using KORV::HudBehaviour;
using KORV::HudSymbology;
using Config = HudBehaviour::HudConfig;
using Visibility = HudBehaviour::ElementVisibility;

namespace {

// The picture's own backend tells whether GL is there (a second backend made
// here to ask would share, and on destruction end, the same EGL display).
#define REQUIRE_GL()                                                                                     \
    do {                                                                                                 \
        std::string why;                                                                                 \
        if (!HudSymbology::RenderPicture(Config{}, nullptr, &why) && why.rfind("no GL context", 0) == 0) \
            GTEST_SKIP() << why;                                                                         \
    } while (false)

// HUD units of a pixel's centre.
float UnitsOf(int pixel) {
    const float scale = 2.0f * HudSymbology::PictureHalfExtent / static_cast<float>(HudSymbology::PictureSize);
    return (static_cast<float>(pixel) + 0.5f) * scale - HudSymbology::PictureHalfExtent;
}
int PixelOf(float units) {
    const float scale = 2.0f * HudSymbology::PictureHalfExtent / static_cast<float>(HudSymbology::PictureSize);
    return static_cast<int>((units + HudSymbology::PictureHalfExtent) / scale);
}

bool Lit(const engine::Texture2D& img, int x, int y) { return img.GetPixel32(x, y).g > 40; }

struct LitBox {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    int count = 0;
};

LitBox LitPixels(const engine::Texture2D& img) {
    LitBox b;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Lit(img, x, y)) {
                ++b.count;
                b.minX = std::min(b.minX, UnitsOf(x));
                b.maxX = std::max(b.maxX, UnitsOf(x));
                b.minY = std::min(b.minY, UnitsOf(y));
                b.maxY = std::max(b.maxY, UnitsOf(y));
            }
    return b;
}

TEST(HudDrawPicture, LadderAndTapesStayInTheirWindows) {
    REQUIRE_GL();
    const float px = 2.0f * HudSymbology::PictureHalfExtent / static_cast<float>(HudSymbology::PictureSize);

    // Pitch 10: lines at -700, 0, +700; the ladder window is +-850 high.
    Config ladder;
    ladder.showPitchScales = Visibility::on;
    ladder.showHorizon = Visibility::on;
    ladder.pitch = 10.0f;
    std::string error;
    auto img = HudSymbology::RenderPicture(ladder, nullptr, &error);
    ASSERT_TRUE(img) << error;
    ASSERT_EQ(img->width(), HudSymbology::PictureSize);
    LitBox b = LitPixels(*img);
    EXPECT_GT(b.count, 1000);
    EXPECT_GE(b.minY, -850.0f - px);
    EXPECT_LE(b.maxY, 850.0f + px);
    EXPECT_GE(b.minX, -1200.0f - px);
    EXPECT_LE(b.maxX, 1200.0f + px);
    // The solid left half of the +10 line crosses the centre row; the middle is open.
    EXPECT_TRUE(Lit(*img, PixelOf(-300.0f), PixelOf(0.0f)));
    EXPECT_FALSE(Lit(*img, PixelOf(0.0f), PixelOf(0.0f)));

    // Tapes at 10 250 ft and 283 knots: +-750 high, labels on both sides.
    Config tapes;
    tapes.showAltitudeTape = Visibility::on;
    tapes.showAirspeedTape = Visibility::on;
    tapes.altitude = 10250.0f;
    tapes.airspeed = 283.0f;
    img = HudSymbology::RenderPicture(tapes, nullptr, &error);
    ASSERT_TRUE(img) << error;
    b = LitPixels(*img);
    EXPECT_GT(b.count, 500);
    EXPECT_GE(b.minY, -750.0f - px);
    EXPECT_LE(b.maxY, 750.0f + px);
    EXPECT_LT(b.minX, -800.0f);
    EXPECT_GT(b.maxX, 800.0f);
}

TEST(HudDrawPicture, StatusElementsWhereTheyArePlaced) {
    REQUIRE_GL();
    Config c;
    c.showBoresight = Visibility::on;
    std::string error;
    auto img = HudSymbology::RenderPicture(c, nullptr, &error);
    ASSERT_TRUE(img) << error;
    // The boresight cross (56 texels, 186.7 units) around (0, 699.9).
    LitBox b = LitPixels(*img);
    EXPECT_GT(b.count, 50);
    EXPECT_NEAR((b.minX + b.maxX) * 0.5f, 0.0f, 6.0f);
    EXPECT_NEAR((b.minY + b.maxY) * 0.5f, 699.9f, 6.0f);
    EXPECT_LT(b.maxX - b.minX, 186.7f);

    // Nothing shown: a black picture, written as PNG.
    img = HudSymbology::RenderPicture(Config{}, nullptr, &error);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(LitPixels(*img).count, 0);
    HudBehaviour hud;
    hud.SetConfig(c);
    const auto file =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-hud_draw_picture_test.png");
    ASSERT_TRUE(KORV::WriteHudPng(hud, file.string(), &error)) << error;
    auto back = engine::Texture2D::LoadPNG(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), HudSymbology::PictureSize);
    std::filesystem::remove(file);
}

}  // namespace
