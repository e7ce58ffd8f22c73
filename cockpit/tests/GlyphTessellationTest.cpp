// Tessellation of recorded drawing commands: strings and their alignment,
// lines, rectangles and images, nine-patch rounded rectangles, colours and
// gradients, the matrix stack, clipping (an open edge, a rotated clip) and the
// failures that end a page.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "cockpit/GlyphTessellation.h"
#include "cockpit/tests/GlyphTestSupport.h"

using engine::Color;
using engine::Rect;
using engine::Vector2;
using Type = DrawCommand::DrawCommandType;
using Align = GlyphHorizontalAlignment;

namespace {

constexpr float kTol = 1e-5f;

GlyphBatch MakeBatch() {
    const auto g = glyph_test::TestGlyphs();
    return GlyphBatch(g->GlyphBounds(), g->CharMapPages());
}

DrawCommand Cmd(Type type) {
    DrawCommand c;
    c.type = type;
    return c;
}
DrawCommand Points(Type type, Vector2 p0, Vector2 p1, float width = 0.0f) {
    DrawCommand c = Cmd(type);
    c.point0 = p0;
    c.point1 = p1;
    c.width = width;
    return c;
}
DrawCommand Matrix(Type type, const float2x3& m) {
    DrawCommand c = Cmd(type);
    c.matrix = m;
    return c;
}
DrawCommand String(const std::string& s, const float2x3& m, Align align, float scale) {
    DrawCommand c = Matrix(Type::DRAW_STRING, m);
    c.text = s;
    c.align = align;
    c.width = scale;
    return c;
}
DrawCommand Char(char16_t ch, const float2x3& m, float scale) {
    DrawCommand c = Matrix(Type::DRAW_CHAR, m);
    c.code = ch;
    c.width = scale;
    return c;
}
DrawCommand Colour(Color color) {
    DrawCommand c = Cmd(Type::SET_COLOR);
    c.color0 = color;
    return c;
}
DrawCommand Gradient(Vector2 p0, Color c0, Vector2 p1, Color c1) {
    DrawCommand c = Points(Type::SET_GRADIENT, p0, p1);
    c.color0 = c0;
    c.color1 = c1;
    return c;
}
DrawCommand Page(int page) {
    DrawCommand c = Cmd(Type::SET_CHAR_PAGE);
    c.code = page;
    return c;
}
DrawCommand Width(Type type, float w) {
    DrawCommand c = Cmd(type);
    c.width = w;
    return c;
}
DrawCommand Glyph(Type type, char16_t ch, Vector2 p0, Vector2 size, float border = 0.0f) {
    DrawCommand c = Points(type, p0, size, border);
    c.code = ch;
    return c;
}

void Tessellate(GlyphBatch& b, const std::vector<DrawCommand>& page) {
    b.ResetBatch();
    for (const auto& c : page) b.AddCommand(c);
    b.TessellateAll();
}

Vector2 Pos(const GlyphBatch& b, size_t i) { return {b.vertices[i].x, b.vertices[i].y}; }

void ExpectNear(Vector2 p, Vector2 e, float tol = kTol) {
    EXPECT_NEAR(p.x, e.x, tol) << "y " << p.y;
    EXPECT_NEAR(p.y, e.y, tol) << "x " << p.x;
}

// The centre of each quad (two triangles, six vertices) of the output.
std::vector<Vector2> QuadCentres(const GlyphBatch& b) {
    std::vector<Vector2> out;
    for (size_t q = 0; q + 6 <= b.vertices.size(); q += 6) {
        // First triangle (p0, p1, p3): p1 and p3 are opposite corners.
        out.push_back((Pos(b, q + 1) + Pos(b, q + 2)) * 0.5f);
    }
    return out;
}

float TotalArea(const GlyphBatch& b) {
    float area = 0.0f;
    for (size_t i = 0; i + 3 <= b.vertices.size(); i += 3)
        area += 0.5f * glyph_test::Cross(Pos(b, i), Pos(b, i + 1), Pos(b, i + 2));
    return area;
}

// ---- geometry helpers ----

TEST(GlyphTessellation, EdgeSpaceMapsEveryEdgeToAnXTestAndBack) {
    const GlyphVertex v(0.3f, -0.7f, 0.1f, 0.2f);
    struct Case {
        ClipEdge edge;
        Vector2 mapped;
    } cases[] = {{ClipEdge::X_MIN, {0.3f, -0.7f}},
                 {ClipEdge::X_MAX, {-0.3f, -0.7f}},
                 {ClipEdge::Y_MIN, {-0.7f, 0.3f}},
                 {ClipEdge::Y_MAX, {0.7f, -0.3f}}};
    for (const Case& c : cases) {
        const GlyphVertex m = GlyphVertex::ToEdgeSpace(v, c.edge);
        ExpectNear(m.position, c.mapped);
        ExpectNear(m.uv, v.uv);
        ExpectNear(GlyphVertex::ToEdgeSpace(m, c.edge).position, v.position);
    }
    for (ClipEdge bad : {ClipEdge::NONE, static_cast<ClipEdge>(7)}) {
        try {
            GlyphVertex::ToEdgeSpace(v, bad);
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Illigal clippingEdge");
        }
    }
}

TEST(GlyphTessellation, MaxXLastTurnsTheVerticesAndKeepsTheWinding) {
    const GlyphVertex a(0, 0, 0, 0), b(1, 0, 0, 0), c(0.5f, 1, 0, 0);
    // b has the largest x wherever it stands; the cyclic order a→b→c stays.
    for (const GlyphTriangle& t : {GlyphTriangle{a, b, c}, GlyphTriangle{b, c, a}, GlyphTriangle{c, a, b}}) {
        const GlyphTriangle u = t.MaxXLast();
        EXPECT_EQ(u.p2.position, b.position);
        EXPECT_EQ(u.p0.position, c.position);
        EXPECT_EQ(u.p1.position, a.position);
    }
}

TEST(GlyphTessellation, AGlyphQuadIsCentredAndTwiceTheScaledRectangle) {
    const GlyphQuad q(Rect(0.25f, 0.5f, 0.1f, 0.2f), 2.0f);
    ExpectNear(q.p0.position, {-0.2f, 0.4f});
    ExpectNear(q.p1.position, {0.2f, 0.4f});
    ExpectNear(q.p2.position, {0.2f, -0.4f});
    ExpectNear(q.p3.position, {-0.2f, -0.4f});
    ExpectNear(q.p0.uv, {0.25f, 0.7f});
    ExpectNear(q.p2.uv, {0.35f, 0.5f});
}

// ---- strings and characters ----

TEST(GlyphTessellation, StringsAdvanceByTheFullGlyphWidthAndAlignOnTheirOrigin) {
    // 'A' is 0.1 wide, 'B' 0.05; at scale 0.5 the centres are s·w1 and 2·s·w1 + s·w2.
    const float s = 0.5f, w1 = 0.1f, w2 = 0.05f;
    struct Case {
        Align align;
        float shift;
    } cases[] = {{Align::LEFT, 0.0f}, {Align::CENTER, -s * (w1 + w2)}, {Align::RIGHT, -2 * s * (w1 + w2)}};
    const float2x3 m = float2x3::Translation(0.2f, -0.3f) * float2x3::Rotation(90);
    for (const Case& c : cases) {
        GlyphBatch b = MakeBatch();
        Tessellate(b, {String("AB", m, c.align, s)});
        ASSERT_EQ(b.vertices.size(), 12u);
        const auto centres = QuadCentres(b);
        // Along the matrix's x axis, which Rotation(90) turns to −y.
        ExpectNear(centres[0], m * Vector2{s * w1 + c.shift, 0});
        ExpectNear(centres[1], m * Vector2{2 * s * w1 + s * w2 + c.shift, 0});
        // Each glyph measures 2·s·w by 2·s·h (turned by the matrix).
        ExpectNear(Pos(b, 0), m * Vector2{c.shift, 0.2f * s});  // upper-left corner of 'A'
    }
}

TEST(GlyphTessellation, ScaleZeroMeansTheCharScaleAndPagesSelectTheGlyph) {
    GlyphBatch b = MakeBatch();
    Tessellate(
        b, {Width(Type::SET_CHAR_SCALE, 2.0f), Char(u'A', float2x3::Identity, 0.0f),
            Char(u'A', float2x3::Translation(1, 0), 0.5f), Page(1), String("A", float2x3::Identity, Align::LEFT, 0)});
    ASSERT_EQ(b.vertices.size(), 18u);
    // Scale 2: 'A' (0.1 × 0.2) spans ±0.2 by ±0.4, uv of its rectangle.
    ExpectNear(Pos(b, 0), {-0.2f, 0.4f});
    ExpectNear(b.uv[0], {0.0f, 0.2f});
    ExpectNear(b.uv[1], {0.1f, 0.2f});
    // An explicit scale is used as given.
    ExpectNear(Pos(b, 6), {1 - 0.05f, 0.1f});
    // On page 1 'A' is the glyph of 'B' (0.05 wide), drawn at the char scale.
    ExpectNear(QuadCentres(b)[2], {2 * 0.05f, 0});
    ExpectNear(b.uv[12], {0.25f, 0.2f});
}

TEST(GlyphTessellation, CharactersAndStringsGoThroughTheCurrentMatrixTimesTheirOwn) {
    GlyphBatch b = MakeBatch();
    const float2x3 push = float2x3::Translation(1, 2) * float2x3::Scale(2);
    Tessellate(b, {Matrix(Type::PUSH_MATRIX, push), Char(u'A', float2x3::Translation(0.5f, 0), 1.0f),
                   String("\xC2\xB0", float2x3::Identity, Align::LEFT, 1.0f)});
    ASSERT_EQ(b.vertices.size(), 12u);
    ExpectNear(QuadCentres(b)[0], {2.0f, 2.0f});
    // A two-byte UTF-8 character is one glyph (the degree sign, 0.0625 wide).
    ExpectNear(QuadCentres(b)[1], push * Vector2{0.0625f, 0});
    ExpectNear(b.uv[6], {0.75f, 0.875f});
}

// ---- lines, rectangles, images ----

TEST(GlyphTessellation, ALineIsAQuadTwiceItsWidthAcrossTheSegment) {
    GlyphBatch b = MakeBatch();
    Tessellate(b, {Points(Type::DRAW_LINE, {0, 0}, {1, 0}, 0.1f)});
    ASSERT_EQ(b.vertices.size(), 6u);
    // (p0, p1, p3) then (p2, p3, p1).
    const Vector2 p0{0, 0.1f}, p1{1, 0.1f}, p2{1, -0.1f}, p3{0, -0.1f};
    const Vector2 expected[6] = {p0, p1, p3, p2, p3, p1};
    for (size_t i = 0; i < 6; ++i) ExpectNear(Pos(b, i), expected[i]);
    // Cross-section: the middle row of the solid glyph, its left edge on the side of the normal.
    const float v = 0.5f + 0.25f / 2;
    ExpectNear(b.uv[0], {0.5f, v});
    ExpectNear(b.uv[1], {0.5f, v});
    ExpectNear(b.uv[2], {0.625f, v});
    ExpectNear(b.uv[3], {0.625f, v});
    EXPECT_EQ(b.vertices[0].z, 0.0f);
}

TEST(GlyphTessellation, LineWidthZeroOrNegativeMeansTheCurrentWidth) {
    struct Case {
        float width;
        float halfThickness;
    } cases[] = {{0.0f, 0.25f}, {-1.0f, 0.25f}, {0.05f, 0.05f}};
    for (const Case& c : cases) {
        GlyphBatch b = MakeBatch();
        Tessellate(b, {Width(Type::SET_LINE_WIDTH, 0.25f), Points(Type::DRAW_LINE, {0, 0}, {0, 2}, c.width)});
        ASSERT_EQ(b.vertices.size(), 6u);
        // Vertical line: the normal (−d.y, d.x) points to −x.
        ExpectNear(Pos(b, 0), {-c.halfThickness, 0});
        ExpectNear(Pos(b, 1), {-c.halfThickness, 2});
    }
    // The default line width after a reset is 1/128.
    GlyphBatch b = MakeBatch();
    Tessellate(b, {Points(Type::DRAW_LINE, {0, 0}, {1, 0}, 0)});
    ExpectNear(Pos(b, 0), {0, 1.0f / 128});
}

TEST(GlyphTessellation, AZeroLengthLineDrawsNothing) {
    GlyphBatch b = MakeBatch();
    Tessellate(b, {Points(Type::DRAW_LINE, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.1f), Points(Type::FILL_RECT, {0, 0}, {1, 1})});
    ASSERT_EQ(b.vertices.size(), 6u);  // only the rectangle
    for (const auto& v : b.vertices) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
    EXPECT_EQ(b.indices.front(), 0);
}

TEST(GlyphTessellation, RectanglesAndImagesCoverTheirCornersWithTheirTexels) {
    GlyphBatch b = MakeBatch();
    Tessellate(b, {Points(Type::FILL_RECT, {0, 0}, {2, 1}), Glyph(Type::DRAW_IMAGE, u'A', {1, 1}, {0.5f, 0.25f})});
    ASSERT_EQ(b.vertices.size(), 12u);
    const Vector2 rect[6] = {{0, 1}, {2, 1}, {0, 0}, {2, 0}, {0, 0}, {2, 1}};
    for (size_t i = 0; i < 6; ++i) {
        ExpectNear(Pos(b, i), rect[i]);
        ExpectNear(b.uv[i], {0.5625f, 0.625f});  // centre of the solid glyph
    }
    // The whole of 'A' stretched: upper-left takes (x, y + h), lower-right (x + w, y).
    const Vector2 image[6] = {{1, 1.25f}, {1.5f, 1.25f}, {1, 1}, {1.5f, 1}, {1, 1}, {1.5f, 1.25f}};
    const Vector2 imageUv[6] = {{0, 0.2f}, {0.1f, 0.2f}, {0, 0}, {0.1f, 0}, {0, 0}, {0.1f, 0.2f}};
    for (size_t i = 0; i < 6; ++i) {
        ExpectNear(Pos(b, 6 + i), image[i]);
        ExpectNear(b.uv[6 + i], imageUv[i]);
    }
    // Fresh vertices for every triangle, indices in emission order.
    ASSERT_EQ(b.indices.size(), 12u);
    for (size_t i = 0; i < b.indices.size(); ++i) EXPECT_EQ(b.indices[i], static_cast<int32_t>(i));
    EXPECT_EQ(b.vertexCount, 12);
    // Both quads face the same way (counter-clockwise with y up).
    for (size_t i = 0; i < 12; i += 3) EXPECT_LT(glyph_test::Cross(Pos(b, i), Pos(b, i + 1), Pos(b, i + 2)), 0.0f);
}

// ---- nine-patch rounded rectangles ----

TEST(GlyphTessellation, RoundRectanglesAreNinePatchesOfTheirGlyph) {
    GlyphBatch b = MakeBatch();
    Tessellate(b, {Page(1), Glyph(Type::FILL_ROUNDRECT, u'2', {0, 0}, {1, 2}, 0.25f)});
    EXPECT_EQ(b.vertices.size(), 18u * 3);
    b = MakeBatch();
    Tessellate(b, {Page(1), Glyph(Type::DRAW_ROUNDRECT, u'2', {0, 0}, {1, 2}, 0.25f)});
    ASSERT_EQ(b.vertices.size(), 16u * 3);
    EXPECT_NEAR(TotalArea(b), -(1 * 2 - 0.5f * 1.5f), kTol);  // the frame without its centre (clockwise)

    // The first patch is the lower-left corner: positions 0..b, texture from the
    // glyph's upper-left quarter (the bottom row of positions takes the top of the glyph).
    // Frame glyph: x 0.5..0.75, y 0..0.5.
    ExpectNear(Pos(b, 0), {0, 0.25f});   // p0 = (X0, Y1)
    ExpectNear(b.uv[0], {0.5f, 0.25f});  // (U0, V1): V1 is the middle row
    ExpectNear(Pos(b, 1), {0.25f, 0.25f});
    ExpectNear(b.uv[1], {0.625f, 0.25f});
    ExpectNear(Pos(b, 2), {0, 0});      // p3 = (X0, Y0)
    ExpectNear(b.uv[2], {0.5f, 0.5f});  // (U0, V0): the top of the glyph
    // The second patch (bottom edge) stretches the middle column: U1 = U2.
    EXPECT_NEAR(b.uv[6].x, 0.625f, kTol);
    EXPECT_NEAR(b.uv[7].x, 0.625f, kTol);
    // The last patch is the upper-right corner, from the glyph's lower-right quarter.
    const size_t last = b.vertices.size() - 6;
    ExpectNear(Pos(b, last + 1), {1, 2});
    ExpectNear(b.uv[last + 1], {0.75f, 0.0f});
}

// ---- colours and gradients ----

TEST(GlyphTessellation, ColoursComeFromTheColourOrTheUnclampedGradient) {
    GlyphBatch b = MakeBatch();
    const Color red{1, 0, 0, 0.5f};
    Tessellate(b,
               {Points(Type::FILL_RECT, {0, 0}, {1, 1}), Colour(red), Points(Type::FILL_RECT, {0, 0}, {1, 1}),
                Gradient({0, 0}, Color::black(), {1, 0}, Color::white()), Points(Type::FILL_RECT, {0.5f, 0}, {1.5f, 1}),
                Colour(red), Points(Type::FILL_RECT, {0, 0}, {1, 1})});
    ASSERT_EQ(b.colors.size(), 24u);
    EXPECT_EQ(b.colors[0], Color::white());  // the colour after a reset
    EXPECT_EQ(b.colors[6], red);
    // Gradient rectangle: p0 = (0.5, 1) mid grey, p1 = (2, 1) twice white.
    EXPECT_EQ(b.colors[12], (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(b.colors[13], (Color{2, 2, 2, 1}));
    // SET_COLOR ends the gradient.
    EXPECT_EQ(b.colors[18], red);
    EXPECT_EQ(b.colors[23], red);
}

TEST(GlyphTessellation, AGradientIsFixedInScreenCoordinatesWhenItIsSet) {
    GlyphBatch b = MakeBatch();
    Tessellate(b, {Matrix(Type::PUSH_MATRIX, float2x3::Translation(1, 0) * float2x3::Scale(2)),
                   Gradient({0, 0}, Color::black(), {1, 0}, Color::white()), Cmd(Type::POP_MATRIX),
                   Points(Type::FILL_RECT, {1, 0}, {2, 1})});
    ASSERT_EQ(b.colors.size(), 6u);
    // The gradient runs from screen x 1 (black) to x 3 (white).
    EXPECT_EQ(b.colors[0], Color::black());       // (1, 1)
    EXPECT_EQ(b.colors[1], (Color{1, 1, 1, 1}));  // (3, 1)
    EXPECT_EQ(b.colors[3], (Color{1, 1, 1, 1}));  // (3, 0)
}

TEST(GlyphTessellation, AGradientWithoutLengthDrawsNothing) {
    GlyphBatch b = MakeBatch();
    Tessellate(
        b, {Gradient({0.5f, 0.5f}, Color::black(), {0.5f, 0.5f}, Color::white()),
            Points(Type::FILL_RECT, {0, 0}, {1, 1}), Colour(Color::red()), Points(Type::FILL_RECT, {0, 0}, {1, 1})});
    ASSERT_EQ(b.colors.size(), 6u);
    EXPECT_EQ(b.colors[0], Color::red());
    EXPECT_EQ(b.indices.front(), 0);
}

// ---- the matrix stack ----

TEST(GlyphTessellation, TheMatrixStackKeepsTheCurrentMatrixOnTop) {
    GlyphBatch b = MakeBatch();
    const DrawCommand unit = Points(Type::FILL_RECT, {0, 0}, {1, 1});
    Tessellate(b,
               {Matrix(Type::PUSH_MATRIX, float2x3::Translation(1, 0)), Matrix(Type::PUSH_MATRIX, float2x3::Scale(2)),
                unit,                                                         // translate(1) × scale(2)
                Cmd(Type::POP_MATRIX), unit,                                  // translate(1)
                Matrix(Type::SET_MATRIX, float2x3::Translation(0, 5)), unit,  // replaces the top
                Cmd(Type::POP_MATRIX), unit,                                  // identity
                Cmd(Type::POP_MATRIX), Cmd(Type::POP_MATRIX), unit,           // popping the last matrix is ignored
                Matrix(Type::PUSH_MATRIX, float2x3::Translation(3, 3)), Cmd(Type::CLEAR_MATRIX_STACK), unit});
    ASSERT_EQ(b.vertices.size(), 36u);
    const Vector2 upperRight[6] = {{3, 2}, {2, 1}, {1, 6}, {1, 1}, {1, 1}, {1, 1}};
    for (size_t q = 0; q < 6; ++q) ExpectNear(Pos(b, q * 6 + 1), upperRight[q]);
    EXPECT_EQ(b.matrixStack.size(), 1u);
    EXPECT_EQ(b.matrix, float2x3::Identity);

    // Popping the last matrix leaves it in place, also after a SET_MATRIX.
    Tessellate(b, {Matrix(Type::SET_MATRIX, float2x3::Scale(3)), Cmd(Type::POP_MATRIX), Cmd(Type::POP_MATRIX)});
    ASSERT_EQ(b.matrixStack.size(), 1u);
    EXPECT_EQ(b.matrixStack.back(), float2x3::Scale(3));
    EXPECT_EQ(b.matrix, float2x3::Scale(3));
}

// ---- clipping ----

TEST(GlyphTessellation, ClippingKeepsInsideTrianglesDropsOutsideOnesAndCutsStraddlingOnes) {
    const DrawCommand clip = Points(Type::SET_CLIP, {0, 0}, {1, 1});
    GlyphBatch plain = MakeBatch(), clipped = MakeBatch();
    const DrawCommand inside = Points(Type::FILL_RECT, {0.25f, 0.25f}, {0.5f, 0.5f});
    Tessellate(plain, {inside});
    Tessellate(clipped,
               {clip, inside, Points(Type::FILL_RECT, {1.5f, 0}, {1, 1}), Points(Type::FILL_RECT, {0, -3}, {1, 1})});
    // Inside: exactly the two triangles of the quad; outside (right, below): nothing.
    ASSERT_EQ(clipped.vertices.size(), 6u);
    for (size_t i = 0; i < 6; ++i) ExpectNear(Pos(clipped, i), Pos(plain, i));

    // An image straddling the right edge: the pieces stay left of x = 1, new
    // vertices lie on the edge with interpolated texture coordinates.
    GlyphBatch b = MakeBatch();
    Tessellate(b, {clip, Glyph(Type::DRAW_IMAGE, u'A', {0.5f, 0.25f}, {1, 0.5f}), Cmd(Type::CLEAR_CLIP),
                   Points(Type::FILL_RECT, {5, 5}, {1, 1})});
    ASSERT_GT(b.vertices.size(), 6u + 6u);
    const size_t clippedCount = b.vertices.size() - 6;
    int onEdge = 0;
    for (size_t i = 0; i < clippedCount; ++i) {
        const Vector2 p = Pos(b, i);
        EXPECT_LE(p.x, 1 + kTol);
        EXPECT_GE(p.x, 0.5f - kTol);
        // Texture u follows x linearly over the image: 0 at x 0.5, 0.1 at x 1.5.
        EXPECT_NEAR(b.uv[i].x, (p.x - 0.5f) * 0.1f, kTol);
        EXPECT_NEAR(b.uv[i].y, (p.y - 0.25f) * 0.4f, kTol);
        if (std::fabs(p.x - 1) < kTol) ++onEdge;
    }
    EXPECT_GE(onEdge, 2);
    // Covers exactly the visible half, with the winding of the input.
    float area = 0;
    for (size_t i = 0; i < clippedCount; i += 3) {
        const float c = glyph_test::Cross(Pos(b, i), Pos(b, i + 1), Pos(b, i + 2));
        EXPECT_LE(c, kTol);
        area += 0.5f * c;
    }
    EXPECT_NEAR(area, -0.25f, kTol);
    // CLEAR_CLIP: the last rectangle is whole again.
    ExpectNear(Pos(b, clippedCount + 1), {6, 6});
    for (size_t i = 0; i < b.indices.size(); ++i) EXPECT_EQ(b.indices[i], static_cast<int32_t>(i));
}

TEST(GlyphTessellation, ANaNBoundLeavesThatEdgeOpen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GlyphBatch b = MakeBatch();
    Tessellate(b, {Points(Type::SET_CLIP, {0, 0}, {nan, 1}), Points(Type::FILL_RECT, {-1, -1}, {11, 3})});
    ASSERT_FALSE(b.vertices.empty());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : b.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(minX, 0, kTol);
    EXPECT_NEAR(maxX, 10, kTol);  // the right side is open
    EXPECT_NEAR(minY, 0, kTol);
    EXPECT_NEAR(maxY, 1, kTol);
    EXPECT_NEAR(TotalArea(b), -10, 1e-4f);
}

TEST(GlyphTessellation, AClipSetUnderARotationClipsAlongTheRotatedRectangle) {
    GlyphBatch b = MakeBatch();
    const float2x3 r30 = float2x3::Rotation(30);
    Tessellate(b, {Matrix(Type::PUSH_MATRIX, r30), Points(Type::SET_CLIP, {-0.5f, -0.5f}, {0.5f, 0.5f}),
                   Cmd(Type::POP_MATRIX), Points(Type::FILL_RECT, {-2, -2}, {4, 4})});
    ASSERT_FALSE(b.vertices.empty());
    // Mapped back into the clip's frame every vertex lies in the unit square,
    // and together they cover it.
    const float2x3 back = float2x3::Inverse(r30);
    bool cornerSeen[4] = {};
    for (size_t i = 0; i < b.vertices.size(); ++i) {
        const Vector2 p = back * Pos(b, i);
        EXPECT_LE(std::fabs(p.x), 0.5f + kTol);
        EXPECT_LE(std::fabs(p.y), 0.5f + kTol);
        for (int k = 0; k < 4; ++k) {
            const Vector2 corner{k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f};
            if ((p - corner).magnitude() < 1e-4f) cornerSeen[k] = true;
        }
    }
    for (bool seen : cornerSeen) EXPECT_TRUE(seen);
    EXPECT_NEAR(TotalArea(b), -1.0f, 1e-4f);
}

TEST(GlyphTessellation, ClippedRoundRectanglesKeepOnlyTheirVisiblePart) {
    GlyphBatch b = MakeBatch();
    Tessellate(b, {Points(Type::SET_CLIP, {-1, -1}, {0.5f, 5}), Page(1),
                   Glyph(Type::FILL_ROUNDRECT, u'2', {0, 0}, {1, 2}, 0.25f)});
    EXPECT_NEAR(TotalArea(b), -1.0f, 1e-4f);  // half of the 1 × 2 rectangle
    for (const auto& v : b.vertices) EXPECT_LE(v.x, 0.5f + kTol);
}

// ---- failures ----

TEST(GlyphTessellation, AFailingCommandEndsThePageAndKeepsWhatWasEmitted) {
    struct Case {
        const char* name;
        DrawCommand failing;
    };
    DrawCommand unknown = Cmd(Type::SET_CLIP);
    unknown.type = static_cast<Type>(99);
    const Case cases[] = {
        {"missing character", Char(u'Z', float2x3::Identity, 1)},
        {"missing in a string", String("AZ", float2x3::Identity, Align::LEFT, 1)},
        {"missing image", Glyph(Type::DRAW_IMAGE, u'0', {0, 0}, {1, 1})},  // '0' is not on page 0
        {"missing nine-patch", Glyph(Type::DRAW_ROUNDRECT, u'2', {0, 0}, {1, 1}, 0.1f)},
        {"no such page", Char(u'A', float2x3::Identity, 1)},
        {"unknown type", unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphBatch b = MakeBatch();
        std::vector<DrawCommand> page{Points(Type::FILL_RECT, {0, 0}, {1, 1})};
        if (std::string(c.name) == "no such page") page.push_back(Page(5));
        page.push_back(c.failing);
        page.push_back(Points(Type::FILL_RECT, {0, 0}, {1, 1}));
        b.ResetBatch();
        for (const auto& cmd : page) b.AddCommand(cmd);
        if (std::string(c.name) == "unknown type") {
            EXPECT_THROW(b.TessellateAll(), std::logic_error);
        } else {
            EXPECT_THROW(b.TessellateAll(), std::out_of_range);
        }
        // The first rectangle stays, nothing of the string, nothing after the failure.
        EXPECT_EQ(b.vertices.size(), 6u);
        EXPECT_EQ(b.colors.size(), 6u);
        EXPECT_EQ(b.vertexCount, 6);
    }
}

TEST(GlyphTessellation, AClipUnderASingularMatrixFails) {
    GlyphBatch b = MakeBatch();
    b.AddCommand(Matrix(Type::PUSH_MATRIX, float2x3::Scale(0)));
    b.AddCommand(Points(Type::SET_CLIP, {0, 0}, {1, 1}));
    try {
        b.TessellateAll();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Matrix is non invertible");
    }
    EXPECT_FALSE(b.clipEnabled);
}

TEST(GlyphTessellation, ResetReturnsTheStateAndEmptiesTheLists) {
    GlyphBatch b = MakeBatch();
    Tessellate(b, {Matrix(Type::PUSH_MATRIX, float2x3::Translation(1, 1)), Points(Type::SET_CLIP, {0, 0}, {1, 1}),
                   Colour(Color::red()), Width(Type::SET_LINE_WIDTH, 3), Width(Type::SET_CHAR_SCALE, 4), Page(1),
                   Gradient({0, 0}, Color::black(), {1, 0}, Color::white()), Points(Type::FILL_RECT, {0, 0}, {1, 1})});
    ASSERT_FALSE(b.vertices.empty());
    b.ResetBatch();
    EXPECT_TRUE(b.commands.empty() && b.vertices.empty() && b.uv.empty() && b.colors.empty() && b.indices.empty());
    EXPECT_EQ(b.vertexCount, 0);
    EXPECT_EQ(b.matrixStack.size(), 1u);
    EXPECT_EQ(b.matrix, float2x3::Identity);
    EXPECT_FALSE(b.clipEnabled);
    EXPECT_FALSE(b.gradientEnabled);
    EXPECT_EQ(b.color, Color::white());
    EXPECT_FLOAT_EQ(b.lineWidth, 1.0f / 128);
    EXPECT_FLOAT_EQ(b.charScale, 1.0f);
    EXPECT_EQ(b.charPage, 0);
    // The clip rectangle is kept until set again.
    EXPECT_FLOAT_EQ(b.clipBounds[1], -1.0f);
}

TEST(GlyphTessellation, TheLastPageMustMapZero) {
    auto g = glyph_test::TestGlyphs();
    g->CharMapPagesData.back().entries.erase(g->CharMapPagesData.back().entries.begin());
    EXPECT_THROW(GlyphBatch(g->GlyphBounds(), g->CharMapPages()), std::invalid_argument);
    EXPECT_THROW(GlyphBatch(g->GlyphBounds(), {}), std::invalid_argument);
    const GlyphBatch ok = MakeBatch();
    ExpectNear(ok.solidTexel, {0.5625f, 0.625f});
}

}  // namespace
