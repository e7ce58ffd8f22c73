#include "cockpit/HudSymbology.h"

#include <cstdint>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

#include "cockpit/CockpitVehicle.h"
#include "engine/core/Log.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace KORV {

namespace {

using engine::Vector2;
using engine::Vector3;
using Config = HudBehaviour::HudConfig;
using Text = HudSymbology::Text;

constexpr float G = HudDrawing::GlyphUnit;
constexpr float kDegToRad = 0.017453292f;
constexpr float kProjection = HudDrawing::ProjectionDistance;
constexpr bool kSmall = false;
constexpr bool kLarge = true;

bool Lit(HudBehaviour::ElementVisibility v) { return static_cast<bool>(v); }

// Truncation toward zero that stays defined for any float (NaN reads 0, huge
// values stop at the int range).
// A tape's value held within +-1e9, where every label it draws is an int; NaN stays
// NaN (the tape then draws nothing).
float TapeValue(float v) {
    constexpr float kLimit = 1e9f;
    if (v != v) return v;
    return v > kLimit ? kLimit : (v < -kLimit ? -kLimit : v);
}

int Truncate(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483520;
    if (v <= -2147483520.0f) return -2147483520;
    return static_cast<int>(v);
}

// Texts are put together from literal pieces and decimal integers, the integers
// written as printf's %d writes them: a minus sign for a negative number, then the
// digits without leading zeros. Anything past the text's room (23 characters) is
// cut off.
void Append(Text& t, std::string_view piece) {
    constexpr int room = static_cast<int>(sizeof t.chars) - 1;
    for (const char ch : piece) {
        if (t.length >= room) return;
        t.chars[t.length++] = ch;
    }
}

void Append(Text& t, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Append(t, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

template <class... Pieces>
Text Compose(const Pieces&... pieces) {
    Text t;
    (Append(t, pieces), ...);
    return t;
}

// The decimal digits of an integer (with its sign).
Text Decimal(long long value) { return Compose(value); }

float Length(const Text& t) { return static_cast<float>(t.length); }

// One line of the pitch ladder at L degrees (a multiple of 5 in -90..90): its
// label, and how far from the line's centre its glyphs reach (with a unit to
// spare), whatever the roll.
struct LadderMark {
    Text label;
    float reach = 0.0f;
};

// A line's glyph is centred on the line; its label starts to the right, below the
// line for positive angles and above it for negative ones, and advances as small
// text (digits and '-' are not capitals).
constexpr float kLadderLabelRise = 84.375f;
constexpr float LadderLabelStart(const Text& label) { return (41.0f - 6.0f * static_cast<float>(label.length)) * G; }
constexpr float kLadderAdvance = 6.0f;

const LadderMark& LadderMarkAt(int L) {
    static const auto marks = [] {
        std::array<LadderMark, 37> m;
        const auto& table = HudDrawing::GlyphTable();
        // Half-sizes of a glyph in HUD units, as HudDrawing scales its rectangle.
        auto half = [&table](char ch) {
            const auto k = static_cast<std::size_t>(ch) * 4;
            return engine::Vector2{table[k + 2], table[k + 3]} *
                   (HudDrawing::GlyphSize / static_cast<float>(HudDrawing::TextureSize));
        };
        auto far = [](double x, double y, engine::Vector2 h) {
            return std::hypot(std::fabs(x) + h.x, std::fabs(y) + h.y);
        };
        for (int i = 0; i < 37; ++i) {
            const int L = 5 * i - 90;
            LadderMark& mark = m[static_cast<std::size_t>(i)];
            mark.label = Decimal(L);
            double reach = far(0.0, 0.0, half(L == 0 ? '\\' : L > 0 ? ']' : '['));
            if (L != 0) {
                double x = LadderLabelStart(mark.label);
                for (const char ch : mark.label.view()) {
                    reach = std::max(reach, far(x, kLadderLabelRise, half(ch)));
                    x += kLadderAdvance * G;
                }
            }
            mark.reach = static_cast<float>(reach) + 1.0f;
        }
        return m;
    }();
    return marks[static_cast<std::size_t>((L + 90) / 5)];
}

void DrawStatus(HudDrawing& d, const Config& c) {
    if (Lit(c.showBoresight)) d.DrawSymbol('+', 0.0f, 699.90924f, kSmall, G);
    if (Lit(c.showCss)) d.DrawText("css", -803.25006f, -1271.8125f, kSmall, G);
    if (Lit(c.showTaemPhase)) d.DrawText(c.taemPhase.view(), -568.96875f, -1030.8375f, kSmall, G);
    if (Lit(c.showGearStatus)) d.DrawText(c.gearStatus.view(), -502.03125f, 468.5625f, kSmall, G);
    // One dot is 25 G; above the glideslope the pointer moves down.
    if (Lit(c.showGlideslopeIndicator)) d.DrawSymbol('.', 1017.45f, c.glideslopeIndicator * 25.0f * -G, kSmall, G);
    if (Lit(c.showVelocityVector)) {
        if (c.velocityVectorIsCaged == 1.0f) {
            d.DrawSymbol('{', 0.0f, 0.0f, kSmall, G);
        } else {
            d.DrawSymbol('}', c.velocityVector, kSmall, G);
        }
    }
    // The guidance symbol sits relative to the velocity vector.
    if (Lit(c.showGuidance)) d.DrawSymbol('|', c.guidance + c.velocityVector, kSmall, G);

    const bool ogs = Lit(c.showOGSIndicator);
    const bool flare = Lit(c.showFlareIndicator);
    if (!ogs && !flare) return;
    const float roll = c.roll * kDegToRad;
    d.SetTransform(Affine2x3::Rotation(-roll));
    // The velocity vector's place along the rolled horizontal axis.
    const float h = c.velocityVector.x * std::cos(roll) + c.velocityVector.y * std::sin(roll);
    if (ogs) {
        // The mark of the -20 degree flight path.
        d.SetTransform(d.Transform().Offset(h, -std::tan((c.pitch + 20.0f) * kDegToRad) * kProjection, 0.0f));
        d.EmitChar('~', kSmall, G);
    }
    if (flare) {
        d.SetTransform(d.Transform().Offset(h, -std::tan(c.pitch * kDegToRad - c.flareAngle) * kProjection, 0.0f));
        d.EmitChar('~', kSmall, G);
    }
}

void DrawSpeedbrake(HudDrawing& d, const Config& c) {
    if (!Lit(c.showSpeedbrake)) return;
    d.DrawSymbol(',', 337.5f, -1030.8375f, kSmall, G);
    d.DrawSymbol('^', (5.0f + 38.0f * c.speedbrakeCommand) * G, -1129.275f, kSmall, G);
    d.DrawSymbol('_', (5.0f + 38.0f * c.speedbrakeActual) * G, -974.5875f, kSmall, G);
}

void DrawReadouts(HudDrawing& d, const Config& c) {
    if (Lit(c.showDigitalAltitude)) {
        const Text t = HudSymbology::DigitalAltitudeText(c.altitude, c.altitudeIsRadar);
        d.DrawText(t.view(), c.velocityVector.x + 334.6875f, c.velocityVector.y + 133.875f, kLarge, G);
    }
    if (Lit(c.showDigitalAirspeed)) {
        const Text t = Decimal(Truncate(c.airspeed + 0.5f));
        d.DrawText(t.view(), c.velocityVector.x - 334.6875f - 80.0f * Length(t), c.velocityVector.y + 133.875f, kLarge,
                   G);
    }
    if (Lit(c.showNormalAcceleration)) {
        const HudSymbology::NormalAcceleration n = HudSymbology::NormalAccelerationText(c.normalAcceleration);
        d.DrawText(n.whole.view(), (Length(n.whole) - 3.0f) * -6.0f * G - 622.51874f, -133.875f, kSmall, G);
        d.DrawSymbol('`', -418.6125f, -133.875f, kSmall, G);
        const Text tenth = Decimal(n.tenth);
        d.DrawText(tenth.view(), -355.33124f, -133.875f, kSmall, G);
        d.DrawSymbol('g', -277.9875f, -133.875f, kSmall, G);
    }
    if (Lit(c.showRolloutSpeed)) {
        const float v = c.rolloutSpeedIsGroundSpeed ? c.groundspeed : c.airspeed;
        const Text t = Decimal(Truncate(v + 0.5f));
        d.DrawText(t.view(), Length(t) * -8.0f * G - 200.81252f, 900.7218f, kLarge, G);
        if (c.rolloutSpeedIsGroundSpeed) d.DrawSymbol('G', -763.3125f, 900.7218f, kLarge, G);
    }
}

void DrawRunway(HudDrawing& d, const Config& c, const engine::Matrix4x4* runwayToHud) {
    if (!Lit(c.showRunwayOverlay) || !runwayToHud) return;
    Vector3 p[HudSymbology::RunwayPointCount];
    for (int i = 0; i < HudSymbology::RunwayPointCount; ++i)
        p[i] = runwayToHud->MultiplyPoint3x4(HudSymbology::RunwayOutline[i]);
    d.DrawLine(p[0], p[1], kProjection);
    d.DrawLine(p[1], p[2], kProjection);
    d.DrawLine(p[2], p[3], kProjection);
    d.DrawLine(p[3], p[0], kProjection);
    d.DrawLine(p[4], p[5], kProjection);
    for (const int i : {4, 5}) {
        if (p[i].z > 1.0f) d.DrawSymbol('@', p[i].x / p[i].z * kProjection, p[i].y / p[i].z * kProjection, kSmall, G);
    }
}

void DrawPitchLadder(HudDrawing& d, const Config& c) {
    const bool scales = Lit(c.showPitchScales);
    if (!Lit(c.showHorizon) && !scales) return;
    const Affine2x3 rolled = Affine2x3::Rotation(-c.roll * kDegToRad);
    d.SetTransform(rolled);
    HudSymbology::LadderLine lines[HudSymbology::MaxLadderLines];
    const int count = HudSymbology::PitchLadder(c.pitch, scales, lines);
    for (int i = 0; i < count; ++i) {
        const int L = lines[i].pitchAngle;
        const LadderMark& mark = LadderMarkAt(L);
        d.SetTransform(d.Transform().Offset(0.0f, lines[i].offset, 0.0f));
        // Most lines of the ladder lie beyond its window: those are passed over
        // (their transforms still followed, as drawing them would).
        const engine::Vector2 centre{d.Transform().tx, d.Transform().ty};
        const engine::Vector2 reach{mark.reach, mark.reach};
        const bool shown = !d.ClipsAway(centre - reach, centre + reach);
        if (L == 0) {
            if (shown) d.EmitChar('\\', kSmall, G);
            continue;
        }
        if (shown) d.EmitChar(L > 0 ? ']' : '[', kSmall, G);
        const float dy = L > 0 ? -kLadderLabelRise : kLadderLabelRise;
        d.SetTransform(d.Transform().Translate(LadderLabelStart(mark.label), dy));
        for (const char ch : mark.label.view()) {
            if (shown) d.EmitChar(ch, kSmall, G);
            d.SetTransform(d.Transform().Translate(kLadderAdvance * G, 0.0f));
        }
    }
}

void DrawTape(HudDrawing& d, const HudSymbology::TapeEntry* entries, int count) {
    for (int i = 0; i < count; ++i) d.DrawText(entries[i].text.view(), entries[i].x, entries[i].y, kSmall, G);
}

void DrawAltitudeTape(HudDrawing& d, const Config& c) {
    if (!Lit(c.showAltitudeTape)) return;
    d.DrawSymbol('=', 903.65625f, 0.0f, kSmall, G);
    HudSymbology::TapeEntry entries[HudSymbology::MaxTapeEntries];
    DrawTape(d, entries, HudSymbology::AltitudeTape(c.altitude, entries));
}

void DrawAirspeedTape(HudDrawing& d, const Config& c) {
    if (!Lit(c.showAirspeedTape)) return;
    d.DrawSymbol('=', -903.65625f, 0.0f, kSmall, G);
    HudSymbology::TapeEntry entries[HudSymbology::MaxTapeEntries];
    DrawTape(d, entries, HudSymbology::AirspeedTape(c.airspeed, entries));
}

}  // namespace

const engine::Vector3 HudSymbology::RunwayOutline[RunwayPointCount] = {
    {-164.04199f, 0.0f, -7500.0f}, {164.04199f, 0.0f, -7500.0f}, {164.04199f, 0.0f, 7500.0f},
    {-164.04199f, 0.0f, 7500.0f},  {0.0f, 0.0f, -6500.0f},       {0.0f, 0.0f, -15000.0f},
};

Text HudSymbology::DigitalAltitudeText(float altitude, bool radar) {
    const int a = Truncate(altitude + 0.5f);
    const char* suffix = radar ? "R" : "";
    if (a <= 40) return Compose(static_cast<long long>(a), suffix);
    if (a < 400) return Compose(static_cast<long long>((a + 9) / 10), "0", suffix);
    if (a < 1000) return Compose(static_cast<long long>((a + 90) / 100), "00", suffix);
    // In steps of 200 ft; a is at most about 2.1e9 so a + 190 stays in range.
    return Compose((static_cast<long long>(a) + 190) / 200 * 2, "00", suffix);
}

HudSymbology::NormalAcceleration HudSymbology::NormalAccelerationText(float g) {
    const float v = std::fabs(g) + 0.05f;
    NormalAcceleration n;
    const int whole = Truncate(v);
    n.tenth = Truncate(v * 10.0f) % 10;
    if (g < 0.0f) {
        n.whole = Compose(whole < 10 ? " -" : "-", static_cast<long long>(whole));
    } else {
        n.whole = Compose(whole < 10 ? "  " : " ", static_cast<long long>(whole));
    }
    return n;
}

Text HudSymbology::AltitudeTapeLabel(int a) {
    if (a % 5000 == 0) return Compose(static_cast<long long>(a / 1000), "k");
    if (a % 1000 == 0) return Decimal(a / 1000);
    return Compose("-");
}

Text HudSymbology::AirspeedTapeLabel(int a) {
    if (a % 10 != 0) return Compose("-  ");
    return Decimal(a);
}

int HudSymbology::AltitudeTape(float altitudeIn, TapeEntry (&out)[MaxTapeEntries]) {
    int n = 0;
    // Beyond any flight the tape stands still at its end, so that its labels stay integers.
    const float altitude = TapeValue(altitudeIn);
    const int base = Truncate(altitude / 500.0f);
    for (int i = -5; i <= 5; ++i) {
        const int a = static_cast<int>((static_cast<int64_t>(i) + base) * 500);
        // 500 ft is 25 G, higher altitudes up.
        const float y = (static_cast<float>(a) - altitude) / 500.0f * 25.0f * G;
        if (!(y > -1125.0f && y < 1125.0f)) continue;
        TapeEntry& e = out[n++];
        e.text = AltitudeTapeLabel(a);
        e.x = 816.6375f - (6.0f * Length(e.text) - 6.0f) * G;
        e.y = y;
    }
    return n;
}

int HudSymbology::AirspeedTape(float airspeedIn, TapeEntry (&out)[MaxTapeEntries]) {
    int n = 0;
    const float airspeed = TapeValue(airspeedIn);
    const int base = static_cast<int>(static_cast<int64_t>(Truncate(airspeed / 10.0f)) * 10);
    for (int o = -25; o <= 25; o += 5) {
        const int a = o + base;
        // 5 knots is 25 G, higher speeds down.
        const float y = (static_cast<float>(a) - airspeed) / 5.0f * 25.0f * -G;
        if (!(y > -1125.0f && y < 1125.0f)) continue;
        TapeEntry& e = out[n++];
        e.text = AirspeedTapeLabel(a);
        e.x = -816.6375f - 6.0f * Length(e.text) * G + 253.125f;
        e.y = y;
    }
    return n;
}

int HudSymbology::PitchLadder(float pitch, bool scales, LadderLine (&out)[MaxLadderLines]) {
    int n = 0;
    const int range = scales ? 90 : 0;
    for (int k = -range; k <= range; k += 5) {
        const int L = -k;  // the pitch angle the line marks
        const float degrees = pitch + static_cast<float>(k);
        // Between 27 and 333 degrees the cosine is below 0.89 (0.9 is near 25.8
        // degrees), far from the threshold: no need to work it out.
        const float distance = std::fabs(degrees);
        if (distance >= 27.0f && distance <= 333.0f) continue;
        const float e = degrees * kDegToRad;
        if (!(std::cos(e) > 0.9f)) continue;
        if (L != 0 && !scales) continue;
        out[n++] = {L, -std::tan(e) * kProjection};
    }
    return n;
}

void HudSymbology::DrawElements(HudDrawing& d, const Config& c, const engine::Matrix4x4* runwayToHud) {
    // 1. Unclipped: status symbols, speedbrake, readouts.
    DrawStatus(d, c);
    DrawSpeedbrake(d, c);
    DrawReadouts(d, c);
    // 2. The runway inside x -850..850, y -1200..1200.
    d.SetClipping(ClipEdge::X_MIN, -85.0f);
    d.SetClipping(ClipEdge::X_MAX, 85.0f);
    d.SetClipping(ClipEdge::Y_MIN, -120.0f);
    d.SetClipping(ClipEdge::Y_MAX, 120.0f);
    DrawRunway(d, c, runwayToHud);
    d.ResetClipping(ClipEdge::NONE);
    // 3. Horizon and ladder inside x -1200..1200, y -850..850.
    d.SetClipping(ClipEdge::Y_MIN, -85.0f);
    d.SetClipping(ClipEdge::Y_MAX, 85.0f);
    d.SetClipping(ClipEdge::X_MIN, -120.0f);
    d.SetClipping(ClipEdge::X_MAX, 120.0f);
    DrawPitchLadder(d, c);
    // 4. Tapes inside y -750..750, open sideways.
    d.ResetClipping(ClipEdge::X_MIN);
    d.ResetClipping(ClipEdge::X_MAX);
    d.SetClipping(ClipEdge::Y_MIN, -75.0f);
    d.SetClipping(ClipEdge::Y_MAX, 75.0f);
    DrawAltitudeTape(d, c);
    DrawAirspeedTape(d, c);
}

// ---- The display's frame ----

void HudBehaviour::Awake() {
    if (!mMesh) {
        mMesh = std::make_shared<engine::Mesh>("HUD");
        mMesh->MarkDynamic();
    }
    if (auto* filter = object().GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(mMesh);
}

void HudBehaviour::LateUpdate() { DrawFrame(); }

bool HudBehaviour::RunwayToHud(engine::Matrix4x4& out) const {
    const ICockpitVehicle* orbiter = mOrbiter.get();
    const engine::Matrix4x4* runwayInverse = orbiter ? orbiter->RunwayMatrixInverse() : nullptr;
    if (!runwayInverse) return false;
    const engine::Transform* eye = PilotPOVTransform.get();
    if (!eye && isActiveAndEnabled()) eye = transform().parent();
    if (!eye) return false;
    out = TiltMatrix * eye->worldToLocalMatrix() * *runwayInverse;
    return true;
}

void HudBehaviour::DrawFrame() {
    ElementVisibility::UpdateBlink();
    mDrawing.BeginFrame();
    engine::Matrix4x4 runway;
    const bool seesRunway = RunwayToHud(runway);
    HudSymbology::DrawElements(mDrawing, mHudConfig, seesRunway ? &runway : nullptr);

    if (!mMesh) {
        mMesh = std::make_shared<engine::Mesh>("HUD");
        mMesh->MarkDynamic();
    }
    // All 768 vertices (those past the count are stale and not referenced).
    const auto count = static_cast<std::size_t>(mDrawing.VertexCount());
    const std::span<const std::int32_t> indices(mDrawing.Indices().data(), count);
    if (mMesh->id() == mMeshId && mMesh->version() == mMeshVersion) {
        // The mesh is as the last frame left it, a copy of the buffers: only the
        // vertices written this frame differ, and the index list (always the
        // first `count` vertices in order) only when the count does.
        mMesh->UpdateVertices(0, std::span<const engine::Vector3>(mDrawing.Vertices().data(), count));
        mMesh->UpdateUVs(0, 0, std::span<const engine::Vector2>(mDrawing.UVs().data(), count));
        if (count != mMeshIndexCount) mMesh->SetTriangles(indices);
    } else {
        mMesh->SetVertices(mDrawing.Vertices());
        mMesh->SetUVs(0, mDrawing.UVs());
        mMesh->SetTriangles(indices);
    }
    mMeshId = mMesh->id();
    mMeshVersion = mMesh->version();
    mMeshIndexCount = count;

    if (!isActiveAndEnabled()) return;  // not on a live object: nothing to place
    static const engine::Quaternion tilt = engine::Quaternion::Euler(5.0f, 0.0f, 0.0f);
    transform().SetLocalPosition({0.0f, -699.9093f, 8000.0f});
    transform().SetLocalRotation(tilt);
}

// ---- Pictures ----

namespace {

struct PictureDevice {
    std::unique_ptr<engine::GLBackend> backend;
    std::string failure;
    std::shared_ptr<engine::Material> material;
    engine::Mesh mesh{"HUD picture"};
};

}  // namespace

std::shared_ptr<engine::Texture2D> HudSymbology::RenderPicture(const Config& c, const engine::Matrix4x4* runwayToHud,
                                                               std::string* error) {
    static std::mutex mutex;
    static PictureDevice device;
    const std::lock_guard<std::mutex> lock(mutex);
    auto fail = [error](const std::string& why) -> std::shared_ptr<engine::Texture2D> {
        if (error) *error = why;
        return nullptr;
    };
    if (!device.backend) {
        if (!device.failure.empty()) return fail(device.failure);
        std::string why;
        device.backend = engine::GLBackend::Create(&why);
        if (!device.backend) {
            device.failure = "no GL context for the HUD picture: " + why;
            return fail(device.failure);
        }
    }
    if (!device.material) {
        std::string why;
        auto font = HudFontTexture(&why);
        if (!font) return fail("HUD font: " + why);
        device.material = std::make_shared<engine::Material>("Unlit/Texture");
        device.material->SetName("HUD");
        device.material->SetMainTexture(font);
        device.material->SetColor(engine::Color{0.2f, 1.0f, 0.3f, 1.0f});
    }

    // The record drawn into buffers of its own.
    auto drawing = std::make_unique<HudDrawing>();
    drawing->BeginFrame();
    DrawElements(*drawing, c, runwayToHud);
    device.mesh.SetVertices(drawing->Vertices());
    device.mesh.SetUVs(0, drawing->UVs());
    device.mesh.SetTriangles(
        std::span<const std::int32_t>(drawing->Indices().data(), static_cast<std::size_t>(drawing->VertexCount())));

    engine::CameraRenderInfo info;
    info.width = PictureSize;
    info.height = PictureSize;
    info.view = engine::Matrix4x4::identity();
    info.projection = engine::Matrix4x4::Ortho(-PictureHalfExtent, PictureHalfExtent, -PictureHalfExtent,
                                               PictureHalfExtent, -1.0f, 1.0f);
    info.clearFlags = engine::CameraClearFlags::SolidColor;
    info.backgroundColor = engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    device.backend->BeginCamera(info);
    engine::DrawCall draw;
    draw.mesh = &device.mesh;
    draw.material = device.material.get();
    device.backend->Draw(draw);
    device.backend->EndCamera();

    auto out = std::make_shared<engine::Texture2D>(device.backend->lastScreenImage());
    // Opaque picture: blending leaves partial alpha at the strokes' edges.
    for (engine::Color32& p : out->mutablePixels()) p.a = 255;
    out->Apply();
    return out;
}

bool WriteHudPng(const HudBehaviour& hud, const std::string& path, std::string* error) {
    engine::Matrix4x4 runway;
    const bool seesRunway = hud.RunwayToHud(runway);
    const auto picture = HudSymbology::RenderPicture(hud.Config(), seesRunway ? &runway : nullptr, error);
    return picture && picture->SavePNG(path, error);
}

}  // namespace KORV
