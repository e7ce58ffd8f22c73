// A slider: a value between a minimum and a maximum (optionally whole
// numbers), moved by navigation along its axis when no other control lies
// that way (a tenth of the range a step, or 1 for whole numbers) or by dragging a pointer across its rectangle. An
// optional fill image shows the normalised value as its fill amount.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Image;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider&) = default;

    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // A minimum above the maximum (or a maximum below the minimum) swaps the
    // two, with a warning logged once per slider; the value is clamped again.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; }

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    Image* fillImage() const { return fill_.get(); }
    void SetFillImage(Image* image);

    void OnMove(AxisEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateFill();
    bool horizontal() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    float step() const { return wholeNumbers_ ? 1.0f : (max_ - min_) * 0.1f; }
    void UpdateDrag(PointerEventData& e);
    void CheckRange();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    bool warnedRange_ = false;
    Direction direction_ = Direction::LeftToRight;
    Handle<Image> fill_;
};

}  // namespace engine::ui
