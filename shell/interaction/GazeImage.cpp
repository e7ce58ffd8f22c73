/*
 * Turns gaze events into colour fades on the image beside this component. Awake subscribes and
 * looks the image up; state changes then go through FadeTo, and HighlightOff reads the inherited
 * selected state to choose its colour.
 */
#include "shell/interaction/GazeImage.h"

#include "engine/runtime/Object.h"

namespace ZELT::UI {

void GazeImage::Awake() {
    OnGazeStart.Add(this, &GazeImage::HighlightOn);
    OnGazeEnd.Add(this, &GazeImage::HighlightOff);
    OnGazeSelectDown.Add(engine::Delegate<>([this] { Select(); }));
    m_Image.Reset(object().GetComponent<engine::ui::Image>());
    FadeTo(defaultColor);
}

void GazeImage::FadeTo(engine::Color color) {
    // Without an image the fade is skipped, while the selection still changes.
    if (engine::ui::Image* image = m_Image.get()) image->CrossFadeColor(color, kFadeSeconds, false, true);
}

void GazeImage::HighlightOn() { FadeTo(highlightColor); }

void GazeImage::HighlightOff() { FadeTo(selected() && staySelected() ? pressedColor : defaultColor); }

void GazeImage::Select() {
    TriggerEventOnGaze::Select();
    FadeTo(pressedColor);
}

void GazeImage::Deselect() {
    TriggerEventOnGaze::Deselect();
    FadeTo(defaultColor);
}

}  // namespace ZELT::UI
