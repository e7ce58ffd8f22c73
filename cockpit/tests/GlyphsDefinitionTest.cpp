// The glyph atlas asset: its rectangles and char maps as the batch reads them,
// and the cockpit atlas rasterised from the DejaVu fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cockpit/GlyphTessellation.h"
#include "cockpit/GlyphsDefinition.h"
#include "engine/render/Texture.h"

namespace {

TEST(GlyphsDefinition, BoundsAndCharMapsComeFromTheRecordsAndALaterEntryWins) {
    GlyphsDefinition g;
    g.GlyphBoundsData = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.5f, 0.25f, 0.125f}};
    g.CharMapPagesData = {CharMapPage{{{u'a', 0}, {u'b', 1}, {u'a', 1}}}, CharMapPage{}};
    const auto bounds = g.GlyphBounds();
    ASSERT_EQ(bounds.size(), 2u);
    EXPECT_EQ(bounds[1], engine::Rect(0.5f, 0.5f, 0.25f, 0.125f));
    const auto pages = g.CharMapPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 2u);
    EXPECT_EQ(pages[0].at(u'a'), 1);
    EXPECT_EQ(pages[0].at(u'b'), 1);
    EXPECT_TRUE(pages[1].empty());
}

// Coverage (alpha) of the atlas texture at a texture coordinate.
float AlphaAt(const engine::Texture& t, engine::Vector2 uv) {
    const int x = static_cast<int>(std::floor(uv.x * static_cast<float>(t.width())));
    const int y = static_cast<int>(std::floor(uv.y * static_cast<float>(t.height())));
    return t.pixels()[static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)].a / 255.0f;
}

TEST(GlyphsDefinition, TheCockpitAtlasHasTextPagesAndASolidZeroOnItsLastPage) {
    std::string error;
    const auto g = GlyphsDefinition::Cockpit(&error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(GlyphsDefinition::Cockpit(), g);  // built once
    ASSERT_TRUE(g->GlyphMaterial);
    EXPECT_EQ(g->GlyphMaterial->shaderName(), "Unlit/Texture");
    const auto tex = g->GlyphMaterial->mainTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), tex->height());  // glyphs keep their proportions

    const auto rects = g->GlyphBounds();
    const auto pages = g->CharMapPages();
    ASSERT_EQ(pages.size(), 4u);
    for (int page : {GlyphsDefinition::MONO_PAGE, GlyphsDefinition::TEXT_PAGE, 2}) {
        for (char16_t c = 32; c <= 126; ++c) {
            ASSERT_TRUE(pages[static_cast<size_t>(page)].count(c)) << "page " << page << " char " << int(c);
            const engine::Rect& r = rects.at(static_cast<size_t>(pages[static_cast<size_t>(page)].at(c)));
            // Cells are one advance wide (a space too) and one line high.
            EXPECT_GT(r.width, 0.0f);
            EXPECT_GT(r.height, r.width);
        }
    }
    // Monospaced cells share one width; proportional ones do not.
    const auto width = [&](int page, char16_t c) {
        return rects[static_cast<size_t>(pages[static_cast<size_t>(page)].at(c))].width;
    };
    EXPECT_FLOAT_EQ(width(0, u'i'), width(0, u'W'));
    EXPECT_LT(width(1, u'i'), width(1, u'W'));
    // Letters are drawn: the middle of an 'H' crossbar is covered, the inside of an 'O' is not.
    const engine::Rect& h = rects[static_cast<size_t>(pages[0].at(u'H'))];
    EXPECT_GT(AlphaAt(*tex, h.center()), 0.5f);
    const engine::Rect& o = rects[static_cast<size_t>(pages[0].at(u'O'))];
    EXPECT_LT(AlphaAt(*tex, o.center()), 0.1f);

    // The last page: a solid '0' (the batch's fill texel and line cross-section),
    // a disc and a ring.
    const CharMap& shapes = pages.back();
    const engine::Rect& solid = rects[static_cast<size_t>(shapes.at(GlyphsDefinition::SOLID_GLYPH))];
    const GlyphBatch batch(rects, pages);
    EXPECT_EQ(batch.solidTexel, solid.center());
    for (float f : {0.05f, 0.25f, 0.5f, 0.75f, 0.95f})
        EXPECT_EQ(AlphaAt(*tex, {solid.x + f * solid.width, solid.y + solid.height / 2}), 1.0f);
    const engine::Rect& disc = rects[static_cast<size_t>(shapes.at(GlyphsDefinition::DISC_GLYPH))];
    const engine::Rect& ring = rects[static_cast<size_t>(shapes.at(GlyphsDefinition::RING_GLYPH))];
    EXPECT_GT(AlphaAt(*tex, disc.center()), 0.9f);
    EXPECT_LT(AlphaAt(*tex, ring.center()), 0.1f);
    // The ring's middle row crosses its stroke near both ends (the nine-patch edges).
    float leftEdge = 0.0f;
    for (float f = 0.0f; f < 0.25f; f += 0.01f)
        leftEdge = std::max(leftEdge, AlphaAt(*tex, {ring.x + f * ring.width, ring.y + ring.height / 2}));
    EXPECT_GT(leftEdge, 0.5f);
}

}  // namespace
