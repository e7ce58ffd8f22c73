// What the event system hands its handlers: base data (the event system, a
// used flag, the selection), axis data (a move) and pointer data (a touch, a
// gaze or a hand ray), and the results of ray casts into the interface.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"

namespace engine::ui {

class EventSystem;
class BaseInputModule;
class BaseRaycaster;

struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct RaycastResult {
    Handle<Object> gameObject;
    BaseRaycaster* module = nullptr;
    float distance = 0.0f;
    // Order among the results of one cast (0 first).
    int index = 0;
    // Drawing order within the canvas (higher draws later, on top).
    int depth = 0;
    Vector3 worldPosition{};
    Vector3 worldNormal{};
    Vector2 screenPosition{};

    bool isValid() const { return module != nullptr && gameObject.get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem() const { return eventSystem_; }
    BaseInputModule* currentInputModule() const;
    // The event system's selection; setting it selects through the event system.
    Object* selectedObject() const;
    void SetSelectedObject(Object* object);

    void Use() { used_ = true; }
    bool used() const { return used_; }
    virtual void Reset() { used_ = false; }

private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector{};
    MoveDirection moveDir = MoveDirection::None;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    using BaseEventData::BaseEventData;

    Handle<Object> pointerEnter;
    // The object that took the press; setting it keeps the previous one as lastPress.
    Object* pointerPress() const { return pointerPress_.get(); }
    void SetPointerPress(Object* o) {
        if (pointerPress_.get() == o) return;
        lastPress = pointerPress_;
        pointerPress_ = o;
    }
    Handle<Object> lastPress;
    Handle<Object> rawPointerPress;
    Handle<Object> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Objects the pointer is over (entered and not yet exited), outermost last.
    std::vector<Handle<Object>> hovered;
    bool eligibleForClick = false;
    int pointerId = -1;
    // Screen position in pixels (origin at the lower left).
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    // Unscaled time of the last click.
    float clickTime = 0.0f;
    int clickCount = 0;
    Vector2 scrollDelta{};
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;
    // A pointer in the world (gaze, hand ray): ray casts use it instead of the
    // screen position.
    std::optional<Ray> worldRay;
    Handle<Camera> enterEventCamera;
    Handle<Camera> pressEventCamera;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }

private:
    Handle<Object> pointerPress_;
};

}  // namespace engine::ui
