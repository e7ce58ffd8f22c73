// A small hand-made glyph atlas for the glyph renderer's tests: round numbers
// that make every expected coordinate easy to state.
#pragma once

#include <cmath>
#include <memory>

#include "cockpit/GlyphsDefinition.h"
#include "engine/render/Material.h"

namespace glyph_test {

// Glyph numbers of the test atlas.
inline constexpr int kSolid = 0;   // '0' on the last page
inline constexpr int kA = 1;       // 'A' on page 0: 0.1 wide, 0.2 high
inline constexpr int kB = 2;       // 'B' on page 0: 0.05 wide
inline constexpr int kFrame = 3;   // '2' on the last page: the nine-patch
inline constexpr int kDegree = 4;  // U+00B0 on page 0

// Page 0: 'A', 'B', U+00B0. Page 1 (last): '0' solid, '2' frame, 'A' (as 'B').
inline std::shared_ptr<GlyphsDefinition> TestGlyphs() {
    auto g = std::make_shared<GlyphsDefinition>();
    g->GlyphMaterial = std::make_shared<engine::Material>("Unlit/Texture");
    g->GlyphMaterial->SetName("test glyphs");
    g->GlyphBoundsData = {
        {0.5f, 0.5f, 0.125f, 0.25f},      // solid: centre (0.5625, 0.625)
        {0.0f, 0.0f, 0.1f, 0.2f},         // A
        {0.25f, 0.0f, 0.05f, 0.2f},       // B
        {0.5f, 0.0f, 0.25f, 0.5f},        // frame
        {0.75f, 0.75f, 0.0625f, 0.125f},  // degree sign
    };
    g->CharMapPagesData = {
        CharMapPage{{{u'A', kA}, {u'B', kB}, {u'\u00B0', kDegree}}},
        CharMapPage{{{u'0', kSolid}, {u'2', kFrame}, {u'A', kB}}},
    };
    g->SourceFile = "test";
    return g;
}

// Twice the signed area of a triangle (positive when counter-clockwise).
template <class P>
float Cross(P a, P b, P c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace glyph_test
