// The flight instrument page of a cockpit multifunction display: a menu band
// with soft-key titles and the heading "FLIGHT INSTRUMENT MENU", an attitude
// director ball with its dial, a direction-finder rose with its background,
// four scrolling tapes (velocity, angle of attack, altitude, altitude rate),
// readout boxes and two error pointers.
//
// The static part (menu band, tape windows) is recorded once when the screen is
// created and kept as a baked mesh; the ball, the rose and their backgrounds are
// meshes turned with the attitude and drawn before the glyphs; the rest of the
// page is recorded again at every rendered frame from the record Current.
//
// Current is a copy of the orbiter's flight-display record, or (Animate on) a
// demonstration record moving linearly to a new random record every 10 s of
// scaled frame time. Page coordinates run from −1 to 1 in x (right) and y (up);
// angles are degrees.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cockpit/Float2x3.h"
#include "cockpit/GlyphRenderBehaviour.h"
#include "cockpit/GlyphTessellation.h"
#include "cockpit/PrimaryFlightDisplay.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Handle.h"

namespace KORV {

class ICockpitVehicle;

// Copies of the drawing commands a cockpit page records, kept when a page is
// given one (to inspect what a page draws without tessellating it).
using DrawCommandLog = std::vector<DrawCommand>;

// Records through a screen's drawing operations and, when a log is given,
// keeps a copy of each command as the screen records it.
class GlyphPageRecorder {
public:
    using Align = GlyphRenderBehaviour::HorizontalAlignment;

    GlyphPageRecorder(GlyphRenderBehaviour& page, DrawCommandLog* log) : page_(page), mLog(log) {}

    void SetCharPage(int page);
    void SetColor(engine::Color color);
    void FillRect(float x, float y, float w, float h);
    void DrawLine(float x0, float y0, float x1, float y1, float lineWidth);
    void DrawString(std::string_view s, const float2x3& m, Align align, float scale);
    void DrawChar(char16_t c, const float2x3& m, float scale);
    void PushMatrix(const float2x3& m);
    void PopMatrix();
    void SetClip(float xMin, float yMin, float xMax, float yMax);
    void ClearClip();
    void DrawRoundRect(char16_t c, float x, float y, float w, float h, float border);

private:
    void Keep(DrawCommand&& command);

    GlyphRenderBehaviour& page_;
    DrawCommandLog* mLog;
};

// Nearest multiple of step, halves to the even multiple: (7.5, 5) -> 10,
// (12.5, 5) -> 10, (-2.5, 5) -> 0.
float RoundToStepHalfEven(float value, float step);
// Rows of labels a tape of usable height shows at that spacing (halves to even).
int LabelRows(float usableHeight, float spacing);
// Throws std::out_of_range naming "_grid" unless grid is LEFT, CENTER or RIGHT.
void CheckTapeGrid(GlyphRenderBehaviour::HorizontalAlignment grid);

class OrbiterMFDRenderBehaviour : public GlyphRenderBehaviour {
public:
    using LabelFunction = std::function<std::string(int)>;
    using CenterFunction = std::function<std::string()>;

    // Menu lines and titles, flight-path marker and pointers.
    engine::Color PrimaryColor{0.0f, 1.0f, 0.0f, 1.0f};
    // Menu band, inner fill of the readout boxes, centre box of the tapes.
    engine::Color BackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Attitude director ball, its fixed dial, the direction-finder rose (turned
    // with the heading) and the fixed background behind the rose. A mesh or
    // material left unset is not drawn.
    std::shared_ptr<engine::Mesh> ADIMesh;
    std::shared_ptr<engine::Material> ADIMaterial;
    std::shared_ptr<engine::Mesh> ADIDialMesh;
    std::shared_ptr<engine::Material> ADIDialMaterial;
    std::shared_ptr<engine::Mesh> ADFMesh;
    std::shared_ptr<engine::Material> ADFMaterial;
    std::shared_ptr<engine::Mesh> ADFBkgndMesh;
    std::shared_ptr<engine::Material> ADFBkgndMaterial;
    // Source of the live record (needed when Animate is off).
    engine::Handle<ICockpitVehicle> Orbiter;
    // Demonstration mode instead of the orbiter's record.
    bool Animate = true;
    // Seconds into the current demonstration interval.
    float CurrentTime = 0.0f;
    // Start and end of the demonstration interval; Current is what is shown.
    Instruments::PrimaryFlightDisplay Last;
    Instruments::PrimaryFlightDisplay Current;
    Instruments::PrimaryFlightDisplay Next;
    // Soft-key titles of the menu band, spread evenly over it (one title is centred).
    std::vector<std::string> MenuTitles{"UP", "A/E", "ORBIT", "DATA", "MSG RST", "MSG ACK"};

    // When set, every command the page records is copied here as well.
    DrawCommandLog* CommandLog = nullptr;

    void Start() override;
    void Update() override;

    // One scrolling tape in the window (x, y, w, h): title above, graduation
    // marks placed by _grid, labels render(i) for the value rounded to the label
    // step minus i steps (values grow upward), scrolled by _offset label steps,
    // and the centre box with _renderCenter(). A _grid other than LEFT, CENTER or
    // RIGHT throws std::out_of_range naming "_grid" before anything is recorded.
    void DrawTape(std::string_view _title, HorizontalAlignment _grid, float _offset, float _spacing, int _subdivisions,
                  float _x, float _y, float _w, float _h, const LabelFunction& _render,
                  const CenterFunction& _renderCenter);
    // A readout box in the upper half of (x, y, w, h), its title below it.
    void DrawReadout(float x, float y, float w, float h, std::string_view title, std::string_view value);
    // The same with the box in the lower half and the title above it.
    void DrawReadoutTitleAbove(float x, float y, float w, float h, std::string_view title, std::string_view value);

    static float RoundToStep(float value, float step) { return RoundToStepHalfEven(value, step); }

    // The static page recorded at creation (empty before).
    const std::shared_ptr<engine::Mesh>& BakedMesh() const { return mBakedMesh; }

    // The per-frame update with an explicit frame time (Update uses the scaled
    // frame time of the engine).
    void Advance(float deltaTime);

    // The transforms PreRender draws the four meshes with (page units).
    static engine::Matrix4x4 ADFMatrix(const Instruments::PrimaryFlightDisplay& pfd);
    static engine::Matrix4x4 ADIDialMatrix();
    static engine::Matrix4x4 ADIMatrix(const Instruments::PrimaryFlightDisplay& pfd);
    static engine::Matrix4x4 ADFBkgndMatrix();

protected:
    void PreRender() override;
    void Render() override;
    void PostRender() override {}
    void Bake() override;

private:
    class TapeLabelSource;

    GlyphPageRecorder Pen() { return GlyphPageRecorder(*this, CommandLog); }
    void DrawMeshWith(const std::shared_ptr<engine::Material>& material, const std::shared_ptr<engine::Mesh>& mesh,
                      const engine::Matrix4x4& matrix);

    std::shared_ptr<engine::Mesh> mBakedMesh;
    bool mMissingOrbiterLogged = false;
};

}  // namespace KORV
