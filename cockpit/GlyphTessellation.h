// The recorded drawing commands of a cockpit screen and the batch that turns
// them into one coloured, textured triangle list: characters and strings from
// the glyph atlas, lines, filled rectangles, stretched glyph images and
// nine-patch rounded rectangles, each clipped against the current clip
// rectangle and coloured by the current colour or a linear gradient.
//
// A batch is touched by one thread at a time: the screen records into it on the
// main thread, then a worker runs TessellateAll while the main thread leaves it
// alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/ClipEdge.h"
#include "cockpit/Float2x3.h"
#include "cockpit/GlyphsDefinition.h"
#include "engine/core/Math.h"

// Alignment of a string on its origin (GlyphRenderBehaviour::HorizontalAlignment).
enum class GlyphHorizontalAlignment : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };

// ---- Geometry of the tessellator ----

struct GlyphVertex {
    engine::Vector2 position;
    engine::Vector2 uv;

    GlyphVertex() = default;
    GlyphVertex(engine::Vector2 position_, engine::Vector2 uv_) : position(position_), uv(uv_) {}
    GlyphVertex(float x, float y, float u, float v) : position{x, y}, uv{u, v} {}

    // Position mapped through m, uv unchanged.
    static GlyphVertex TransformBy(const float2x3& m, const GlyphVertex& v) { return {m * v.position, v.uv}; }
    // Position and uv each p + (q − p)·t.
    static GlyphVertex Lerp(const GlyphVertex& p, const GlyphVertex& q, float t) {
        return {p.position + (q.position - p.position) * t, p.uv + (q.uv - p.uv) * t};
    }
    // Maps the position so that the test of every edge reads x ≥ bound: X_MIN
    // (x, y), X_MAX (−x, y), Y_MIN (y, x), Y_MAX (−y, −x). Each mapping is its
    // own inverse. Another edge throws std::runtime_error "Illigal clippingEdge".
    static GlyphVertex ToEdgeSpace(const GlyphVertex& v, ClipEdge edge) {
        switch (edge) {
            case ClipEdge::X_MIN: return v;
            case ClipEdge::X_MAX: return {{-v.position.x, v.position.y}, v.uv};
            case ClipEdge::Y_MIN: return {{v.position.y, v.position.x}, v.uv};
            case ClipEdge::Y_MAX: return {{-v.position.y, -v.position.x}, v.uv};
            default: ThrowIllegalEdge();
        }
    }

private:
    [[noreturn]] static void ThrowIllegalEdge();
};

struct GlyphTriangle {
    GlyphVertex p0, p1, p2;

    static GlyphTriangle TransformBy(const float2x3& m, const GlyphTriangle& t) {
        return {GlyphVertex::TransformBy(m, t.p0), GlyphVertex::TransformBy(m, t.p1),
                GlyphVertex::TransformBy(m, t.p2)};
    }
    static GlyphTriangle ToEdgeSpace(const GlyphTriangle& t, ClipEdge edge) {
        return {GlyphVertex::ToEdgeSpace(t.p0, edge), GlyphVertex::ToEdgeSpace(t.p1, edge),
                GlyphVertex::ToEdgeSpace(t.p2, edge)};
    }
    // The vertices turned cyclically (winding kept) so that p2 has the largest x.
    GlyphTriangle MaxXLast() const;
};

// Corners in the order upper-left, upper-right, lower-right, lower-left.
struct GlyphQuad {
    GlyphVertex p0, p1, p2, p3;

    GlyphQuad() = default;
    GlyphQuad(const GlyphVertex& p0_, const GlyphVertex& p1_, const GlyphVertex& p2_, const GlyphVertex& p3_)
        : p0(p0_), p1(p1_), p2(p2_), p3(p3_) {}
    // The glyph of rectangle r (texture coordinates) centred on the origin,
    // 2·s·w wide and 2·s·h high.
    GlyphQuad(const engine::Rect& r, float s);

    GlyphTriangle FirstTriangle() const { return {p0, p1, p3}; }
    GlyphTriangle SecondTriangle() const { return {p2, p3, p1}; }
    static GlyphQuad TransformBy(const float2x3& m, const GlyphQuad& q) {
        return {GlyphVertex::TransformBy(m, q.p0), GlyphVertex::TransformBy(m, q.p1), GlyphVertex::TransformBy(m, q.p2),
                GlyphVertex::TransformBy(m, q.p3)};
    }
};

// ---- Recorded commands ----

struct DrawCommand {
    enum class DrawCommandType : int32_t {
        SET_CLIP = 0,
        CLEAR_CLIP = 1,
        SET_MATRIX = 2,
        PUSH_MATRIX = 3,
        POP_MATRIX = 4,
        CLEAR_MATRIX_STACK = 5,
        SET_LINE_WIDTH = 6,
        SET_CHAR_SCALE = 7,
        SET_COLOR = 8,
        SET_GRADIENT = 9,
        SET_CHAR_PAGE = 10,
        DRAW_CHAR = 11,
        DRAW_STRING = 12,
        DRAW_LINE = 13,
        FILL_RECT = 14,
        DRAW_IMAGE = 15,
        DRAW_ROUNDRECT = 16,
        FILL_ROUNDRECT = 17,
    };

    DrawCommandType type = DrawCommandType::SET_CLIP;
    // Character code or char page number.
    int32_t code = 0;
    // UTF-8 text of DRAW_STRING.
    std::string text;
    float2x3 matrix;
    // Start of a line, minimum corner of a rectangle or clip, gradient start.
    engine::Vector2 point0;
    // End of a line, size of a rectangle, maximum corner of a clip, gradient end.
    engine::Vector2 point1;
    engine::Color color0{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color color1{0.0f, 0.0f, 0.0f, 0.0f};
    // Line width, glyph scale or border width.
    float width = 0.0f;
    GlyphHorizontalAlignment align = GlyphHorizontalAlignment::LEFT;
};

// ---- The batch ----

class GlyphBatch {
public:
    // Throws std::invalid_argument when there is no char page, when the last
    // one does not map '0', or when that glyph number has no rectangle.
    GlyphBatch(std::vector<engine::Rect> glyphRects, std::vector<CharMap> charMapPages);

    // Appends one command.
    void AddCommand(const DrawCommand& command) { commands.push_back(command); }
    void AddCommand(DrawCommand&& command) { commands.push_back(std::move(command)); }
    // Empties the commands and the output, and returns the drawing state to its
    // start (identity matrix, no clip, opaque white, line width 1/128, char
    // scale 1, char page 0). The lists keep their storage.
    void ResetBatch();
    // Runs every command in recording order. A failing command (a character the
    // current char page lacks, a singular matrix at SET_CLIP, an unknown type)
    // throws; what was emitted before it stays in the output lists.
    void TessellateAll();
    void ExecuteCommand(const DrawCommand& command);

    // ---- Input ----
    std::vector<DrawCommand> commands;
    std::vector<engine::Rect> glyphRects;
    std::vector<CharMap> charMapPages;

    // ---- Output: three fresh vertices per triangle ----
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color> colors;
    std::vector<int32_t> indices;

    // ---- Drawing state ----
    std::vector<float2x3> matrixStack;  // back() is the top
    float2x3 matrix = float2x3::Identity;
    bool clipEnabled = false;
    // xmin, −xmax, ymin, −ymax (NaN leaves that edge open).
    float clipBounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float2x3 clipMatrix;
    float2x3 clipInverse;
    engine::Color color = engine::Color::white();
    engine::Color gradientColor;
    engine::Vector2 gradientOrigin;  // screen coordinates
    engine::Vector2 gradientVector;  // screen coordinates
    bool gradientEnabled = false;
    engine::Vector2 solidTexel;
    float lineWidth = 1.0f / 128.0f;
    int32_t vertexCount = 0;
    float charScale = 1.0f;
    int32_t charPage = 0;

private:
    const engine::Rect& GetGlyphRect(int32_t character) const;
    int32_t GlyphNumber(int32_t character) const;
    void EmitChar(int32_t character, const float2x3& m, float scale);
    void EmitString(const DrawCommand& command);
    void EmitLine(const DrawCommand& command);
    void EmitRect(const DrawCommand& command, engine::Vector2 uv0, engine::Vector2 uv1, engine::Vector2 uv2,
                  engine::Vector2 uv3);
    void EmitRoundRect(float x, float y, float width, float height, const engine::Rect& r, float border, bool filled);
    void EmitGlyphQuad(const GlyphQuad& quad);
    // True when the point (in the clip rectangle's frame) is inside every edge.
    bool InsideClip(engine::Vector2 p) const;
    void ClipAndEmit(const GlyphTriangle& t, ClipEdge edge);
    void EmitTriangle(const GlyphTriangle& t);
    engine::Color GradientColorAt(engine::Vector2 p) const;

    // Glyph '0' of the last char page: lines take their cross-section from its middle row.
    engine::Rect mLineRect;
    // |gradientVector|²; when it is 0 nothing is emitted under the gradient.
    float mGradientLengthSq = 0.0f;
    // Glyph numbers of the string being drawn.
    std::vector<int32_t> stringGlyphs_;
};
