/*
 * Drives two kinds of gaze button through the colour of an overlay image. Gaze events on
 * MainMenuButton restart its Resize routine, which sets colour and collider at once and then eases
 * the width; MenuOptionButton only swaps colours by its selected state, which the base class
 * keeps.
 */
#include "shell/interaction/MainMenuButton.h"

#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "shell/VectorMath.h"

namespace VXA::UI {

void MainMenuButton::Awake() {
    // Outside gaze mode nothing is subscribed or looked up, so the rect and collider handles stay
    // empty and the code using them skips its work.
    if (!isGazeMode) return;
    OnGazeStart.Add(this, &MainMenuButton::HighlightOn);
    OnGazeEnd.Add(this, &MainMenuButton::HighlightOff);
    m_rectTransform = object().GetComponent<engine::ui::RectTransform>();
    m_boxCollider = object().GetComponent<engine::BoxCollider>();
    if (isHidden) SetOverlay(HIDDEN_DEFAULT_COLOR);
}

void MainMenuButton::SetOverlay(engine::Color color) {
    if (engine::ui::Image* overlay = m_colorOverlay.get()) overlay->SetColor(color);
}

void MainMenuButton::HighlightOn() {
    // Two resizes must not write the width at once. This stops any other routine started on this
    // component too.
    StopAllRoutines();
    StartRoutine(Resize(true));
}

void MainMenuButton::HighlightOff() {
    StopAllRoutines();
    StartRoutine(Resize(false));
}

engine::Routine MainMenuButton::Resize(bool on) {
    const float target = on ? HIGHLIGHT_DELTAX : UNHIGHLIGHT_DELTAX;
    engine::ui::RectTransform* rect = m_rectTransform.get();
    // Starting from the present width keeps a reversal smooth: gaze lost at 90 eases from 90 to 80
    // without a jump.
    const float start = rect != nullptr ? rect->sizeDelta().x : target;
    if (!m_colorOverlay) co_return;
    SetOverlay(on ? (isHidden ? HIDDEN_HIGHLIGHT_COLOR : HIGHLIGHT_COLOR)
                  : (isHidden ? HIDDEN_DEFAULT_COLOR : DEFAULT_COLOR));
    if (engine::BoxCollider* box = m_boxCollider.get()) {
        // The sign mirrors the collider: highlighted, its centre is (50, -17.5) for a left button
        // and (-50, 17.5) for a right one. The centre lies half the box width out, 50 of 100 or 40
        // of 80, so one edge stays at x = 0.
        const float side = isLeft ? 1.0f : -1.0f;
        box->SetCenter(engine::Vector3{(on ? 50.0f : 40.0f) * side, -17.5f * side, 0.0f});
        box->SetSize(on ? engine::Vector3{100.0f, yHeight, 1.0f} : engine::Vector3{80.0f, 35.0f, 1.0f});
    }
    float t = 0.0f;
    while (true) {
        rect = m_rectTransform.get();
        // Tested before the step, so the width lands exactly on target even when a long frame
        // overshoots.
        if (t >= HIGHLIGHT_FADE_TIME) {
            if (rect != nullptr) rect->SetSizeDelta(engine::Vector2{target, yHeight});
            co_return;
        }
        if (rect != nullptr) {
            // The factor 4 maps 0 to 0.25 s onto 0 to 1, so it has to change together with
            // HIGHLIGHT_FADE_TIME.
            const float width = start + (target - start) * ZELT::Helpers::VectorMath::SmootherStep(4.0f * t);
            rect->SetSizeDelta(engine::Vector2{width, yHeight});
        }
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
}

void MainMenuButton::Select() {
    TriggerEventOnGaze::Select();
    SetOverlay(DEFAULT_COLOR);
}

void MainMenuButton::Deselect() {
    TriggerEventOnGaze::Deselect();
    SetOverlay(HIDDEN_DEFAULT_COLOR);
}

void MainMenuButton::ToggleHidden() {
    isHidden = !isHidden;
    if (engine::BoxCollider* box = m_boxCollider.get()) box->SetEnabled(!isHidden);
    SetOverlay(isHidden ? HIDDEN_DEFAULT_COLOR : DEFAULT_COLOR);
}

// Flips the same isHidden flag as both ToggleHidden overloads, but shows it through the button's
// interactability and leaves colour and collider alone.
void MainMenuButton::ToggleActive() {
    isHidden = !isHidden;
    if (auto* button = object().GetComponent<engine::ui::Button>()) button->SetInteractable(!isHidden);
}

void MainMenuButton::ToggleHidden(engine::Object& target) {
    isHidden = !isHidden;
    target.SetActive(!isHidden);
}

void MenuOptionButton::Awake() {
    OnGazeStart.Add(this, &MenuOptionButton::HighlightOn);
    OnGazeEnd.Add(this, &MenuOptionButton::HighlightOff);
    OnGazeSelectDown.Add(engine::Delegate<>([this] { Select(); }));
}

void MenuOptionButton::SetOverlay(engine::Color color) {
    if (engine::ui::Image* overlay = m_colorOverlay.get()) overlay->SetColor(color);
}

void MenuOptionButton::HighlightOn() { SetOverlay(selected() ? SELECTED_HIGHLIGHT_COLOR : DESELECTED_HIGHLIGHT_COLOR); }

void MenuOptionButton::HighlightOff() { SetOverlay(selected() ? SELECTED_DEFAULT_COLOR : DESELECTED_DEFAULT_COLOR); }

void MenuOptionButton::Select() {
    TriggerEventOnGaze::Select();
    // The plain selected colour appears even while the option is still gazed at; the next gaze
    // start brightens it.
    SetOverlay(SELECTED_DEFAULT_COLOR);
}

void MenuOptionButton::Deselect() {
    TriggerEventOnGaze::Deselect();
    SetOverlay(DESELECTED_DEFAULT_COLOR);
}

}  // namespace VXA::UI
