/*
 * Turns a font file into one texture of glyph coverage, with metrics and a texture rectangle for
 * each glyph. Build rasterizes through FreeType, packs the rasters, copies their coverage into the
 * texture's alpha and then fills the lookup tables. Default puts a mutex-guarded cache in front of
 * Build, while GlyphIndex and Find only read the finished atlas. Rasters count rows from the top
 * and the texture from the bottom, so the flip in the pixel copy and the one in uvRect must agree.
 */
#include "engine/render/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <tuple>

namespace engine {

namespace {
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Smallest power of two not below v: 65 gives 128, 64 stays 64, and anything below 1 gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

struct Raster {
    char32_t code;
    int width, height, bearingX, bearingY;
    float advance;
    std::vector<uint8_t> coverage;  // top row first
    int x = 0, y = 0;               // placement, top-left, rows counted down
};

// Shelf packing in rows of the given width; returns the height used, or -1 when
// a glyph is wider than the row.
int Pack(std::vector<Raster*>& order, int width, int padding) {
    // With width 64 and padding 1, glyphs of 30x20, 30x18 and 10x9 land at (1,1), (32,1) and
    // (1,22). The third would end at 63 + 10 + 1 = 74, so it opens a new shelf at 1 + 20 + 1, and
    // the height used is 22 + 9 + 1 = 32.
    int x = padding, y = padding, shelf = 0;
    for (Raster* r : order) {
        const int w = r->width, h = r->height;
        if (w + 2 * padding > width) return -1;
        if (x + w + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        r->x = x;
        r->y = y;
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    return y + shelf + padding;
}
}  // namespace

std::shared_ptr<const GlyphAtlas> GlyphAtlas::Build(const std::filesystem::path& fontFile,
                                                    const GlyphAtlasOptions& options, std::string* error) {
    if (options.pixelSize < 1 || options.pixelSize > 512) {
        SetError(error, "glyph atlas: pixel size " + std::to_string(options.pixelSize) + " outside 1..512");
        return nullptr;
    }
    std::u32string chars = options.characters;
    if (chars.empty())
        for (char32_t c = 32; c <= 126; ++c) chars.push_back(c);

    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        SetError(error, "glyph atlas: FreeType could not start");
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(lib);
        SetError(error, "glyph atlas: cannot read font " + fontFile.string());
        return nullptr;
    }
    // The face belongs to the library, so it is released first. Each return after this point and
    // before the glyph loop ends must call this.
    auto done = [&] {
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
    };
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(options.pixelSize)) != 0) {
        done();
        SetError(error, "glyph atlas: font " + fontFile.string() + " cannot be sized");
        return nullptr;
    }

    std::shared_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->pixelSize_ = options.pixelSize;
    atlas->family_ = face->family_name ? face->family_name : "";
    // FreeType gives these metrics in 1/64 pixel, so 1216 becomes 19 pixels.
    atlas->ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    atlas->descender_ = static_cast<float>(face->size->metrics.descender) / 64.0f;
    atlas->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;

    std::vector<Raster> rasters;
    for (char32_t c : chars) {
        if (atlas->map_.count(c) ||
            std::any_of(rasters.begin(), rasters.end(), [c](const Raster& r) { return r.code == c; }))
            continue;  // listed twice
        const FT_UInt index = FT_Get_Char_Index(face, c);
        // Index 0 means the font has no glyph for the character. Such characters go to missing_
        // and do not fail the build.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
            atlas->missing_.push_back(c);
            continue;
        }
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        Raster r{c,
                 static_cast<int>(bm.width),
                 static_cast<int>(bm.rows),
                 g->bitmap_left,
                 g->bitmap_top,
                 static_cast<float>(g->advance.x) / 64.0f,
                 {}};
        // The coverage is copied because the next FT_Load_Glyph reuses the face's glyph slot.
        r.coverage.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
        for (int y = 0; y < r.height; ++y) {
            // Rows are pitch bytes apart, which can differ from the width. In mono bitmaps each
            // byte holds eight pixels, highest bit first: x = 10 reads byte 1 with mask 0x20.
            const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < r.width; ++x) {
                uint8_t v = 0;
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                    v = row[x];
                else if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    v = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
                r.coverage[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)] = v;
            }
        }
        rasters.push_back(std::move(r));
    }
    done();

    // Tallest first packs shelves tightly; ties keep the character order.
    std::vector<Raster*> order;
    // Sorting pointers leaves rasters in request order, which the glyph numbering below relies on.
    // Pack writes positions through them, so rasters must not grow from here on.
    for (auto& r : rasters) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(),
                     [](const Raster* a, const Raster* b) { return a->height > b->height; });
    const int padding = std::max(0, options.padding);
    int width = 64, used = -1;
    const int maxWidth = NextPow2(std::max(64, options.maxTextureWidth));
    // Doubles the width from 64 until the packed height is no more than the width, which keeps the
    // texture near square. At maxWidth any height is accepted, and only a glyph too wide for that
    // row leaves used at -1. Each try overwrites the positions of the one before.
    for (;; width *= 2) {
        used = Pack(order, width, padding);
        if (used >= 0 && (used <= width || width >= maxWidth)) break;
        if (width >= maxWidth) break;
    }
    if (used < 0) {
        SetError(error, "glyph atlas: a glyph is wider than " + std::to_string(maxWidth) + " pixels");
        return nullptr;
    }
    const int height = NextPow2(std::max(1, used));
    auto tex = std::make_shared<Texture2D>(width, height);
    tex->SetName(atlas->family_ + " " + std::to_string(options.pixelSize));
    auto px = tex->mutablePixels();
    // Colour is white even where alpha is 0, so bilinear filtering at glyph edges changes only
    // alpha and brings in no dark fringe.
    std::fill(px.begin(), px.end(), Color32{255, 255, 255, 0});
    for (const Raster& r : rasters) {
        for (int y = 0; y < r.height; ++y) {
            // In a texture 128 high, the top row of a glyph placed at y = 1 goes to row 126.
            const int texRow = height - 1 - (r.y + y);  // bottom-up
            for (int x = 0; x < r.width; ++x)
                px[static_cast<size_t>(texRow) * static_cast<size_t>(width) + static_cast<size_t>(r.x + x)].a =
                    r.coverage[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)];
        }
    }
    tex->SetFilterMode(FilterMode::Bilinear);
    tex->SetWrapMode(TextureWrapMode::Clamp);
    tex->Apply();
    atlas->texture_ = tex;

    // Glyph numbers follow the order of the requested characters.
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    for (const Raster& r : rasters) {
        GlyphInfo g;
        g.code = r.code;
        g.width = r.width;
        g.height = r.height;
        g.bearingX = r.bearingX;
        g.bearingY = r.bearingY;
        g.advance = r.advance;
        // The glyph's lowest row, as the texture counts: height 128, y = 1 and a glyph 20 high
        // give 107, the row where the copy above put its last line.
        const float bottom = static_cast<float>(height - (r.y + r.height));
        g.uvRect = Rect(static_cast<float>(r.x) / fw, bottom / fh, static_cast<float>(r.width) / fw,
                        static_cast<float>(r.height) / fh);
        atlas->map_[r.code] = static_cast<int>(atlas->glyphs_.size());
        atlas->glyphs_.push_back(g);
    }
    // Mirrors map_ for low codes, with -1 for those the atlas lacks, so that GlyphIndex can answer
    // them without a map search.
    atlas->latin1_.fill(-1);
    for (const auto& [code, index] : atlas->map_)
        if (code < atlas->latin1_.size()) atlas->latin1_[code] = index;
    return atlas;
}

std::filesystem::path GlyphAtlas::DefaultFontPath(DefaultFont font) {
    const char* dir = std::getenv("SHUTTLE_FONT_DIR");
    const std::filesystem::path base = dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu";
    return base / (font == DefaultFont::Sans ? "DejaVuSans.ttf" : "DejaVuSansMono.ttf");
}

std::shared_ptr<const GlyphAtlas> GlyphAtlas::Default(DefaultFont font, const GlyphAtlasOptions& options,
                                                      std::string* error) {
    using Key = std::tuple<int, int, std::u32string, int, int, std::string>;
    static std::mutex mutex;
    static std::map<Key, std::shared_ptr<const GlyphAtlas>> cache;
    const std::filesystem::path path = DefaultFontPath(font);
    // The path is part of the key because SHUTTLE_FONT_DIR is read on each call and may name
    // another directory later.
    const Key key{static_cast<int>(font), options.pixelSize,       options.characters,
                  options.padding,        options.maxTextureWidth, path.string()};
    // Held during Build as well, so threads asking for the same atlas build it once, while
    // requests for other atlases wait too.
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto atlas = Build(path, options, error);
    // Failures are not stored, so a later call tries again.
    if (atlas) cache[key] = atlas;
    return atlas;
}

int GlyphAtlas::GlyphIndex(char32_t c) const {
    if (c < latin1_.size()) return latin1_[c];
    auto it = map_.find(c);
    return it == map_.end() ? -1 : it->second;
}

const GlyphInfo* GlyphAtlas::Find(char32_t c) const {
    const int i = GlyphIndex(c);
    // The pointer refers into the atlas, so the caller must keep the atlas alive while using it.
    return i < 0 ? nullptr : &glyphs_[static_cast<size_t>(i)];
}

}  // namespace engine
