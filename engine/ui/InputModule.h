// Input modules turn device input into interface events. The event system
// calls UpdateModule every frame, asks IsModuleSupported and
// ShouldActivateModule to choose the active module, calls ActivateModule /
// DeactivateModule on a change and Process on the active one.
//
// PointerInputModule keeps one pointer event per pointer id and offers the
// steps touch pointers go through: press, release, move (enter and exit) and
// drag. Modules above the engine build on it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/runtime/Component.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class EventSystem;

class BaseInputModule : public Component {
public:
    // The event system on the same object (nullptr when there is none).
    EventSystem* eventSystem() const;

    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() { return true; }
    virtual bool ShouldActivateModule() { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    virtual void Process() = 0;
    virtual bool IsPointerOverGameObject(int pointerId) {
        (void)pointerId;
        return false;
    }
    // The object a mouse pointer has focused; none for modules without mouse input.
    virtual Object* GetCurrentFocusedGameObject() const { return nullptr; }

    // Direction of a move: None when the vector is shorter than the dead zone,
    // else the side of the larger component (vertical on a tie).
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    // The nearest object that is an ancestor (or self) of both, or nullptr.
    static Object* FindCommonRoot(Object* a, Object* b);

protected:
    BaseInputModule() = default;
    BaseInputModule(const BaseInputModule& other) : Component(other) {}

    // Reset and reused each call.
    BaseEventData& GetBaseEventData();
    AxisEventData& GetAxisEventData(float x, float y, float moveDeadZone);
    // Sends exit events to the objects the pointer left and enter events to
    // those it entered (up to their common root), and keeps pointerEnter and
    // hovered up to date.
    void HandlePointerExitAndEnter(PointerEventData& data, Object* newEnterTarget);

    std::vector<RaycastResult> m_RaycastResultCache;

private:
    std::unique_ptr<BaseEventData> baseEventData_;
    std::unique_ptr<AxisEventData> axisEventData_;
};

class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    static constexpr int kFakeTouchesId = -4;

    bool IsPointerOverGameObject(int pointerId) override;

    // Press and release of a touch pointer (the press and release steps of a
    // touch; either or both may hold in one frame).
    void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
    // Every touch that is not indirect: press, then removal when released, else
    // move and drag. Returns whether any touch was processed.
    bool ProcessTouchEvents();

protected:
    PointerInputModule() = default;
    PointerInputModule(const PointerInputModule& other) : BaseInputModule(other) {}

    // The pointer event of an id; made when `create` is set. Returns whether it
    // was made now.
    bool GetPointerData(int id, PointerEventData*& data, bool create);
    void RemovePointerData(PointerEventData& data);
    PointerEventData* GetLastPointerEventData(int id);
    // The pointer event of a touch, updated (position, delta, ray cast) and with
    // its pressed / released flags.
    PointerEventData* GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    // Clears the selection when the pressed object is not the selected one.
    void DeselectIfSelectionChanged(Object* currentOverGo, BaseEventData& data);
    void ClearSelection();
    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);

    std::map<int, std::unique_ptr<PointerEventData>> m_PointerData;
};

}  // namespace engine::ui
