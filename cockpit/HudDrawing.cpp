#include "cockpit/HudDrawing.h"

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
    int first, last;  // character codes
    int x, step, y, w, h;  // texels
};

constexpr GlyphRun kRuns[] = {
    {32, 32, 499, 0, 181, 8, 8},       // blank
    {33, 37, 313, 34, 1, 32, 48},      // large digits 0-4
    {38, 42, 1, 34, 77, 32, 48},       // large digits 5-9
    {43, 43, 255, 0, 1, 56, 56},       // boresight
    {44, 44, 171, 0, 181, 168, 40},    // speedbrake scale
    {45, 45, 171, 0, 77, 32, 48},      // '-'
    {46, 46, 205, 0, 77, 44, 48},      // glideslope pointer
    {47, 47, 251, 0, 77, 32, 48},      // '/'
    {48, 48, 483, 0, 1, 24, 36},       // small 0
    {49, 53, 381, 26, 277, 24, 36},    // small 1-5
    {54, 57, 347, 26, 321, 24, 36},    // small 6-9
    {59, 59, 341, 0, 181, 48, 40},     // ';'
    {60, 60, 391, 0, 181, 64, 40},     // '<'
    {61, 61, 457, 0, 181, 40, 40},     // tape pointer
    {62, 62, 1, 0, 233, 36, 40},       // '>'
    {63, 63, 39, 0, 233, 28, 40},      // '?'
    {64, 64, 347, 0, 277, 32, 32},     // runway centreline end marker
    {65, 70, 285, 34, 77, 32, 48},     // A-F
    {71, 85, 1, 34, 129, 32, 48},      // G-U
    {86, 90, 1, 34, 181, 32, 48},      // V-Z
    {91, 91, 69, 0, 233, 344, 40},     // pitch line below the horizon
    {92, 92, 1, 0, 277, 344, 40},      // horizon line
    {93, 93, 1, 0, 321, 344, 40},      // pitch line above the horizon
    {94, 94, 213, 0, 1, 40, 64},       // speedbrake command pointer
    {95, 95, 415, 0, 233, 40, 40},     // speedbrake actual pointer
    {96, 96, 489, 0, 77, 16, 40},      // decimal point
    {97, 98, 451, 26, 321, 24, 36},    // a-b
    {99, 111, 171, 26, 365, 24, 36},   // c-o
    {112, 122, 1, 26, 409, 24, 36},    // p-z
    {123, 123, 1, 0, 1, 104, 72},      // caged velocity vector
    {124, 124, 457, 0, 233, 40, 40},   // guidance symbol
    {125, 125, 107, 0, 1, 104, 72},    // velocity vector
    {126, 126, 1, 0, 365, 168, 40},    // outer-glideslope and flare indicators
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

HudDrawing::HudDrawing() {
    constexpr float texel = 1.0f / static_cast<float>(TextureSize);
    for (std::size_t code = 0; code < mRects.size(); ++code) {
        mRects[code] = {kGlyphTable[code * 4] * texel, kGlyphTable[code * 4 + 1] * texel,
                        kGlyphTable[code * 4 + 2] * texel, kGlyphTable[code * 4 + 3] * texel};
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
        case ClipEdge::X_MIN: mClipBounds[0] = value * ClipScale; return;
        case ClipEdge::X_MAX: mClipBounds[1] = -value * ClipScale; return;
        case ClipEdge::Y_MIN: mClipBounds[2] = value * ClipScale; return;
        case ClipEdge::Y_MAX: mClipBounds[3] = -value * ClipScale; return;
        default: break;
    }
    throw std::logic_error("illegal ClippingBoundary");
}

void HudDrawing::DrawSymbol(char c, float x, float y, bool large, float scale) {
    mAffine = Affine2x3::Translation(x, y);
    EmitChar(c, large, scale);
}

void HudDrawing::DrawText(std::string_view s, float x, float y, bool large, float scale) {
    mAffine = Affine2x3::Translation(x, y);
    for (const char ch : s) {
        EmitChar(ch, large, scale);
        const float advance = (large || IsUpper(ch)) ? 8.0f : 6.0f;
        mAffine = mAffine.Translate(advance * scale, 0.0f);
    }
}

void HudDrawing::EmitChar(char c, bool large, float scale) {
    (void)scale;  // the glyph's size is fixed; the scale only sets text advances
    const auto code = static_cast<unsigned char>(c);
    if (code > 127) return;
    std::size_t k = code;
    if (large && c >= '0' && c <= '9') k = code - 15u;
    const HudQuad quad = TransformBy(mAffine, TransformBy(mRects[k].ToQuad(), GlyphSize));
    ClipAndEmit(quad.FirstTriangle(), ClipEdge::X_MIN);
    ClipAndEmit(quad.SecondTriangle(), ClipEdge::X_MIN);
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
    const HudQuad quad{{A + n, kLineUvOuter}, {B + n, kLineUvOuter}, {B - n, kLineUvInner}, {A - n, kLineUvInner}};
    ClipAndEmit(quad.FirstTriangle(), ClipEdge::X_MIN);
    ClipAndEmit(quad.SecondTriangle(), ClipEdge::X_MIN);
}

void HudDrawing::ClipAndEmit(const HudTriangle& t, ClipEdge e) {
    const auto index = static_cast<std::int32_t>(e);
    if (index < 0 || index >= 4) {
        EmitTriangle(t);
        return;
    }
    const ClipEdge next = static_cast<ClipEdge>(index + 1);
    const float bound = mClipBounds[static_cast<std::size_t>(index)];
    if (bound <= ClipDisabled) {
        ClipAndEmit(t, next);
        return;
    }
    const HudTriangle u = t.ToEdgeSpace(e).MaxXLast();
    const HudVertex& q0 = u.p0;
    const HudVertex& q1 = u.p1;
    const HudVertex& q2 = u.p2;
    const bool in0 = q0.position.x >= bound;
    const bool in1 = q1.position.x >= bound;
    if (q2.position.x < bound) return;  // wholly outside
    auto cut = [bound](const HudVertex& p, const HudVertex& q) {
        HudVertex v = HudVertex::Lerp(p, q, (p.position.x - bound) / (p.position.x - q.position.x));
        v.position.x = bound;  // exactly on the edge
        return v;
    };
    auto back = [e](const HudVertex& p0, const HudVertex& p1, const HudVertex& p2) {
        return HudTriangle{p0.ToEdgeSpace(e), p1.ToEdgeSpace(e), p2.ToEdgeSpace(e)};
    };
    if (!in0 && !in1) {
        const HudVertex f = cut(q1, q2);
        const HudVertex g = cut(q0, q2);
        ClipAndEmit(back(g, f, q2), next);
    } else if (!in0) {
        const HudVertex f = cut(q0, q1);
        const HudVertex g = cut(q0, q2);
        ClipAndEmit(back(f, q1, q2), next);
        ClipAndEmit(back(g, f, q2), next);
    } else if (!in1) {
        const HudVertex f = cut(q1, q0);
        const HudVertex g = cut(q1, q2);
        ClipAndEmit(back(g, q2, q0), next);
        ClipAndEmit(back(f, g, q0), next);
    } else {
        ClipAndEmit(t, next);
    }
}

void HudDrawing::EmitTriangle(const HudTriangle& t) {
    // The buffers hold MaxTriangles; once full, the rest of the frame is dropped.
    if (mDropped > 0 || mVertexCount + 3 > MaxVertices) {
        ++mDropped;
        return;
    }
    const auto i = static_cast<std::size_t>(mVertexCount);
    mVertices[i] = {t.p0.position.x, t.p0.position.y, 0.0f};
    mVertices[i + 1] = {t.p1.position.x, t.p1.position.y, 0.0f};
    mVertices[i + 2] = {t.p2.position.x, t.p2.position.y, 0.0f};
    mUVs[i] = t.p0.uv;
    mUVs[i + 1] = t.p1.uv;
    mUVs[i + 2] = t.p2.uv;
    mVertexCount += 3;
}

}  // namespace KORV
