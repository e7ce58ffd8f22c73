// Interface events: handler interfaces that components implement, and the
// calls that deliver an event to the enabled handlers of an object
// (Execute) or of the nearest object up the tree that has one
// (ExecuteHierarchy). An exception thrown by a handler is logged and the
// delivery goes on with the next handler.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

// clang-format off
struct IEventSystemHandler { virtual ~IEventSystemHandler() = default; };
struct IPointerEnterHandler : virtual IEventSystemHandler { virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler : virtual IEventSystemHandler { virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler : virtual IEventSystemHandler { virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler : virtual IEventSystemHandler { virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler : virtual IEventSystemHandler { virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler : virtual IEventSystemHandler { virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
struct IBeginDragHandler : virtual IEventSystemHandler { virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler : virtual IEventSystemHandler { virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler : virtual IEventSystemHandler { virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IDropHandler : virtual IEventSystemHandler { virtual void OnDrop(PointerEventData& e) = 0; };
struct ISelectHandler : virtual IEventSystemHandler { virtual void OnSelect(BaseEventData& e) = 0; };
struct IDeselectHandler : virtual IEventSystemHandler { virtual void OnDeselect(BaseEventData& e) = 0; };
struct IUpdateSelectedHandler : virtual IEventSystemHandler { virtual void OnUpdateSelected(BaseEventData& e) = 0; };
struct IMoveHandler : virtual IEventSystemHandler { virtual void OnMove(AxisEventData& e) = 0; };
struct ISubmitHandler : virtual IEventSystemHandler { virtual void OnSubmit(BaseEventData& e) = 0; };
struct ICancelHandler : virtual IEventSystemHandler { virtual void OnCancel(BaseEventData& e) = 0; };
// clang-format on

// How one kind of event reaches a handler. Data of the wrong kind (a base
// event where a pointer event is wanted) throws std::invalid_argument, which
// the delivery logs.
template <class H>
struct EventFunction {
    void (*call)(H& handler, BaseEventData& data);
    const char* name;
};

namespace ExecuteEvents {

template <class T>
T& ValidateEventData(BaseEventData& data);

namespace detail {
// Enabled components of the object (active in the hierarchy), in order.
std::vector<Component*> HandlerCandidates(const Object& object);
void ReportException(const char* handler, const Component& component, const char* what);
}  // namespace detail

// Delivers the event to every enabled handler of `target`; true when it had one.
template <class H>
bool Execute(Object* target, BaseEventData& data, const EventFunction<H>& fn) {
    if (!target || !target->activeInHierarchy()) return false;
    std::vector<H*> handlers;
    std::vector<Handle<Component>> owners;
    for (Component* c : detail::HandlerCandidates(*target)) {
        if (H* h = dynamic_cast<H*>(c)) {
            handlers.push_back(h);
            owners.emplace_back(c);
        }
    }
    for (size_t i = 0; i < handlers.size(); ++i) {
        // An earlier handler may have disabled or destroyed a later one.
        if (!owners[i] || !owners[i]->isActiveAndEnabled()) continue;
        try {
            fn.call(*handlers[i], data);
        } catch (const std::exception& e) {
            detail::ReportException(fn.name, *owners[i], e.what());
        } catch (...) {
            detail::ReportException(fn.name, *owners[i], "unknown exception");
        }
    }
    return !handlers.empty();
}

template <class H>
bool CanHandleEvent(const Object* object) {
    if (!object || !object->activeInHierarchy()) return false;
    for (Component* c : detail::HandlerCandidates(*object))
        if (dynamic_cast<H*>(c)) return true;
    return false;
}

// The object itself or its nearest ancestor that handles H, or nullptr.
template <class H>
Object* GetEventHandler(Object* root) {
    for (Object* o = root; o; o = o->parent())
        if (CanHandleEvent<H>(o)) return o;
    return nullptr;
}

// Delivers the event to the nearest object from `root` up that handles it;
// returns that object, or nullptr when none did.
template <class H>
Object* ExecuteHierarchy(Object* root, BaseEventData& data, const EventFunction<H>& fn) {
    for (Object* o = root; o; o = o->parent())
        if (Execute(o, data, fn)) return o;
    return nullptr;
}

template <class T>
T& ValidateEventData(BaseEventData& data) {
    if (auto* t = dynamic_cast<T*>(&data)) return *t;
    throw std::invalid_argument("event data of the wrong kind");
}

// clang-format off
inline constexpr EventFunction<IPointerEnterHandler> pointerEnterHandler{[](IPointerEnterHandler& h, BaseEventData& d) { h.OnPointerEnter(ValidateEventData<PointerEventData>(d)); }, "OnPointerEnter"};
inline constexpr EventFunction<IPointerExitHandler> pointerExitHandler{[](IPointerExitHandler& h, BaseEventData& d) { h.OnPointerExit(ValidateEventData<PointerEventData>(d)); }, "OnPointerExit"};
inline constexpr EventFunction<IPointerDownHandler> pointerDownHandler{[](IPointerDownHandler& h, BaseEventData& d) { h.OnPointerDown(ValidateEventData<PointerEventData>(d)); }, "OnPointerDown"};
inline constexpr EventFunction<IPointerUpHandler> pointerUpHandler{[](IPointerUpHandler& h, BaseEventData& d) { h.OnPointerUp(ValidateEventData<PointerEventData>(d)); }, "OnPointerUp"};
inline constexpr EventFunction<IPointerClickHandler> pointerClickHandler{[](IPointerClickHandler& h, BaseEventData& d) { h.OnPointerClick(ValidateEventData<PointerEventData>(d)); }, "OnPointerClick"};
inline constexpr EventFunction<IInitializePotentialDragHandler> initializePotentialDrag{[](IInitializePotentialDragHandler& h, BaseEventData& d) { h.OnInitializePotentialDrag(ValidateEventData<PointerEventData>(d)); }, "OnInitializePotentialDrag"};
inline constexpr EventFunction<IBeginDragHandler> beginDragHandler{[](IBeginDragHandler& h, BaseEventData& d) { h.OnBeginDrag(ValidateEventData<PointerEventData>(d)); }, "OnBeginDrag"};
inline constexpr EventFunction<IDragHandler> dragHandler{[](IDragHandler& h, BaseEventData& d) { h.OnDrag(ValidateEventData<PointerEventData>(d)); }, "OnDrag"};
inline constexpr EventFunction<IEndDragHandler> endDragHandler{[](IEndDragHandler& h, BaseEventData& d) { h.OnEndDrag(ValidateEventData<PointerEventData>(d)); }, "OnEndDrag"};
inline constexpr EventFunction<IDropHandler> dropHandler{[](IDropHandler& h, BaseEventData& d) { h.OnDrop(ValidateEventData<PointerEventData>(d)); }, "OnDrop"};
inline constexpr EventFunction<ISelectHandler> selectHandler{[](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); }, "OnSelect"};
inline constexpr EventFunction<IDeselectHandler> deselectHandler{[](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); }, "OnDeselect"};
inline constexpr EventFunction<IUpdateSelectedHandler> updateSelectedHandler{[](IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); }, "OnUpdateSelected"};
inline constexpr EventFunction<IMoveHandler> moveHandler{[](IMoveHandler& h, BaseEventData& d) { h.OnMove(ValidateEventData<AxisEventData>(d)); }, "OnMove"};
inline constexpr EventFunction<ISubmitHandler> submitHandler{[](ISubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); }, "OnSubmit"};
inline constexpr EventFunction<ICancelHandler> cancelHandler{[](ICancelHandler& h, BaseEventData& d) { h.OnCancel(d); }, "OnCancel"};
// clang-format on

}  // namespace ExecuteEvents

}  // namespace engine::ui
