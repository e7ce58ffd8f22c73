/*
 * Keeps a static list of event systems whose last entry is the current one; only that one gets
 * past the first line of its per-frame Update. Update ticks the modules, picks one, switches to it
 * through ChangeEventModule and processes it in the same frame. Selection changes run through one
 * loop that queues requests made by its own handlers instead of recursing. BaseEventData forwards
 * its selection calls here, so handlers reach that same loop through their event data.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/Raycaster.h"

namespace engine::ui {

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}
}  // namespace

BaseInputModule* BaseEventData::currentInputModule() const {
    return eventSystem_ ? eventSystem_->currentInputModule() : nullptr;
}
Object* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}
void BaseEventData::SetSelectedObject(Object* object) {
    if (eventSystem_) eventSystem_->SetSelectedGameObject(object, *this);
}

// Copies the settings only: selection, current module and pending request belong to the running
// original, so the copy starts with its own empty state.
EventSystem::EventSystem(const EventSystem& other)
    : Component(other),
      firstSelected_(other.firstSelected_),
      sendNavigationEvents_(other.sendNavigationEvents_),
      pixelDragThreshold_(other.pixelDragThreshold_) {}

EventSystem* EventSystem::current() {
    auto& s = Systems();
    return s.empty() ? nullptr : s.back();
}

// Moves the system to the end without leaving a duplicate; null changes nothing. With A and B
// enabled in that order, SetCurrent(A) gives B, A, and disabling A then makes B current again.
void EventSystem::SetCurrent(EventSystem* system) {
    auto& s = Systems();
    if (!system) return;
    s.erase(std::remove(s.begin(), s.end(), system), s.end());
    s.push_back(system);
}

void EventSystem::OnEnable() {
    SetCurrent(this);
    hasFocus_ = world().applicationFocused();
}

void EventSystem::OnDisable() {
    if (BaseInputModule* m = currentModule_.get()) {
        m->DeactivateModule();
        currentModule_ = nullptr;
    }
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

void EventSystem::SetSelectedGameObject(Object* selected) {
    BaseEventData data(this);
    SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(Object* selected, BaseEventData& data) {
    // True only when a handler called from the loop below asks for another change.
    if (selecting_) {
        // Applied when the running change has finished; the last request wins.
        pending_ = selected;
        // A null handle alone could not tell a request for no selection from a requested object
        // destroyed in the meantime.
        pendingIsNull_ = selected == nullptr;
        hasPending_ = true;
        return;
    }
    // Held as a handle, not a raw pointer, because the deselect handlers run before the target is
    // used.
    Handle<Object> target = selected;
    for (int round = 0;; ++round) {
        // Two handlers that keep selecting each other's object would loop for ever, so at most 32
        // rounds (0 to 31) are carried out.
        if (round == 32) {
            Log::Error("EventSystem: select handlers keep changing the selection; stopped at '" +
                       std::string(selected_ ? selected_->name() : "nothing") + "'");
            hasPending_ = false;
            break;
        }
        if (target.get() != selected_.get()) {
            selecting_ = true;
            // The old object is still the selected one while its deselect handlers run. If A's
            // handler asks for C during a change to B, B is selected first, and the next round
            // goes from B to C.
            ExecuteEvents::Execute(selected_.get(), data, ExecuteEvents::deselectHandler);
            // A deselect handler may have destroyed the target: then nothing is selected.
            selected_ = target.get();
            ExecuteEvents::Execute(selected_.get(), data, ExecuteEvents::selectHandler);
            selecting_ = false;
        }
        if (!hasPending_) break;
        hasPending_ = false;
        target = pendingIsNull_ ? nullptr : pending_.get();
        if (!pendingIsNull_ && !target) break;  // the requested object is gone
    }
}

std::vector<BaseInputModule*> EventSystem::modules() const {
    std::vector<BaseInputModule*> out;
    for (BaseInputModule* m : object().GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled()) out.push_back(m);
    return out;
}

void EventSystem::TickModules() {
    for (BaseInputModule* m : modules()) m->UpdateModule();
}

void EventSystem::ChangeEventModule(BaseInputModule* module) {
    if (currentModule_.get() == module) return;
    if (BaseInputModule* old = currentModule_.get()) old->DeactivateModule();
    // Set between the two calls, so the old module is still current while it deactivates and the
    // new one already is while it activates.
    currentModule_ = module;
    if (module) module->ActivateModule();
}

void EventSystem::Update() {
    if (current() != this) return;
    TickModules();
    // Listed again after the tick, since UpdateModule may have enabled or disabled a module.
    const auto mods = modules();
    BaseInputModule* chosen = nullptr;
    for (BaseInputModule* m : mods) {
        if (m->IsModuleSupported() && m->ShouldActivateModule()) {
            chosen = m;
            break;
        }
    }
    if (!chosen) {
        // Keep the current module while it is still usable; else take the first supported one.
        BaseInputModule* cur = currentModule_.get();
        if (cur && cur->isActiveAndEnabled() && cur->IsModuleSupported()) chosen = cur;
        for (BaseInputModule* m : mods) {
            if (chosen) break;
            if (m->IsModuleSupported()) chosen = m;
        }
    }
    ChangeEventModule(chosen);
    if (BaseInputModule* m = currentModule_.get()) m->Process();
}

void EventSystem::RaycastAll(PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    for (BaseRaycaster* r : world().FindObjectsOfType<BaseRaycaster>())
        if (r->isActiveAndEnabled()) r->Raycast(data, results);
    // Stable, so hits that compare equal keep the order in which they were gathered; the indices
    // below are the final ranks.
    std::stable_sort(results.begin(), results.end(), RaycastResultBefore);
    for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = currentModule_.get();
    return m && m->IsPointerOverGameObject(pointerId);
}

}  // namespace engine::ui
