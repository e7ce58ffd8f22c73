// The interface event system: it keeps the selected object, and once per frame
// updates its input modules (the BaseInputModule components on its object),
// makes the first one that is supported and wants to be active the current one
// (deactivating the one before) and lets it process input. The last event
// system enabled is current(). Focus follows the application's focus hook.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class BaseInputModule;

class EventSystem : public Component {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other);

    static EventSystem* current();
    static void SetCurrent(EventSystem* system);

    Object* currentSelectedGameObject() const { return selected_.get(); }
    Object* firstSelectedGameObject() const { return firstSelected_.get(); }
    void SetFirstSelectedGameObject(Object* o) { firstSelected_ = o; }
    bool sendNavigationEvents() const { return sendNavigationEvents_; }
    void SetSendNavigationEvents(bool v) { sendNavigationEvents_ = v; }
    // Pixels a pointer moves before a press turns into a drag.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int px) { pixelDragThreshold_ = px < 0 ? 0 : px; }
    // The application's focus (true until told otherwise).
    bool isFocused() const { return hasFocus_; }
    // True while select or deselect handlers run.
    bool alreadySelecting() const { return selecting_; }

    // Deselects the current object, then selects `selected` (nothing when it is
    // already selected). A change asked for from inside a select or deselect
    // handler is applied once the running change has finished; when several are
    // asked for, the last one wins. No handler runs twice for one change.
    void SetSelectedGameObject(Object* selected);
    void SetSelectedGameObject(Object* selected, BaseEventData& data);

    BaseInputModule* currentInputModule() const { return currentModule_.get(); }
    // The enabled input modules on this object, in component order.
    std::vector<BaseInputModule*> modules() const;
    // Calls UpdateModule on every enabled module.
    void TickModules();

    // Every enabled ray caster's hits, nearest first (ties: drawn on top first).
    void RaycastAll(PointerEventData& data, std::vector<RaycastResult>& results) const;
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // One frame: update the modules, choose the active one, let it process.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override { hasFocus_ = hasFocus; }

private:
    void ChangeEventModule(BaseInputModule* module);

    Handle<Object> selected_;
    Handle<Object> firstSelected_;
    Handle<BaseInputModule> currentModule_;
    bool sendNavigationEvents_ = true;
    int pixelDragThreshold_ = 10;
    bool hasFocus_ = true;
    bool selecting_ = false;
    bool hasPending_ = false;
    Handle<Object> pending_;
    bool pendingIsNull_ = false;
};

}  // namespace engine::ui
