// Glyph atlases rasterised from TrueType fonts with FreeType: one texture with
// every glyph of a character set, each glyph's rectangle in texture coordinates,
// its metrics and the character map. Atlases of the Debian DejaVu fonts are made
// on first use and kept in memory.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct GlyphInfo {
    char32_t code = 0;
    // Texture coordinates of the glyph's bitmap: minimum corner (lower left),
    // width and height, all 0..1 of the atlas.
    Rect uvRect;
    // Metrics in pixels at the atlas size: bitmap size, bearing (left edge and top
    // edge relative to the pen on the baseline, y up) and horizontal advance.
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    float advance = 0.0f;
};

struct GlyphAtlasOptions {
    // Pixel height of the em square.
    int pixelSize = 32;
    // Characters to rasterise; empty means printable ASCII (32..126).
    std::u32string characters;
    // Empty pixels around each glyph in the texture.
    int padding = 2;
    // Widest texture tried (the height grows to fit; both powers of two).
    int maxTextureWidth = 1024;
};

enum class DefaultFont { Sans, SansMono };

class GlyphAtlas {
public:
    // Rasterises the characters of a TTF file. Characters the font lacks are left
    // out (listed by missingCharacters()). nullptr with *error when the file cannot
    // be read or FreeType refuses it.
    static std::shared_ptr<const GlyphAtlas> Build(const std::filesystem::path& fontFile,
                                                   const GlyphAtlasOptions& options = {}, std::string* error = nullptr);
    // DejaVuSans.ttf / DejaVuSansMono.ttf from /usr/share/fonts/truetype/dejavu
    // (or $SHUTTLE_FONT_DIR), built on first use per size and character set and
    // cached. nullptr with *error when the font is not installed.
    static std::shared_ptr<const GlyphAtlas> Default(DefaultFont font, const GlyphAtlasOptions& options = {},
                                                     std::string* error = nullptr);
    static std::filesystem::path DefaultFontPath(DefaultFont font);

    // White pixels whose alpha is the glyph coverage (so texture × vertex colour
    // gives coloured text).
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const std::vector<GlyphInfo>& glyphs() const { return glyphs_; }
    // Character to glyph number (index into glyphs()).
    const std::map<char32_t, int>& characterMap() const { return map_; }
    // -1 when the character is not in the atlas.
    int GlyphIndex(char32_t c) const;
    // nullptr when the character is not in the atlas.
    const GlyphInfo* Find(char32_t c) const;
    const std::u32string& missingCharacters() const { return missing_; }

    const std::string& familyName() const { return family_; }
    int pixelSize() const { return pixelSize_; }
    // Font-wide metrics in pixels (ascender above, descender below the baseline
    // as a negative number, line height).
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }

private:
    GlyphAtlas() = default;
    std::shared_ptr<Texture2D> texture_;
    std::vector<GlyphInfo> glyphs_;
    std::map<char32_t, int> map_;
    // map_ for the first 256 characters, which nearly all text uses: -1 where absent.
    std::array<int, 256> latin1_{};
    std::u32string missing_;
    std::string family_;
    int pixelSize_ = 0;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float lineHeight_ = 0.0f;
};

}  // namespace engine
