/*
 * Keeps a number inside a range and turns range edits, move events and pointer drags into changes
 * of it. These paths all end in Set, the one place that writes the value: it clamps, refreshes the
 * fill image and then raises the event. Drags go through a 0..1 position first, while moves add or
 * subtract a step directly.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::CheckRange() {
    if (min_ > max_) {
        if (!warnedRange_) {
            warnedRange_ = true;
            Log::Warning("Slider '" + name() + "': minimum " + std::to_string(min_) + " is above maximum " +
                         std::to_string(max_) + "; the two are swapped");
        }
        // The swap comes before Set because Clamp needs ordered bounds. With range 0..10 and value
        // 5, a minimum of 20 gives the range 10..20 and raises the value to 10, which notifies
        // listeners.
        std::swap(min_, max_);
    }
    Set(value_, true);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v) || v == min_) return;
    min_ = v;
    CheckRange();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v) || v == max_) return;
    max_ = v;
    CheckRange();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == wholeNumbers_) return;
    wholeNumbers_ = v;
    Set(value_, true);
}

float Slider::Clamp(float v) const {
    // NaN or infinity falls back to the current value, so a bad input changes nothing.
    if (!std::isfinite(v)) v = value_;
    v = Mathf::Clamp(v, min_, max_);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float c = Clamp(v);
    const bool changed = c != value_;
    value_ = c;
    // Runs even when the value is unchanged, because a new range moves the normalised position: 5
    // is 0.5 of 0..10 but 0.25 of 0..20. The value and fill are both up to date before listeners
    // run.
    UpdateFill();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(min_, max_, v)); }

void Slider::SetFillImage(Image* image) {
    fill_ = image;
    UpdateFill();
}

void Slider::UpdateFill() {
    if (Image* f = fill_.get()) f->SetFillAmount(normalizedValue());
}

void Slider::OnMove(AxisEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    // A reversed slider flips the step, so on a right-to-left one a Left move raises the value.
    const float sign = reversed() ? -1.0f : 1.0f;
    // Along its axis the value moves unless navigation leads to another control.
    switch (e.moveDir) {
        case MoveDirection::Left:
            if (horizontal() && !FindSelectableOnLeft())
                Set(value_ - sign * step(), true);
            else
                Selectable::OnMove(e);
            break;
        case MoveDirection::Right:
            if (horizontal() && !FindSelectableOnRight())
                Set(value_ + sign * step(), true);
            else
                Selectable::OnMove(e);
            break;
        case MoveDirection::Up:
            if (!horizontal() && !FindSelectableOnUp())
                Set(value_ + sign * step(), true);
            else
                Selectable::OnMove(e);
            break;
        case MoveDirection::Down:
            if (!horizontal() && !FindSelectableOnDown())
                Set(value_ - sign * step(), true);
            else
                Selectable::OnMove(e);
            break;
        case MoveDirection::None: break;
    }
}

void Slider::UpdateDrag(PointerEventData& e) {
    const RaycastResult& hit = e.pointerCurrentRaycast;
    if (!hit.isValid()) return;
    const auto* rt = object().GetComponent<RectTransform>();
    if (!rt) return;
    const Canvas* c = Canvas::RootOf(object());
    // The hit point is in world space and the rectangle in local space, so the element's matrix is
    // inverted to bring the point across.
    const Matrix4x4 m = c ? c->ElementToWorld(transform()) : transform().localToWorldMatrix();
    const Vector3 local = m.inverse().MultiplyPoint(hit.worldPosition);
    const Rect r = rt->rect();
    // With x = -50 and width 100, a local x of -25 gives 0.25, or 0.75 once reversed. A rectangle
    // without size gives 0 before the reversal instead of dividing by zero.
    float t = horizontal() ? (r.width > 0 ? (local.x - r.x) / r.width : 0.0f)
                           : (r.height > 0 ? (local.y - r.y) / r.height : 0.0f);
    t = Mathf::Clamp01(t);
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

}  // namespace engine::ui
