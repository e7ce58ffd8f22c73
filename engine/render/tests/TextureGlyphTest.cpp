// PNG images and glyph atlases.
#include <gtest/gtest.h>
#include <string>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

TEST(Texture, PngRoundTripKeepsRowsBottomUp) {
    Texture2D t(3, 2);
    t.SetPixel32(0, 0, {255, 0, 0, 255});  // lower left
    t.SetPixel32(2, 1, {0, 0, 255, 128});  // upper right, half transparent
    const auto bytes = t.EncodeToPNG();
    ASSERT_FALSE(bytes.empty());
    auto back = Texture2D::DecodePNG(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(back->GetPixel32(2, 1), (Color32{0, 0, 255, 128}));
    // This texel was not written, so it shows that a new texture starts out opaque white.
    EXPECT_EQ(back->GetPixel32(1, 1), (Color32{255, 255, 255, 255}));
    // Outside reads clamp, writes are ignored.
    EXPECT_EQ(back->GetPixel32(-5, -5), (Color32{255, 0, 0, 255}));
    back->SetPixel32(9, 9, {1, 2, 3, 4});
}

TEST(Texture, BadPngInputFailsCleanly) {
    std::string error;
    EXPECT_EQ(Texture2D::LoadPNG("/no/such/file.png", &error), nullptr);
    EXPECT_NE(error.find("cannot read /no/such/file.png"), std::string::npos) << error;

    const std::vector<uint8_t> junk{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(Texture2D::DecodePNG(junk, &error), nullptr);
    EXPECT_EQ(error, "not a PNG file");

    // A real PNG cut short.
    auto good = Texture2D(8, 8).EncodeToPNG();
    // The first half still carries the PNG signature, so decoding gets past the "not a PNG file"
    // check and fails on the data instead.
    good.resize(good.size() / 2);
    EXPECT_EQ(Texture2D::DecodePNG(good, &error), nullptr);
    EXPECT_NE(error.find("bad PNG data"), std::string::npos);
}

// Lets the atlas tests skip, rather than fail, on a machine without the font.
bool FontInstalled() { return std::filesystem::exists(GlyphAtlas::DefaultFontPath(DefaultFont::Sans)); }

TEST(GlyphAtlas, LooksUpCharactersWithRectanglesAndMetrics) {
    if (!FontInstalled()) GTEST_SKIP() << "DejaVu fonts not installed";
    std::string error;
    GlyphAtlasOptions opt;
    opt.pixelSize = 32;
    auto atlas = GlyphAtlas::Default(DefaultFont::Sans, opt, &error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->familyName(), "DejaVu Sans");
    // Codes 32 to 126 inclusive: 126 - 32 + 1 = 95, the space among them.
    EXPECT_EQ(atlas->glyphs().size(), 95u);  // printable ASCII
    EXPECT_TRUE(atlas->missingCharacters().empty());
    // Same options: the cached atlas.
    EXPECT_EQ(GlyphAtlas::Default(DefaultFont::Sans, opt).get(), atlas.get());

    const Texture2D& tex = *atlas->texture();
    for (char32_t c : std::u32string(U"A0g.")) {
        const GlyphInfo* g = atlas->Find(c);
        ASSERT_NE(g, nullptr);
        // GlyphIndex and Find must agree: the index is a position in glyphs().
        EXPECT_EQ(atlas->glyphs()[static_cast<size_t>(atlas->GlyphIndex(c))].code, c);
        const Rect r = g->uvRect;
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.xMax(), 1.0f);
        EXPECT_LE(r.yMax(), 1.0f);
        // uvRect is in fractions of the texture, so multiplying by the texture size must give back
        // the glyph's size in texels.
        EXPECT_FLOAT_EQ(r.width * static_cast<float>(tex.width()), static_cast<float>(g->width));
        EXPECT_FLOAT_EQ(r.height * static_cast<float>(tex.height()), static_cast<float>(g->height));
        // The rectangle holds ink: some texel inside is well covered.
        int maxAlpha = 0;
        // Turns the fractions back into texels: with a texture 256 wide, an r.x of 0.25 starts at
        // column 64.
        const int x0 = static_cast<int>(r.x * static_cast<float>(tex.width()));
        const int y0 = static_cast<int>(r.y * static_cast<float>(tex.height()));
        for (int y = y0; y < y0 + g->height; ++y)
            for (int x = x0; x < x0 + g->width; ++x) maxAlpha = std::max<int>(maxAlpha, tex.GetPixel32(x, y).a);
        // Coverage is read from the alpha channel. The limit is below 255 because thin strokes may
        // not fill a texel completely.
        EXPECT_GT(maxAlpha, 200) << static_cast<char>(c);
        EXPECT_GT(g->advance, 0.0f);
    }
    // The loop above has already asserted that these three are found, so the results can be
    // dereferenced.
    const GlyphInfo& A = *atlas->Find(U'A');
    const GlyphInfo& g = *atlas->Find(U'g');
    const GlyphInfo& dot = *atlas->Find(U'.');
    // Capitals stand on the baseline, 'g' hangs below it, '.' sits low.
    EXPECT_NEAR(A.bearingY, A.height, 1);
    // bearingY measures from the baseline up to the glyph's top, so height - bearingY is the part
    // below the baseline. A glyph 24 high with a bearingY of 17 would hang 7 below; for a capital
    // the two are about equal.
    EXPECT_LT(g.bearingY, g.height);
    EXPECT_LT(dot.bearingY, A.bearingY / 2);
    EXPECT_GT(atlas->ascender(), 0.0f);
    EXPECT_LT(atlas->descender(), 0.0f);
    // The space has an advance and no ink.
    const GlyphInfo& space = *atlas->Find(U' ');
    EXPECT_EQ(space.width, 0);
    EXPECT_GT(space.advance, 0.0f);
    EXPECT_EQ(atlas->GlyphIndex(U'\u00e9'), -1);  // not asked for
}

TEST(GlyphAtlas, RectanglesDoNotOverlap) {
    if (!FontInstalled()) GTEST_SKIP() << "DejaVu fonts not installed";
    GlyphAtlasOptions opt;
    opt.pixelSize = 20;
    opt.characters = U"0123456789:ABC\u2588\ue000";  // full block; a private-use code it lacks
    auto atlas = GlyphAtlas::Default(DefaultFont::SansMono, opt);
    ASSERT_TRUE(atlas);
    // A character the font lacks is listed here and does not make the build fail.
    EXPECT_EQ(atlas->missingCharacters(), std::u32string(U"\ue000"));
    const auto& gl = atlas->glyphs();
    // Compares each pair once; j starts after i so that no glyph is tested against itself.
    for (size_t i = 0; i < gl.size(); ++i)
        for (size_t j = i + 1; j < gl.size(); ++j)
            EXPECT_FALSE(gl[i].uvRect.Overlaps(gl[j].uvRect))
                << static_cast<uint32_t>(gl[i].code) << " " << static_cast<uint32_t>(gl[j].code);
    // In a monospaced face every advance is the same; the block is solid in its middle.
    EXPECT_FLOAT_EQ(atlas->Find(U'0')->advance, atlas->Find(U'A')->advance);
    const GlyphInfo& block = *atlas->Find(U'\u2588');
    // The centre is also a fraction of the texture and is scaled to a texel below. The middle is
    // sampled because edge texels may be only partly covered, while inside the block alpha must be
    // the full 255.
    const Vector2 mid = block.uvRect.center();
    const auto& tex = *atlas->texture();
    EXPECT_EQ(tex.GetPixel32(static_cast<int>(mid.x * static_cast<float>(tex.width())),
                             static_cast<int>(mid.y * static_cast<float>(tex.height())))
                  .a,
              255);
}

TEST(GlyphAtlas, MissingOrBadFontIsAnError) {
    std::string error;
    EXPECT_EQ(GlyphAtlas::Build("/no/such/font.ttf", {}, &error), nullptr);
    EXPECT_NE(error.find("cannot read font /no/such/font.ttf"), std::string::npos);
    // The process id in the name keeps test processes running at the same time from writing or
    // removing each other's file.
    const auto junk = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-shuttle_not_a_font.ttf");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before Build reads it.
    std::ofstream(junk) << "not a font";
    EXPECT_EQ(GlyphAtlas::Build(junk, {}, &error), nullptr);
    std::filesystem::remove(junk);
    GlyphAtlasOptions bad;
    bad.pixelSize = 0;
    // This test does not skip when the font is absent, so the size message is expected whether or
    // not the file exists.
    EXPECT_EQ(GlyphAtlas::Build(GlyphAtlas::DefaultFontPath(DefaultFont::Sans), bad, &error), nullptr);
    EXPECT_NE(error.find("pixel size 0"), std::string::npos);
}

}  // namespace
}  // namespace engine
