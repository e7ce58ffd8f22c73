/*
 * Checks the HUD on two levels: some tests call the HudSymbology layout functions and compare the
 * returned texts and positions, others draw a HudConfig and turn the finished vertices and UVs
 * back into glyph codes through hud_test. Most tests switch on just the elements they examine, so
 * glyph and vertex counts can be exact. The last two go through HudBehaviour::DrawFrame and look
 * at the mesh instead. Flashing elements depend on the simulated time and a blink state shared by
 * the whole program, so tests that move the time set it back to 0 and update the blink before they
 * end.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cockpit/HudSymbology.h"
#include "cockpit/tests/HudDrawTestSupport.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"

using engine::Vector2;
using engine::Vector3;
using KORV::HudBehaviour;
using KORV::HudDrawing;
using KORV::HudSymbology;
using Config = HudBehaviour::HudConfig;
using Visibility = HudBehaviour::ElementVisibility;

namespace {

constexpr float G = HudDrawing::GlyphUnit;

// Runs BeginFrame and DrawElements without a HudBehaviour, so the blink is not advanced here and
// flashing tests must call UpdateBlink themselves. The caller owns the drawing; a temporary one
// may be passed straight to Glyphs or Triangles because both return their results by value.
std::unique_ptr<HudDrawing> Draw(const Config& c, const engine::Matrix4x4* runway = nullptr) {
    auto d = std::make_unique<HudDrawing>();
    d->BeginFrame();
    HudSymbology::DrawElements(*d, c, runway);
    return d;
}

TEST(HudDrawReadouts, DigitalAltitudeRounding) {
    struct Case {
        float altitude;
        bool radar;
        const char* text;
    };
    // The values sit on both sides of each change of step. 40.4 still reads 40 while 41 jumps to
    // 50; 405 stays at 400 but 415 goes to 500; 1190 gives 1200 and 1211 already 1400. Coarse
    // steps go upward, which is why -3 becomes -2.
    const Case cases[] = {
        {37.4f, true, "37R"},       {40.4f, true, "40R"},     {41.0f, true, "50R"},     {45.0f, true, "50R"},
        {399.0f, true, "400R"},     {405.0f, true, "400R"},   {415.0f, true, "500R"},   {999.0f, true, "1000R"},
        {1000.0f, true, "1000R"},   {1190.0f, true, "1200R"}, {1211.0f, true, "1400R"}, {1234.0f, true, "1400R"},
        {12345.0f, false, "12400"}, {-3.0f, false, "-2"},     {0.0f, false, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HudSymbology::DigitalAltitudeText(c.altitude, c.radar).view(), c.text) << c.altitude;

    // Drawn large right of the velocity vector: "50R" in three 112.5-unit steps.
    Config c;
    c.showDigitalAltitude = Visibility::on;
    c.altitude = 45.0f;
    c.altitudeIsRadar = true;
    c.velocityVector = {100.0f, -50.0f};
    const auto glyphs = hud_test::Glyphs(*Draw(c));
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].code, 38);  // large 5
    EXPECT_EQ(glyphs[1].code, 33);  // large 0
    EXPECT_EQ(glyphs[2].code, 'R');
    // The readout moves with the velocity vector: (100, -50) plus a fixed offset of (334.6875,
    // 133.875) gives this centre.
    EXPECT_EQ(glyphs[0].centre, Vector2(434.6875f, 83.875f));
    EXPECT_EQ(glyphs[2].centre, Vector2(434.6875f + 225.0f, 83.875f));
}

TEST(HudDrawReadouts, NormalAccelerationFormat) {
    struct Case {
        float g;
        const char* whole;
        int tenth;
    };
    // The tenths are rounded before the number is split, so 0.96 carries into a whole 1 with tenth
    // 0. The sign lives in the whole part alone, hence "-0" for -0.46 while tenth stays a positive
    // 5. The whole part is padded to three characters, and 123.4 shows that it grows to four
    // instead of being cut.
    const Case cases[] = {
        {1.0f, "  1", 0},   {-0.46f, " -0", 5}, {12.3f, " 12", 3},
        {-12.3f, "-12", 3}, {0.96f, "  1", 0},  {123.4f, " 123", 4},
    };
    for (const Case& c : cases) {
        const auto n = HudSymbology::NormalAccelerationText(c.g);
        EXPECT_EQ(n.whole.view(), c.whole) << c.g;
        EXPECT_EQ(n.tenth, c.tenth) << c.g;
    }

    // -0.46 g: blank, minus and 0, then the point, 5 and g at their places.
    Config c;
    c.showNormalAcceleration = Visibility::on;
    c.normalAcceleration = -0.46f;
    const auto glyphs = hud_test::Glyphs(*Draw(c));
    ASSERT_EQ(glyphs.size(), 6u);
    const int codes[] = {' ', '-', '0', '`', '5', 'g'};
    const float xs[] = {-622.51874f, -622.51874f + 6 * G, -622.51874f + 12 * G, -418.6125f, -355.33124f, -277.9875f};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(glyphs[i].code, codes[i]) << i;
        EXPECT_NEAR(glyphs[i].centre.x, xs[i], 1e-3f) << i;
        EXPECT_FLOAT_EQ(glyphs[i].centre.y, -133.875f) << i;
    }
}

TEST(HudDrawTapes, AltitudeWindow) {
    HudSymbology::TapeEntry e[HudSymbology::MaxTapeEntries];
    const int n = HudSymbology::AltitudeTape(10250.0f, e);
    ASSERT_EQ(n, 6);
    const char* labels[] = {"9", "-", "10k", "-", "11", "-"};
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(e[i].text.view(), labels[i]) << i;
        // Entries start at 9000 and rise by 500, with 25 glyph units per step, so the offset grows
        // with altitude and is zero at the current value.
        EXPECT_NEAR(e[i].y, (9000.0f + 500.0f * static_cast<float>(i) - 10250.0f) / 500.0f * 25.0f * G, 1e-3f);
    }
    EXPECT_NEAR(e[0].y, -878.906f, 1e-2f);
    // Right-aligned: the last character's centre is at 816.6375.
    EXPECT_NEAR(e[2].x + 2 * 6 * G, 816.6375f, 1e-3f);

    // Drawn: the +-750 window leaves 9 500 .. 11 000, nothing beyond it.
    Config c;
    c.showAltitudeTape = Visibility::on;
    c.altitude = 10250.0f;
    // Rows are 100 units high, wide enough to gather the triangles of one label despite their
    // differing centroids. The set drops repeated codes, so "11" leaves a single '1'. Looking up a
    // missing row with [] creates an empty set, which then fails the comparison.
    std::map<int, std::set<int>> rows;  // rounded glyph row -> codes
    for (const auto& t : hud_test::Triangles(*Draw(c))) {
        EXPECT_GE(t.minY(), -750.0f);
        EXPECT_LE(t.maxY(), 750.0f);
        rows[static_cast<int>(std::lround(t.centroid().y / 100.0f))].insert(t.code);
    }
    EXPECT_EQ(rows[-5], (std::set<int>{'-'}));            // 9 500 at -527
    EXPECT_EQ(rows[-2], (std::set<int>{'1', '0', 'k'}));  // 10k at -176
    EXPECT_EQ(rows[2], (std::set<int>{'-'}));             // 10 500 at +176
    EXPECT_EQ(rows[5], (std::set<int>{'1'}));             // 11 at +527
    EXPECT_EQ(rows[0], (std::set<int>{'='}));             // the pointer
}

TEST(HudDrawTapes, AirspeedWindow) {
    HudSymbology::TapeEntry e[HudSymbology::MaxTapeEntries];
    const int n = HudSymbology::AirspeedTape(283.0f, e);
    ASSERT_EQ(n, 6);
    // The dashes are padded with two blanks to the width of a three-digit label. Blanks are drawn
    // as glyphs too, so the dash row read back below holds ' ' as well as '-'.
    const char* labels[] = {"270", "-  ", "280", "-  ", "290", "-  "};
    for (int i = 0; i < n; ++i) EXPECT_EQ(e[i].text.view(), labels[i]) << i;
    EXPECT_GT(e[0].y, 0.0f);  // slower above the pointer
    EXPECT_LT(e[4].y, 0.0f);
    EXPECT_NEAR(e[0].y, 914.0625f, 1e-3f);
    EXPECT_NEAR(e[0].x, -816.6375f, 1e-3f);

    Config c;
    c.showAirspeedTape = Visibility::on;
    c.airspeed = 283.0f;
    std::map<int, std::set<int>> rows;  // rounded glyph row -> codes
    for (const auto& t : hud_test::Triangles(*Draw(c))) {
        EXPECT_GE(t.minY(), -750.0f);
        EXPECT_LE(t.maxY(), 750.0f);
        EXPECT_LT(t.maxX(), 0.0f);
        rows[static_cast<int>(std::lround(t.centroid().y / 100.0f))].insert(t.code);
    }
    // 270 (at +914) lies beyond the window; 290 at -492 and the dash of 275 at +562 are drawn.
    EXPECT_EQ(rows.count(9), 0u);
    EXPECT_EQ(rows[-5], (std::set<int>{'2', '9', '0'}));
    EXPECT_EQ(rows[6], (std::set<int>{'-', ' '}));
}

TEST(HudDrawLadder, LinePositionsAtTenDegrees) {
    HudSymbology::LadderLine lines[HudSymbology::MaxLadderLines];
    const int n = HudSymbology::PitchLadder(10.0f, true, lines);
    ASSERT_EQ(n, 11);  // 35 down to -15
    EXPECT_EQ(lines[0].pitchAngle, 35);
    EXPECT_EQ(lines[n - 1].pitchAngle, -15);
    std::map<int, float> at;
    for (int i = 0; i < n; ++i) at[lines[i].pitchAngle] = lines[i].offset;
    // The offsets are 8000 times the tangent of the angle between line and pitch: 5 degrees give
    // 699.909, 10 degrees give 1410.61. They are therefore not evenly spaced, and lines above the
    // current pitch have positive offsets.
    EXPECT_NEAR(at[10], 0.0f, 1e-3f);
    EXPECT_NEAR(at[5], -699.909f, 1e-2f);
    EXPECT_NEAR(at[15], 699.909f, 1e-2f);
    EXPECT_NEAR(at[0], -1410.61f, 1e-1f);
    // Only the horizon without the scales, and only when it is near.
    EXPECT_EQ(HudSymbology::PitchLadder(10.0f, false, lines), 1);
    EXPECT_EQ(lines[0].pitchAngle, 0);
    EXPECT_EQ(HudSymbology::PitchLadder(40.0f, false, lines), 0);

    // Drawn: lines at -699.9, 0 and +699.9 only (the rest lie beyond the +-850
    // window); the +10 label right of the centre line, below it.
    Config c;
    c.showPitchScales = Visibility::on;
    c.showHorizon = Visibility::on;
    c.pitch = 10.0f;
    std::set<int> lineRows;
    bool label10 = false;
    for (const auto& t : hud_test::Triangles(*Draw(c))) {
        EXPECT_GE(t.minY(), -850.0f);
        EXPECT_LE(t.maxY(), 850.0f);
        EXPECT_NE(t.code, '\\');  // the horizon is 1410 units down
        if (t.code == ']' || t.code == '[') lineRows.insert(static_cast<int>(std::lround(t.centroid().y / 100.0f)));
        // The label's first digit is expected 6 glyph units below its line and 29 units to the
        // right, at (407.8, -84.4). The tolerances absorb the distance from a triangle's centroid
        // to the glyph's centre, and the height test keeps out the '1' of the 15 label.
        if (t.code == '1' && std::fabs(t.centroid().y + 84.375f) < 30.0f && std::fabs(t.centroid().x - 407.8f) < 40.0f)
            label10 = true;
    }
    EXPECT_EQ(lineRows, (std::set<int>{-7, 0, 7}));
    EXPECT_TRUE(label10);
}

TEST(HudDrawLadder, RollTurnsTheLadderAboutTheCentre) {
    Config c;
    c.showHorizon = Visibility::on;
    c.pitch = 0.0f;
    c.roll = 30.0f;
    const auto glyphs = hud_test::Glyphs(*Draw(c));
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].code, '\\');
    EXPECT_EQ(glyphs[0].centre, Vector2(0.0f, 0.0f));
    // The horizon line's upper-left corner turned 30 degrees anticlockwise.
    const auto d = Draw(c);
    const Vector3 p0 = d->Vertices()[0];
    const float w = 344.0f / 512 * HudDrawing::GlyphSize, h = 40.0f / 512 * HudDrawing::GlyphSize;
    const float r = 30.0f * 0.017453292f;
    // The unrolled corner is (-w, h), with w and h as half extents; a positive roll turns it by
    // the usual rotation formula.
    EXPECT_NEAR(p0.x, -w * std::cos(r) - h * std::sin(r), 0.05f);
    EXPECT_NEAR(p0.y, -w * std::sin(r) + h * std::cos(r), 0.05f);
}

TEST(HudDrawStatus, VelocityVectorCageAndGuidance) {
    Config c;
    c.showVelocityVector = Visibility::on;
    c.showGuidance = Visibility::on;
    c.velocityVector = {200.0f, -100.0f};
    c.guidance = {50.0f, 25.0f};
    // The cage flag is a float that counts as set at 1, so 0.999 below is still uncaged. Caging
    // moves just the symbol to the centre: guidance stays relative to the real vector, (200 + 50,
    // -100 + 25) = (250, -75).
    c.velocityVectorIsCaged = 1.0f;
    auto g = hud_test::Glyphs(*Draw(c));
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].code, '{');
    EXPECT_EQ(g[0].centre, Vector2(0.0f, 0.0f));
    EXPECT_EQ(g[1].code, '|');
    EXPECT_EQ(g[1].centre, Vector2(250.0f, -75.0f));
    c.velocityVectorIsCaged = 0.999f;
    g = hud_test::Glyphs(*Draw(c));
    EXPECT_EQ(g[0].code, '}');
    EXPECT_EQ(g[0].centre, Vector2(200.0f, -100.0f));
}

TEST(HudDrawStatus, FlashingTextOnlyInTheLitHalf) {
    Config c;
    c.showGearStatus = Visibility::flash;
    c.gearStatus = "GEAR";
    // The blink is sampled by UpdateBlink, not by drawing, so each new time needs the call before
    // Draw. The lit case gives four characters of six vertices each.
    KORV::KorvTime::SetSimulatedTime(0.1f);
    HudBehaviour::ElementVisibility::UpdateBlink();
    EXPECT_EQ(Draw(c)->VertexCount(), 4 * 6);
    KORV::KorvTime::SetSimulatedTime(0.3f);
    HudBehaviour::ElementVisibility::UpdateBlink();
    EXPECT_EQ(Draw(c)->VertexCount(), 0);
    KORV::KorvTime::SetSimulatedTime(0.0f);
    HudBehaviour::ElementVisibility::UpdateBlink();
}

TEST(HudDrawRunway, OutlineInPerspectiveInsideItsWindow) {
    // The eye 300 ft up, 3 nmi before the threshold, looking along the runway:
    // the runway frame's points land in the tilted eye frame.
    Config c;
    c.showRunwayOverlay = Visibility::on;
    const engine::Matrix4x4 runwayToEye = engine::Matrix4x4::Translate({0.0f, -300.0f, 18000.0f});
    const engine::Matrix4x4 m = HudBehaviour::TiltMatrix * runwayToEye;
    const auto d = Draw(c, &m);
    int lines = 0, markers = 0;
    for (const auto& t : hud_test::Triangles(*d)) {
        EXPECT_GE(t.minX(), -850.0f);
        EXPECT_LE(t.maxX(), 850.0f);
        EXPECT_GE(t.minY(), -1200.0f);
        EXPECT_LE(t.maxY(), 1200.0f);
        lines += t.code == hud_test::kLine ? 1 : 0;
        markers += t.code == '@' ? 1 : 0;
    }
    EXPECT_GE(lines, 10);  // five lines, two triangles each at least
    // Two markers of two triangles each; a clipped marker could change this count.
    EXPECT_EQ(markers, 4);
    // The marker of point 4 (6500 ft before the centre) sits where its direction projects.
    const Vector3 p4 = m.MultiplyPoint3x4(HudSymbology::RunwayOutline[4]);
    bool found = false;
    for (const auto& g : hud_test::Glyphs(*d))
        found = found || (g.code == '@' && g.centre == Vector2(p4.x / p4.z * 8000.0f, p4.y / p4.z * 8000.0f));
    EXPECT_TRUE(found);
    // Without the runway geometry the overlay is left out.
    EXPECT_EQ(Draw(c)->VertexCount(), 0);
}

TEST(HudDrawFrame, MeshGetsTheFrameAndTheObjectItsPlace) {
    engine::World world;
    engine::Object& eye = world.CreateObject("Eye");
    engine::Object& object = world.CreateObject("HUD", &eye.transform());
    auto& filter = object.AddComponent<engine::MeshFilter>();
    auto& hud = object.AddComponent<HudBehaviour>();
    ASSERT_TRUE(hud.HudMesh());
    EXPECT_EQ(filter.sharedMesh(), hud.HudMesh());

    // All off: an empty triangle list, all 768 vertices.
    hud.DrawFrame();
    // The vertex count stays at its maximum whatever is drawn; the index list alone decides what
    // is shown, so an empty frame is recognised by having no indices.
    EXPECT_EQ(hud.HudMesh()->vertexCount(), HudDrawing::MaxVertices);
    EXPECT_TRUE(hud.HudMesh()->GetIndices(0).empty());
    EXPECT_EQ(object.transform().localPosition(), Vector3(0.0f, -699.9093f, 8000.0f));

    Config c;
    c.showBoresight = Visibility::on;
    c.showCss = Visibility::on;
    hud.SetConfig(c);
    hud.DrawFrame();
    const auto& indices = hud.HudMesh()->GetIndices(0);
    ASSERT_EQ(indices.size(), 4u * 6u);
    for (std::size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(indices[i], static_cast<int32_t>(i));
}

// The frame advances the blink itself: a flashing element drawn by DrawFrame
// follows the simulated time with no other call.
TEST(HudDrawFrame, TheFrameAdvancesTheBlink) {
    engine::World world;
    engine::Object& eye = world.CreateObject("Eye");
    engine::Object& object = world.CreateObject("HUD", &eye.transform());
    object.AddComponent<engine::MeshFilter>();
    auto& hud = object.AddComponent<HudBehaviour>();
    Config c;
    c.showGearStatus = Visibility::flash;
    c.gearStatus = "GEAR";
    hud.SetConfig(c);
    struct Moment {
        float time;
        std::size_t indices;
    };
    // Two lit and two dark moments, so the blink is seen to come back on at 0.6 and not just to go
    // out once.
    for (const Moment m : {Moment{0.1f, 4u * 6u}, Moment{0.3f, 0u}, Moment{0.6f, 4u * 6u}, Moment{0.8f, 0u}}) {
        KORV::KorvTime::SetSimulatedTime(m.time);
        hud.DrawFrame();
        EXPECT_EQ(hud.HudMesh()->GetIndices(0).size(), m.indices) << m.time;
    }
    KORV::KorvTime::SetSimulatedTime(0.0f);
    HudBehaviour::ElementVisibility::UpdateBlink();
}

}  // namespace
