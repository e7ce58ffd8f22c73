// A gaze button on an interface image: highlighted while gazed, pressed once selected. Every
// colour change is the image's colour cross-fade over 0.05 s of scaled time, alpha included.
// When created it fetches its image, cross-fades to defaultColor and listens to its own gaze
// events: start -> HighlightOn, end -> HighlightOff, select-down -> Select.
#pragma once

#include "engine/core/Math.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Image.h"
#include "input/TriggerEventOnGaze.h"

namespace ZELT::UI {

class GazeImage : public ZELT::Input::Gaze::TriggerEventOnGaze {
public:
    static constexpr float kFadeSeconds = 0.05f;

    engine::Color highlightColor{0.278f, 0.757f, 0.882f, 0.235f};
    engine::Color pressedColor{0.0f, 0.5f, 0.023f, 0.235f};
    engine::Color defaultColor{0.0f, 0.398f, 0.5f, 0.235f};
    engine::Handle<engine::ui::Image> m_Image;

    void HighlightOn();
    // pressedColor while selected and staySelected, else defaultColor.
    void HighlightOff();
    void Select() override;
    void Deselect() override;

    void Awake() override;

private:
    void FadeTo(engine::Color color);
};

}  // namespace ZELT::UI
