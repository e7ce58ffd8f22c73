/*
 * Colours a button's overlay in answer to the gaze events hooked up in Awake: gaze start
 * highlights it, gaze end restores the resting colour and select-down runs Press on unscaled time.
 * Press either leaves the button selected in the pressed colour or pulses back to the highlight,
 * depending on staySelected().
 */
#include "shell/interaction/GazeButton.h"

#include <cmath>

#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Time.h"

namespace ZELT::UI {

void GazeButton::Awake() {
    OnGazeStart.Add(this, &GazeButton::HighlightOn);
    OnGazeEnd.Add(this, &GazeButton::HighlightOff);
    OnGazeSelectDown.Add(engine::Delegate<>([this] { Select(); }));
}

void GazeButton::SetColor(engine::Color color) {
    if (engine::MeshRenderer* r = overlay.get()) {
        if (engine::Material* m = r->material()) m->SetColor(color);
    }
}

engine::Color GazeButton::overlayColor() const {
    const engine::MeshRenderer* r = overlay.get();
    if (r == nullptr || r->sharedMaterial() == nullptr) return engine::Color::clear();
    return r->sharedMaterial()->color();
}

void GazeButton::HighlightOn() { SetColor(highlightColor); }

void GazeButton::HighlightOff() {
    // A press still running would overwrite the resting colour on its next frame, so it is stopped
    // first.
    StopAllRoutines();
    SetColor(selected() && staySelected() ? pressedColor : defaultColor);
}

void GazeButton::Select() {
    if (!object().activeSelf()) return;
    StartRoutine(Press());
}

void GazeButton::Deselect() {
    if (!object().activeSelf()) return;
    SetSelected(false);
    SetColor(defaultColor);
}

engine::Routine GazeButton::Press() {
    float t = 0.0f;
    if (staySelected()) {
        // Set before the first wait, so a gaze that leaves during the blend already rests on
        // pressedColor.
        SetSelected(true);
        while (t < kPressSeconds) {
            SetColor(engine::Color::Lerp(highlightColor, pressedColor, t / kPressSeconds));
            t += engine::Time::unscaledDeltaTime();
            co_await engine::NextFrame{};
        }
        co_return;
    }
    while (t < kPressSeconds) {
        // The sine runs 0, 1, 0 over the press, so pressedColor is reached halfway; a quarter of
        // the way in, the blend is about 0.71.
        SetColor(engine::Color::Lerp(highlightColor, pressedColor, std::sin(engine::Mathf::PI * t / kPressSeconds)));
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    // The last step normally falls short of the sine's end, so the exact highlight is written
    // here.
    SetColor(highlightColor);
}

void GazeButton::RemapReferences(const engine::RemapTable& table) { table.Remap(overlay); }

}  // namespace ZELT::UI
