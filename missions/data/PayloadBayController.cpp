/*
 * Switches containers and their carriers on by id and places copies of telescope units in them.
 * Awake turns all of them off, and EnableContainer brings back just the ones asked for. Spawning a
 * unit goes through EnableContainer, copies the bound original at the container's docking node and
 * records the copy in spawnedComponents, where GetSpawnedComponent finds it. Containers refer to
 * carriers by id, so one carrier can serve several containers.
 */
#include "missions/data/PayloadBayController.h"

#include "engine/core/Log.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/World.h"
#include "missions/data/HingedInteractable.h"
#include "missions/data/HubbleComponentBindings.h"

namespace VXA::Orbital {

engine::Handle<PayloadBayController> PayloadBayController::instance_;

PayloadBayController* PayloadBayController::Instance() { return instance_.get(); }

// The first row with the id wins. The pointer leads into the vector, so it must not be kept across
// changes to `containers`.
PayloadBayController::Container* PayloadBayController::GetContainer(Data::ContainerType id) {
    for (Container& c : containers)
        if (c.m_ContainerID == id) return &c;
    return nullptr;
}

PayloadBayController::ContainerParent* PayloadBayController::GetContainerParent(ContainerParentType id) {
    for (ContainerParent& p : parentContainers)
        if (p.m_ContainerID == id) return &p;
    return nullptr;
}

PayloadBayController::Container* PayloadBayController::EnableContainer(Data::ContainerType id) {
    Container* container = GetContainer(id);
    if (container == nullptr) {
        engine::Log::Error("No container listed with id : " + Data::EnumName(id));
        return nullptr;
    }
    // A container whose carrier is not listed is still switched on; a missing carrier is not
    // logged.
    if (ContainerParent* parent = GetContainerParent(container->m_ParentID)) {
        if (engine::Object* carrier = parent->m_ContainerParentGameObject.get()) carrier->SetActive(true);
    }
    if (engine::Object* object = container->m_ContainerGameObject.get()) object->SetActive(true);
    return container;
}

void PayloadBayController::SpawnGameObjectWithinContainer(Data::ContainerType containerId,
                                                          Data::HubbleComponentID unit) {
    const auto existing = spawnedComponents.find(unit);
    // An entry counts only while its handle still leads to a unit. Once the copy is gone the unit
    // can be spawned again, and the new copy overwrites the old entry.
    if (existing != spawnedComponents.end() && existing->second) return;
    MoveableComponent* original = Data::HubbleComponentBindings::GetMoveableComponent(unit);
    // Enabling comes before the null checks, so the container appears even when the unit has no
    // bound original to copy.
    Container* container = EnableContainer(containerId);
    if (container == nullptr || original == nullptr) return;
    engine::Transform* node = container->m_DockingNode.get();
    if (node == nullptr) {
        engine::Log::Message("<color=yellow>No docking node found for " + Data::EnumName(containerId) + "</color>");
        return;
    }
    engine::Object& clone = world().Instantiate(original->object(), node->position(), node->rotation());
    clone.SetActive(true);
    MoveableComponent* spawned = clone.GetComponent<MoveableComponent>();
    if (spawned == nullptr) return;
    if (engine::Object* containerObject = container->m_ContainerGameObject.get()) {
        // The copy is given the door of the container it now sits in, added to whatever `doors`
        // already holds.
        if (auto* door = containerObject->GetComponentInChildren<HingedInteractable>(true))
            spawned->doors.emplace_back(door);
    }
    spawned->SetEnabled(true);
    if (engine::Object* model = spawned->Renderer()) model->SetActive(true);
    // Has to follow the enabling above, because the unit's OnEnable clears its list of possible
    // nodes. It also has to precede the switch to Docked, which may search that list.
    spawned->AddPossibleDockingNode(*node);
    spawned->SwitchComponentState(Data::MoveableComponentState::Docked);
    spawnedComponents[unit] = spawned;
}

MoveableComponent* PayloadBayController::GetSpawnedComponent(Data::HubbleComponentID unit) const {
    const auto it = spawnedComponents.find(unit);
    // An entry whose unit no longer exists is treated like a missing one and logs the same error.
    if (it != spawnedComponents.end() && it->second) return it->second.get();
    engine::Log::Error("No spawned component for id: " + Data::EnumName(unit));
    return nullptr;
}

void PayloadBayController::Awake() {
    for (Container& c : containers)
        if (engine::Object* o = c.m_ContainerGameObject.get()) o->SetActive(false);
    for (ContainerParent& p : parentContainers)
        if (engine::Object* o = p.m_ContainerParentGameObject.get()) o->SetActive(false);
}

void PayloadBayController::OnEnable() { instance_ = this; }

void PayloadBayController::OnDisable() {
    // Resets only its own registration. If bay B is enabled before bay A is disabled, A's
    // OnDisable finds B registered and leaves it in place.
    if (instance_.get() == this) instance_.Reset();
}

void PayloadBayController::RemapReferences(const engine::RemapTable& table) {
    // The ids used as map keys are plain values and stay as they are; just the handles stored
    // under them are remapped.
    for (auto& [id, unit] : spawnedComponents) table.Remap(unit);
    for (ContainerParent& p : parentContainers) table.Remap(p.m_ContainerParentGameObject);
    for (Container& c : containers) {
        table.Remap(c.m_ContainerGameObject);
        table.Remap(c.m_DockingNode);
    }
}

}  // namespace VXA::Orbital
