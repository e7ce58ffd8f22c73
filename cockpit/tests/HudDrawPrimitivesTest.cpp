/*
 * Pins the drawing layer under the HUD to worked numbers: glyph table, 2x3 affine, text spacing,
 * line projection, clipping and fixed-size buffers. The drawing tests take a begun frame from
 * Fresh, set bounds or a transform, emit glyphs or lines, and read the vertices and texture
 * coordinates back, often regrouped into triangles or glyphs by hud_test. Bounds are passed in
 * steps of ten HUD units, so -75 cuts at -750, while vertices come out in HUD units. Two tests
 * hold a shortcut against the long way round: text against fully transformed and clipped quads,
 * and the box rejection against real drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cockpit/HudDrawing.h"
#include "cockpit/tests/HudDrawTestSupport.h"

using engine::Vector2;
using engine::Vector3;
using KORV::Affine2x3;
using KORV::HudDrawing;
using KORV::HudRect;
using KORV::HudTriangle;
using KORV::HudVertex;

namespace {

// The scale passed with text sets the step between glyphs, not their size: a capital moves on by 8
// of these, 8 x 14.0625 = 112.5 HUD units, and a small letter by 6, which is 84.375.
constexpr float G = HudDrawing::GlyphUnit;

std::unique_ptr<HudDrawing> Fresh() {
    auto d = std::make_unique<HudDrawing>();
    d->BeginFrame();
    return d;
}

TEST(HudDrawGlyphTable, RectanglesFollowTheTable) {
    // No BeginFrame here: the table is ready as soon as the object is constructed.
    HudDrawing d;
    const auto& r = d.Rects();
    EXPECT_EQ(r['A'], (HudRect{285.0f / 512, 77.0f / 512, 32.0f / 512, 48.0f / 512}));
    // Runs step along x: 'C' is two steps after 'A', '1' (large) the second large digit.
    EXPECT_FLOAT_EQ(r['C'].x, (285.0f + 68.0f) / 512);
    // Large digits sit in slots below the ordinary ones, at the digit's code less 15: '1' is 49,
    // so its large form is 34.
    EXPECT_FLOAT_EQ(r[34].x, 347.0f / 512);
    EXPECT_FLOAT_EQ(r['z'].x, (1.0f + 10 * 26.0f) / 512);
    EXPECT_FLOAT_EQ(r['z'].y, 409.0f / 512);
    EXPECT_FLOAT_EQ(r['~'].w, 168.0f / 512);
    // Codes without a picture keep an empty rectangle rather than being left out, so indexing with
    // one is valid and gives a glyph of no size.
    for (int code = 0; code < 32; ++code) EXPECT_EQ(r[static_cast<std::size_t>(code)], HudRect{}) << code;
    EXPECT_EQ(r[':'], HudRect{});
    EXPECT_EQ(r[127], HudRect{});
    // Every other glyph lies inside the texture, and no two overlap.
    for (int a = 32; a < 127; ++a) {
        const HudRect& p = r[static_cast<std::size_t>(a)];
        if (a == ':') continue;
        EXPECT_GT(p.w, 0.0f) << a;
        EXPECT_LE(p.x + p.w, 1.0f) << a;
        EXPECT_LE(p.y + p.h, 1.0f) << a;
        for (int b = a + 1; b < 127; ++b) {
            const HudRect& q = r[static_cast<std::size_t>(b)];
            // The comparisons are strict, so rectangles that share an edge do not count as
            // overlapping.
            const bool overlap = p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
            EXPECT_FALSE(overlap) << a << " and " << b;
        }
    }
    EXPECT_EQ(r['A'].ToString(), "rect x=0.5566406, y=0.1503906, w=0.0625, h=0.09375");
}

TEST(HudDrawAffine, OperationsAndText) {
    const Affine2x3 r = Affine2x3::Rotation(0.5f);
    EXPECT_FLOAT_EQ(r.a, std::cos(0.5f));
    EXPECT_FLOAT_EQ(r.b, -std::sin(0.5f));
    EXPECT_FLOAT_EQ(r.c, std::sin(0.5f));
    const Affine2x3 m{2.0f, 0.0f, 0.0f, 3.0f, 10.0f, 20.0f};
    // Offset drops the translation it had; Translate adds to it; z lands on y only.
    EXPECT_EQ(m.Offset(1.0f, 1.0f, 5.0f), (Affine2x3{2.0f, 0.0f, 0.0f, 3.0f, 2.0f, 8.0f}));
    // The translation is taken through the matrix before it is added: x is 10 + 2 * 1 = 12 and y
    // is 20 + 3 * 1 = 23, the same point that m gives for (1, 1) below.
    EXPECT_EQ(m.Translate(1.0f, 1.0f), (Affine2x3{2.0f, 0.0f, 0.0f, 3.0f, 12.0f, 23.0f}));
    EXPECT_EQ(m * Vector2(1.0f, 1.0f), Vector2(12.0f, 23.0f));
    EXPECT_EQ(Affine2x3::Identity.ToString(), "(1, 0, 0, 1, 0, 0, )");
}

TEST(HudDrawText, AdvancesByCaseAndSize) {
    struct Case {
        const char* text;
        bool large;
        float x1, x2;  // centres of the second and third glyphs
        int thirdCode;
    };
    // The step depends on the glyph just passed, not on the one to come. In small text capitals
    // move on by 112.5 and the rest by 84.375, so the 'b' of "1ab" lies at 2 * 84.375 = 168.75;
    // large text uses 112.5 throughout, even for small letters.
    const Case cases[] = {
        {"AB1", false, 112.5f, 225.0f, '1'},
        {"1ab", false, 84.375f, 168.75f, 'b'},
        {"AB1", true, 112.5f, 225.0f, 34},  // the large digit
        {"1ab", true, 112.5f, 225.0f, 'b'},
    };
    for (const Case& c : cases) {
        auto d = Fresh();
        d->DrawText(c.text, 100.0f, 50.0f, c.large, G);
        const auto glyphs = hud_test::Glyphs(*d);
        ASSERT_EQ(glyphs.size(), 3u) << c.text;
        EXPECT_EQ(glyphs[0].centre, Vector2(100.0f, 50.0f)) << c.text;
        EXPECT_EQ(glyphs[1].centre, Vector2(100.0f + c.x1, 50.0f)) << c.text;
        EXPECT_EQ(glyphs[2].centre, Vector2(100.0f + c.x2, 50.0f)) << c.text;
        EXPECT_EQ(glyphs[2].code, c.thirdCode) << c.text;
    }
}

TEST(HudDrawText, GlyphSizeAndUnusableCodes) {
    auto d = Fresh();
    d->DrawSymbol('A', 0.0f, 0.0f, false, G);
    // 32 x 48 texels of a 512 texture at 853.33 units a texture unit, from the centre.
    const auto& v = d->Vertices();
    // The first vertex is the top left corner. A rectangle's width times GlyphSize is half the
    // drawn width: 32 / 512 * 853.33 = 53.33, and likewise 48 / 512 * 853.33 = 80 upwards.
    EXPECT_NEAR(v[0].x, -53.333f, 1e-3);
    EXPECT_NEAR(v[0].y, 80.0f, 1e-3);
    // The table counts y down from the top of the texture, while texture coordinates count up from
    // the bottom, hence the 1 - y.
    EXPECT_EQ(d->UVs()[0], Vector2(285.0f / 512, 1.0f - 77.0f / 512));

    d->BeginFrame();
    // A code past 127 has no table entry and must be dropped before the lookup, whereas ':' has an
    // empty entry and still emits two triangles, all six corners on its centre.
    d->EmitChar(static_cast<char>(200), false, G);
    EXPECT_EQ(d->VertexCount(), 0);
    d->DrawSymbol(':', 10.0f, 20.0f, false, G);
    ASSERT_EQ(d->VertexCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d->Vertices()[static_cast<std::size_t>(i)], Vector3(10.0f, 20.0f, 0.0f));
}

// Texts and symbols as each glyph's quad, turned into HUD units by the transform
// in full and cut triangle by triangle from the first bound, give the same
// buffers bit for bit, whatever the bounds and wherever the text lies.
TEST(HudDrawText, SameAsEachGlyphThroughTheFullTransformAndClipping) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-1400.0f, 1400.0f);
    const std::string chars = "0123456789-/ABCGZabz <>=?@[]\\^_`{|}~:\x7f\x01";
    // A negative scale runs the text backwards and zero piles its glyphs on one spot; neither
    // changes the size of a glyph. With five sets of bounds and six scales, the round number pairs
    // each set with each scale within 30 rounds.
    const float scales[] = {G, G, G, -G, 0.0f, 1.5f};
    enum Bounds { None, Tapes, All, Sides, Low };
    int compared = 0, drawnSome = 0;
    for (int round = 0; round < 600; ++round) {
        const Bounds bounds = static_cast<Bounds>(round % 5);
        auto setBounds = [bounds](HudDrawing& d) {
            if (bounds == Tapes || bounds == All) {
                d.SetClipping(ClipEdge::Y_MIN, -75.0f);
                d.SetClipping(ClipEdge::Y_MAX, 75.0f);
            }
            if (bounds == All || bounds == Sides) {
                d.SetClipping(ClipEdge::X_MIN, -120.0f);
                d.SetClipping(ClipEdge::X_MAX, 120.0f);
            }
            if (bounds == Low) d.SetClipping(ClipEdge::Y_MIN, -75.0f);
        };
        std::string text;
        const int length = 1 + round % 5;
        for (int i = 0; i < length; ++i) text += chars[random() % chars.size()];
        // Such a byte emits nothing but still moves the transform on by one step, which the
        // comparison of final transforms below would notice.
        if (round % 37 == 0) text += static_cast<char>(0xC3);  // past 127: no glyph
        float x = place(random), y = place(random);
        // Near the horizontal bounds (within a glyph's height), and at -0.
        if (round % 3 == 1) y = (round % 2 ? 750.0f : -750.0f) + place(random) / 16.0f;
        // Negative zero equals zero under ==, but its sign bit differs, so a shortcut that loses
        // the sign shows up only in the byte comparison.
        if (round % 11 == 0) x = y = -0.0f;
        const bool large = round % 3 == 0;
        const float scale = scales[round % 6];

        auto fast = Fresh();
        setBounds(*fast);
        if (round % 4 == 0) {
            fast->DrawSymbol(text[0], x, y, large, scale);
        } else {
            fast->DrawText(text, x, y, large, scale);
        }

        auto full = Fresh();
        setBounds(*full);
        // The long way: each glyph's quad is scaled, taken through the whole matrix and cut from
        // X_MIN onwards. The order of these float operations matters, since a different order
        // could round differently and break the bit-for-bit match.
        Affine2x3 m = Affine2x3::Translation(x, y);
        const std::string_view drawn = round % 4 == 0 ? std::string_view(text).substr(0, 1) : std::string_view(text);
        for (const char ch : drawn) {
            const auto code = static_cast<unsigned char>(ch);
            if (code <= 127) {
                const std::size_t glyph = large && ch >= '0' && ch <= '9' ? code - 15u : code;
                const auto q =
                    KORV::TransformBy(m, KORV::TransformBy(full->Rects()[glyph].ToQuad(), HudDrawing::GlyphSize));
                full->ClipAndEmit(q.FirstTriangle(), ClipEdge::X_MIN);
                full->ClipAndEmit(q.SecondTriangle(), ClipEdge::X_MIN);
            }
            // This stands outside the code check so that a skipped byte still takes up its space.
            // For a symbol m stays at the starting point.
            if (round % 4 != 0) m = m.Translate(((large || (ch >= 'A' && ch <= 'Z')) ? 8.0f : 6.0f) * scale, 0.0f);
        }

        // Must stop the test on a mismatch, because the loop below indexes both buffers by the one
        // count.
        ASSERT_EQ(fast->VertexCount(), full->VertexCount()) << round << " \"" << text << "\" at " << x << ", " << y;
        for (int i = 0; i < fast->VertexCount(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Compared as bytes, not with ==, so that zeros of different sign count as different.
            ASSERT_EQ(std::memcmp(&fast->Vertices()[k], &full->Vertices()[k], sizeof(Vector3)), 0) << round << " " << i;
            ASSERT_EQ(std::memcmp(&fast->UVs()[k], &full->UVs()[k], sizeof(Vector2)), 0) << round << " " << i;
        }
        if (round % 4 != 0) {
            EXPECT_EQ(fast->Transform(), m) << round;
        }
        ++compared;
        if (fast->VertexCount() > 0) ++drawnSome;
    }
    EXPECT_EQ(compared, 600);
    // Guards against a test that passes because both ways drew nothing: over a third of the 600
    // rounds must leave something visible.
    EXPECT_GT(drawnSome, 200);
}

TEST(HudDrawLine, CutAtTheNearPlaneAndProjected) {
    auto d = Fresh();
    // The first point lies in front of z = 1 and is moved onto it: a third of the way along, x =
    // -100 + 200 / 3 = -33.33, which projects to -33.33 * 8000 / 1 = -266666.7. The far end gives
    // 100 * 8000 / 2 = 400000. The line is 1.5 glyph units, 21.09375, to either side of its axis.
    d->DrawLine({-100.0f, 0.0f, 0.5f}, {100.0f, 0.0f, 2.0f}, 8000.0f);
    ASSERT_EQ(d->VertexCount(), 6);
    const auto tris = hud_test::Triangles(*d);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& t : tris) {
        EXPECT_EQ(t.code, hud_test::kLine);
        minX = std::min(minX, t.minX());
        maxX = std::max(maxX, t.maxX());
        minY = std::min(minY, t.minY());
        maxY = std::max(maxY, t.maxY());
    }
    EXPECT_NEAR(minX, -266666.7f, 0.5f);
    EXPECT_NEAR(maxX, 400000.0f, 0.5f);
    EXPECT_FLOAT_EQ(maxY, 21.09375f);
    EXPECT_FLOAT_EQ(minY, -21.09375f);
    // The +n side takes the strip's top, the other side its bottom.
    EXPECT_EQ(d->UVs()[0], Vector2(0.03125f, 0.9375f));
    EXPECT_EQ(d->UVs()[2], Vector2(0.03125f, 0.91015625f));

    // Behind the eye, or no length: nothing.
    d->BeginFrame();
    d->DrawLine({0.0f, 0.0f, 0.5f}, {10.0f, 0.0f, 0.9f}, 8000.0f);
    // These points differ in space but lie on one ray from the eye: 5 / 10 and 10 / 20 both
    // project to 0.5 * 8000 = 4000, leaving no direction to widen the line across.
    d->DrawLine({5.0f, 5.0f, 10.0f}, {10.0f, 10.0f, 20.0f}, 8000.0f);
    EXPECT_EQ(d->VertexCount(), 0);
}

TEST(HudDrawClip, GlyphStraddlingABoundIsCutThere) {
    auto d = Fresh();
    d->SetClipping(ClipEdge::X_MAX, 85.0f);
    d->DrawSymbol('A', 850.0f, 0.0f, false, G);  // spans 796.7 .. 903.3
    float maxX = -1e9f, area = 0.0f;
    bool onBound = false;
    for (const auto& t : hud_test::Triangles(*d)) {
        maxX = std::max(maxX, t.maxX());
        area += t.area();
        // Exact equality is meant: a cut point has to take the bound's own value, with no rounding
        // error left from the interpolation.
        onBound = onBound || t.maxX() == 850.0f;
        EXPECT_EQ(t.code, 'A');
    }
    EXPECT_EQ(maxX, 850.0f);
    EXPECT_TRUE(onBound);
    // The bound runs through the glyph's centre, so half of its 106.67 width remains over the full
    // height of 160.
    EXPECT_NEAR(area, 53.3333f * 160.0f, 0.5f);
    // A new point on the bound takes the texture coordinate of the glyph's middle column.
    bool middleUv = false;
    for (int i = 0; i < d->VertexCount(); ++i)
        if (d->Vertices()[static_cast<std::size_t>(i)].x == 850.0f)
            middleUv = middleUv || std::fabs(d->UVs()[static_cast<std::size_t>(i)].x - 301.0f / 512) < 1e-6f;
    // The middle column is 285 + 32 / 2 = 301 texels, which shows that texture coordinates are
    // interpolated along with positions; otherwise the cut glyph would look squeezed.
    EXPECT_TRUE(middleUv);

    d->BeginFrame();
    d->SetClipping(ClipEdge::X_MAX, 85.0f);
    d->ResetClipping(ClipEdge::X_MAX);
    d->DrawSymbol('A', 850.0f, 0.0f, false, G);
    EXPECT_EQ(d->VertexCount(), 6);
}

TEST(HudDrawClip, AllFourBoundsKeepTheInsideArea) {
    // A 344 x 40 texel line glyph (1146.7 x 133.3 units) rotated 30 degrees,
    // clipped by a window of 400 x 100 units off its centre.
    auto d = Fresh();
    d->SetClipping(ClipEdge::X_MIN, -10.0f);
    d->SetClipping(ClipEdge::X_MAX, 30.0f);
    d->SetClipping(ClipEdge::Y_MIN, -5.0f);
    d->SetClipping(ClipEdge::Y_MAX, 5.0f);
    // The upper bounds are stored negated, 30 * 10 becoming -300, so that after the flip into edge
    // space every edge keeps what lies above its bound.
    EXPECT_EQ(d->ClipBounds()[1], -300.0f);
    d->SetTransform(Affine2x3::Rotation(0.5235988f));
    d->EmitChar('\\', false, G);
    float area = 0.0f;
    for (const auto& t : hud_test::Triangles(*d)) {
        // Summing the pieces catches both a lost triangle and one emitted twice, which the range
        // checks alone would let through.
        area += t.area();
        EXPECT_GE(t.minX(), -100.0f);
        EXPECT_LE(t.maxX(), 300.0f);
        EXPECT_GE(t.minY(), -50.0f);
        EXPECT_LE(t.maxY(), 50.0f);
    }
    // Sample the window: the share of points inside the rotated glyph.
    int inside = 0, total = 0;
    const float cs = std::cos(0.5235988f), sn = std::sin(0.5235988f);
    for (float x = -100.0f + 0.5f; x < 300.0f; x += 1.0f) {
        for (float y = -50.0f + 0.5f; y < 50.0f; y += 1.0f) {
            // Inverse of the affine: rotation (cos, -sin; sin, cos) transposed.
            const float u = cs * x - sn * y, v = sn * x + cs * y;
            // Samples are one unit apart, so the count is itself an area. The window is symmetric
            // about y = 0 and only absolute values are tested, so the direction of the turn does
            // not affect the count.
            inside += (std::fabs(u) <= 573.333f && std::fabs(v) <= 66.6667f) ? 1 : 0;
            ++total;
        }
    }
    EXPECT_NEAR(area, static_cast<float>(inside), 0.01f * static_cast<float>(total));
}

// A true answer lets the caller skip drawing, so it must be certain; a false one merely costs the
// full clipping. Boxes close to a bound, and those with NaN or infinite corners, therefore have to
// answer false.
TEST(HudDrawClip, ClipsAwayOnlyWhatWouldLeaveNothing) {
    auto d = Fresh();
    EXPECT_FALSE(d->ClipsAway({-5000.0f, -5000.0f}, {-4000.0f, -4000.0f}));  // no bound on
    d->SetClipping(ClipEdge::X_MIN, -85.0f);
    d->SetClipping(ClipEdge::X_MAX, 85.0f);
    d->SetClipping(ClipEdge::Y_MIN, -120.0f);
    d->SetClipping(ClipEdge::Y_MAX, 120.0f);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector2 lo, hi;
        bool away;
    };
    const Case cases[] = {
        {{-1000.0f, -10.0f}, {-900.0f, 10.0f}, true},   // left of x = -850
        {{900.0f, -10.0f}, {1000.0f, 10.0f}, true},     // right of x = 850
        {{-10.0f, -1300.0f}, {10.0f, -1250.0f}, true},  // below y = -1200
        {{-10.0f, 1250.0f}, {10.0f, 1300.0f}, true},    // above y = 1200
        {{-1000.0f, -10.0f}, {-849.0f, 10.0f}, false},  // reaches inside
        {{-1000.0f, -10.0f}, {-850.5f, 10.0f}, false},  // too near the bound to be sure
        {{-100.0f, -100.0f}, {100.0f, 100.0f}, false},  // inside
        {{-2000.0f, -2000.0f}, {2000.0f, 2000.0f}, false}, {{nan, -10.0f}, {-900.0f, 10.0f}, false},
        {{-inf, -10.0f}, {-900.0f, 10.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(d->ClipsAway(c.lo, c.hi), c.away) << c.lo.x << ", " << c.hi.x;

    // Glyphs, straight and turned, moved across every bound: whenever their box is
    // said to clip away, drawing them adds nothing.
    int away = 0;
    for (const float angle : {0.0f, 0.7f, 2.0f}) {
        const HudRect& r = d->Rects()['A'];
        // Half the glyph's diagonal, about 96.2 units for 'A', so the square box around the centre
        // holds the glyph at whatever angle it is turned.
        const float reach = std::hypot(r.w, r.h) * HudDrawing::GlyphSize;
        // At y = 1330 the box ends near 1233.8, above the 1200 bound for every t, so glyphs there
        // must vanish even where a side bound cuts them first.
        for (float t = -1500.0f; t <= 1500.0f; t += 3.7f) {
            // Along the axes, the diagonal, and past the top (cut by the side bounds first).
            for (const Vector2 at : {Vector2{t, 0.0f}, Vector2{0.0f, t}, Vector2{t, t}, Vector2{t, 1330.0f}}) {
                // Only one direction is checked: a box that is not rejected may still draw
                // nothing, and that is allowed.
                if (!d->ClipsAway(at - Vector2{reach, reach}, at + Vector2{reach, reach})) continue;
                ++away;
                const int before = d->VertexCount();
                Affine2x3 m = Affine2x3::Rotation(angle);
                m.tx = at.x;
                m.ty = at.y;
                d->SetTransform(m);
                d->EmitChar('A', false, G);
                EXPECT_EQ(d->VertexCount(), before) << angle << " at " << at.x << ", " << at.y;
            }
        }
    }
    EXPECT_GT(away, 300);
}

TEST(HudDrawClip, EdgeErrors) {
    auto d = Fresh();
    try {
        d->SetClipping(ClipEdge::NONE, 1.0f);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "illegal ClippingBoundary");
    }
    try {
        (void)HudVertex(1.0f, 2.0f, 0.0f, 0.0f).ToEdgeSpace(ClipEdge::NONE);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Illigal clippingEdge");
    }
    // Each edge mapping is its own inverse.
    for (const auto e : {ClipEdge::X_MIN, ClipEdge::X_MAX, ClipEdge::Y_MIN, ClipEdge::Y_MAX}) {
        const HudVertex v(3.0f, -7.0f, 0.25f, 0.5f);
        EXPECT_EQ(v.ToEdgeSpace(e).ToEdgeSpace(e).position, v.position);
    }
    // Putting the largest x last has to rotate the corners, 5, 1, 2 becoming 1, 2, 5. Swapping the
    // first and last would give 2, 1, 5 and turn the triangle over.
    const HudTriangle t{{5.0f, 0.0f, 0, 0}, {1.0f, 0.0f, 0, 0}, {2.0f, 0.0f, 0, 0}};
    EXPECT_EQ(t.MaxXLast().p2.position.x, 5.0f);
    EXPECT_EQ(t.MaxXLast().p0.position.x, 1.0f);  // winding kept
}

TEST(HudDrawBuffers, StopAtTheLimitInsteadOfOverrunning) {
    auto d = Fresh();
    // Two triangles a glyph make 400, and the buffers hold 256. Glyphs 0 to 127 fill them exactly,
    // so the last one kept is centred on x = 127 and 144 triangles are counted as dropped.
    for (int i = 0; i < 200; ++i) d->DrawSymbol('A', static_cast<float>(i), 0.0f, false, G);
    EXPECT_EQ(d->VertexCount(), HudDrawing::MaxVertices);
    EXPECT_EQ(d->DroppedTriangles(), 400 - HudDrawing::MaxTriangles);
    EXPECT_TRUE(d->Overflowed());
    // The last glyph that fitted is whole.
    EXPECT_EQ(hud_test::Glyphs(*d).back().centre, Vector2(127.0f, 0.0f));
    d->BeginFrame();
    EXPECT_EQ(d->VertexCount(), 0);
    EXPECT_FALSE(d->Overflowed());
    // The index list is simply 0, 1, 2 and so on over its whole length, and stays so when a frame
    // is begun or overflows.
    for (int i = 0; i < HudDrawing::MaxVertices; ++i) EXPECT_EQ(d->Indices()[static_cast<std::size_t>(i)], i);
}

}  // namespace
