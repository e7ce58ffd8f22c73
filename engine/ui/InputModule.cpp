/*
 * Turns touches into press, enter, exit, move, drag and release events for interface objects.
 * ProcessTouchEvents drives each touch: it refreshes the pointer event with a new ray cast, runs
 * the press and release step, then either moves and drags or removes the event. The later steps
 * read the hit stored in pointerCurrentRaycast, so the refresh has to come first. State that lasts
 * between frames, such as the pressed, dragged and hovered objects, lives in the pointer events of
 * m_PointerData, one for each pointer id.
 */
#include "engine/ui/InputModule.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/runtime/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine::ui {

EventSystem* BaseInputModule::eventSystem() const { return object().GetComponent<EventSystem>(); }

// Lengths are compared squared, which avoids a root. With a dead zone of 0.6 the limit is 0.36:
// (0.5, 0.3) gives 0.34 and None, while (0.5, 0.5) gives 0.5 and, as a tie, Up.
MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    if (Vector2(x, y).sqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

// Relies on the caller's order, best hit first. Entries whose object handle is empty are skipped,
// and an empty result means nothing was hit.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    for (const RaycastResult& r : candidates)
        if (r.gameObject.get()) return r;
    return {};
}

// Walks up from a and, for each step, through the whole chain of b, so the first match is the
// nearest shared one. Objects in separate trees give nullptr.
Object* BaseInputModule::FindCommonRoot(Object* a, Object* b) {
    if (!a || !b) return nullptr;
    for (Object* x = a; x; x = x->parent())
        for (Object* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

// One instance serves all calls, so a later call resets what an earlier caller still refers to.
BaseEventData& BaseInputModule::GetBaseEventData() {
    if (!baseEventData_) baseEventData_ = std::make_unique<BaseEventData>(eventSystem());
    baseEventData_->Reset();
    return *baseEventData_;
}

AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone) {
    if (!axisEventData_) axisEventData_ = std::make_unique<AxisEventData>(eventSystem());
    axisEventData_->Reset();
    axisEventData_->moveVector = {x, y};
    axisEventData_->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return *axisEventData_;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, Object* newEnterTarget) {
    // Without a live previous target there is no chain to walk up, so the hovered list tells who
    // still needs an exit event. This covers a target destroyed while the pointer was over it.
    if (!newEnterTarget || !data.pointerEnter.get()) {
        // Iterates over a copy, because an exit handler gets the event and could change the list
        // during the loop.
        const auto hovered = data.hovered;
        for (const auto& h : hovered) ExecuteEvents::Execute(h.get(), data, ExecuteEvents::pointerExitHandler);
        data.hovered.clear();
        if (!newEnterTarget) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.get() == newEnterTarget) return;
    // Objects from the common root upward stay hovered and get no event. Moving between two
    // buttons of one panel exits the first button and enters the second; the panel hears nothing.
    // With no previous target the root is nullptr and the whole chain is entered.
    Object* root = FindCommonRoot(data.pointerEnter.get(), newEnterTarget);
    for (Object* t = data.pointerEnter.get(); t && t != root; t = t->parent()) {
        ExecuteEvents::Execute(t, data, ExecuteEvents::pointerExitHandler);
        // Drops handles whose object is gone as well, so the list keeps only live hovered objects.
        std::erase_if(data.hovered, [t](const Handle<Object>& h) { return h.get() == t || !h.get(); });
    }
    // Set before the enter events go out, so their handlers already see the new target.
    data.pointerEnter = newEnterTarget;
    for (Object* t = newEnterTarget; t && t != root; t = t->parent()) {
        ExecuteEvents::Execute(t, data, ExecuteEvents::pointerEnterHandler);
        data.hovered.emplace_back(t);
    }
}

// The map owns the event; the pointer handed out stays valid until that id is removed, even when
// other ids are added. When the id is unknown and create is false, data becomes nullptr.
bool PointerInputModule::GetPointerData(int id, PointerEventData*& data, bool create) {
    auto it = m_PointerData.find(id);
    if (it != m_PointerData.end()) {
        data = it->second.get();
        return false;
    }
    if (!create) {
        data = nullptr;
        return false;
    }
    auto made = std::make_unique<PointerEventData>(eventSystem());
    made->pointerId = id;
    data = made.get();
    m_PointerData[id] = std::move(made);
    return true;
}

// Destroys the event, so data must not be used after this call.
void PointerInputModule::RemovePointerData(PointerEventData& data) { m_PointerData.erase(data.pointerId); }

PointerEventData* PointerInputModule::GetLastPointerEventData(int id) {
    PointerEventData* d = nullptr;
    GetPointerData(id, d, false);
    return d;
}

// Answers from the last processed enter state without a new ray cast; an unknown id gives false.
bool PointerInputModule::IsPointerOverGameObject(int pointerId) {
    const PointerEventData* d = GetLastPointerEventData(pointerId);
    return d && d->pointerEnter.get();
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released) {
    PointerEventData* data = nullptr;
    const bool created = GetPointerData(input.fingerId, data, true);
    data->Reset();
    // A touch seen for the first time counts as pressed in whatever phase it arrives, so no
    // pointer goes on to move or drag without its press step.
    pressed = created || input.phase == TouchPhase::Began;
    released = input.phase == TouchPhase::Canceled || input.phase == TouchPhase::Ended;
    if (created) data->position = input.position;
    // Needs the previous position, so it comes before the overwrite below. From (100, 100) to
    // (104, 103) the delta is (4, 3); a press starts at zero.
    data->delta = pressed ? Vector2::zero() : input.position - data->position;
    data->position = input.position;
    data->button = PointerEventData::InputButton::Left;
    // A canceled touch gets no ray cast, and its old hit is cleared so that the release step does
    // not act on the object last under the finger.
    if (input.phase == TouchPhase::Canceled) {
        data->pointerCurrentRaycast.Clear();
    } else if (EventSystem* es = eventSystem()) {
        es->RaycastAll(*data, m_RaycastResultCache);
        data->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
        m_RaycastResultCache.clear();
    }
    return data;
}

// Compares the object that handles selection for the hit, not the hit itself, so pressing a child
// of the selected control keeps the selection. It only clears; choosing a new selection is left to
// the pointer-down handlers, which run afterwards.
void PointerInputModule::DeselectIfSelectionChanged(Object* currentOverGo, BaseEventData& data) {
    EventSystem* es = eventSystem();
    if (!es) return;
    Object* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectable != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, data);
}

// Sends the exit events while the pointer events still exist, then drops them all. A touch still
// held is therefore treated as a new press the next time it is processed.
void PointerInputModule::ClearSelection() {
    BaseEventData& data = GetBaseEventData();
    for (auto& [id, p] : m_PointerData) HandlePointerExitAndEnter(*p, nullptr);
    m_PointerData.clear();
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, data);
}

// Compares squared lengths, and reaching the threshold is enough. With 10, a move of (3, 4) gives
// 25 against 100 and waits; (6, 8) gives 100 and starts the drag.
bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

// Uses the hit already stored in the event; an empty one makes the pointer leave everything it
// hovered.
void PointerInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag.get()) return;
    EventSystem* es = eventSystem();
    const float threshold = es ? static_cast<float>(es->pixelDragThreshold()) : 10.0f;
    // The distance is measured from the press position, not from the last frame, so a slow drag
    // also gets past the threshold.
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::beginDragHandler);
        data.dragging = true;
    }
    if (!data.dragging) return;
    // Once a drag starts, a press held by a different object is ended: it gets its pointer-up and
    // can no longer click. This is how dragging a list by one of its buttons avoids pressing the
    // button. When one object holds both, the press stays.
    if (data.pointerPress() != data.pointerDrag.get()) {
        ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress = nullptr;
    }
    // Also reached in the frame the drag begins, so the begin event is followed at once by a first
    // drag event.
    ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::dragHandler);
}

void PointerInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
    Object* currentOverGo = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::zero();
        data.dragging = false;
        // Restored at each press, before the potential-drag event below, whose handler may turn it
        // off to start dragging without a threshold.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        DeselectIfSelectionChanged(currentOverGo, data);
        if (data.pointerEnter.get() != currentOverGo) {
            HandlePointerExitAndEnter(data, currentOverGo);
            data.pointerEnter = currentOverGo;
        }
        Object* newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, data, ExecuteEvents::pointerDownHandler);
        // An object that handles clicks but not pointer-down still becomes the pressed object,
        // which the click test on release depends on.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        const float now = Time::unscaledTime();
        if (newPressed == data.lastPress.get()) {
            // If the last press was at 2.0 s, one on the same object at 2.2 s adds to the count,
            // while one at 2.4 s starts again at 1.
            data.clickCount = now - data.clickTime < 0.3f ? data.clickCount + 1 : 1;
        } else {
            data.clickCount = 1;
        }
        data.SetPointerPress(newPressed);
        data.rawPointerPress = currentOverGo;
        data.clickTime = now;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        if (Object* drag = data.pointerDrag.get())
            ExecuteEvents::Execute(drag, data, ExecuteEvents::initializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
        Object* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // A click needs the press and the release to resolve to the same click handler, and the
        // press must not have been ended by a drag. Pressing one button and lifting over another
        // clicks neither.
        if (data.pointerPress() && data.pointerPress() == clickHandler && data.eligibleForClick) {
            ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerClickHandler);
        } else if (data.pointerDrag.get() && data.dragging) {
            // The drop goes to the object under the pointer and comes before the end-drag event,
            // while pointerDrag still names what is being dragged.
            ExecuteEvents::ExecuteHierarchy(currentOverGo, data, ExecuteEvents::dropHandler);
        }
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress = nullptr;
        if (data.pointerDrag.get() && data.dragging)
            ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::endDragHandler);
        data.dragging = false;
        data.pointerDrag = nullptr;
        // A lifted touch hovers nothing. The enter state is cleared here because
        // ProcessTouchEvents skips ProcessMove for a released touch.
        ExecuteEvents::ExecuteHierarchy(data.pointerEnter.get(), data, ExecuteEvents::pointerExitHandler);
        data.pointerEnter = nullptr;
        data.hovered.clear();
    }
}

bool PointerInputModule::ProcessTouchEvents() {
    InputSystem* input = InputSystem::CurrentOrNull();
    if (!input) return false;
    bool any = false;
    const std::vector<Touch> touches = input->touches();
    for (const Touch& t : touches) {
        if (t.type == TouchType::Indirect) continue;
        any = true;
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(t, pressed, released);
        // Runs for every touch, also without a press or release, when it changes nothing. A touch
        // that begins and ends within one frame goes through both halves in this one call.
        ProcessTouchPress(*data, pressed, released);
        if (!released) {
            ProcessMove(*data);
            ProcessDrag(*data);
        } else {
            // Comes last because it destroys the event; a later touch with the same finger id
            // starts with a new one.
            RemovePointerData(*data);
        }
    }
    return any;
}

}  // namespace engine::ui
