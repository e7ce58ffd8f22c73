// Helpers for the cockpit page tests: a small glyph atlas that maps every
// character the pages draw, and a walk over a page's recorded commands that
// tells where each string, character and rectangle lands and in which colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cockpit/Float2x3.h"
#include "cockpit/GlyphTessellation.h"
#include "cockpit/GlyphsDefinition.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace mfd_test {

using Type = DrawCommand::DrawCommandType;

// Pages 0 to 2: every printable ASCII character as one 0.02 × 0.04 glyph.
// Page 3 (the last): '0' a solid square, '2' the frame glyph.
inline std::shared_ptr<GlyphsDefinition> SmallAtlas() {
    auto g = std::make_shared<GlyphsDefinition>();
    g->GlyphMaterial = std::make_shared<engine::Material>("Unlit/Texture");
    g->GlyphBoundsData = {{0.5f, 0.5f, 0.125f, 0.125f}, {0.0f, 0.0f, 0.02f, 0.04f}, {0.25f, 0.0f, 0.25f, 0.25f}};
    CharMapPage text;
    for (char16_t c = 32; c < 127; ++c) text.entries.push_back({c, 1});
    g->CharMapPagesData = {text, text, text, CharMapPage{{{u'0', 0}, {u'2', 2}}}};
    g->SourceFile = "test";
    return g;
}

// One drawing command with the state it runs in.
struct Drawn {
    Type type;
    std::string text;
    int code = 0;
    engine::Vector2 origin;  // the matrix's translation (strings, characters)
    float2x3 matrix;         // the full matrix (current × the command's)
    engine::Vector2 point0, point1;
    engine::Color color;
    int page = 0;
    bool clipped = false;
    float width = 0.0f;
    GlyphHorizontalAlignment align = GlyphHorizontalAlignment::LEFT;
};

inline std::vector<Drawn> Walk(const std::vector<DrawCommand>& commands) {
    std::vector<Drawn> out;
    std::vector<float2x3> stack{float2x3::Identity};
    engine::Color color = engine::Color::white();
    int page = 0;
    bool clip = false;
    for (const DrawCommand& c : commands) {
        switch (c.type) {
            case Type::PUSH_MATRIX: stack.push_back(stack.back() * c.matrix); break;
            case Type::POP_MATRIX:
                if (stack.size() > 1) stack.pop_back();
                break;
            case Type::SET_COLOR: color = c.color0; break;
            case Type::SET_CHAR_PAGE: page = c.code; break;
            case Type::SET_CLIP: clip = true; break;
            case Type::CLEAR_CLIP: clip = false; break;
            default: break;
        }
        Drawn d;
        d.type = c.type;
        d.text = c.text;
        d.code = c.code;
        // A pushed matrix is already on top of the stack.
        d.matrix = c.type == Type::PUSH_MATRIX ? stack.back() : stack.back() * c.matrix;
        d.origin = {d.matrix.tx, d.matrix.ty};
        d.point0 = c.point0;
        d.point1 = c.point1;
        d.color = color;
        d.page = page;
        d.clipped = clip;
        d.width = c.width;
        d.align = c.align;
        out.push_back(d);
    }
    return out;
}

inline bool Near(float a, float b, float eps = 1e-4f) { return a > b - eps && a < b + eps; }

inline bool SameColor(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace mfd_test
