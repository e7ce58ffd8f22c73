// The rectangle of an interface element: a size in canvas units and a pivot
// (0..1 of the size) that sits at the object's origin. Graphics and controls
// read it; an element without one has an empty rectangle.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 sizeDelta() const { return size_; }
    // Negative or non-finite sizes are read as 0.
    void SetSizeDelta(Vector2 size);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);

    // In the object's local plane (x right, y up): (-pivot × size, size).
    Rect rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    // Bumped by every change.
    uint64_t version() const { return version_; }

    // The rectangle transform of the object, added when it has none.
    static RectTransform& Of(Object& object);

private:
    Vector2 size_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
    uint64_t version_ = 1;
};

}  // namespace engine::ui
