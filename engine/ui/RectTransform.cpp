/*
 * Stores an element's size and pivot, cleaning the input before comparing it, so that version()
 * moves only when the stored value really changes.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/runtime/Object.h"

namespace engine::ui {

namespace {
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
// A NaN or infinite pivot component falls back to 0.5, the middle; finite values outside 0..1 pass
// unchanged.
float Finite(float v) { return std::isfinite(v) ? v : 0.5f; }
}  // namespace

void RectTransform::SetSizeDelta(Vector2 size) {
    const Vector2 s{NonNegative(size.x), NonNegative(size.y)};
    if (s == size_) return;
    size_ = s;
    ++version_;
}

void RectTransform::SetPivot(Vector2 pivot) {
    const Vector2 p{Finite(pivot.x), Finite(pivot.y)};
    if (p == pivot_) return;
    pivot_ = p;
    ++version_;
}

RectTransform& RectTransform::Of(Object& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine::ui
