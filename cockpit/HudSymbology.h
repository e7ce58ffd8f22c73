// What the head-up display draws where: every element that the record makes
// visible, with the primitives and clipping of HudDrawing. Positions in HUD
// units; G = HudDrawing::GlyphUnit.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cockpit/HudBehaviour.h"
#include "cockpit/HudDrawing.h"
#include "engine/core/Math.h"

namespace engine {
class Texture2D;
}

namespace KORV {

class HudSymbology {
public:
    // A short text held without allocation.
    struct Text {
        char chars[24] = {};
        int length = 0;
        std::string_view view() const { return {chars, static_cast<std::size_t>(length)}; }
    };

    // The corners of the runway outline (runway frame, feet; x across, z along
    // the runway) and two points of the extended centreline before the threshold.
    static constexpr int RunwayPointCount = 6;
    static const engine::Vector3 RunwayOutline[RunwayPointCount];

    // Appends every visible element of `c` to `d` (whose frame has begun).
    // `runwayToHud` maps runway points (feet) into the tilted eye frame; without
    // it the runway overlay is left out.
    static void DrawElements(HudDrawing& d, const HudBehaviour::HudConfig& c, const engine::Matrix4x4* runwayToHud);

    // The digital altitude: whole feet below 41, tens up to 399, hundreds up to
    // 999, then hundreds in steps of 200, each rounded up; "R" for a radar altitude.
    static Text DigitalAltitudeText(float altitude, bool radar);
    // The normal-acceleration readout's whole part (right-aligned in three places,
    // with the sign) and tenths digit.
    struct NormalAcceleration {
        Text whole;
        int tenth = 0;
    };
    static NormalAcceleration NormalAccelerationText(float g);
    // The label of the altitude tape at a (feet, a multiple of 500): "10k" at
    // multiples of 5000, "9" at multiples of 1000, "-" otherwise.
    static Text AltitudeTapeLabel(int a);
    // The label of the airspeed tape at a (knots, a multiple of 5).
    static Text AirspeedTapeLabel(int a);

    // One label of a tape: its text and where DrawText starts it.
    struct TapeEntry {
        Text text;
        float x = 0.0f, y = 0.0f;
    };
    static constexpr int MaxTapeEntries = 11;
    // The labels of the tapes that lie within 1125 units of the pointer (before the
    // tapes' clipping); the count written to `out`.
    static int AltitudeTape(float altitude, TapeEntry (&out)[MaxTapeEntries]);
    static int AirspeedTape(float airspeed, TapeEntry (&out)[MaxTapeEntries]);

    // One line of the pitch ladder: the pitch angle it marks (0 is the horizon) and
    // its offset along the rolled vertical axis.
    struct LadderLine {
        int pitchAngle = 0;
        float offset = 0.0f;
    };
    static constexpr int MaxLadderLines = 37;
    // The lines within about 25.8 degrees of the pitch; only the horizon without
    // the scales. The count written to `out`.
    static int PitchLadder(float pitch, bool scales, LadderLine (&out)[MaxLadderLines]);
    // Renders the record offscreen through the GL backend, green on black
    // (nullptr with *error when that fails), PictureSize pixels square covering HUD units
    // -PictureHalfExtent..PictureHalfExtent.
    static constexpr int PictureSize = 1024;
    static constexpr float PictureHalfExtent = 1400.0f;
    static std::shared_ptr<engine::Texture2D> RenderPicture(const HudBehaviour::HudConfig& c,
                                                            const engine::Matrix4x4* runwayToHud,
                                                            std::string* error = nullptr);
};

// Renders the display's current record offscreen through the GL backend (green
// on black, 1024 x 1024 pixels covering HUD units -1400..1400 both ways) and
// writes it as PNG. The runway overlay is drawn when the display can see the
// runway (an orbiter with its navigation). False with *error when no GL context
// can be had, the font is missing or the file cannot be written.
bool WriteHudPng(const HudBehaviour& hud, const std::string& path, std::string* error = nullptr);

}  // namespace KORV
