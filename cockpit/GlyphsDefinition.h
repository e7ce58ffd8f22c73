// The glyph atlas of the cockpit screens: a material whose texture holds every
// glyph, one rectangle per glyph number (texture coordinates) and char pages,
// each mapping characters to glyph numbers. A screen draws a character as the
// glyph that its current char page maps it to.
//
// The last char page must map '0' to a glyph whose middle is fully covered:
// fills take their texel from its centre and lines their cross-section from its
// middle row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

// A glyph's rectangle in atlas texture coordinates: minimum corner, width, height.
struct GlyphRect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    engine::Rect asRect() const { return {x, y, w, h}; }
};

struct CharMapEntry {
    char16_t c = 0;
    int32_t i = 0;
};

struct CharMapPage {
    std::vector<CharMapEntry> entries;
};

// Character to glyph number, for one char page.
using CharMap = std::unordered_map<char16_t, int32_t>;

class GlyphsDefinition {
public:
    // Material with the atlas texture, used to draw every glyph mesh.
    std::shared_ptr<engine::Material> GlyphMaterial;
    // One rectangle per glyph, indexed by glyph number.
    std::vector<GlyphRect> GlyphBoundsData;
    std::vector<CharMapPage> CharMapPagesData;
    // Where the atlas was made from (not read at run time).
    std::string SourceFile;

    // A new array: element k is GlyphBoundsData[k].asRect().
    std::vector<engine::Rect> GlyphBounds() const;
    // A new array with one map per page, filled from the page's entries in
    // order (a character listed twice takes its last glyph number).
    std::vector<CharMap> CharMapPages() const;

    // ---- The cockpit atlas, rasterised from the DejaVu fonts ----
    // Page 0: DejaVu Sans Mono, printable ASCII. Page 1: DejaVu Sans, printable
    // ASCII. Page 2: as page 0. Page 3 (the last), shapes: '0' a solid square,
    // '1' a filled disc and '2' a ring (nine-patch sources for the filled and
    // outlined rounded rectangles).
    // Text glyphs are cells one advance wide and one line high (ascender to
    // descender), so strings advance by the font's own spacing; shape glyphs
    // are their tight bitmaps. The texture is square, so a glyph keeps its
    // pixel proportions on screen: at char scale 0.5 a monospaced cell is
    // about 0.028 wide and 0.055 high in screen units.
    static constexpr int MONO_PAGE = 0;
    static constexpr int TEXT_PAGE = 1;
    static constexpr int SHAPE_PAGE = 3;
    static constexpr char16_t SOLID_GLYPH = u'0';
    static constexpr char16_t DISC_GLYPH = u'1';
    static constexpr char16_t RING_GLYPH = u'2';
    static constexpr int PIXEL_SIZE = 24;
    // Built on first use and shared; nullptr with *error when a font is missing.
    static std::shared_ptr<const GlyphsDefinition> Cockpit(std::string* error = nullptr);
};
