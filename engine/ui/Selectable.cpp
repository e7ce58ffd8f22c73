/*
 * Keeps the state of controls that can be selected and moves the selection between them. Enabled
 * controls stand in one shared list, which FindSelectable searches for the best neighbour in a
 * direction. A move event goes through OnMove to the search for its side, and Navigate hands the
 * result to the event as the new selection. Pointer, select and deselect events update the flags
 * for inside, down and selected.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <limits>

#include "engine/runtime/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> all;
    return all;
}
}  // namespace

// Registration, pointer and selection state and the cached rectangle are left out, since they
// belong to the source object. A copied registered_ flag would keep OnEnable from adding the copy
// to the list.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable_(other.interactable_),
      navigation_(other.navigation_),
      targetGraphic_(other.targetGraphic_) {}

// The list holds plain pointers, so an object must leave it before its memory goes.
Selectable::~Selectable() { Unregister(); }

// This is the live list itself: enabling or disabling a control while iterating over it changes
// it.
const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::Unregister() {
    if (!registered_) return;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    registered_ = false;
}

void Selectable::OnEnable() {
    if (!registered_) {
        Registry().push_back(this);
        registered_ = true;
    }
}

// Resets the flags too, so that a control disabled under a finger does not come back still pressed
// or selected.
void Selectable::OnDisable() {
    Unregister();
    pointerInside_ = pointerDown_ = hasSelection_ = false;
}

void Selectable::SetInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    // A control that can't be used must not stay selected, so it gives up the selection if it
    // holds it.
    if (!v) {
        EventSystem* es = EventSystem::current();
        if (es && es->currentSelectedGameObject() == &object()) es->SetSelectedGameObject(nullptr);
    }
}

// Needs both its own flag and the consent of the canvas groups that apply to the object.
bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(object()); }

bool Selectable::IsEligible() const { return isActiveAndEnabled() && IsInteractable(); }

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    if (!es || !IsEligible()) return;
    es->SetSelectedGameObject(&object());
}

namespace {
// Under a canvas, positions go through the root canvas's mapping; elsewhere the object's own
// matrix is enough.
Matrix4x4 ElementMatrix(const Selectable& s) {
    if (const Canvas* c = Canvas::RootOf(s.object())) return c->ElementToWorld(s.transform());
    return s.transform().localToWorldMatrix();
}
}  // namespace

Rect Selectable::LocalRect() const {
    // Looked up again while the handle is empty, so a rectangle added later is still found.
    if (!rect_) rect_ = object().GetComponent<RectTransform>();
    const RectTransform* rt = rect_.get();
    return rt ? rt->rect() : Rect();
}

Vector3 Selectable::CenterPoint() const {
    const Vector2 c = LocalRect().center();
    return ElementMatrix(*this).MultiplyPoint({c.x, c.y, 0});
}

Vector3 Selectable::EdgePoint(Vector3 dir) const {
    const Rect r = LocalRect();
    Vector2 d{dir.x, dir.y};
    // Scales the larger component to 1 so that the point lands on the border. For a centred 100 by
    // 40 rectangle, direction (2, 1) becomes (1, 0.5) and gives (50, 10). A zero direction gives
    // the centre.
    if (d.sqrMagnitude() > 0.0f) d = d * (1.0f / std::max(std::fabs(d.x), std::fabs(d.y)));
    const Vector2 p = r.center() + Vector2::Scale(d, r.size() * 0.5f);
    return ElementMatrix(*this).MultiplyPoint({p.x, p.y, 0});
}

// Takes a world direction. The start point is found in local space because the rectangle lies
// there, while candidates are compared in world space.
Selectable* Selectable::FindSelectable(Vector3 direction) const {
    const Vector3 dir = direction.normalized();
    const Matrix4x4 m = ElementMatrix(*this);
    const Vector3 localDir = m.inverse().MultiplyVector(dir);
    const Vector3 from = EdgePoint(localDir);
    float best = -std::numeric_limits<float>::infinity();
    Selectable* found = nullptr;
    for (Selectable* s : Registry()) {
        if (s == this || &s->world() != &world() || !s->IsEligible() || s->navigation().mode == Navigation::Mode::None)
            continue;
        const Vector3 v = s->CenterPoint() - from;
        const float dot = Vector3::Dot(dir, v);
        // Skips what lies behind or exactly beside. It also catches a centre that coincides with
        // the start point, which would make the division below 0 by 0.
        if (dot <= 0.0f) continue;
        // This is the cosine of the angle divided by the distance, so near and well-aligned
        // controls win. One 100 units straight ahead scores 100 / 10000 = 0.01; one 50 ahead and
        // 50 aside scores 50 / 5000, also 0.01. On a tie the one registered earlier stays.
        const float score = dot / v.sqrMagnitude();
        if (score > best) {
            best = score;
            found = s;
        }
    }
    return found;
}

namespace {
// An explicit link to a missing, disabled or non-interactable control gives nullptr; no search
// takes its place.
Selectable* Explicit(const Handle<Selectable>& h) {
    Selectable* s = h.get();
    return s && s->isActiveAndEnabled() && s->IsInteractable() ? s : nullptr;
}
// Turns the direction with the element, so left means its own left even on a rotated canvas.
Vector3 WorldDirection(const Selectable& s, Vector3 local) { return s.transform().rotation() * local; }
}  // namespace

Selectable* Selectable::FindSelectableOnLeft() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return Explicit(navigation_.selectOnLeft);
    // The mode is tested as bit flags, so a mode holding both the horizontal and vertical bits
    // searches along both axes. Explicit has to be handled before this test.
    if (static_cast<int>(navigation_.mode) & static_cast<int>(Navigation::Mode::Horizontal))
        return FindSelectable(WorldDirection(*this, Vector3::left()));
    return nullptr;
}
Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return Explicit(navigation_.selectOnRight);
    if (static_cast<int>(navigation_.mode) & static_cast<int>(Navigation::Mode::Horizontal))
        return FindSelectable(WorldDirection(*this, Vector3::right()));
    return nullptr;
}
Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return Explicit(navigation_.selectOnUp);
    if (static_cast<int>(navigation_.mode) & static_cast<int>(Navigation::Mode::Vertical))
        return FindSelectable(WorldDirection(*this, Vector3::up()));
    return nullptr;
}
Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return Explicit(navigation_.selectOnDown);
    if (static_cast<int>(navigation_.mode) & static_cast<int>(Navigation::Mode::Vertical))
        return FindSelectable(WorldDirection(*this, Vector3::down()));
    return nullptr;
}

// Without an eligible target the event is left alone and the selection stays where it is.
void Selectable::Navigate(AxisEventData& e, Selectable* target) {
    if (target && target->IsEligible()) e.SetSelectedObject(&target->object());
}

void Selectable::OnMove(AxisEventData& e) {
    switch (e.moveDir) {
        case MoveDirection::Left: Navigate(e, FindSelectableOnLeft()); break;
        case MoveDirection::Right: Navigate(e, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(e, FindSelectableOnUp()); break;
        case MoveDirection::Down: Navigate(e, FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

// Only the left button counts. The control is marked as down even when it can't be selected,
// because the conditions above guard the selection alone.
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable() && navigation_.mode != Navigation::Mode::None && e.eventSystem())
        e.eventSystem()->SetSelectedGameObject(&object(), e);
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
}

// Follows the events sent to the control, so it also holds when the selection was changed
// elsewhere.
void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

}  // namespace engine::ui
