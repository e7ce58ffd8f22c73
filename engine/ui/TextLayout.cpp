/*
 * Supplies the steps from a UTF-8 string to glyph quads: decoding, a shared atlas, and layout.
 * LayOutText works in two passes, first measuring the lines to get the block's size, then placing
 * the block in the box and emitting quads line by line. Its y axis points up, so later lines have
 * lower baselines.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::ui {

const std::u32string& InterfaceCharacters() {
    static const std::u32string chars = [] {
        std::u32string s;
        for (char32_t c = 32; c < 127; ++c) s.push_back(c);
        for (char32_t c = 0xA0; c <= 0xFF; ++c) s.push_back(c);
        return s;
    }();
    return chars;
}

std::shared_ptr<const GlyphAtlas> InterfaceAtlas() {
    static std::once_flag once;
    static std::shared_ptr<const GlyphAtlas> atlas;
    // Runs once even with concurrent callers. A failure is kept too: later calls return the same
    // nullptr without trying again.
    std::call_once(once, [] {
        GlyphAtlasOptions opt;
        opt.pixelSize = 32;
        opt.characters = InterfaceCharacters();
        std::string error;
        atlas = GlyphAtlas::Default(DefaultFont::Sans, opt, &error);
        if (!atlas) Log::Error("Interface text: no font (" + error + "); text draws nothing");
    });
    return atlas;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            // The lead byte gives the length and the top bits, and each continuation byte adds six
            // more. For C3 A9, 3 shifted by six plus 0x29 makes U+00E9.
            cp = b & 0x1Fu;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0Fu;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07u;
            len = 4;
        }
        // A stray continuation byte leaves len at 0, and a sequence cut off by the end of the
        // string fails the length test.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so decoding can resume at a valid character right after
            // the bad one. A lone E2 82 therefore yields two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

namespace {
// Share of the spare width that goes to the left of the block.
float ColumnFraction(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: return 0.0f;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return 0.5f;
        default: return 1.0f;
    }
}
// Share of the spare height that goes above the block.
float RowFraction(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: return 0.0f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: return 0.5f;
        default: return 1.0f;
    }
}
}  // namespace

void LayOutText(const std::u32string& text, const GlyphAtlas& atlas, const TextStyle& style, Rect box,
                TextGeometry& out) {
    // Atlas pixels to layout units: an em size of 16 with a 32-pixel atlas gives 0.5.
    const float s = style.emSize / static_cast<float>(std::max(1, atlas.pixelSize()));
    const float lineHeight = atlas.lineHeight() * s * style.lineSpacing;
    // Line extents.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t begin = 0;
    // Goes one past the last character to close the final line. Empty text thus counts as one
    // line, and "a\n" as two.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            float w = 0.0f;
            for (size_t k = begin; k < i; ++k)
                if (const GlyphInfo* g = atlas.Find(text[k])) w += g->advance * s;
            lines.push_back({begin, i, w});
            begin = i + 1;
        }
    }
    float blockW = 0.0f;
    for (const Line& l : lines) blockW = std::max(blockW, l.width);
    const float blockH = lineHeight * static_cast<float>(lines.size());
    out.lineCount = static_cast<int>(lines.size());
    out.width = blockW;
    out.height = blockH;

    // A block 100 wide centred in a box of 200 starts 50 from the left edge. A block larger than
    // the box makes the difference negative and overflows, evenly on both sides when centred.
    const float x0 = box.xMin() + (box.width - blockW) * ColumnFraction(style.anchor);
    const float top = box.yMax() - (box.height - blockH) * RowFraction(style.anchor);
    const float lineFrac = style.alignment == TextAlignment::Left     ? 0.0f
                           : style.alignment == TextAlignment::Center ? 0.5f
                                                                      : 1.0f;
    float baseline = top - atlas.ascender() * s;
    for (const Line& l : lines) {
        // Within a block 100 wide, a centred line of 60 starts 20 in.
        float pen = x0 + (blockW - l.width) * lineFrac;
        for (size_t k = l.begin; k < l.end; ++k) {
            const GlyphInfo* g = atlas.Find(text[k]);
            if (!g) continue;
            // Glyphs without a picture, such as a space, add no quad but still move the pen.
            if (g->width > 0 && g->height > 0) {
                const float gx0 = pen + static_cast<float>(g->bearingX) * s;
                const float gy1 = baseline + static_cast<float>(g->bearingY) * s;
                const float gx1 = gx0 + static_cast<float>(g->width) * s;
                const float gy0 = gy1 - static_cast<float>(g->height) * s;
                // Taken before the insert, so the indices stay right when the output already holds
                // quads: the second quad uses 4, 5, 6 and 4, 6, 7.
                const auto base = static_cast<int32_t>(out.vertices.size());
                out.vertices.insert(out.vertices.end(), {{gx0, gy0, 0}, {gx0, gy1, 0}, {gx1, gy1, 0}, {gx1, gy0, 0}});
                const Rect u = g->uvRect;
                out.uv.insert(out.uv.end(),
                              {{u.xMin(), u.yMin()}, {u.xMin(), u.yMax()}, {u.xMax(), u.yMax()}, {u.xMax(), u.yMin()}});
                out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            pen += g->advance * s;
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine::ui
