#include "cockpit/HudDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Format.h"

namespace KORV {

namespace {

using engine::Vector2;
using engine::Vector3;

// Runs of codes whose glyphs have the same size, laid out side by side.
struct GlyphRun {
    int first, last;       // character codes
    int x, step, y, w, h;  // texels
};

constexpr GlyphRun kRuns[] = {
    {32, 32, 499, 0, 181, 8, 8},      // blank
    {33, 37, 313, 34, 1, 32, 48},     // large digits 0-4
    {38, 42, 1, 34, 77, 32, 48},      // large digits 5-9
    {43, 43, 255, 0, 1, 56, 56},      // boresight
    {44, 44, 171, 0, 181, 168, 40},   // speedbrake scale
    {45, 45, 171, 0, 77, 32, 48},     // '-'
    {46, 46, 205, 0, 77, 44, 48},     // glideslope pointer
    {47, 47, 251, 0, 77, 32, 48},     // '/'
    {48, 48, 483, 0, 1, 24, 36},      // small 0
    {49, 53, 381, 26, 277, 24, 36},   // small 1-5
    {54, 57, 347, 26, 321, 24, 36},   // small 6-9
    {59, 59, 341, 0, 181, 48, 40},    // ';'
    {60, 60, 391, 0, 181, 64, 40},    // '<'
    {61, 61, 457, 0, 181, 40, 40},    // tape pointer
    {62, 62, 1, 0, 233, 36, 40},      // '>'
    {63, 63, 39, 0, 233, 28, 40},     // '?'
    {64, 64, 347, 0, 277, 32, 32},    // runway centreline end marker
    {65, 70, 285, 34, 77, 32, 48},    // A-F
    {71, 85, 1, 34, 129, 32, 48},     // G-U
    {86, 90, 1, 34, 181, 32, 48},     // V-Z
    {91, 91, 69, 0, 233, 344, 40},    // pitch line below the horizon
    {92, 92, 1, 0, 277, 344, 40},     // horizon line
    {93, 93, 1, 0, 321, 344, 40},     // pitch line above the horizon
    {94, 94, 213, 0, 1, 40, 64},      // speedbrake command pointer
    {95, 95, 415, 0, 233, 40, 40},    // speedbrake actual pointer
    {96, 96, 489, 0, 77, 16, 40},     // decimal point
    {97, 98, 451, 26, 321, 24, 36},   // a-b
    {99, 111, 171, 26, 365, 24, 36},  // c-o
    {112, 122, 1, 26, 409, 24, 36},   // p-z
    {123, 123, 1, 0, 1, 104, 72},     // caged velocity vector
    {124, 124, 457, 0, 233, 40, 40},  // guidance symbol
    {125, 125, 107, 0, 1, 104, 72},   // velocity vector
    {126, 126, 1, 0, 365, 168, 40},   // outer-glideslope and flare indicators
};

constexpr std::array<float, 512> BuildGlyphTable() {
    std::array<float, 512> t{};
    for (const GlyphRun& r : kRuns) {
        for (int code = r.first; code <= r.last; ++code) {
            const int k = code - r.first;
            t[static_cast<std::size_t>(code * 4 + 0)] = static_cast<float>(r.x + k * r.step);
            t[static_cast<std::size_t>(code * 4 + 1)] = static_cast<float>(r.y);
            t[static_cast<std::size_t>(code * 4 + 2)] = static_cast<float>(r.w);
            t[static_cast<std::size_t>(code * 4 + 3)] = static_cast<float>(r.h);
        }
    }
    return t;
}

constexpr std::array<float, 512> kGlyphTable = BuildGlyphTable();

// Half the line's width: 1.5 glyph units each side.
constexpr float kLineHalfWidth = HudDrawing::GlyphUnit * 1.5f;
// The line strip of the texture: one column, solid between the two rows.
constexpr Vector2 kLineUvOuter{0.03125f, 0.9375f};
constexpr Vector2 kLineUvInner{0.03125f, 0.91015625f};

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The glyph drawn for a code of 0..127: large digits have glyphs of their own.
std::size_t GlyphIndex(char c, bool large) {
    const auto code = static_cast<unsigned char>(c);
    return large && c >= '0' && c <= '9' ? code - 15u : code;
}

// HudVertex::ToEdgeSpace of edge E (0..3), fixed at compile time.
template <int E>
inline HudVertex ToEdge(const HudVertex& v) {
    if constexpr (E == 0) {
        return v;
    } else if constexpr (E == 1) {
        return {{-v.position.x, v.position.y}, v.uv};
    } else if constexpr (E == 2) {
        return {{v.position.y, v.position.x}, v.uv};
    } else {
        return {{-v.position.y, -v.position.x}, v.uv};
    }
}

// The coordinate the test of edge E compares with its bound: x in its edge space.
template <int E>
inline float EdgeX(const HudVertex& v) {
    return ToEdge<E>(v).position.x;
}

}  // namespace

Affine2x3 Affine2x3::Rotation(float angle) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    return {cs, -sn, sn, cs, 0.0f, 0.0f};
}

std::string Affine2x3::ToString() const {
    const auto& inv = engine::Culture::Invariant();
    return engine::Format(inv, "({0}, {1}, {2}, {3}, {4}, {5}, )", a, b, c, d, tx, ty);
}

std::string HudRect::ToString() const {
    return engine::Format(engine::Culture::Invariant(), "rect x={0}, y={1}, w={2}, h={3}", x, y, w, h);
}

HudVertex HudVertex::ToEdgeSpace(ClipEdge edge) const {
    switch (edge) {
        case ClipEdge::X_MIN: return {position, uv};
        case ClipEdge::X_MAX: return {{-position.x, position.y}, uv};
        case ClipEdge::Y_MIN: return {{position.y, position.x}, uv};
        case ClipEdge::Y_MAX: return {{-position.y, -position.x}, uv};
        default: break;
    }
    throw std::logic_error("Illigal clippingEdge");
}

HudTriangle HudTriangle::MaxXLast() const {
    if (p2.position.x >= p0.position.x && p2.position.x >= p1.position.x) return *this;
    if (p0.position.x >= p1.position.x && p0.position.x >= p2.position.x) return {p1, p2, p0};
    return {p2, p0, p1};
}

const std::array<float, 512>& HudDrawing::GlyphTable() { return kGlyphTable; }

inline void HudDrawing::Put(const HudVertex& p0, const HudVertex& p1, const HudVertex& p2) {
    // The buffers hold MaxTriangles; once full, the rest of the frame is dropped.
    if (mDropped > 0 || mVertexCount + 3 > MaxVertices) {
        ++mDropped;
        return;
    }
    // z stays 0 in every vertex: the buffers start zeroed and only x, y are written.
    const auto i = static_cast<std::size_t>(mVertexCount);
    mVertices[i].x = p0.position.x, mVertices[i].y = p0.position.y;
    mVertices[i + 1].x = p1.position.x, mVertices[i + 1].y = p1.position.y;
    mVertices[i + 2].x = p2.position.x, mVertices[i + 2].y = p2.position.y;
    mUVs[i] = p0.uv;
    mUVs[i + 1] = p1.uv;
    mUVs[i + 2] = p2.uv;
    mVertexCount += 3;
}

inline void HudDrawing::PutQuad(const HudQuad& q) {
    if (mDropped > 0 || mVertexCount + 6 > MaxVertices) {
        // Near the end of the buffers: one triangle at a time.
        Put(q.p0, q.p1, q.p3);
        Put(q.p2, q.p3, q.p1);
        return;
    }
    const auto i = static_cast<std::size_t>(mVertexCount);
    mVertices[i].x = q.p0.position.x, mVertices[i].y = q.p0.position.y;
    mVertices[i + 1].x = q.p1.position.x, mVertices[i + 1].y = q.p1.position.y;
    mVertices[i + 2].x = q.p3.position.x, mVertices[i + 2].y = q.p3.position.y;
    mVertices[i + 3].x = q.p2.position.x, mVertices[i + 3].y = q.p2.position.y;
    mVertices[i + 4].x = q.p3.position.x, mVertices[i + 4].y = q.p3.position.y;
    mVertices[i + 5].x = q.p1.position.x, mVertices[i + 5].y = q.p1.position.y;
    mUVs[i] = q.p0.uv;
    mUVs[i + 1] = q.p1.uv;
    mUVs[i + 2] = q.p3.uv;
    mUVs[i + 3] = q.p2.uv;
    mUVs[i + 4] = q.p3.uv;
    mUVs[i + 5] = q.p1.uv;
    mVertexCount += 6;
}

HudDrawing::HudDrawing() {
    constexpr float texel = 1.0f / static_cast<float>(TextureSize);
    for (std::size_t code = 0; code < mRects.size(); ++code) {
        mRects[code] = {kGlyphTable[code * 4] * texel, kGlyphTable[code * 4 + 1] * texel,
                        kGlyphTable[code * 4 + 2] * texel, kGlyphTable[code * 4 + 3] * texel};
        const HudQuad& q = mGlyphQuads[code] = TransformBy(mRects[code].ToQuad(), GlyphSize);
        mMaxGlyphHalfHeight = std::max({mMaxGlyphHalfHeight, q.p0.position.y, -q.p2.position.y});
        // The corners are (-w, h), (w, h), (w, -h), (-w, -h).
        mGlyphMovesExactly[code] = q.p0.position.x != 0.0f && q.p1.position.x != 0.0f && q.p0.position.y != 0.0f &&
                                   q.p2.position.y != 0.0f && q.p0.position.x == q.p3.position.x &&
                                   q.p1.position.x == q.p2.position.x && q.p0.position.y == q.p1.position.y &&
                                   q.p2.position.y == q.p3.position.y;
    }
    for (std::size_t i = 0; i < mIndices.size(); ++i) mIndices[i] = static_cast<std::int32_t>(i);
}

void HudDrawing::BeginFrame() {
    mVertexCount = 0;
    mDropped = 0;
    mAffine = Affine2x3::Identity;
    ResetClipping(ClipEdge::NONE);
}

void HudDrawing::ResetClipping(ClipEdge edge) {
    const auto e = static_cast<std::int32_t>(edge);
    if (e >= 0 && e < 4) {
        mClipBounds[static_cast<std::size_t>(e)] = ClipDisabled;
    } else {
        mClipBounds.fill(ClipDisabled);
    }
}

void HudDrawing::SetClipping(ClipEdge edge, float value) {
    switch (edge) {
        case ClipEdge::X_MIN: mClipBounds[0] = value * ClipScale; break;
        case ClipEdge::X_MAX: mClipBounds[1] = -value * ClipScale; break;
        case ClipEdge::Y_MIN: mClipBounds[2] = value * ClipScale; break;
        case ClipEdge::Y_MAX: mClipBounds[3] = -value * ClipScale; break;
        default: throw std::logic_error("illegal ClippingBoundary");
    }
}

void HudDrawing::DrawSymbol(char c, float x, float y, bool large, float scale) {
    mAffine = Affine2x3::Translation(x, y);
    EmitChar(c, large, scale);
}

void HudDrawing::DrawText(std::string_view s, float x, float y, bool large, float scale) {
    mAffine = Affine2x3::Translation(x, y);
    // (A scale that is not finite would make the later glyphs' heights NaN.)
    const bool drawn = !std::isfinite(scale) || !TextClipsAway(y);
    // The transform only ever moves here (its linear part stays the identity), and
    // the bounds stay as they are: both are held in locals for the whole text.
    Affine2x3 m = mAffine;
    const std::array<float, 4> bounds = mClipBounds;
    for (const char ch : s) {
        if (drawn && static_cast<unsigned char>(ch) <= 127) {
            const std::size_t g = GlyphIndex(ch, large);
            if (mGlyphMovesExactly[g]) {
                EmitMovedGlyph(mGlyphQuads[g], m.tx, m.ty, bounds);
            } else {
                mAffine = m;
                EmitGlyph(g);
            }
        }
        const float advance = (large || IsUpper(ch)) ? 8.0f : 6.0f;
        m = m.Translate(advance * scale, 0.0f);
    }
    mAffine = m;
}

bool HudDrawing::TextClipsAway(float y) const {
    // Only with the sideways bounds off: then the first active bound a glyph
    // meets is a horizontal one, and what it drops there is dropped whole.
    if (!(mClipBounds[0] <= ClipDisabled) || !(mClipBounds[1] <= ClipDisabled)) return false;
    const float b2 = mClipBounds[2], b3 = mClipBounds[3];
    const bool on2 = !(b2 <= ClipDisabled), on3 = !(b3 <= ClipDisabled);
    if (!on2 && !on3) return false;
    // Every glyph of the text is moved by (tx, y) or (tx, y + 0), so each corner's
    // y is h + y for one of its glyph's +-half-heights h (a zero-sized glyph's
    // corners: y itself). With H the font's largest half-height, rounding being monotonic,
    // all of them lie between lo = -H + y and hi = H + y as computed.
    const float half = mMaxGlyphHalfHeight;
    const float lo = -half + y, hi = half + y;
    // Below Y_MIN (tested as y >= bound) whole: every glyph dropped there.
    if (on2 && hi < b2) return true;
    // Wholly inside Y_MIN (or no Y_MIN), then above Y_MAX (tested as -y >= bound) whole.
    return (!on2 || lo >= b2) && on3 && -lo < b3;
}

void HudDrawing::EmitChar(char c, bool large, float scale) {
    (void)scale;  // the glyph's size is fixed; the scale only sets text advances
    if (static_cast<unsigned char>(c) > 127) return;
    EmitGlyph(GlyphIndex(c, large));
}

inline void HudDrawing::EmitGlyph(std::size_t g) {
    const HudQuad& glyph = mGlyphQuads[g];
    const Affine2x3& m = mAffine;
    if (!(m.a == 1.0f && m.b == 0.0f && m.c == 0.0f && m.d == 1.0f && mGlyphMovesExactly[g])) {
        EmitQuad(TransformBy(m, glyph));
        return;
    }
    EmitMovedGlyph(glyph, m.tx, m.ty, mClipBounds);
}

inline void HudDrawing::EmitMovedGlyph(const HudQuad& glyph, float tx, float ty, const std::array<float, 4>& bounds) {
    // A move only (text, symbols): a corner (x, y) goes to (1 x + 0 y + tx,
    // 0 x + 1 y + ty), which for nonzero x and y is exactly (x + tx, y + ty). The
    // quad keeps two x and two y values.
    const float xl = glyph.p0.position.x + tx, xr = glyph.p1.position.x + tx;
    const float yt = glyph.p0.position.y + ty, yb = glyph.p2.position.y + ty;
    const HudQuad q{{{xl, yt}, glyph.p0.uv}, {{xr, yt}, glyph.p1.uv}, {{xr, yb}, glyph.p2.uv}, {{xl, yb}, glyph.p3.uv}};
    // Inside every active bound (the test of each edge in its edge space, see
    // ToEdge): written as it is, as the clipping would pass it. Anything else
    // goes through the clipping.
    auto in = [](float bound, float u, float v) { return bound <= ClipDisabled || ((u >= bound) & (v >= bound)); };
    if (in(bounds[0], xl, xr) & in(bounds[1], -xl, -xr) & in(bounds[2], yt, yb) & in(bounds[3], -yt, -yb)) {
        PutQuad(q);
    } else {
        QuadFrom<0>(q);
    }
}

void HudDrawing::DrawLine(Vector3 a, Vector3 b, float d) {
    if (a.z < 1.0f && b.z < 1.0f) return;
    if (a.z < 1.0f) {
        a = Vector3::LerpUnclamped(b, a, (b.z - 1.0f) / (b.z - a.z));
    } else if (b.z < 1.0f) {
        b = Vector3::LerpUnclamped(a, b, (a.z - 1.0f) / (a.z - b.z));
    }
    const Vector2 A{a.x * d / a.z, a.y * d / a.z};
    const Vector2 B{b.x * d / b.z, b.y * d / b.z};
    const Vector2 dir = B - A;
    const float length = dir.magnitude();
    // No direction, no line (and no normal to divide out).
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    const Vector2 n = Vector2{-dir.y, dir.x} * (kLineHalfWidth / length);
    EmitQuad({{A + n, kLineUvOuter}, {B + n, kLineUvOuter}, {B - n, kLineUvInner}, {A - n, kLineUvInner}});
}

// Clipping: a triangle wholly inside a bound passes it unchanged and one wholly
// outside is dropped there, so the bounds are tested, in edge order, on the shape
// as it is until one cuts it; only then is it split, and the pieces go on from the
// next bound. A quad is tested whole while both its triangles take the same way.
void HudDrawing::EmitQuad(const HudQuad& q) { QuadFrom<0>(q); }

template <int E>
void HudDrawing::QuadFrom(const HudQuad& q) {
    if constexpr (E >= 4) {
        PutQuad(q);
    } else {
        const float bound = mClipBounds[E];
        if (!(bound <= ClipDisabled)) {
            const float x0 = EdgeX<E>(q.p0), x1 = EdgeX<E>(q.p1), x2 = EdgeX<E>(q.p2), x3 = EdgeX<E>(q.p3);
            if (!((x0 >= bound) & (x1 >= bound) & (x2 >= bound) & (x3 >= bound))) {
                if ((x0 < bound) & (x1 < bound) & (x2 < bound) & (x3 < bound)) return;
                // Cut here: each triangle by itself, the first before the second.
                ClipFrom<E>(q.FirstTriangle());
                ClipFrom<E>(q.SecondTriangle());
                return;
            }
        }
        QuadFrom<E + 1>(q);
    }
}

void HudDrawing::ClipAndEmit(const HudTriangle& t, ClipEdge e) {
    switch (e) {
        case ClipEdge::X_MIN: ClipFrom<0>(t); return;
        case ClipEdge::X_MAX: ClipFrom<1>(t); return;
        case ClipEdge::Y_MIN: ClipFrom<2>(t); return;
        case ClipEdge::Y_MAX: ClipFrom<3>(t); return;
        default: Put(t.p0, t.p1, t.p2); return;
    }
}

template <int E>
void HudDrawing::ClipFrom(const HudTriangle& t) {
    if constexpr (E >= 4) {
        Put(t.p0, t.p1, t.p2);
    } else {
        const float bound = mClipBounds[E];
        if (!(bound <= ClipDisabled)) {
            const float x0 = EdgeX<E>(t.p0), x1 = EdgeX<E>(t.p1), x2 = EdgeX<E>(t.p2);
            if (!((x0 >= bound) & (x1 >= bound) & (x2 >= bound))) {
                if ((x0 < bound) & (x1 < bound) & (x2 < bound)) return;
                CutAt<E>(t, bound);
                return;
            }
        }
        ClipFrom<E + 1>(t);
    }
}

template <int E>
void HudDrawing::CutAt(const HudTriangle& t, float bound) {
    // In edge space, turned (winding kept) so that q2 has the largest x: as
    // HudTriangle::ToEdgeSpace(E).MaxXLast().
    const HudVertex a = ToEdge<E>(t.p0), b = ToEdge<E>(t.p1), c = ToEdge<E>(t.p2);
    const HudVertex *q0 = &a, *q1 = &b, *q2 = &c;
    if (!(c.position.x >= a.position.x && c.position.x >= b.position.x)) {
        if (a.position.x >= b.position.x && a.position.x >= c.position.x) {
            q0 = &b, q1 = &c, q2 = &a;
        } else {
            q0 = &c, q1 = &a, q2 = &b;
        }
    }
    const bool in0 = q0->position.x >= bound;
    const bool in1 = q1->position.x >= bound;
    if (q2->position.x < bound) return;  // wholly outside
    auto cut = [bound](const HudVertex& p, const HudVertex& q) {
        HudVertex v = HudVertex::Lerp(p, q, (p.position.x - bound) / (p.position.x - q.position.x));
        v.position.x = bound;  // exactly on the edge
        return v;
    };
    auto next = [this](const HudVertex& p0, const HudVertex& p1, const HudVertex& p2) {
        ClipFrom<E + 1>(HudTriangle{ToEdge<E>(p0), ToEdge<E>(p1), ToEdge<E>(p2)});
    };
    if (!in0 && !in1) {
        const HudVertex f = cut(*q1, *q2);
        const HudVertex g = cut(*q0, *q2);
        next(g, f, *q2);
    } else if (!in0) {
        const HudVertex f = cut(*q0, *q1);
        const HudVertex g = cut(*q0, *q2);
        next(f, *q1, *q2);
        next(g, f, *q2);
    } else if (!in1) {
        const HudVertex f = cut(*q1, *q0);
        const HudVertex g = cut(*q1, *q2);
        next(g, *q2, *q0);
        next(f, g, *q0);
    } else {
        ClipFrom<E + 1>(t);
    }
}

bool HudDrawing::ClipsAway(Vector2 lo, Vector2 hi) const {
    // The corners lie in the box, and the points cut from triangles between them
    // lie on the segments between corners, so in the box too. Rounding moves what
    // is computed by a few float steps of the coordinates (a step is 2^-23 of the
    // size), far less than the margin kept here: each corner and each cut point
    // still falls outside the bound, and every triangle is dropped whole.
    const float size = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)});
    const float margin = 1.0f + 1e-4f * size;
    // The box's largest x in each edge's space (see HudVertex::ToEdgeSpace).
    const float farthest[4] = {hi.x, -lo.x, hi.y, -lo.y};
    for (std::size_t k = 0; k < 4; ++k) {
        const float bound = mClipBounds[k];
        if (bound <= ClipDisabled) continue;
        if (farthest[k] + margin < bound) return true;
    }
    return false;
}

void HudDrawing::EmitTriangle(const HudTriangle& t) { Put(t.p0, t.p1, t.p2); }

}  // namespace KORV
