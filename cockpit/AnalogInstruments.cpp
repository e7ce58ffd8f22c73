/*
 * Keeps one flight record current and shows it in two ways: as rotations of model transforms and
 * as eight drawn tapes. Update passes the frame time to Advance, which fills Current either from
 * the orbiter or by blending between random records, then turns the attitude balls and ticker
 * disks. Render reads the same Current, works out for each tape where its labels and its zero line
 * fall, and leaves the drawing to DrawTape. Advance is the place where Current changes, so the
 * tapes and the turned parts agree once it has run.
 */
#include "cockpit/AnalogInstruments.h"

#include <string>

#include "cockpit/CockpitVehicle.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace KORV {

using engine::Culture;
using engine::Format;
using engine::Quaternion;
using Align = GlyphRenderBehaviour::HorizontalAlignment;

// Last keeps its initial record, so the first ten seconds of the animation move from that record
// to the first random one.
void OrbiterAnalogInstrumentRenderBehaviour::Start() { Next = Instruments::PrimaryFlightDisplay::GenerateRandom(); }

void OrbiterAnalogInstrumentRenderBehaviour::Update() { Advance(engine::Time::deltaTime()); }

// The right-most factor acts first: heading about y, then roll about z, then pitch about x. Three
// separate products fix this order, whatever order Euler uses for its own three angles.
Quaternion OrbiterAnalogInstrumentRenderBehaviour::AttitudeRotation(const Instruments::PrimaryFlightDisplay& pfd) {
    return Quaternion::Euler(pfd.Pitch, 0.0f, 0.0f) * Quaternion::Euler(0.0f, 0.0f, pfd.Roll + 180.0f) *
           Quaternion::Euler(0.0f, pfd.Heading + 180.0f, 0.0f);
}

// The tilt about x is constant; only the turn about z follows the heading.
Quaternion OrbiterAnalogInstrumentRenderBehaviour::TickerDiskRotation(const Instruments::PrimaryFlightDisplay& pfd) {
    return Quaternion::Euler(-14.765f, 0.0f, pfd.Heading);
}

void OrbiterAnalogInstrumentRenderBehaviour::Advance(float deltaTime) {
    if (!Animate) {
        if (const ICockpitVehicle* orbiter = Orbiter.get()) {
            // If the orbiter is gone, Current is left as it was and the faces freeze on the last
            // record.
            Current = orbiter->CollectPrimaryFlightDisplay();
        } else if (!mMissingOrbiterLogged) {
            // Never cleared again, so the error is logged once per component and not at every
            // frame.
            mMissingOrbiterLogged = true;
            engine::Log::Error(name() + ": no orbiter to show (Animate is off); the instruments keep their record");
        }
    } else {
        CurrentTime += deltaTime;
        // A loop and not a single test, because one long frame can span several legs: 25 s from
        // zero leaves 5 s after two new targets, a blend of 0.5. At exactly 10 s the blend is 1,
        // which is Next itself.
        while (CurrentTime > 10.0f) {
            CurrentTime -= 10.0f;
            // The old target becomes the new start, so the values do not jump when a leg ends.
            Last = Next;
            Next = Instruments::PrimaryFlightDisplay::GenerateRandom();
        }
        Current = Instruments::PrimaryFlightDisplay::Lerp(Last, Next, CurrentTime * 0.1f);
    }

    const Quaternion attitude = AttitudeRotation(Current);
    for (engine::Transform* t : AttitudeIndicator)
        if (t) t->SetLocalRotation(attitude);
    const Quaternion disk = TickerDiskRotation(Current);
    for (engine::Transform* t : FDpriTickerDisk)
        if (t) t->SetLocalRotation(disk);
}

namespace {

// One tape of the face: its value, label step and the pattern of its labels.
struct TapeSpec {
    const char* title;
    Align grid;
    float step;
    // Height on the face between two neighbouring labels, which are one step of the value apart.
    float spacing;
    // Marks per label step.
    int subdivisions;
    float x, y, w, h;
    const char* format;
    bool thousands;  // labels in thousands of the value
};

}  // namespace

void OrbiterAnalogInstrumentRenderBehaviour::Render() {
    const Instruments::PrimaryFlightDisplay& pfd = Current;
    const TapeSpec tapes[] = {
        {"DEG", Align::RIGHT, 5.0f, 0.2f, 5, -0.96f, -0.7f, 0.15f, 1.6f, "{0:0}", false},
        {"FPS2", Align::RIGHT, 0.5f, 0.2f, 5, -0.79f, -0.9f, 0.18f, 1.8f, "{0:0.0}", false},
        {"M/FPS", Align::LEFT, 0.2f, 0.2f, 2, -0.59f, -0.9f, 0.25f, 1.8f, "{0:0.0}", false},
        {"KT", Align::RIGHT, 5.0f, 0.2f, 5, -0.32f, -0.9f, 0.26f, 1.8f, "{0:0}", false},
        {"FPS2", Align::CENTER, 5.0f, 0.5f, 5, 0.06f, -0.7f, 0.23f, 1.6f, "{0:0}", false},
        {"FPS", Align::CENTER, 50.0f, 0.2f, 3, 0.31f, -0.9f, 0.18f, 1.8f, "{0:0}", false},
        {"FT/NM", Align::CENTER, 5000.0f, 0.2f, 3, 0.5f, -0.9f, 0.28f, 1.8f, "{0:0}k", true},
        {"FT", Align::CENTER, 5000.0f, 0.4f, 3, 0.8f, -0.9f, 0.16f, 1.8f, "{0:0}k", true},
    };
    // Matched to the tapes by index, as are the zero offsets below; a tape added or moved must
    // change in all three arrays.
    const float values[] = {pfd.Alpha,       pfd.Acceleration, pfd.Mach,    pfd.Velocity, pfd.AltitudeDoubleDot,
                            pfd.AltitudeDot, pfd.AltASL,       pfd.Altitude};
    // Zero offsets: the value in label steps times the spacing (the Mach tape's
    // step equals its spacing, so there it is the value itself).
    const float zeroOffsets[] = {
        pfd.Alpha / 5.0f * 0.2f,     pfd.Acceleration * 2.0f * 0.2f,      pfd.Mach,
        pfd.Velocity / 5.0f * 0.2f,  pfd.AltitudeDoubleDot / 5.0f * 0.5f, pfd.AltitudeDot / 50.0f * 0.2f,
        pfd.AltASL * 0.2f / 5000.0f, pfd.Altitude * 0.4f / 5000.0f,
    };

    for (size_t k = 0; k < std::size(tapes); ++k) {
        const TapeSpec& t = tapes[k];
        const float v = values[k];
        // Distance from the nearest label in steps, between -0.5 and 0.5. An Alpha of 12 with step
        // 5 rounds to 10 and gives 0.4, so label 10 is drawn 0.4 * 0.2 = 0.08 below its centred
        // place.
        const float offset = (v - RoundToStep(v, t.step)) / t.step;
        LabelFunction label;
        if (t.thousands) {
            // Row 0 is the label nearest the value and higher rows go down the scale: 23400 rounds
            // to 25, so rows 0 and 1 read 25k and 20k.
            label = [v, format = t.format](int i) {
                return Format(Culture::Invariant(), format,
                              RoundToStep(v * 0.001f, 5.0f) - 5.0f * static_cast<float>(i));
            };
        } else {
            label = [v, step = t.step, format = t.format](int i) {
                return Format(Culture::Invariant(), format, RoundToStep(v, step) - static_cast<float>(i) * step);
            };
        }
        DrawTape(t.title, t.grid, offset, t.spacing, t.subdivisions, zeroOffsets[k], t.x, t.y, t.w, t.h, label);
    }
}

// The window stays still while the scale slides: _offset shifts marks and labels by less than a
// row, and _negOffset places the zero line on its own.
void OrbiterAnalogInstrumentRenderBehaviour::DrawTape(std::string_view _title, HorizontalAlignment _grid, float _offset,
                                                      float _spacing, int _subdivisions, float _negOffset, float _x,
                                                      float _y, float _w, float _h, const LabelFunction& _render) {
    CheckTapeGrid(_grid);
    GlyphPageRecorder pen = Pen();
    const float cx = _x + _w / 2.0f;
    // For an Alpha of 10 the offset is 0.4, so in the window from -0.7 to 0.9 the zero line is at
    // 0.1 - 0.4 = -0.3.
    const float zeroLine = _y + _h / 2.0f - _negOffset;

    pen.SetCharPage(1);
    pen.SetColor(PrimaryColor);
    pen.DrawString(_title, float2x3::Translation(cx, _y - 0.05f), Align::CENTER, 0.6f);

    pen.SetCharPage(3);
    pen.SetColor(PrimaryColor);
    pen.DrawRoundRect(u'2', _x, _y, _w, _h, 0.02f);

    // Rows are drawn past both ends of the window on purpose, and the band can be taller than the
    // window for negative values; this clip cuts both off inside the frame.
    pen.SetClip(_x + 0.02f, _y + 0.02f, _x + _w - 0.02f, _y + _h - 0.02f);
    pen.SetColor(PrimaryColor);
    const float band = _h / 2.0f - _negOffset;
    // Once the value is high enough to push the zero line out at the bottom, the height is zero or
    // negative and there is no band to fill; for Alpha that begins at 20.
    if (band > 0.0f) pen.FillRect(_x, _y, _w, band);

    pen.SetCharPage(1);
    const float hh = _h - 0.1f;
    const int n = LabelRows(hh, _spacing);
    // Spare rows on both sides keep the ends filled while the scale slides: 8 rows give lo = -6
    // and hi = 5.
    const int lo = (-n - 2) / 2 - 1;
    const int hi = (n + 2) / 2;

    // Colour by the side of the zero line, set only when it changes.
    bool primaryNow = true;  // PrimaryColor is current
    // Relies on the pen having PrimaryColor when the loops start; a SetColor added between them
    // without updating primaryNow would leave rows in the wrong colour.
    auto colourFor = [&](float height) {
        const bool primary = height > zeroLine;
        if (primary != primaryNow) {
            pen.SetColor(primary ? PrimaryColor : BackgroundColor);
            primaryNow = primary;
        }
    };

    const float markX = _grid == Align::LEFT ? _x + 0.02f : _grid == Align::CENTER ? cx : _x + _w - 0.02f;
    // Zero subdivisions means no marks, and the test also keeps the division below from dividing
    // by zero.
    if (_subdivisions > 0) {
        const float markStep = _spacing / static_cast<float>(_subdivisions);
        // Covers each label row with its subdivisions, the last row included: lo = -6, hi = 5 and
        // 5 subdivisions run from -30 to 29.
        for (int j = lo * _subdivisions; j <= (hi + 1) * _subdivisions - 1; ++j) {
            const float y = _y + hh / 2.0f - static_cast<float>(j) * markStep - _offset * _spacing;
            colourFor(y);
            pen.DrawString("-", float2x3::Translation(markX, y), _grid, 0.6f);
        }
    }
    for (int i = lo; i <= hi; ++i) {
        const float y = _y + 0.02f + hh / 2.0f - static_cast<float>(i) * _spacing - _offset * _spacing;
        colourFor(y);
        // Calling an empty std::function would throw, so a tape without a label function draws
        // empty strings.
        pen.DrawString(_render ? _render(i) : std::string(), float2x3::Translation(cx, y), Align::CENTER, 0.6f);
    }

    // Drawn last to lie over the labels. The 0.005 line on top of a 0.01 one leaves an edge of
    // 0.0025 above and below, so the index stands out both on the band and off it.
    pen.SetColor(BackgroundColor);
    pen.FillRect(_x + 0.005f, _y + _h / 2.0f - 0.005f, _w - 0.01f, 0.01f);
    pen.SetColor(PrimaryColor);
    pen.FillRect(_x + 0.005f, _y + _h / 2.0f - 0.0025f, _w - 0.01f, 0.005f);
    // The clip fits this window alone and would cut off a title or frame drawn elsewhere.
    pen.ClearClip();
}

}  // namespace KORV
