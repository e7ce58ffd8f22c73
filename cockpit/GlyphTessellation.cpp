/*
 * Replays a screen's recorded commands in order into vertex, uv, colour and index lists that
 * together form one triangle list. State commands change the matrix, clip, colour, scale and char
 * page that later drawing commands read, so a command's effect depends on those before it. Shapes
 * become textured quads already mapped through the current matrix; EmitGlyphQuad splits them into
 * triangles and clips them, and EmitTriangle colours and appends the results. Replay adds to
 * whatever the lists and the state already hold, so ResetBatch has to run before a new page is
 * recorded.
 */
#include "cockpit/GlyphTessellation.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using Type = DrawCommand::DrawCommandType;

void GlyphVertex::ThrowIllegalEdge() { throw std::runtime_error("Illigal clippingEdge"); }

// Ties keep the existing order when p2 is among the largest. ClipAndEmit relies on the result:
// once p2 is outside an edge, the whole triangle is.
GlyphTriangle GlyphTriangle::MaxXLast() const {
    if (p2.position.x >= p0.position.x && p2.position.x >= p1.position.x) return *this;
    if (p0.position.x >= p1.position.x && p0.position.x >= p2.position.x) return {p1, p2, p0};
    return {p2, p0, p1};
}

// s multiplies the full width and height to give half extents, so a rectangle 0.1 wide at s = 1
// makes a quad 0.2 wide. The top corners take the larger v.
GlyphQuad::GlyphQuad(const Rect& r, float s)
    : p0({-r.width * s, r.height * s}, {r.x, r.y + r.height}),
      p1({r.width * s, r.height * s}, {r.x + r.width, r.y + r.height}),
      p2({r.width * s, -r.height * s}, {r.x + r.width, r.y}),
      p3({-r.width * s, -r.height * s}, {r.x, r.y}) {}

// ---- GlyphBatch ----

GlyphBatch::GlyphBatch(std::vector<Rect> glyphRects_, std::vector<CharMap> charMapPages_)
    : glyphRects(std::move(glyphRects_)), charMapPages(std::move(charMapPages_)) {
    // These checks run up front because lines and filled rectangles take their texels from '0' on
    // the last page, whatever page is current when they are drawn.
    if (charMapPages.empty()) throw std::invalid_argument("Glyph batch: the atlas has no char page");
    const CharMap& last = charMapPages.back();
    const auto it = last.find(u'0');
    if (it == last.end()) throw std::invalid_argument("Glyph batch: the last char page does not map '0'");
    if (it->second < 0 || static_cast<size_t>(it->second) >= glyphRects.size())
        throw std::invalid_argument("Glyph batch: glyph " + std::to_string(it->second) +
                                    " of '0' on the last char page has no rectangle");
    mLineRect = glyphRects[static_cast<size_t>(it->second)];
    solidTexel = mLineRect.center();
    // Also puts the identity on the matrix stack; SET_MATRIX writes to back(), which needs a stack
    // that is never empty.
    ResetBatch();
}

// The atlas, mLineRect and solidTexel stay, since they depend only on the constructor's arguments.
// clipBounds keeps its old values too, which are not read while clipEnabled is false.
void GlyphBatch::ResetBatch() {
    vertices.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    commands.clear();
    vertexCount = 0;
    matrixStack.clear();
    matrixStack.push_back(float2x3::Identity);
    matrix = float2x3::Identity;
    clipEnabled = false;
    gradientEnabled = false;
    color = Color::white();
    lineWidth = 1.0f / 128.0f;
    charScale = 1.0f;
    charPage = 0;
}

void GlyphBatch::TessellateAll() {
    for (const DrawCommand& command : commands) ExecuteCommand(command);
}

void GlyphBatch::ExecuteCommand(const DrawCommand& cmd) {
    switch (cmd.type) {
        case Type::SET_CLIP: {
            // Inverted before any clip field is written, so a singular matrix throws with the
            // previous clip still whole.
            const float2x3 inverse = float2x3::Inverse(matrix);
            // Upper bounds are negated so that each edge tests as value >= bound. A clip from
            // (-0.5, -0.25) to (0.5, 0.25) is stored as -0.5, -0.5, -0.25, -0.25.
            clipBounds[0] = cmd.point0.x;
            clipBounds[1] = -cmd.point1.x;
            clipBounds[2] = cmd.point0.y;
            clipBounds[3] = -cmd.point1.y;
            // The clip keeps the matrix it was set under: later matrix commands do not move it,
            // and under a rotation the clip rectangle is rotated as well.
            clipMatrix = matrix;
            clipInverse = inverse;
            clipEnabled = true;
            return;
        }
        case Type::CLEAR_CLIP: clipEnabled = false; return;
        case Type::SET_MATRIX:
            matrix = cmd.matrix;
            // Replaces only the top entry, so a later pop still returns to the matrix below it.
            matrixStack.back() = matrix;
            return;
        case Type::PUSH_MATRIX:
            // The stack holds finished products, so a pop just reads the entry below and needs no
            // inverse.
            matrix = matrix * cmd.matrix;
            matrixStack.push_back(matrix);
            return;
        case Type::POP_MATRIX:
            // The bottom matrix stays: popping it would leave no current matrix.
            if (matrixStack.size() > 1) {
                matrixStack.pop_back();
                matrix = matrixStack.back();
            }
            return;
        case Type::CLEAR_MATRIX_STACK:
            // The current matrix follows the stack back to the identity.
            matrixStack.clear();
            matrixStack.push_back(float2x3::Identity);
            matrix = float2x3::Identity;
            return;
        case Type::SET_LINE_WIDTH: lineWidth = cmd.width; return;
        case Type::SET_CHAR_SCALE: charScale = cmd.width; return;
        case Type::SET_COLOR:
            color = cmd.color0;
            gradientEnabled = false;
            return;
        case Type::SET_GRADIENT: {
            color = cmd.color0;
            gradientColor = cmd.color1;
            // The origin is a point and takes the translation; the vector is a difference of
            // points and must not. Both are fixed here, so later matrix changes leave the gradient
            // where it is.
            gradientOrigin = matrix * cmd.point0;
            gradientVector = float2x3::RotateScale(matrix, cmd.point1 - cmd.point0);
            mGradientLengthSq = Vector2::Dot(gradientVector, gradientVector);
            gradientEnabled = true;
            return;
        }
        case Type::SET_CHAR_PAGE: charPage = cmd.code; return;
        case Type::DRAW_CHAR: EmitChar(cmd.code, cmd.matrix, cmd.width == 0.0f ? charScale : cmd.width); return;
        case Type::DRAW_STRING: EmitString(cmd); return;
        case Type::DRAW_LINE: EmitLine(cmd); return;
        // All four corners share one texel, so the glyph texture is sampled at a single point
        // across the whole rectangle.
        case Type::FILL_RECT: EmitRect(cmd, solidTexel, solidTexel, solidTexel, solidTexel); return;
        case Type::DRAW_IMAGE: {
            const Rect r = GetGlyphRect(cmd.code);
            EmitRect(cmd, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y});
            return;
        }
        case Type::DRAW_ROUNDRECT:
        case Type::FILL_ROUNDRECT:
            EmitRoundRect(cmd.point0.x, cmd.point0.y, cmd.point1.x, cmd.point1.y, GetGlyphRect(cmd.code), cmd.width,
                          cmd.type == Type::FILL_ROUNDRECT);
            return;
    }
    // Every case above returns, so this is reached only by a type value outside the enumerators.
    throw std::logic_error("Unknown draw command type " + std::to_string(static_cast<int32_t>(cmd.type)));
}

// The page is checked here rather than at SET_CHAR_PAGE, so a bad page number fails at the first
// glyph that is looked up on it.
int32_t GlyphBatch::GlyphNumber(int32_t character) const {
    if (charPage < 0 || static_cast<size_t>(charPage) >= charMapPages.size())
        throw std::out_of_range("Char page " + std::to_string(charPage) + " does not exist");
    const CharMap& map = charMapPages[static_cast<size_t>(charPage)];
    // The range test comes before the narrowing cast: without it 0x10041 would wrap to 0x0041 and
    // draw 'A'.
    const auto it = character >= 0 && character <= 0xFFFF ? map.find(static_cast<char16_t>(character)) : map.end();
    if (it == map.end())
        throw std::out_of_range("Character " + std::to_string(character) + " is not on char page " +
                                std::to_string(charPage));
    if (it->second < 0 || static_cast<size_t>(it->second) >= glyphRects.size())
        throw std::out_of_range("Glyph " + std::to_string(it->second) + " of character " + std::to_string(character) +
                                " has no rectangle");
    return it->second;
}

const Rect& GlyphBatch::GetGlyphRect(int32_t character) const {
    return glyphRects[static_cast<size_t>(GlyphNumber(character))];
}

void GlyphBatch::EmitChar(int32_t character, const float2x3& m, float scale) {
    const GlyphQuad quad(GetGlyphRect(character), scale);
    // m applies first, then the current matrix; m affects this one glyph and leaves the stack
    // alone.
    EmitGlyphQuad(GlyphQuad::TransformBy(matrix * m, quad));
}

namespace {
// Decodes UTF-8 into code points, one at a time; a malformed sequence reads as
// U+FFFD and skips one byte.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07u;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last continuation byte sits at i + extra, which must be a valid index. A string ending
    // in E2 82 gives U+FFFD twice, once for each byte.
    if (i + static_cast<size_t>(extra) >= s.size()) {  // truncated
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char bk = byte(i + static_cast<size_t>(k));
        if ((bk & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (bk & 0x3Fu);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 would decode to 0, below 0x80), surrogates and values beyond
    // the Unicode range.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}
}  // namespace

void GlyphBatch::EmitString(const DrawCommand& cmd) {
    const float s = cmd.width == 0.0f ? charScale : cmd.width;
    // Look every glyph up first: a missing character fails before anything is emitted.
    stringGlyphs_.clear();
    float sum = 0.0f;
    for (size_t i = 0; i < cmd.text.size();) {
        const char32_t cp = NextCodePoint(cmd.text, i);
        // Char pages are keyed by char16_t, so a code point above 0xFFFF becomes -1, which
        // GlyphNumber rejects by throwing.
        const int32_t code = cp <= 0xFFFF ? static_cast<int32_t>(cp) : -1;
        const int32_t glyph = GlyphNumber(code);
        stringGlyphs_.push_back(glyph);
        sum += glyphRects[static_cast<size_t>(glyph)].width;
    }
    // The full text width is 2·s·sum, because each quad spans 2·s·width. With widths 0.02 and 0.04
    // at s = 1 the text is 0.12 long: CENTER shifts by -0.06, RIGHT by -0.12.
    float2x3 m = cmd.matrix;
    float shift = 0.0f;
    if (cmd.align == GlyphHorizontalAlignment::CENTER)
        shift = -s * sum;
    else if (cmd.align == GlyphHorizontalAlignment::RIGHT)
        shift = -2.0f * s * sum;
    // (a, b) is the image of the local x axis, so the pen follows any rotation or scale in the
    // command's matrix.
    m.tx += m.a * shift;
    m.ty += m.b * shift;
    for (const int32_t glyph : stringGlyphs_) {
        const Rect& r = glyphRects[static_cast<size_t>(glyph)];
        const float half = s * r.width;
        // Quads are centred, so the pen moves half a glyph before drawing and half after. In the
        // example above, LEFT puts the centres at 0.02 and 0.08.
        m.tx += m.a * half;
        m.ty += m.b * half;
        EmitGlyphQuad(GlyphQuad::TransformBy(matrix * m, GlyphQuad(r, s)));
        m.tx += m.a * half;
        m.ty += m.b * half;
    }
}

void GlyphBatch::EmitLine(const DrawCommand& cmd) {
    const float w = cmd.width > 0.0f ? cmd.width : lineWidth;
    const Vector2 d = cmd.point1 - cmd.point0;
    const float len = d.magnitude();
    // Two coincident points have no direction: nothing to draw.
    if (!(len > 0.0f)) return;
    // n is perpendicular to the segment and w long. A line along x with w = 1/128 reaches 1/128 to
    // either side, 1/64 in all.
    const Vector2 n = Vector2{-d.y, d.x} * w / len;
    const float v = mLineRect.y + mLineRect.height / 2.0f;
    // u runs across the thickness and v stays on the middle row, so the line's two long sides take
    // the glyph's left and right edges. The corners are mapped here, so the quad goes on without
    // TransformBy.
    const GlyphQuad quad({matrix * (cmd.point0 + n), {mLineRect.x, v}}, {matrix * (cmd.point1 + n), {mLineRect.x, v}},
                         {matrix * (cmd.point1 - n), {mLineRect.x + mLineRect.width, v}},
                         {matrix * (cmd.point0 - n), {mLineRect.x + mLineRect.width, v}});
    EmitGlyphQuad(quad);
}

void GlyphBatch::EmitRect(const DrawCommand& cmd, Vector2 uv0, Vector2 uv1, Vector2 uv2, Vector2 uv3) {
    const Vector2 p = cmd.point0, size = cmd.point1;
    const GlyphQuad quad({{p.x, p.y + size.y}, uv0}, {p + size, uv1}, {{p.x + size.x, p.y}, uv2}, {p, uv3});
    EmitGlyphQuad(GlyphQuad::TransformBy(matrix, quad));
}

void GlyphBatch::EmitRoundRect(float x, float y, float w, float h, const Rect& r, float b, bool filled) {
    // Grid lines of the 3 × 3 patches: x = 0, w = 1, b = 0.1 gives 0, 0.1, 0.9, 1.
    const float X[4] = {x, x + b, x + w - b, x + w};
    const float Y[4] = {y, y + b, y + h - b, y + h};
    const float uMid = (r.xMin() + r.xMax()) / 2.0f, vMid = (r.yMin() + r.yMax()) / 2.0f;
    // The repeated middle value makes the middle column sample a single u, which is what
    // stretches; the centre patch samples the one point (uMid, vMid).
    const float U[4] = {r.xMin(), uMid, uMid, r.xMax()};
    // The bottom row of positions takes the top of the glyph.
    const float V[4] = {r.yMax(), vMid, vMid, r.yMin()};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1 && !filled) continue;
            const GlyphQuad quad({X[j], Y[i + 1], U[j], V[i + 1]}, {X[j + 1], Y[i + 1], U[j + 1], V[i + 1]},
                                 {X[j + 1], Y[i], U[j + 1], V[i]}, {X[j], Y[i], U[j], V[i]});
            EmitGlyphQuad(GlyphQuad::TransformBy(matrix, quad));
        }
    }
}

void GlyphBatch::EmitGlyphQuad(const GlyphQuad& quad) {
    if (!clipEnabled) {
        EmitTriangle(quad.FirstTriangle());
        EmitTriangle(quad.SecondTriangle());
        return;
    }
    for (const GlyphTriangle& triangle : {quad.FirstTriangle(), quad.SecondTriangle()}) {
        // In the clip's own frame its rectangle is axis-aligned even when it is rotated on screen,
        // so each edge is a plain comparison. clipMatrix maps the result back.
        const GlyphTriangle t = GlyphTriangle::TransformBy(clipInverse, triangle);
        // Most triangles lie wholly inside: they would pass every edge unchanged.
        if (InsideClip(t.p0.position) && InsideClip(t.p1.position) && InsideClip(t.p2.position))
            EmitTriangle(GlyphTriangle::TransformBy(clipMatrix, t));
        else
            ClipAndEmit(t, ClipEdge::X_MIN);
    }
}

// Points exactly on an edge count as inside, matching the >= tests in ClipAndEmit.
bool GlyphBatch::InsideClip(Vector2 p) const {
    // The edge-space x of each edge against its bound; a NaN bound is open.
    return (p.x >= clipBounds[0] || std::isnan(clipBounds[0])) &&
           (-p.x >= clipBounds[1] || std::isnan(clipBounds[1])) &&
           (p.y >= clipBounds[2] || std::isnan(clipBounds[2])) && (-p.y >= clipBounds[3] || std::isnan(clipBounds[3]));
}

// Cuts against one edge, then recurses to the next with one or two triangles, so one input yields
// at most 16. This needs ClipEdge to number the edges in the order of clipBounds, with NONE
// straight after the last.
void GlyphBatch::ClipAndEmit(const GlyphTriangle& t, ClipEdge edge) {
    if (edge == ClipEdge::NONE) {
        EmitTriangle(GlyphTriangle::TransformBy(clipMatrix, t));
        return;
    }
    const ClipEdge next = static_cast<ClipEdge>(static_cast<int32_t>(edge) + 1);
    const float bound = clipBounds[static_cast<int32_t>(edge)];
    if (std::isnan(bound)) {
        ClipAndEmit(t, next);
        return;
    }
    const GlyphTriangle u = GlyphTriangle::ToEdgeSpace(t, edge).MaxXLast();
    const GlyphVertex &q0 = u.p0, &q1 = u.p1, &q2 = u.p2;
    if (q2.position.x < bound) return;  // wholly outside
    const bool in0 = q0.position.x >= bound, in1 = q1.position.x >= bound;
    // out lies below the bound and in does not, so the divisor is never zero. For x = -1 and 1
    // with bound -0.5, t = -0.5 / -2 = 0.25, which lands on -0.5.
    const auto cut = [bound](const GlyphVertex& out, const GlyphVertex& in) {
        return GlyphVertex::Lerp(out, in, (out.position.x - bound) / (out.position.x - in.position.x));
    };
    // The edge mapping is its own inverse, so applying it again restores the clip frame, and the
    // winding with it.
    const auto back = [edge, next, this](const GlyphVertex& a, const GlyphVertex& b, const GlyphVertex& c) {
        ClipAndEmit(GlyphTriangle::ToEdgeSpace({a, b, c}, edge), next);
    };
    // q2 is inside from here on. With both others outside, one smaller triangle remains at q2.
    if (!in0 && !in1) {
        const GlyphVertex f = cut(q1, q2), g = cut(q0, q2);
        back(g, f, q2);
    } else if (!in0) {
        // Cutting off one corner leaves a quad, split into two triangles that keep the winding of
        // q0, q1, q2.
        const GlyphVertex f = cut(q0, q1), g = cut(q0, q2);
        back(f, q1, q2);
        back(g, f, q2);
    } else if (!in1) {
        const GlyphVertex f = cut(q1, q0), g = cut(q1, q2);
        back(g, q2, q0);
        back(f, g, q0);
    } else {
        // Passes t rather than u, so an uncut triangle keeps its vertex order.
        ClipAndEmit(t, next);
    }
}

void GlyphBatch::EmitTriangle(const GlyphTriangle& t) {
    // A gradient without length has no colour to give: nothing is drawn under it.
    if (gradientEnabled && !(mGradientLengthSq > 0.0f)) return;
    // Colours are worked out after clipping, so vertices made by a cut get the gradient's value at
    // their own position.
    for (const GlyphVertex* v : {&t.p0, &t.p1, &t.p2}) {
        vertices.push_back(Vector3{v->position.x, v->position.y, 0.0f});
        uv.push_back(v->uv);
        colors.push_back(gradientEnabled ? GradientColorAt(v->position) : color);
    }
    indices.push_back(vertexCount);
    indices.push_back(vertexCount + 1);
    indices.push_back(vertexCount + 2);
    vertexCount += 3;
}

// Projects p onto the gradient vector; p must be in the same mapped coordinates as gradientOrigin.
// From (0, 0) to (2, 0), the point (0.5, 3) gives t = 1 / 4, and (3, 0) gives 1.5, since t is not
// clamped. EmitTriangle has already ruled out a zero divisor.
Color GlyphBatch::GradientColorAt(Vector2 p) const {
    const float t = Vector2::Dot(gradientVector, p - gradientOrigin) / mGradientLengthSq;
    return color + (gradientColor - color) * t;
}
