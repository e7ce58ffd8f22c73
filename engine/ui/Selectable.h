// Base of the controls that can be selected: interactable flag, selection
// through the event system, and navigation (to the nearest selectable in a
// direction, along one axis, explicit, or none). Navigation and selection
// skip selectables that are disabled, inactive or not interactable (their own
// flag or a canvas group above them).
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine::ui {

class Graphic;
class RectTransform;
class Selectable;

struct Navigation {
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
    // Explicit mode only.
    Handle<Selectable> selectOnUp;
    Handle<Selectable> selectOnDown;
    Handle<Selectable> selectOnLeft;
    Handle<Selectable> selectOnRight;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    Selectable() = default;
    Selectable(const Selectable& other);
    ~Selectable() override;

    // Every enabled selectable on an active object, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables();

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;

    const Navigation& navigation() const { return navigation_; }
    void SetNavigation(Navigation n) { navigation_ = std::move(n); }
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

    // Makes this the event system's selection (nothing when it is not
    // interactable, not enabled or there is no event system).
    void Select();

    // The selectable in a world direction from this one's rectangle edge:
    // the best of dot / distance² among the interactable selectables ahead.
    Selectable* FindSelectable(Vector3 direction) const;
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;

    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnMove(AxisEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Selects the target (when there is one) through the event's event system.
    void Navigate(AxisEventData& e, Selectable* target);
    // The point of the rectangle (world space) where navigation starts.
    Vector3 EdgePoint(Vector3 localDirection) const;
    Vector3 CenterPoint() const;
    bool IsEligible() const;
    Rect LocalRect() const;

private:
    void Unregister();

    bool interactable_ = true;
    Navigation navigation_;
    Handle<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    bool registered_ = false;
    mutable Handle<RectTransform> rect_;
};

}  // namespace engine::ui
