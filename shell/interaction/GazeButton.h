// A gaze button on a mesh overlay: the colour of the overlay renderer's own material shows its
// state (default, highlighted while gazed, pressed once selected). When created it listens to its
// own gaze events: start -> HighlightOn, end -> HighlightOff, select-down -> Select.
//
// Select (only while its object is active itself) runs the press on unscaled time, 0.25 s: a
// stay-selected button marks itself selected and blends from highlightColor towards pressedColor
// (ending just short of it); any other button flashes towards pressedColor and back along
// sin(pi t / 0.25) and ends in highlightColor. HighlightOff stops a running press.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Handle.h"
#include "input/TriggerEventOnGaze.h"

namespace ZELT::UI {

class GazeButton : public ZELT::Input::Gaze::TriggerEventOnGaze {
public:
    static constexpr float kPressSeconds = 0.25f;

    engine::Color highlightColor{0.278f, 0.757f, 0.882f, 0.235f};
    engine::Color pressedColor{0.0f, 0.5f, 0.023f, 0.235f};
    engine::Color defaultColor{0.0f, 0.398f, 0.5f, 0.235f};
    engine::Handle<engine::MeshRenderer> overlay;

    void HighlightOn();
    void HighlightOff();
    void Select() override;
    void Deselect() override;

    // The overlay's colour (clear without an overlay).
    engine::Color overlayColor() const;

    void Awake() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Routine Press();
    void SetColor(engine::Color color);
};

}  // namespace ZELT::UI
