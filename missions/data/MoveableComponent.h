// A replaceable unit of the telescope: its state, the node it starts on and the nodes it may
// dock on, the nearest of which is its current docking node. (Gripping, driving the body and
// the fasteners come with the units' own behaviour; here is what the tasks and the payload bay
// use.)
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "missions/data/Enumerations.h"

namespace VXA::Orbital {

class HingedInteractable;

class MoveableComponent : public engine::Component {
public:
    using GripChanged = engine::Delegate<bool>;

    Data::MoveableComponentState componentState = Data::MoveableComponentState::Fastened;
    float speed = 1.0f;
    float dampFactor = 20.0f;
    std::vector<engine::Handle<HingedInteractable>> doors;
    bool canJettison = false;
    engine::Handle<engine::Transform> m_startDockingNode;
    engine::Handle<engine::Object> m_renderer;
    engine::Handle<engine::Object> m_collider;
    std::vector<engine::Handle<engine::Transform>> m_possibleDockingNodes;
    float m_nodeSwitchTimer = 1.0f;
    engine::Event<bool> OnGripChanged;

    static constexpr float NODE_SWITCH_TIME = 1.0f;

    engine::Transform* StartDockingNode() const { return m_startDockingNode.get(); }
    engine::Transform* CurrentDockingNode() const { return currentDockingNode_.get(); }
    void SetCurrentDockingNode(engine::Transform* node) { currentDockingNode_ = node; }
    engine::Object* Renderer() const { return m_renderer.get(); }
    engine::Object* Collider() const { return m_collider.get(); }

    // Appends the node unless the list holds it already.
    void AddPossibleDockingNode(engine::Transform& node);
    // The nearest possible docking node becomes current (the earlier one on a tie); an empty
    // list leaves the current node as it is.
    void GetCurrentDockingNode();
    // Changes the state (the only way it changes) and raises OnGripChanged with whether the
    // unit is now gripped. Switching to Docked without a current node searches for one first.
    void SwitchComponentState(Data::MoveableComponentState state);
    void RegisterGripChangedAction(GripChanged action, bool registering);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Handle<engine::Transform> currentDockingNode_;
};

}  // namespace VXA::Orbital
