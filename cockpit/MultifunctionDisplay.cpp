/*
 * Draws the flight instrument page in two parts: a static one recorded once into a mesh, and a
 * moving one recorded anew at each Render from the record Current. Advance sets Current, either
 * copied from the orbiter or blended between two demonstration records, and the drawing steps only
 * read it. PreRender puts the instrument meshes and the baked page down first, and the glyphs of
 * Render follow. The page's drawing operations go through GlyphPageRecorder, which passes them to
 * the screen and, when a log is set, stores a copy. The tapes rely on an agreement between Render,
 * which computes the scroll offset, and TapeLabelSource, which computes the labels: both must
 * round to the same step.
 */
#include "cockpit/MultifunctionDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "cockpit/CockpitVehicle.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"

namespace KORV {

using engine::Color;
using engine::Culture;
using engine::Format;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Type = DrawCommand::DrawCommandType;
using Align = GlyphRenderBehaviour::HorizontalAlignment;

// ---- GlyphPageRecorder ----

void GlyphPageRecorder::Keep(DrawCommand&& command) {
    if (mLog) mLog->push_back(std::move(command));
}

// As in the other recording methods, the screen gets the command first, so a call that throws
// there leaves no entry in the log. The early return saves building a copy that nobody keeps.
void GlyphPageRecorder::SetCharPage(int page) {
    page_.SetCharPage(page);
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::SET_CHAR_PAGE;
    c.code = page;
    Keep(std::move(c));
}

void GlyphPageRecorder::SetColor(Color color) {
    page_.SetColor(color);
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::SET_COLOR;
    c.color0 = color;
    Keep(std::move(c));
}

void GlyphPageRecorder::FillRect(float x, float y, float w, float h) {
    page_.FillRect(x, y, w, h);
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::FILL_RECT;
    c.point0 = {x, y};
    // For a rectangle point1 holds width and height, not the opposite corner; SetClip stores its
    // maximum corner in the same field.
    c.point1 = {w, h};
    Keep(std::move(c));
}

void GlyphPageRecorder::DrawLine(float x0, float y0, float x1, float y1, float lineWidth) {
    page_.DrawLine(x0, y0, x1, y1, lineWidth);
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::DRAW_LINE;
    c.point0 = {x0, y0};
    c.point1 = {x1, y1};
    c.width = lineWidth;
    Keep(std::move(c));
}

void GlyphPageRecorder::DrawString(std::string_view s, const float2x3& m, Align align, float scale) {
    page_.DrawString(s, m, align, scale);
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::DRAW_STRING;
    // The log needs its own string, because the view may point to a temporary that is gone once
    // the caller's statement ends.
    c.text = std::string(s);
    c.matrix = m;
    // The width field is shared: it carries the scale for strings and characters, the line width
    // for lines and the border for round rectangles.
    c.width = scale;
    c.align = align;
    Keep(std::move(c));
}

void GlyphPageRecorder::DrawChar(char16_t ch, const float2x3& m, float scale) {
    page_.DrawChar(ch, m, scale);
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::DRAW_CHAR;
    c.code = static_cast<int32_t>(ch);
    c.matrix = m;
    c.width = scale;
    Keep(std::move(c));
}

void GlyphPageRecorder::PushMatrix(const float2x3& m) {
    page_.PushMatrix(m);
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::PUSH_MATRIX;
    c.matrix = m;
    Keep(std::move(c));
}

void GlyphPageRecorder::PopMatrix() {
    page_.PopMatrix();
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::POP_MATRIX;
    Keep(std::move(c));
}

void GlyphPageRecorder::SetClip(float xMin, float yMin, float xMax, float yMax) {
    page_.SetClip(xMin, yMin, xMax, yMax);
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::SET_CLIP;
    c.point0 = {xMin, yMin};
    c.point1 = {xMax, yMax};
    Keep(std::move(c));
}

void GlyphPageRecorder::ClearClip() {
    page_.ClearClip();
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::CLEAR_CLIP;
    Keep(std::move(c));
}

void GlyphPageRecorder::DrawRoundRect(char16_t ch, float x, float y, float w, float h, float border) {
    page_.DrawRoundRect(ch, x, y, w, h, border);
    if (!mLog) return;
    DrawCommand c;
    c.type = Type::DRAW_ROUNDRECT;
    c.code = static_cast<int32_t>(ch);
    c.point0 = {x, y};
    c.point1 = {w, h};
    c.width = border;
    Keep(std::move(c));
}

// The step must not be zero, as the result would then be NaN.
float RoundToStepHalfEven(float value, float step) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const float q = value / step;
    return step * std::nearbyint(q);
}

namespace {

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;

// A value rounded to an integer, halves to even, written as plain decimal digits.
std::string RoundedDigits(const Culture& culture, float v) {
    const float r = std::nearbyint(v);
    // The bound keeps the conversion to an integer in range; infinities, NaN and huge values take
    // the floating-point format below. Going through the integer also drops the sign of a negative
    // zero, so -0.4 prints as "0".
    if (std::isfinite(r) && std::fabs(r) < 1e15f) return Format(culture, "{0}", static_cast<long long>(r));
    return Format(culture, "{0:0}", r);
}

}  // namespace

// Labels that fit the usable height, rounded halves to even; 0 for a spacing
// that gives no finite count (so a bad spacing draws a bare tape, not a hang).
int LabelRows(float usableHeight, float spacing) {
    // For the tapes of this page the usable height is 0.8, which gives 4 rows at spacing 0.2 and 2
    // rows at 0.4. The limit of 1000 also bounds the loops in DrawTape.
    const float rows = usableHeight / spacing;
    if (!std::isfinite(rows) || std::fabs(rows) > 1000.0f) return 0;
    return static_cast<int>(std::nearbyint(rows));
}

void CheckTapeGrid(GlyphRenderBehaviour::HorizontalAlignment grid) {
    if (grid != Align::LEFT && grid != Align::CENTER && grid != Align::RIGHT) throw std::out_of_range("_grid");
}

// ---- Labels of the four tapes ----

class OrbiterMFDRenderBehaviour::TapeLabelSource {
public:
    TapeLabelSource(const OrbiterMFDRenderBehaviour& owner, float velocityThreshold)
        : Owner(owner), VelocityThreshold(velocityThreshold) {}

    // A reference, so labels follow the record the screen holds at the time of the call. The
    // source must not outlive its screen.
    const OrbiterMFDRenderBehaviour& Owner;
    float VelocityThreshold;

    const Instruments::PrimaryFlightDisplay& pfd() const { return Owner.Current; }
    // The comparison is strict: with the threshold 500 used by Render, 500 is still shown in plain
    // units and 501 is scaled.
    bool Thousands() const { return pfd().Velocity > VelocityThreshold; }

    float VelocityOffset() const {
        const float v = pfd().Velocity;
        if (Thousands()) {
            const float k = v * 0.001f;
            return (k - RoundToStep(k, 0.1f)) / 0.1f;
        }
        // The offset is the distance from the nearest label in label steps, between -0.5 and 0.5.
        // A velocity of 320 rounds to 300, which gives 20 / 50 = 0.4.
        return (v - RoundToStep(v, 50.0f)) / 50.0f;
    }
    std::string VelocityLabel(int i) const {
        const float v = pfd().Velocity;
        const float label = Thousands() ? RoundToStep(v * 0.001f - 0.1f * static_cast<float>(i), 0.2f)
                                        : RoundToStep(v - 50.0f * static_cast<float>(i), 50.0f);
        // A velocity scale has nothing below zero, so those rows stay blank: at 20, row 1 rounds
        // to -50 and yields an empty string.
        if (label < 0.0f) return {};
        return Format(Culture::Invariant(), "{0:0}", label);
    }
    std::string VelocityCenter() const {
        const float v = pfd().Velocity;
        // 499 reads "499.0", while 7530 is above the threshold and reads "7.5".
        return Format(Culture::Invariant(), "{0:0.0}", Thousands() ? v * 0.001f : v);
    }

    std::string AlphaLabel(int i) const {
        // The value is rounded first and whole steps are taken off afterwards, so neighbouring
        // rows differ by exactly one step. At 12 degrees row 0 is 10, row 1 is 5 and row -1 is 15.
        const float label = RoundToStep(pfd().Alpha, 5.0f) - 5.0f * static_cast<float>(i);
        return Format(Culture::Invariant(), "{0:0}", label);
    }
    std::string AlphaCenter() const {
        // Rounding to tenths here settles halves to even before formatting: 12.25 becomes 122.5,
        // then 122, and is shown as "12.2".
        const float v = std::nearbyint(pfd().Alpha * 10.0f) * 0.1f;
        return Format(Culture::Invariant(), "{0:0.0}", v);
    }

    std::string AltitudeLabel(int i) const {
        // Works in thousands with step 5, matching the step of 5000 in Render's offset. An
        // altitude of 23000 gives 23 / 5 = 4.6, rounded to 5, so row 0 reads "25k" and the offset
        // is -0.4. Negative labels are kept, unlike those of the velocity tape.
        const float label = RoundToStep(pfd().Altitude * 0.001f, 5.0f) - 5.0f * static_cast<float>(i);
        return Format(Culture::Invariant(), "{0:0}k", label);
    }
    std::string AltitudeCenter() const {
        const float v = pfd().Altitude;
        // 9999 is still written in full; 12400 becomes "12k".
        if (v > 9999.0f) return Format(Culture::Invariant(), "{0:0}k", v * 0.001f);
        return Format(Culture::Invariant(), "{0:0}", v);
    }

    std::string AltitudeDotLabel(int i) const {
        const float label = RoundToStep(pfd().AltitudeDot, 50.0f) - 50.0f * static_cast<float>(i);
        return Format(Culture::Invariant(), "{0:0}", label);
    }
    std::string AltitudeDotCenter() const {
        const float v = pfd().AltitudeDot;
        return Format(Culture::Invariant(), "{0:0}", v > 1500.0f ? v * 0.001f : v);
    }
};

// ---- Per-frame update ----

void OrbiterMFDRenderBehaviour::Start() { Next = Instruments::PrimaryFlightDisplay::GenerateRandom(); }

void OrbiterMFDRenderBehaviour::Update() { Advance(engine::Time::deltaTime()); }

void OrbiterMFDRenderBehaviour::Advance(float deltaTime) {
    if (!Animate) {
        if (const ICockpitVehicle* orbiter = Orbiter.get()) {
            Current = orbiter->CollectPrimaryFlightDisplay();
        } else if (!mMissingOrbiterLogged) {
            // The flag is never cleared here, so a missing orbiter is reported once per screen
            // rather than at each frame.
            mMissingOrbiterLogged = true;
            engine::Log::Error(name() + ": no orbiter to show (Animate is off); the display keeps its record");
        }
        return;
    }
    CurrentTime += deltaTime;
    // A loop, because one long frame can span several intervals: a time of 25 s runs it twice and
    // leaves 5 s. The remainder is at most 10, which keeps the blend factor below from exceeding
    // 1.
    while (CurrentTime > 10.0f) {
        CurrentTime -= 10.0f;
        // The new interval starts where the old one ended, so the display does not jump. This copy
        // has to come before Next is replaced.
        Last = Next;
        Next = Instruments::PrimaryFlightDisplay::GenerateRandom();
    }
    Current = Instruments::PrimaryFlightDisplay::Lerp(Last, Next, CurrentTime * 0.1f);
}

// ---- Static page ----

void OrbiterMFDRenderBehaviour::Bake() {
    GlyphPageRecorder pen = Pen();
    pen.SetCharPage(0);
    pen.SetColor(BackgroundColor);
    pen.FillRect(-1.0f, -1.0f, 2.0f, 0.2f);

    const size_t n = MenuTitles.size();
    for (size_t i = 0; i < n; ++i) {
        // Spread over -0.8..0.8; a single title sits in the middle.
        const float x = n > 1 ? (2.0f * static_cast<float>(i) / static_cast<float>(n - 1) - 1.0f) * 0.8f : 0.0f;
        // Six titles stand 0.32 apart, and each tab is 0.3 wide, which leaves a gap of 0.02. The
        // tab sides begin at -0.95 - 0.05 = -1, the bottom edge of the page.
        pen.PushMatrix(float2x3::Translation(x, -0.95f));
        pen.SetColor(PrimaryColor);
        pen.DrawLine(-0.15f, -0.05f, -0.15f, 0.035f, 0.0f);
        pen.DrawLine(0.15f, -0.05f, 0.15f, 0.035f, 0.0f);
        pen.DrawLine(-0.15f, 0.035f, 0.15f, 0.035f, 0.0f);
        pen.DrawString(MenuTitles[i], float2x3::Identity, Align::CENTER, 0.5f);
        pen.PopMatrix();
    }
    // The heading and the band's top edge in the menu colour, also without titles.
    pen.SetColor(PrimaryColor);
    pen.DrawString("FLIGHT INSTRUMENT MENU", float2x3::Translation(0.0f, -0.88f), Align::CENTER, 0.5f);
    pen.DrawLine(-1.0f, -0.8f, 1.0f, -0.8f, 0.0f);

    pen.SetColor(kWhite);
    // These windows must agree with the x, y and width passed to DrawTape in Render. Their height
    // is 0.8 and not 0.9, since DrawTape keeps the top 0.1 for the title.
    for (const float x : {-0.92f, -0.72f, 0.52f, 0.72f}) pen.FillRect(x, -0.15f, 0.18f, 0.8f);

    mBakedMesh = GetBakedMesh();
}

// ---- Meshes ----

Matrix4x4 OrbiterMFDRenderBehaviour::ADFMatrix(const Instruments::PrimaryFlightDisplay& pfd) {
    // Only the heading changes the rotation. The scale brings a rose of radius 1.9, as built by
    // RoseMesh, to about 0.124 page units.
    return Matrix4x4::TRS({0.0f, -0.667f, 0.0f}, Quaternion::Euler(pfd.Heading + 90.0f, 270.0f, 90.0f),
                          {0.065f, 0.065f, 0.065f});
}

Matrix4x4 OrbiterMFDRenderBehaviour::ADIDialMatrix() {
    // Turns a mesh lying in its local x-z plane into the page plane. A dial with inner radius 3.25
    // ends up at 0.302, just outside the ball's 0.3.
    return Matrix4x4::TRS({0.0f, 0.35f, 0.0f}, Quaternion::Euler(90.0f, 180.0f, 0.0f), {0.093f, 0.093f, 0.093f});
}

Matrix4x4 OrbiterMFDRenderBehaviour::ADIMatrix(const Instruments::PrimaryFlightDisplay& pfd) {
    // The factors apply from right to left: scale, heading, roll, pitch, then the shift to the
    // ball's place. Rotations do not commute, so another order would tip the ball about the wrong
    // axis. BallMesh picks the visible half with this same matrix. A ball of radius 0.5 is drawn
    // with radius 0.3.
    return Matrix4x4::Translate({0.0f, 0.35f, 0.0f}) * Matrix4x4::Rotate(Quaternion::Euler(-pfd.Pitch, 0.0f, 0.0f)) *
           Matrix4x4::Rotate(Quaternion::Euler(0.0f, 0.0f, pfd.Roll)) *
           Matrix4x4::Rotate(Quaternion::Euler(0.0f, pfd.Heading - 90.0f, 0.0f)) * Matrix4x4::Scale({0.6f, 0.6f, 0.6f});
}

Matrix4x4 OrbiterMFDRenderBehaviour::ADFBkgndMatrix() {
    // The scale is uneven, so a shape meant to look round on the page has to be built through the
    // inverse of this matrix, as WriteCockpitPngs does for its ring.
    return Matrix4x4::TRS({0.0f, -0.4f, 0.0f}, Quaternion::Euler(90.0f, 270.0f, 90.0f), {0.19f, 0.19f, 0.095f});
}

void OrbiterMFDRenderBehaviour::DrawMeshWith(const std::shared_ptr<engine::Material>& material,
                                             const std::shared_ptr<engine::Mesh>& mesh, const Matrix4x4& matrix) {
    if (!material || !mesh) return;
    // The material pass has to be set before the draw, and a pass that cannot be set skips the
    // mesh.
    if (material->SetPass(0)) DrawMesh(*mesh, matrix);
}

// The order of the calls matters because these meshes draw without depth: what comes later covers
// what came before. The ball goes over its dial, and the background mesh goes over the rose, so it
// must leave the rose's area open. The baked page comes last.
void OrbiterMFDRenderBehaviour::PreRender() {
    DrawMeshWith(ADFMaterial, ADFMesh, ADFMatrix(Current));
    DrawMeshWith(ADIDialMaterial, ADIDialMesh, ADIDialMatrix());
    DrawMeshWith(ADIMaterial, ADIMesh, ADIMatrix(Current));
    DrawMeshWith(ADFBkgndMaterial, ADFBkgndMesh, ADFBkgndMatrix());
    DrawMeshWith(mGlyphMaterial, mBakedMesh, Matrix4x4::identity());
}

// ---- Dynamic page ----

void OrbiterMFDRenderBehaviour::Render() {
    GlyphPageRecorder pen = Pen();
    const Instruments::PrimaryFlightDisplay& pfd = Current;
    // The readout numbers follow the current culture, while the tape labels use the invariant one,
    // so their decimal separators can differ.
    const Culture culture = Culture::Current();

    DrawReadout(-0.925f, -0.32f, 0.19f, 0.15f, "KEAS", RoundedDigits(culture, pfd.KEAS));
    DrawReadout(-0.725f, -0.32f, 0.19f, 0.15f, "Beta", Format(culture, "{0:0.0}", pfd.Beta));
    DrawReadout(-0.65f, -0.6f, 0.19f, 0.15f, "Nz", Format(culture, "{0:0.0}g", pfd.Acceleration));

    // Load-factor needle: 0 g straight down, 2 g left, 4 g straight up.
    const float theta = std::clamp(pfd.Acceleration, -1.0f, 4.0f) * -0.25f * kPi + 4.712389f;
    pen.DrawLine(-0.67f, -0.57f, -0.67f + 0.13f * std::cos(theta), -0.57f + 0.13f * std::sin(theta), 0.0f);

    pen.SetCharPage(1);
    pen.SetColor(kWhite);
    pen.DrawString("DAP: Auto", float2x3::Translation(-0.5f, 0.82f), Align::RIGHT, 0.5f);
    pen.DrawString("SB: Auto", float2x3::Translation(-0.5f, 0.76f), Align::RIGHT, 0.5f);
    // Negative angles are shifted by one turn so that the three-digit format needs no sign: -15
    // becomes 345. This suffices for angles above -360.
    const float roll = pfd.Roll < 0.0f ? pfd.Roll + 360.0f : pfd.Roll;
    const float pitch = pfd.Pitch < 0.0f ? pfd.Pitch + 360.0f : pfd.Pitch;
    pen.DrawString(Format(culture, "R {0:000}", roll), float2x3::Translation(0.32f, 0.8f), Align::LEFT, 0.5f);
    pen.DrawString(Format(culture, "P {0:000}", pitch), float2x3::Translation(0.32f, 0.74f), Align::LEFT, 0.5f);
    pen.DrawString(Format(culture, "Y {0:000}", pfd.Heading), float2x3::Translation(0.32f, 0.68f), Align::LEFT, 0.5f);
    pen.DrawString("ATT: LVLH", float2x3::Translation(0.7f, 0.8f), Align::CENTER, 0.5f);

    // The functions given to DrawTape capture this local by reference, which works because
    // DrawTape calls them before it returns and does not keep them.
    const TapeLabelSource labels(*this, 500.0f);
    const float alpha = pfd.Alpha, altitude = pfd.Altitude, altitudeDot = pfd.AltitudeDot;
    DrawTape(
        "M/VI", Align::LEFT, labels.VelocityOffset(), 0.2f, 2, -0.92f, -0.15f, 0.18f, 0.9f,
        [&labels](int i) { return labels.VelocityLabel(i); }, [&labels] { return labels.VelocityCenter(); });
    DrawTape(
        "a", Align::RIGHT, (alpha - RoundToStep(alpha, 5.0f)) / 5.0f, 0.2f, 5, -0.72f, -0.15f, 0.18f, 0.9f,
        [&labels](int i) { return labels.AlphaLabel(i); }, [&labels] { return labels.AlphaCenter(); });
    DrawTape(
        "H", Align::CENTER, (altitude - RoundToStep(altitude, 5000.0f)) / 5000.0f, 0.2f, 3, 0.52f, -0.15f, 0.18f, 0.9f,
        [&labels](int i) { return labels.AltitudeLabel(i); }, [&labels] { return labels.AltitudeCenter(); });
    DrawTape(
        "H", Align::CENTER, (altitudeDot - RoundToStep(altitudeDot, 50.0f)) / 50.0f, 0.4f, 3, 0.72f, -0.15f, 0.18f,
        0.9f, [&labels](int i) { return labels.AltitudeDotLabel(i); },
        [&labels] { return labels.AltitudeDotCenter(); });

    DrawReadoutTitleAbove(0.45f, -0.6f, 0.19f, 0.15f, "KSC15", "124.3");

    pen.ClearClip();
    pen.SetColor(PrimaryColor);
    // The tapes and readouts leave character page 1 and white selected, so both page and colour
    // must be set again for the markers. The flight-path marker sits around the ball's centre at y
    // = 0.35; an angle of attack of 10 degrees lifts it by 0.6 * sin(10) = 0.104.
    pen.SetCharPage(0);
    // Flight-path marker, bank pointer, glide-slope pointer.
    pen.DrawChar(
        u'}',
        float2x3::Translation(0.6f * std::sin(pfd.Beta * kDegToRad), 0.6f * std::sin(pfd.Alpha * kDegToRad) + 0.35f),
        0.5f);
    // The character is scaled, then turned, then moved, so the turn does not affect its place. A
    // bank error of 0.4 shifts it 0.2 to the right; from 0.6 on it rests at the limit of 0.3.
    pen.DrawChar(u'.',
                 float2x3::Translation(std::clamp(pfd.bankError * 0.5f, -0.3f, 0.3f), 0.825f) *
                     float2x3::Rotation(-90.0f) * float2x3::Scale(0.4f),
                 0.0f);
    // The negative factor moves the pointer down for a positive error: 0.2 puts it at 0.35 - 0.1 =
    // 0.25. It stays between 0.05 and 0.65, the height of the ball.
    pen.DrawChar(u'.',
                 float2x3::Translation(0.475f, std::clamp(pfd.glideslopeError * -0.5f, -0.3f, 0.3f) + 0.35f) *
                     float2x3::Scale(0.4f),
                 0.0f);
}

void OrbiterMFDRenderBehaviour::DrawTape(std::string_view _title, HorizontalAlignment _grid, float _offset,
                                         float _spacing, int _subdivisions, float _x, float _y, float _w, float _h,
                                         const LabelFunction& _render, const CenterFunction& _renderCenter) {
    CheckTapeGrid(_grid);
    GlyphPageRecorder pen = Pen();
    const float cx = _x + _w / 2.0f;

    pen.SetCharPage(1);
    pen.SetColor(kWhite);
    pen.DrawString(_title, float2x3::Translation(cx, _y + _h - 0.05f), Align::CENTER, 0.6f);
    const std::string center = _renderCenter ? _renderCenter() : std::string();

    // Set after the title, which lies in the strip above this area and would otherwise be cut off.
    pen.SetClip(_x, _y, _x + _w, _y + _h - 0.1f);
    pen.SetColor(kBlack);

    const float hh = _h - 0.1f;
    const int n = LabelRows(hh, _spacing);
    // The range reaches past the window on both sides, so rows scrolled by up to half a step leave
    // no gap at the edges; the clip removes the surplus. With n = 4 the rows run from -4 to 3,
    // with n = 2 from -3 to 2.
    const int lo = (-n - 2) / 2 - 1;
    const int hi = (n + 2) / 2;

    const float markX = _grid == Align::LEFT ? _x : _grid == Align::CENTER ? cx : _x + _w;
    // Zero subdivisions means no marks, and the test also keeps the division below from dividing
    // by zero.
    if (_subdivisions > 0) {
        const float markStep = _spacing / static_cast<float>(_subdivisions);
        for (int j = lo * _subdivisions; j <= (hi + 1) * _subdivisions - 1; ++j) {
            // Mark i * _subdivisions belongs to label i and gets the same scroll. At velocity 320
            // the offset 0.4 times spacing 0.2 slides the tape down by 0.08, so 300 is below the
            // centre line and 350, row -1, is 0.12 above it.
            const float y = _y + hh / 2.0f - static_cast<float>(j) * markStep - _offset * _spacing;
            pen.DrawString("-", float2x3::Translation(markX, y), _grid, 0.6f);
        }
    }
    for (int i = lo; i <= hi; ++i) {
        const float y = _y + 0.02f + hh / 2.0f - static_cast<float>(i) * _spacing - _offset * _spacing;
        pen.DrawString(_render ? _render(i) : std::string(), float2x3::Translation(cx, y), Align::CENTER, 0.6f);
    }

    pen.SetColor(BackgroundColor);
    // Painted after the labels to hide those passing behind the centre value, and before the value
    // itself, which would otherwise be covered.
    pen.FillRect(_x + 0.005f, _y + hh / 2.0f - 0.04f, _w - 0.01f, 0.08f);
    pen.SetColor(kWhite);
    pen.DrawString(center, float2x3::Translation(cx, _y + hh / 2.0f), Align::CENTER, 0.6f);
    // Without this the clip would cut whatever is drawn next, such as the title of the following
    // tape.
    pen.ClearClip();
}

void OrbiterMFDRenderBehaviour::DrawReadout(float x, float y, float w, float h, std::string_view title,
                                            std::string_view value) {
    GlyphPageRecorder pen = Pen();
    pen.SetCharPage(1);
    pen.SetColor(kWhite);
    pen.FillRect(x, y + h / 2.0f, w, h / 2.0f);
    pen.SetColor(BackgroundColor);
    // The border is what remains of the white rectangle after a fill inset by 0.004 on each side,
    // so the white one must come first.
    pen.FillRect(x + 0.004f, y + h / 2.0f + 0.004f, w - 0.008f, h / 2.0f - 0.008f);
    pen.SetColor(kWhite);
    pen.DrawString(title, float2x3::Translation(x + w / 2.0f - 0.016f, y + h / 4.0f), Align::CENTER, 0.5f);
    pen.DrawString(value, float2x3::Translation(x + w - 0.016f, y + 3.0f * h / 4.0f), Align::RIGHT, 0.5f);
}

// Mirrors DrawReadout vertically: the box fills the lower h / 2, and the two text heights of h / 4
// and 3h / 4 change places.
void OrbiterMFDRenderBehaviour::DrawReadoutTitleAbove(float x, float y, float w, float h, std::string_view title,
                                                      std::string_view value) {
    GlyphPageRecorder pen = Pen();
    pen.SetCharPage(1);
    pen.SetColor(kWhite);
    pen.FillRect(x, y, w, h / 2.0f);
    pen.SetColor(BackgroundColor);
    pen.FillRect(x + 0.004f, y + 0.004f, w - 0.008f, h / 2.0f - 0.008f);
    pen.SetColor(kWhite);
    pen.DrawString(title, float2x3::Translation(x + w / 2.0f - 0.016f, y + 3.0f * h / 4.0f), Align::CENTER, 0.5f);
    pen.DrawString(value, float2x3::Translation(x + w - 0.016f, y + h / 4.0f), Align::RIGHT, 0.5f);
}

}  // namespace KORV
