// Lays text out as glyph quads from a glyph atlas: lines split at '\n', no
// wrapping; the block of lines is placed in a box by an anchor and each line
// aligned within the block. Shared by the interface Text and the 3D TextMesh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlyphAtlas.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Alignment of each line within the block.
enum class TextAlignment { Left, Center, Right };

struct TextGeometry {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int32_t> indices;
    int lineCount = 0;
    float width = 0.0f;   // of the widest line
    float height = 0.0f;  // of the block
    void Clear() {
        vertices.clear();
        uv.clear();
        indices.clear();
        lineCount = 0;
        width = height = 0.0f;
    }
};

struct TextStyle {
    float emSize = 14.0f;      // units per em
    float lineSpacing = 1.0f;  // multiple of the font's line height
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
};

// Characters of the interface atlas: printable ASCII and Latin-1.
const std::u32string& InterfaceCharacters();
// The interface font's atlas (DejaVu Sans, built once); nullptr, with an error
// logged once, when the font is not installed.
std::shared_ptr<const GlyphAtlas> InterfaceAtlas();

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// Appends the quads of `text` laid out in `box`. Characters the atlas lacks
// advance by nothing and draw nothing.
void LayOutText(const std::u32string& text, const GlyphAtlas& atlas, const TextStyle& style, Rect box,
                TextGeometry& out);

}  // namespace engine::ui
