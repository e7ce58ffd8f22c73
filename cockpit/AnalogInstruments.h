// The analog instrument faces of the cockpit: eight vertical scale tapes (angle
// of attack, load factor, Mach, velocity, vertical acceleration, vertical
// speed, altitude above sea level, altitude) drawn with the glyph renderer, and
// the attitude indicator balls and ticker disks of the cockpit model, turned
// every frame from the record Current.
//
// Each tape has a solid band below its zero line; marks and labels above the
// zero line are drawn in PrimaryColor, those on the band in BackgroundColor.
// Current comes from the orbiter or from the same demonstration animation as
// the multifunction display page. The landing experience finds this component
// on the object named "AnalogRenderer" and reads Current and Orbiter.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cockpit/GlyphRenderBehaviour.h"
#include "cockpit/MultifunctionDisplay.h"
#include "cockpit/PrimaryFlightDisplay.h"
#include "engine/core/Math.h"
#include "engine/runtime/Handle.h"

namespace engine {
class Transform;
}

namespace KORV {

class ICockpitVehicle;

class OrbiterAnalogInstrumentRenderBehaviour : public GlyphRenderBehaviour {
public:
    using LabelFunction = std::function<std::string(int)>;

    // Frames, titles, marks and labels above the zero line, the zero band, the index line.
    engine::Color PrimaryColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Marks and labels below the zero line, the edge of the index line.
    engine::Color BackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Attitude indicator balls and ticker disks, turned every frame (null entries are skipped).
    std::vector<engine::Transform*> AttitudeIndicator;
    std::vector<engine::Transform*> FDpriTickerDisk;
    // Held for the scene; not moved here.
    std::vector<engine::Transform*> FDpriTickerNeedle;
    // Source of the live record (needed when Animate is off).
    engine::Handle<ICockpitVehicle> Orbiter;
    // Demonstration mode instead of the orbiter's record.
    bool Animate = true;
    float CurrentTime = 0.0f;
    Instruments::PrimaryFlightDisplay Last;
    Instruments::PrimaryFlightDisplay Current;
    Instruments::PrimaryFlightDisplay Next;

    // When set, every command the face records is copied here as well.
    DrawCommandLog* CommandLog = nullptr;

    void Start() override;
    void Update() override;
    // The per-frame update with an explicit frame time.
    void Advance(float deltaTime);

    // One tape in the window (x, y, w, h): title below it, rounded frame, the
    // solid band below the value zero (_negOffset below the window's centre
    // line), marks placed by _grid and labels render(i) coloured by the side of
    // the zero line they are on, and the index line at the centre. A _grid
    // other than LEFT, CENTER or RIGHT throws std::out_of_range naming "_grid"
    // before anything is recorded.
    void DrawTape(std::string_view _title, HorizontalAlignment _grid, float _offset, float _spacing, int _subdivisions,
                  float _negOffset, float _x, float _y, float _w, float _h, const LabelFunction& _render);

    static float RoundToStep(float value, float step) { return RoundToStepHalfEven(value, step); }

    // The local rotations given to the attitude balls and the ticker disks.
    static engine::Quaternion AttitudeRotation(const Instruments::PrimaryFlightDisplay& pfd);
    static engine::Quaternion TickerDiskRotation(const Instruments::PrimaryFlightDisplay& pfd);

protected:
    void PreRender() override {}
    void Render() override;
    void PostRender() override {}
    void Bake() override {}

private:
    GlyphPageRecorder Pen() { return GlyphPageRecorder(*this, CommandLog); }

    bool mMissingOrbiterLogged = false;
};

}  // namespace KORV
