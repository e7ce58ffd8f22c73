// The HUD's emitted buffers, bit for bit, against checksums taken from the
// reference output of the straightforward clipping (every triangle cut against
// each active bound in turn, glyph quads built from their rectangles, number
// texts printed with vsnprintf). Any change to how the drawing is computed must
// reproduce these exactly: positions, texture coordinates, indices, counts and
// the triangles dropped for want of room.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "cockpit/HudSymbology.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using KORV::Affine2x3;
using KORV::HudBehaviour;
using KORV::HudDrawing;
using KORV::HudSymbology;
using Config = HudBehaviour::HudConfig;
using Visibility = HudBehaviour::ElementVisibility;

namespace {

constexpr float G = HudDrawing::GlyphUnit;

// FNV-1a over the bit patterns of what is fed in.
struct Checksum {
    // The standard 64-bit starting value. The multiplication below is meant to wrap, which
    // unsigned arithmetic defines.
    std::uint64_t value = 14695981039346656037ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
    }
    // Hashes the bits rather than the value, so even a change from 0 to -0 alters the result.
    void Float(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        Bytes(&u, sizeof u);
    }
    // Widened to eight bytes whatever the caller's type, so the sum does not depend on the width
    // of int. The bytes go in as they lie in memory, so the recorded sums presume one byte order.
    void Int(std::int64_t i) { Bytes(&i, sizeof i); }
    // The order is part of every recorded sum: counts, then each vertex with its texture
    // coordinate, then the whole index list, including entries past the vertex count. Hashing one
    // more field or reordering these would invalidate all the constants below.
    void Add(const HudDrawing& d) {
        Int(d.VertexCount());
        Int(d.DroppedTriangles());
        for (int i = 0; i < d.VertexCount(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            Float(d.Vertices()[k].x);
            Float(d.Vertices()[k].y);
            Float(d.Vertices()[k].z);
            Float(d.UVs()[k].x);
            Float(d.UVs()[k].y);
        }
        for (const std::int32_t i : d.Indices()) Int(i);
    }
};

// Uniform floats from a fixed-sequence generator (the standard fixes mt19937's
// output, so the cases are the same everywhere).
struct Cases {
    std::mt19937 gen{20240611u};
    // The top 24 bits of a draw fit a float exactly, and dividing by 2^24 gives a fraction from 0
    // up to but not including 1. The library's own distributions are avoided because the standard
    // does not fix how they compute their results.
    float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(gen() >> 8) * (1.0f / 16777216.0f); }
    // Takes exactly one draw whatever the outcome; p = 0 never succeeds and p = 1 always does.
    bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }
    Visibility Shown(float p) { return Chance(p) ? Visibility::on : Visibility::off; }
};

// Each call draws into a new object, so the result depends on the config and the runway alone, not
// on frames drawn before. A null runway means no runway matrix is given.
std::uint64_t Frame(const Config& c, const Matrix4x4* runway) {
    auto d = std::make_unique<HudDrawing>();
    d->BeginFrame();
    HudSymbology::DrawElements(*d, c, runway);
    Checksum s;
    s.Add(*d);
    return s.value;
}

// Turns on the 19 visibility switches and leaves the other fields at their defaults, so a state
// built on it names just what differs. A newly added element has to be listed here to be covered.
Config AllShown() {
    Config c;
    for (Visibility* v :
         {&c.showBoresight, &c.showHorizon, &c.showPitchScales, &c.showRunwayOverlay, &c.showTaemPhase, &c.showCss,
          &c.showAirspeedTape, &c.showAltitudeTape, &c.showDigitalAirspeed, &c.showDigitalAltitude, &c.showRolloutSpeed,
          &c.showFlareIndicator, &c.showOGSIndicator, &c.showGuidance, &c.showNormalAcceleration, &c.showGearStatus,
          &c.showVelocityVector, &c.showSpeedbrake, &c.showGlideslopeIndicator})
        *v = Visibility::on;
    return c;
}

// v moved by k steps of float spacing.
float Ulps(float v, int k) {
    for (; k > 0; --k) v = std::nextafter(v, 1e30f);
    for (; k < 0; ++k) v = std::nextafter(v, -1e30f);
    return v;
}

// The runway frame seen from an eye at `eye` (runway feet) turned by Euler angles.
Matrix4x4 RunwayFrom(Vector3 eye, Vector3 eulerDeg) {
    return HudBehaviour::TiltMatrix * Matrix4x4::Rotate(Quaternion::Euler(eulerDeg)) * Matrix4x4::Translate(-eye);
}

TEST(HudDrawReference, FlightStatesReproduceTheReferenceBuffers) {
    struct State {
        const char* name;
        Config config;
        bool runway;
        Matrix4x4 runwayToHud;
        std::uint64_t checksum;
    };
    // Also the base of the flare state below, so changing a value here alters that checksum too
    // unless flare overrides the field.
    Config approach = AllShown();
    approach.showRolloutSpeed = Visibility::off;
    approach.pitch = -12.0f;
    approach.roll = 18.0f;
    approach.velocityVector = {40.0f, -300.0f};
    approach.guidance = {30.0f, 15.0f};
    approach.taemPhase = "OGS";
    approach.gearStatus = "/GR//";
    approach.altitude = 10250.0f;
    approach.airspeed = 283.0f;
    approach.groundspeed = 301.0f;
    approach.normalAcceleration = 1.23f;
    approach.glideslopeIndicator = 0.7f;
    approach.speedbrakeCommand = 0.4f;
    approach.speedbrakeActual = 0.35f;
    approach.flareAngle = -0.3f;

    Config flare = approach;
    flare.showAltitudeTape = flare.showAirspeedTape = Visibility::off;
    flare.showRunwayOverlay = Visibility::off;
    flare.pitch = 6.0f;
    flare.roll = -2.0f;
    flare.altitude = 45.0f;
    flare.altitudeIsRadar = true;
    flare.airspeed = 212.4f;
    flare.normalAcceleration = -0.46f;
    flare.taemPhase = "FLARE";
    flare.gearStatus = "GR-DN";

    // Starts again from AllShown, so nothing set for the approach carries over.
    Config rollout = AllShown();
    rollout.showDigitalAltitude = rollout.showDigitalAirspeed = Visibility::off;
    rollout.rolloutSpeedIsGroundSpeed = true;
    rollout.groundspeed = 187.6f;
    rollout.airspeed = 181.2f;
    rollout.pitch = 0.4f;
    rollout.altitude = 8.0f;

    Config steep = AllShown();
    steep.pitch = -20.0f;
    steep.roll = 75.0f;
    steep.altitude = 19999.0f;
    steep.airspeed = 9.0f;
    steep.normalAcceleration = 12.3f;
    steep.velocityVector = {1100.0f, 1300.0f};  // off the top right
    steep.guidance = {-669.0f, 20.0f};
    steep.velocityVectorIsCaged = 0.5f;

    Config inverted = AllShown();
    inverted.pitch = 89.0f;
    inverted.roll = 180.0f;
    inverted.altitude = -3.0f;
    inverted.airspeed = 0.4f;
    inverted.normalAcceleration = -12.3f;

    Config caged = AllShown();
    caged.velocityVectorIsCaged = 1.0f;
    caged.pitch = -25.0f;
    caged.roll = -135.0f;
    caged.altitude = 1234.0f;
    caged.airspeed = 999.6f;

    // The overlay switch and the matrix vary independently: flare passes a matrix with the overlay
    // off, while steep roll and inverted leave the overlay on and pass null.
    const State states[] = {
        {"all off", Config{}, false, Matrix4x4::identity(), 0xa9a02a3b9c609b65ull},
        {"approach, runway ahead", approach, true, RunwayFrom({120.0f, 1500.0f, -25000.0f}, {-3.0f, 2.0f, -18.0f}),
         0x9cad11f191a7e6a9ull},
        {"approach, runway off to the side", approach, true,
         RunwayFrom({-3000.0f, 600.0f, -12000.0f}, {-6.0f, 25.0f, 10.0f}), 0x78ac532b670c4c14ull},
        {"over the threshold, runway lines through the near plane", approach, true,
         RunwayFrom({10.0f, 30.0f, -7600.0f}, {-1.0f, -4.0f, 3.0f}), 0x8adbaff68a10d54eull},
        {"flare", flare, true, Matrix4x4::identity(), 0x6e3407051620f7c9ull},
        {"rollout", rollout, true, RunwayFrom({2.0f, 18.0f, -2000.0f}, {0.0f, 0.5f, 0.0f}), 0xa64bdbc45e94bafcull},
        {"steep roll", steep, false, Matrix4x4::identity(), 0x496e1c9f35f351e9ull},
        {"inverted", inverted, false, Matrix4x4::identity(), 0xd7a9131f377757a6ull},
        {"caged", caged, true, RunwayFrom({0.0f, 9000.0f, -60000.0f}, {-8.0f, 0.0f, 0.0f}), 0xa27289a94bd26ffcull},
    };
    for (const State& s : states) {
        const std::uint64_t got = Frame(s.config, s.runway ? &s.runwayToHud : nullptr);
        // A mismatch prints the new sum in hex with the state's name, and the remaining states
        // still run, so one run shows which of them are affected.
        EXPECT_EQ(got, s.checksum) << s.name << ": 0x" << std::hex << got;
    }
}

TEST(HudDrawReference, TapesAndLadderSweptThroughTheirWindows) {
    // The tapes and the ladder moved in small steps so that labels and lines
    // cross every bound of their windows, at several rolls.
    Config c;
    c.showAltitudeTape = c.showAirspeedTape = c.showHorizon = c.showPitchScales = Visibility::on;
    Checksum s;
    // Values are computed from i instead of being added up, so rounding does not build up over the
    // run. Pitch goes from -45 to about 49.6, altitude from -200 to about 24259, and roll from
    // -120 to about 123.
    for (int i = 0; i < 400; ++i) {
        const float t = static_cast<float>(i);
        c.altitude = -200.0f + 61.3f * t;
        c.airspeed = 140.0f + 0.731f * t;
        c.pitch = -45.0f + 0.237f * t;
        c.roll = -120.0f + 0.61f * t;
        // Folds the frame's own sum into the running one, so a single constant covers all 400
        // frames; a mismatch says that some frame changed, not which one.
        s.Int(static_cast<std::int64_t>(Frame(c, nullptr)));
    }
    EXPECT_EQ(s.value, 0x850f53f7b63d3a83ull) << "0x" << std::hex << s.value;
}

// The display window's bounds: 850 HUD units either side, 1200 up and down.
void ClipToWindow(HudDrawing& d) {
    d.SetClipping(ClipEdge::X_MIN, -85.0f);
    d.SetClipping(ClipEdge::X_MAX, 85.0f);
    d.SetClipping(ClipEdge::Y_MIN, -120.0f);
    d.SetClipping(ClipEdge::Y_MAX, 120.0f);
}

TEST(HudDrawReference, GlyphsAndLinesOnAndAcrossTheBounds) {
    // All four bounds on; glyphs placed so that a corner lies a few steps of
    // float spacing either side of, or exactly on, each bound, straight and
    // turned; lines crossing the corners of the window.
    Checksum s;
    auto d = std::make_unique<HudDrawing>();
    const char glyphs[] = {'+', 'A', '\\', '~', ':'};
    for (const char ch : glyphs) {
        // The rectangle's width times GlyphSize is already half the drawn width, so no division by
        // two is needed. ':' has no size, which puts its centre itself on the bound.
        const float halfW = d->Rects()[static_cast<std::size_t>(ch)].w * HudDrawing::GlyphSize;
        const float halfH = d->Rects()[static_cast<std::size_t>(ch)].h * HudDrawing::GlyphSize;
        for (const float angle : {0.0f, 0.3f, -1.2f, 3.14159265f}) {
            d->BeginFrame();
            ClipToWindow(*d);
            const Affine2x3 turn = Affine2x3::Rotation(angle);
            for (int k = -3; k <= 3; ++k) {
                // Taken in pairs with ys, for an unturned glyph: top right corner on the bounds
                // from inside, bottom left corner likewise, left edge touching x = 850 from
                // outside, and top edge touching y = -1200 from below.
                const float xs[] = {850.0f - halfW, -850.0f + halfW, 850.0f + halfW, 0.0f};
                const float ys[] = {1200.0f - halfH, -1200.0f + halfH, 0.0f, -1200.0f - halfH};
                for (int j = 0; j < 4; ++j) {
                    // Where the coordinate is 0, a step is the smallest denormal float, so those
                    // cases also run values next to zero through the clipping.
                    const float x = Ulps(xs[j], k);
                    const float y = Ulps(ys[j], k);
                    // Offset takes the position through the rotation as well, so a turned glyph's
                    // centre swings round the origin. The exact contact with the bounds described
                    // above therefore belongs to angle 0; the other angles give slanted cuts.
                    d->SetTransform(turn.Offset(x, y, 0.0f));
                    d->EmitChar(ch, false, G);
                }
            }
            s.Add(*d);
        }
    }
    d->BeginFrame();
    ClipToWindow(*d);
    d->DrawLine({-0.2f, -0.2f, 1.0f}, {0.2f, 0.2f, 1.0f}, 8000.0f);
    // Runs from (-1600, 1280) to (1600, 1120) and meets y = 1200 at x = 0, so the top bound cuts
    // it at a shallow angle inside the window.
    d->DrawLine({-0.2f, 0.16f, 1.0f}, {0.2f, 0.14f, 1.0f}, 8000.0f);
    d->DrawLine({0.10625f, -1.0f, 1.0f}, {0.10625f, 1.0f, 1.0f}, 8000.0f);  // along x = 850
    // Starts nearer than z = 1, so it is first shortened to that plane and projected, and only
    // then cut by the window's left bound.
    d->DrawLine({-0.3f, 0.0f, 0.5f}, {0.05f, 0.05f, 3.0f}, 8000.0f);
    // Projects to a length of just 0.01 * 8000 / 2 = 40 units, well inside the window, so no bound
    // touches it.
    d->DrawLine({0.0f, 0.0f, 2.0f}, {0.01f, 0.0f, 2.0f}, 8000.0f);
    d->DrawText("A;<=>?@ok", -900.0f, 1190.0f, false, G);
    d->DrawText("0123456789", -900.0f, -1190.0f, true, G);
    s.Add(*d);
    EXPECT_EQ(s.value, 0x3efcc575985add3bull) << "0x" << std::hex << s.value;

    // Full buffers: the rest of the frame dropped and counted.
    d->BeginFrame();
    d->SetClipping(ClipEdge::Y_MAX, 0.0f);
    // 280 glyphs make 560 triangles before cutting, more than the 256 that fit. Each 'A' reaches
    // 80 units above and below its centre, which runs from -30 to 39.5, so all of them straddle
    // the bound at 0 and the buffers fill up with cut pieces.
    for (int i = 0; i < 140; ++i)
        d->DrawText("Ab", static_cast<float>(i) * 7.0f - 500.0f, -30.0f + 0.5f * static_cast<float>(i), false, G);
    Checksum full;
    full.Add(*d);
    EXPECT_TRUE(d->Overflowed());
    EXPECT_EQ(full.value, 0xaf1cbf1b8e76ee97ull) << "0x" << std::hex << full.value;
}

TEST(HudDrawReference, RandomStatesReproduceTheReferenceBuffers) {
    // Every state comes from this one generator, so an added, removed or reordered draw changes
    // all the states after it and with them the recorded sum.
    Cases r;
    const KORV::DisplayText phases[] = {"STURN", "ACQ", "HDG", "PREFNL", "CAPT", "OGS", "FLARE", "FNLFLR", "WOW", ""};
    const KORV::DisplayText gear[] = {"GEAR", "/GR//", "GR-DN", "", "]^~{}|"};
    Checksum s;
    for (int i = 0; i < 600; ++i) {
        Config c;
        for (Visibility* v : {&c.showBoresight, &c.showHorizon, &c.showPitchScales, &c.showRunwayOverlay,
                              &c.showTaemPhase, &c.showCss, &c.showAirspeedTape, &c.showAltitudeTape,
                              &c.showDigitalAirspeed, &c.showDigitalAltitude, &c.showRolloutSpeed,
                              &c.showFlareIndicator, &c.showOGSIndicator, &c.showGuidance, &c.showNormalAcceleration,
                              &c.showGearStatus, &c.showVelocityVector, &c.showSpeedbrake, &c.showGlideslopeIndicator})
            *v = r.Shown(0.7f);
        // Both branches take one draw, so the choice does not shift what follows. One state in ten
        // or so may pass straight up or down, beyond 90 degrees.
        c.pitch = r.Chance(0.1f) ? r.Uniform(-100.0f, 100.0f) : r.Uniform(-40.0f, 40.0f);
        c.roll = r.Uniform(-180.0f, 180.0f);
        // Braces guarantee evaluation from left to right, so x takes the earlier draw and y the
        // later.
        c.velocityVector = {r.Uniform(-1300.0f, 1300.0f), r.Uniform(-1300.0f, 1300.0f)};
        c.guidance = {r.Uniform(-700.0f, 700.0f), r.Uniform(-700.0f, 700.0f)};
        // The divisors here and below must match the lengths of the two arrays; a larger one would
        // read past the end.
        c.taemPhase = phases[r.gen() % 10];
        c.gearStatus = gear[r.gen() % 5];
        // Fully caged states skip the second draw, so the number of draws differs between states,
        // though the sequence as a whole stays fixed.
        c.velocityVectorIsCaged = r.Chance(0.3f) ? 1.0f : r.Uniform(0.0f, 1.0f);
        c.speedbrakeCommand = r.Uniform(0.0f, 1.0f);
        c.speedbrakeActual = r.Uniform(0.0f, 1.0f);
        c.altitude = r.Uniform(-60.0f, 40000.0f);
        c.altitudeIsRadar = r.Chance(0.5f);
        c.rolloutSpeedIsGroundSpeed = r.Chance(0.5f);
        c.airspeed = r.Uniform(-5.0f, 420.0f);
        c.groundspeed = r.Uniform(0.0f, 420.0f);
        c.flareAngle = r.Uniform(-0.6f, 0.05f);
        c.normalAcceleration = r.Uniform(-14.0f, 14.0f);
        c.glideslopeIndicator = r.Uniform(-2.0f, 2.0f);
        const bool runway = r.Chance(0.8f);
        // Built even when the runway is not passed on, so that the draws it takes are used up
        // either way.
        const Matrix4x4 m =
            RunwayFrom({r.Uniform(-3000.0f, 3000.0f), r.Uniform(2.0f, 6000.0f), r.Uniform(-45000.0f, 9000.0f)},
                       {r.Uniform(-15.0f, 10.0f), r.Uniform(-40.0f, 40.0f), r.Uniform(-60.0f, 60.0f)});
        s.Int(static_cast<std::int64_t>(Frame(c, runway ? &m : nullptr)));
    }
    EXPECT_EQ(s.value, 0xec6957ab936175feull) << "0x" << std::hex << s.value;
}

TEST(HudDrawReference, MeshStreamsOverASequenceOfFrames) {
    // The display's mesh after each frame of a run whose triangle count rises and
    // falls: all 768 vertices and texture coordinates (those past the frame's
    // count keep what earlier frames left there), the index list and the bounds.
    engine::World world;
    engine::Object& eye = world.CreateObject("Eye");
    engine::Object& object = world.CreateObject("HUD", &eye.transform());
    object.AddComponent<engine::MeshFilter>();
    auto& hud = object.AddComponent<HudBehaviour>();
    Config c = AllShown();
    c.showRunwayOverlay = Visibility::off;
    Checksum s;
    // One component and one mesh serve all 60 frames, so the sum depends on their order, unlike
    // the tests above where each frame begins with a new drawing.
    for (int i = 0; i < 60; ++i) {
        const float t = static_cast<float>(i);
        c.pitch = -30.0f + 1.1f * t;
        c.roll = 40.0f * std::sin(0.2f * t);
        c.altitude = 12000.0f - 197.0f * t;
        c.airspeed = 300.0f - 1.7f * t;
        // On for 7 frames and off for 7, while the altitude tape changes every 11, so the two
        // drift against each other and the triangle count moves both ways.
        c.showPitchScales = (i / 7) % 2 == 0 ? Visibility::on : Visibility::off;
        c.showAltitudeTape = (i / 11) % 2 == 0 ? Visibility::on : Visibility::off;
        hud.SetConfig(c);
        hud.DrawFrame();
        const engine::Mesh& mesh = *hud.HudMesh();
        s.Int(mesh.vertexCount());
        // Goes over the whole array, not just the part in use, so clearing or shrinking the unused
        // tail would change the sum even though the picture stays the same.
        for (const Vector3& v : mesh.vertices()) {
            s.Float(v.x);
            s.Float(v.y);
            s.Float(v.z);
        }
        for (const Vector2& uv : mesh.uv()) {
            s.Float(uv.x);
            s.Float(uv.y);
        }
        for (const std::int32_t k : mesh.GetIndices(0)) s.Int(k);
        const engine::Bounds& b = mesh.bounds();
        // The bounds are hashed each frame too, so a change in how or when they are recomputed
        // shows even if the vertices agree.
        for (const float f : {b.center.x, b.center.y, b.center.z, b.extents.x, b.extents.y, b.extents.z}) s.Float(f);
    }
    EXPECT_EQ(s.value, 0xd038735d72bebeb9ull) << "0x" << std::hex << s.value;
}

}  // namespace
