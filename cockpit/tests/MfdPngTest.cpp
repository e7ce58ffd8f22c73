// Offscreen pictures of both cockpit displays through the GL backend. Skipped
// (with the reason) where no EGL device is available.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "cockpit/MultifunctionDisplayPng.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Texture.h"

using KORV::Instruments::PrimaryFlightDisplay;

TEST(MfdPng, WritesBothDisplaysAndRefusesPathsAsNames) {
    std::string why;
    if (!engine::GLBackend::Create(&why)) GTEST_SKIP() << why;
    const auto dir = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-shuttle_mfd_png_test");
    std::filesystem::remove_all(dir);

    PrimaryFlightDisplay pfd;
    pfd.Velocity = 280;
    pfd.KEAS = 280;
    pfd.Alpha = 6;
    pfd.Pitch = -18;
    pfd.Roll = 10;
    pfd.Heading = 90;
    pfd.Altitude = 12000;
    pfd.AltASL = 12050;
    pfd.AltitudeDot = -180;
    pfd.Mach = 0.45f;
    pfd.Acceleration = 1;
    std::string error;
    ASSERT_TRUE(KORV::WriteCockpitPngs(pfd, dir.string(), "approach", &error)) << error;

    for (const char* name : {"approach_mfd.png", "approach_analog.png"}) {
        auto image = engine::Texture2D::LoadPNG(dir / name, &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width(), 512);
        std::set<uint32_t> colours;
        for (const engine::Color32 c : image->pixels())
            colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        EXPECT_GT(colours.size(), 8u) << name;  // more than a cleared picture
    }
    // The tape windows of the page are white: the middle of the velocity tape's
    // window near its right edge, below the title and clear of the labels.
    auto mfd = engine::Texture2D::LoadPNG(dir / "approach_mfd.png");
    const auto px = [](float page) { return static_cast<int>((page + 1.0f) * 256.0f); };
    EXPECT_EQ(mfd->GetPixel32(px(-0.745f), px(0.6f)), (engine::Color32{255, 255, 255, 255}));
    // The menu band is black.
    EXPECT_EQ(mfd->GetPixel32(px(-0.99f), px(-0.99f)), (engine::Color32{0, 0, 0, 255}));

    for (const char* bad : {"../x", "a/b", "..", ""})
        EXPECT_FALSE(KORV::WriteCockpitPngs(pfd, dir.string(), bad, &error)) << bad;
    if (!std::getenv("SHUTTLE_KEEP_PNG")) std::filesystem::remove_all(dir);
}
