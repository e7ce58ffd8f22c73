/*
 * Turns left clicks and submits into onClick for a Button and a flip for a Toggle, ignoring both
 * while the control is inactive, disabled or not interactable. Setting a Toggle from code skips
 * that gate.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // State and graphic change before the listeners run, so a listener that reads the toggle sees
    // the new value.
    isOn_ = on;
    ShowGraphic();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

void Toggle::Flip() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

}  // namespace engine::ui
