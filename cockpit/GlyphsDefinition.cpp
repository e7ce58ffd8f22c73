/*
 * Rasterises two text fonts and three shapes into one square texture and records where each glyph
 * lies in it. Cockpit builds this once under a lock and shares the result. BuildCockpit lists the
 * glyphs as cells, Pack places them, and the pixels are then copied from the source atlases. A
 * glyph number is the cell's index in that list, so the char pages, the cells and the rectangles
 * must keep one common order. GlyphBounds and CharMapPages turn the stored data into forms for
 * lookup.
 */
#include "cockpit/GlyphsDefinition.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture.h"

std::vector<engine::Rect> GlyphsDefinition::GlyphBounds() const {
    std::vector<engine::Rect> out;
    out.reserve(GlyphBoundsData.size());
    for (const GlyphRect& r : GlyphBoundsData) out.push_back(r.asRect());
    return out;
}

// Pages keep their order, so MONO_PAGE, TEXT_PAGE and SHAPE_PAGE index the result directly.
std::vector<CharMap> GlyphsDefinition::CharMapPages() const {
    std::vector<CharMap> out;
    out.reserve(CharMapPagesData.size());
    for (const CharMapPage& page : CharMapPagesData) {
        CharMap map;
        for (const CharMapEntry& e : page.entries) map[e.c] = e.i;
        out.push_back(std::move(map));
    }
    return out;
}

namespace {

// One glyph of the composed texture: a cell of w × h pixels and, inside it,
// the source bitmap placed with its top-left corner at (bitmapX, bitmapY)
// (rows counted down from the cell's top).
struct Cell {
    const engine::Texture* source = nullptr;  // nullptr: fully covered
    engine::Rect sourceRect;                  // bitmap in the source, texture coordinates
    int bitmapW = 0, bitmapH = 0;
    int w = 0, h = 0;
    // May be negative or reach past the cell; the copy loop clips what falls outside.
    int bitmapX = 0, bitmapY = 0;
    int x = 0, y = 0;  // placement, top-left, rows counted down
};

// Neighbours share one gutter. Bilinear sampling at a cell's edge reaches half a pixel outside it
// and so meets empty pixels, not the next glyph.
constexpr int kGutter = 2;  // empty pixels around every cell
constexpr int kSolidSize = 8;

// A text cell: one advance wide, ascender to descender high, the bitmap on
// the baseline at its bearing.
Cell TextCell(const engine::GlyphAtlas& atlas, const engine::GlyphInfo& g) {
    Cell c;
    c.source = atlas.texture().get();
    c.sourceRect = g.uvRect;
    c.bitmapW = g.width;
    c.bitmapH = g.height;
    // Rounded once and used for both height and baseline, so all text cells of one atlas are
    // equally high and their baselines line up.
    const int ascender = static_cast<int>(std::lround(atlas.ascender()));
    c.w = std::max(1, static_cast<int>(std::lround(g.advance)));
    // The descender counts as negative below the baseline: ascender 22 and descender -6 give a
    // cell 28 high.
    c.h = std::max(1, ascender - static_cast<int>(std::lround(atlas.descender())));
    c.bitmapX = g.bearingX;
    // Rows from the cell's top to the bitmap's top: ascender 22 and bearingY 17 leave 5 empty
    // rows.
    c.bitmapY = ascender - g.bearingY;
    return c;
}

Cell ShapeCell(const engine::GlyphAtlas& atlas, const engine::GlyphInfo& g) {
    Cell c;
    c.source = atlas.texture().get();
    c.sourceRect = g.uvRect;
    // Bearings are ignored and the offsets stay 0, so cell and bitmap coincide and the rectangle
    // hugs the shape.
    c.bitmapW = c.w = std::max(1, g.width);
    c.bitmapH = c.h = std::max(1, g.height);
    return c;
}

// Shelf packing, in order, into rows of `size` pixels; false when it does not fit.
bool Pack(std::vector<Cell>& cells, int size) {
    int x = kGutter, y = kGutter, shelf = 0;
    for (Cell& c : cells) {
        // Too wide even for an empty row: at size 256 the widest cell that fits is 252. Past this
        // test, a cell at the start of a row never wraps.
        if (c.w + 2 * kGutter > size) return false;
        if (x + c.w + kGutter > size) {
            x = kGutter;
            // The next row starts below the tallest cell of the finished one.
            y += shelf + kGutter;
            shelf = 0;
        }
        c.x = x;
        c.y = y;
        x += c.w + kGutter;
        shelf = std::max(shelf, c.h);
    }
    // Height is tested only here, so a failed attempt may leave placements outside the texture;
    // the next attempt overwrites them.
    return y + shelf + kGutter <= size;
}

std::shared_ptr<GlyphsDefinition> BuildCockpit(std::string* error) {
    std::u32string ascii;
    for (char32_t c = 32; c <= 126; ++c) ascii.push_back(c);
    engine::GlyphAtlasOptions options;
    options.pixelSize = GlyphsDefinition::PIXEL_SIZE;
    options.characters = ascii;
    const auto mono = engine::GlyphAtlas::Default(engine::DefaultFont::SansMono, options, error);
    if (!mono) return nullptr;
    const auto sans = engine::GlyphAtlas::Default(engine::DefaultFont::Sans, options, error);
    if (!sans) return nullptr;
    options.characters = U"\u25CF\u25CB";  // black circle, white circle
    const auto shapes = engine::GlyphAtlas::Default(engine::DefaultFont::Sans, options, error);
    if (!shapes) return nullptr;
    const engine::GlyphInfo* disc = shapes->Find(U'\u25CF');
    const engine::GlyphInfo* ring = shapes->Find(U'\u25CB');
    if (!disc || !ring) {
        if (error) *error = "cockpit glyphs: DejaVu Sans has no circle glyphs";
        return nullptr;
    }

    auto def = std::make_shared<GlyphsDefinition>();
    std::vector<Cell> cells;
    CharMapPage monoPage, sansPage, shapePage;
    for (const engine::GlyphInfo& g : mono->glyphs()) {
        // The size is read before the push, so it is the index the new cell is about to get.
        monoPage.entries.push_back({static_cast<char16_t>(g.code), static_cast<int32_t>(cells.size())});
        cells.push_back(TextCell(*mono, g));
    }
    for (const engine::GlyphInfo& g : sans->glyphs()) {
        sansPage.entries.push_back({static_cast<char16_t>(g.code), static_cast<int32_t>(cells.size())});
        cells.push_back(TextCell(*sans, g));
    }
    Cell solid;
    // With no source the copy loop fills the whole cell, which gives the last page's '0' its
    // covered centre and middle row.
    solid.w = solid.h = kSolidSize;
    shapePage.entries.push_back({GlyphsDefinition::SOLID_GLYPH, static_cast<int32_t>(cells.size())});
    cells.push_back(solid);
    shapePage.entries.push_back({GlyphsDefinition::DISC_GLYPH, static_cast<int32_t>(cells.size())});
    cells.push_back(ShapeCell(*shapes, *disc));
    shapePage.entries.push_back({GlyphsDefinition::RING_GLYPH, static_cast<int32_t>(cells.size())});
    cells.push_back(ShapeCell(*shapes, *ring));

    int size = 256;
    // Tries 256, 512, 1024, 2048 and 4096, placing every cell afresh each time.
    while (!Pack(cells, size)) {
        size *= 2;
        if (size > 4096) {
            if (error) *error = "cockpit glyphs: the glyphs do not fit a 4096 pixel texture";
            return nullptr;
        }
    }

    auto tex = std::make_shared<engine::Texture2D>(size, size);
    tex->SetName("Cockpit glyphs");
    auto px = tex->mutablePixels();
    // White everywhere with alpha 0; later writes touch only alpha, so filtering at glyph edges
    // blends coverage without darkening the colour.
    std::fill(px.begin(), px.end(), engine::Color32{255, 255, 255, 0});
    const auto at = [&](int x, int yDown) -> engine::Color32& {
        // Pixel rows are stored bottom-up: at size 256, yDown 0 is row 255.
        return px[static_cast<size_t>(size - 1 - yDown) * static_cast<size_t>(size) + static_cast<size_t>(x)];
    };
    for (const Cell& c : cells) {
        if (!c.source) {
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) at(c.x + x, c.y + y).a = 255;
            continue;
        }
        const int sw = c.source->width(), sh = c.source->height();
        // Rounding undoes the float error of the normalised coordinates and recovers whole texels.
        const int sx0 = static_cast<int>(std::lround(c.sourceRect.x * static_cast<float>(sw)));
        const int sy0 = static_cast<int>(std::lround(c.sourceRect.y * static_cast<float>(sh)));
        const auto src = c.source->pixels();
        for (int row = 0; row < c.bitmapH; ++row) {
            const int cy = c.bitmapY + row;
            if (cy < 0 || cy >= c.h) continue;         // clipped to the cell
            // With sy0 10 and height 5, row 0 reads source row 14 and row 4 reads row 10.
            const int sy = sy0 + c.bitmapH - 1 - row;  // source rows run bottom-up
            for (int col = 0; col < c.bitmapW; ++col) {
                const int cx = c.bitmapX + col;
                if (cx < 0 || cx >= c.w) continue;
                const int sx = sx0 + col;
                at(c.x + cx, c.y + cy).a =
                    src[static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)].a;
            }
        }
    }
    tex->SetFilterMode(engine::FilterMode::Bilinear);
    tex->SetWrapMode(engine::TextureWrapMode::Clamp);
    tex->Apply();

    const float fs = static_cast<float>(size);
    for (const Cell& c : cells) {
        // The minimum corner is the bottom one, counted upward: size 256, y 2 and h 28 give 226 /
        // 256.
        def->GlyphBoundsData.push_back({static_cast<float>(c.x) / fs, static_cast<float>(size - (c.y + c.h)) / fs,
                                        static_cast<float>(c.w) / fs, static_cast<float>(c.h) / fs});
    }
    // Page 2 repeats page 0's glyph numbers, adding no cells, and puts the shapes last at index 3.
    def->CharMapPagesData = {monoPage, sansPage, monoPage, shapePage};
    def->GlyphMaterial = std::make_shared<engine::Material>("Unlit/Texture");
    def->GlyphMaterial->SetName("Cockpit glyphs");
    def->GlyphMaterial->SetMainTexture(tex);
    def->SourceFile = "DejaVuSansMono.ttf, DejaVuSans.ttf";
    return def;
}

}  // namespace

std::shared_ptr<const GlyphsDefinition> GlyphsDefinition::Cockpit(std::string* error) {
    static std::mutex mutex;
    static std::shared_ptr<const GlyphsDefinition> cached;
    // Held during the build, so simultaneous first callers wait for a single atlas.
    std::lock_guard<std::mutex> lock(mutex);
    // A failed build leaves the cache null, so the next call tries again; once cached, error is
    // not written.
    if (!cached) cached = BuildCockpit(error);
    return cached;
}
