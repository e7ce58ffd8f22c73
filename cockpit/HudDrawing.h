// The head-up display's drawing primitives: textured quads cut from one 512 x 512
// HUD font texture, written into fixed buffers of 768 vertices (256 triangles)
// and clipped in HUD units against up to four bounds.
//
// HUD units: a direction from the eye whose tangents in the display's frame,
// tilted 5 degrees down, are (p, q) is drawn at (8000 p, 8000 q). Glyphs are
// placed through a 2D affine transform (Affine2x3); lines are thin quads
// textured with a strip of the same texture. Every quad is two independent
// triangles; nothing is allocated while drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cockpit/ClipEdge.h"
#include "engine/core/Math.h"

namespace engine {
class Texture2D;
}

namespace KORV {

// 2D affine transform: (x, y) maps to (a x + c y + tx, b x + d y + ty).
struct Affine2x3 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static const Affine2x3 Identity;

    constexpr Affine2x3() = default;
    constexpr Affine2x3(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    engine::Vector2 operator*(engine::Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // (cos, -sin, sin, cos, 0, 0) of an angle in radians.
    static Affine2x3 Rotation(float angle);
    static Affine2x3 Translation(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }
    // Same linear part; the translation becomes (a x + c y, b x + d y + z) (the
    // previous translation is dropped).
    Affine2x3 Offset(float x, float y, float z) const { return {a, b, c, d, a * x + c * y, b * x + d * y + z}; }
    // Same linear part; the translation moves by (x, y) along the transformed axes.
    Affine2x3 Translate(float x, float y) const { return {a, b, c, d, tx + a * x + c * y, ty + b * x + d * y}; }
    std::string ToString() const;

    friend bool operator==(const Affine2x3&, const Affine2x3&) = default;
};

inline constexpr Affine2x3 Affine2x3::Identity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

struct HudVertex {
    engine::Vector2 position;
    engine::Vector2 uv;

    constexpr HudVertex() = default;
    constexpr HudVertex(engine::Vector2 p, engine::Vector2 t) : position(p), uv(t) {}
    constexpr HudVertex(float x, float y, float u, float v) : position{x, y}, uv{u, v} {}

    // Position and texture coordinate each p + (q - p) t.
    static HudVertex Lerp(const HudVertex& p, const HudVertex& q, float t) {
        return {p.position + (q.position - p.position) * t, p.uv + (q.uv - p.uv) * t};
    }
    // Maps the position so that the test of every edge becomes x >= bound; its own
    // inverse. Throws std::logic_error "Illigal clippingEdge" for NONE or others.
    HudVertex ToEdgeSpace(ClipEdge edge) const;
};

inline HudVertex TransformBy(const Affine2x3& m, const HudVertex& v) { return {m * v.position, v.uv}; }
inline HudVertex TransformBy(float s, const HudVertex& v) { return {v.position * s, v.uv}; }

struct HudTriangle {
    HudVertex p0, p1, p2;

    HudTriangle ToEdgeSpace(ClipEdge edge) const {
        return {p0.ToEdgeSpace(edge), p1.ToEdgeSpace(edge), p2.ToEdgeSpace(edge)};
    }
    // The same triangle turned cyclically (winding kept) so that p2 has the largest x.
    HudTriangle MaxXLast() const;
};

inline HudTriangle TransformBy(const Affine2x3& m, const HudTriangle& t) {
    return {TransformBy(m, t.p0), TransformBy(m, t.p1), TransformBy(m, t.p2)};
}

// Corners upper-left, upper-right, lower-right, lower-left.
struct HudQuad {
    HudVertex p0, p1, p2, p3;

    HudTriangle FirstTriangle() const { return {p0, p1, p3}; }
    HudTriangle SecondTriangle() const { return {p2, p3, p1}; }
};

inline HudQuad TransformBy(const Affine2x3& m, const HudQuad& q) {
    return {TransformBy(m, q.p0), TransformBy(m, q.p1), TransformBy(m, q.p2), TransformBy(m, q.p3)};
}
inline HudQuad TransformBy(float s, const HudQuad& q) {
    return {TransformBy(s, q.p0), TransformBy(s, q.p1), TransformBy(s, q.p2), TransformBy(s, q.p3)};
}
inline HudQuad TransformBy(const HudQuad& q, float s) { return TransformBy(s, q); }

// A glyph's rectangle in the HUD font texture, in texture units, y measured down
// from the top edge.
struct HudRect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;

    // Centred on the origin with half-size (w, h).
    HudQuad ToQuad() const {
        return {{{-w, h}, {x, 1.0f - y}},
                {{w, h}, {x + w, 1.0f - y}},
                {{w, -h}, {x + w, 1.0f - y - h}},
                {{-w, -h}, {x, 1.0f - y - h}}};
    }
    std::string ToString() const;
    friend bool operator==(const HudRect&, const HudRect&) = default;
};

class HudDrawing {
public:
    static constexpr float ClipDisabled = -1000000000.0f;
    static constexpr float ClipScale = 10.0f;
    static constexpr float ProjectionDistance = 8000.0f;
    static constexpr float GlyphUnit = 14.0625f;
    static constexpr float GlyphSize = 853.33325f;  // texture units to HUD units
    static constexpr int MaxTriangles = 256;
    static constexpr int MaxVertices = 3 * MaxTriangles;
    // The texture's size in texels; every glyph rectangle is whole texels of it.
    static constexpr int TextureSize = 512;

    // The glyph rectangles by character code, in texels of the 512 x 512 texture
    // (x, y from the top-left corner, w, h), four numbers per code 0..127.
    static const std::array<float, 512>& GlyphTable();

    HudDrawing();

    void BeginFrame();
    // NONE turns every bound off, any other edge that bound only.
    void ResetClipping(ClipEdge edge);
    // Bounds in tenths of HUD units. Throws std::logic_error "illegal ClippingBoundary"
    // for NONE or an edge outside the four.
    void SetClipping(ClipEdge edge, float value);

    void DrawSymbol(char c, float x, float y, bool large, float scale);
    void DrawSymbol(char c, engine::Vector2 at, bool large, float scale) { DrawSymbol(c, at.x, at.y, large, scale); }
    // Advances 8 x scale after a large glyph or a capital, 6 x scale otherwise.
    void DrawText(std::string_view s, float x, float y, bool large, float scale);
    // One glyph at the current transform; nothing for a code above 127.
    void EmitChar(char c, bool large, float scale);
    // A line between two points of the tilted eye frame (x right, y up, z
    // forward), cut at z = 1 and projected at distance d. A line whose ends
    // project to the same point draws nothing.
    void DrawLine(engine::Vector3 a, engine::Vector3 b, float d);
    // Clips against the active bounds from e on (in edge order) and writes what is
    // left; any edge past Y_MAX writes the triangle as it is.
    void ClipAndEmit(const HudTriangle& t, ClipEdge e);
    // True when whatever is drawn inside the box from `lo` to `hi` (HUD units) lies
    // outside an active bound by a clear margin, so that every triangle of it would
    // be clipped away whole: drawing it would add nothing. False whenever that is
    // not certain (no bound on, a box reaching near a bound, or not finite).
    bool ClipsAway(engine::Vector2 lo, engine::Vector2 hi) const;
    // Writes one triangle. When the buffers are full the triangle and every later
    // one of the frame are dropped (Overflowed() reports it).
    void EmitTriangle(const HudTriangle& t);

    const std::array<HudRect, 128>& Rects() const { return mRects; }
    const std::array<engine::Vector3, MaxVertices>& Vertices() const { return mVertices; }
    const std::array<engine::Vector2, MaxVertices>& UVs() const { return mUVs; }
    const std::array<std::int32_t, MaxVertices>& Indices() const { return mIndices; }
    std::int32_t VertexCount() const { return mVertexCount; }
    const std::array<float, 4>& ClipBounds() const { return mClipBounds; }
    const Affine2x3& Transform() const { return mAffine; }
    void SetTransform(const Affine2x3& m) { mAffine = m; }
    // Triangles dropped this frame for want of room.
    int DroppedTriangles() const { return mDropped; }
    bool Overflowed() const { return mDropped > 0; }

private:
    // The clipping from bound E (0..3) on, of a quad, of a triangle, and the cut
    // of a triangle that straddles bound E.
    template <int E>
    void QuadFrom(const HudQuad& q);
    template <int E>
    void ClipFrom(const HudTriangle& t);
    template <int E>
    void CutAt(const HudTriangle& t, float bound);
    // A glyph's or a line's quad, as its two triangles each clipped from X_MIN.
    void EmitQuad(const HudQuad& q);
    // EmitTriangle of the three corners.
    void Put(const HudVertex& p0, const HudVertex& p1, const HudVertex& p2);
    // Both triangles of a quad, as Put(p0, p1, p3) then Put(p2, p3, p1).
    void PutQuad(const HudQuad& q);
    // True when, drawn by DrawText at height y, every glyph of a text would be
    // clipped away whole (so that drawing it adds nothing); false when not certain.
    bool TextClipsAway(float y) const;
    // Glyph `g` at the current transform, clipped.
    void EmitGlyph(std::size_t g);
    // A glyph whose corners move exactly (see mGlyphMovesExactly) moved by (tx,
    // ty) through the identity transform, clipped against `bounds` (the current ones).
    void EmitMovedGlyph(const HudQuad& glyph, float tx, float ty, const std::array<float, 4>& bounds);

    std::array<HudRect, 128> mRects{};
    // Each glyph's quad in HUD units about the origin (its rectangle scaled by GlyphSize).
    std::array<HudQuad, 128> mGlyphQuads{};
    // Whether a glyph's quad has no zero coordinate: then moving it by (tx, ty)
    // through the identity transform is exactly adding tx and ty to its corners.
    std::array<bool, 128> mGlyphMovesExactly{};
    // The largest of the glyphs' half-heights in HUD units.
    float mMaxGlyphHalfHeight = 0.0f;
    std::array<engine::Vector3, MaxVertices> mVertices{};
    std::array<engine::Vector2, MaxVertices> mUVs{};
    std::array<std::int32_t, MaxVertices> mIndices{};
    std::int32_t mVertexCount = 0;
    std::array<float, 4> mClipBounds{ClipDisabled, ClipDisabled, ClipDisabled, ClipDisabled};
    Affine2x3 mAffine = Affine2x3::Identity;
    int mDropped = 0;
};

// The HUD font texture: 512 x 512 white texels whose alpha is the coverage of
// the glyph drawn in each rectangle of the glyph table (letters and digits from
// the DejaVu Sans Mono font by FreeType, the symbols drawn as strokes), with the
// line strip at texture coordinates (0.03125, 0.91015625..0.9375) solid. Built on
// first use and shared; nullptr with *error when the font cannot be loaded.
std::shared_ptr<engine::Texture2D> HudFontTexture(std::string* error = nullptr);

}  // namespace KORV
