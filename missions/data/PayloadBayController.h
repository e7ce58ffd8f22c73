// The payload bay: carriers and the containers on them, switched on when a mission names them,
// and the units a mission brings up in a container. (Set while enabled as the bay of the scene.)
#pragma once

#include <map>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "missions/data/Enumerations.h"
#include "missions/data/MoveableComponent.h"

namespace VXA::Orbital {

class PayloadBayController : public engine::Component {
public:
    using ContainerParentType = Orbital::ContainerParentType;

    struct ContainerParent {
        ContainerParentType m_ContainerID = ContainerParentType::P_ORUC_SM1;
        engine::Handle<engine::Object> m_ContainerParentGameObject;
    };
    struct Container {
        Data::ContainerType m_ContainerID = Data::ContainerType::Null;
        engine::Handle<engine::Object> m_ContainerGameObject;
        engine::Handle<engine::Transform> m_DockingNode;
        ContainerParentType m_ParentID = ContainerParentType::P_ORUC_SM1;
    };

    std::map<Data::HubbleComponentID, engine::Handle<MoveableComponent>> spawnedComponents;
    std::vector<ContainerParent> parentContainers;
    std::vector<Container> containers;

    // The enabled bay, or none.
    static PayloadBayController* Instance();

    Container* GetContainer(Data::ContainerType id);
    ContainerParent* GetContainerParent(ContainerParentType id);
    // Activates the container's carrier, then the container; the row, or none (logged) when the
    // bay lists no such container.
    Container* EnableContainer(Data::ContainerType id);
    // Brings a copy of the telescope's unit up, docked, in the container (once per unit).
    void SpawnGameObjectWithinContainer(Data::ContainerType container, Data::HubbleComponentID unit);
    // The spawned unit, or none with the error "No spawned component for id: <name>".
    MoveableComponent* GetSpawnedComponent(Data::HubbleComponentID unit) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    static engine::Handle<PayloadBayController> instance_;
};

}  // namespace VXA::Orbital
