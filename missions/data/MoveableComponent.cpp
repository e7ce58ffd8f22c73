/*
 * Keeps a unit's list of candidate docking nodes, picks the nearest as the current one and tells
 * grip listeners about state changes. OnEnable rebuilds the list from the start node alone, so
 * further nodes have to be added after the unit is enabled. Switching to Docked runs the search
 * only while no current node is held.
 */
#include "missions/data/MoveableComponent.h"

#include "engine/core/Log.h"
#include "engine/runtime/Remap.h"
#include "missions/data/HingedInteractable.h"

namespace VXA::Orbital {

void MoveableComponent::AddPossibleDockingNode(engine::Transform& node) {
    for (const auto& n : m_possibleDockingNodes)
        if (n.get() == &node) return;
    m_possibleDockingNodes.emplace_back(&node);
}

void MoveableComponent::GetCurrentDockingNode() {
    m_nodeSwitchTimer = 0.0f;
    engine::Transform* best = nullptr;
    float bestDistance = 0.0f;
    const engine::Vector3 here = transform().position();
    for (const auto& n : m_possibleDockingNodes) {
        engine::Transform* node = n.get();
        if (node == nullptr) continue;
        // Squared distances sort the same way as real ones, so no root is needed: nodes 2 and 3
        // away compare as 4 and 9.
        const float d = (node->position() - here).sqrMagnitude();
        if (best == nullptr || d < bestDistance) {
            best = node;
            bestDistance = d;
        }
    }
    if (best != nullptr) currentDockingNode_ = best;
}

void MoveableComponent::SwitchComponentState(Data::MoveableComponentState state) {
    // The search comes before the state change and the event, so a listener told of the docking
    // can already read the node that was found.
    if (state == Data::MoveableComponentState::Docked && !currentDockingNode_) GetCurrentDockingNode();
    componentState = state;
    // Raised on every call, even when the state stays the same; going from Fastened to Docked
    // raises false.
    OnGripChanged.Raise(state == Data::MoveableComponentState::Gripped);
}

void MoveableComponent::RegisterGripChangedAction(GripChanged action, bool registering) {
    if (registering) {
        OnGripChanged.Add(std::move(action));
    } else {
        OnGripChanged.Remove(action);
    }
}

void MoveableComponent::Awake() {
    if (engine::Object* extra = m_collider.get()) extra->SetActive(false);
}

void MoveableComponent::OnEnable() {
    m_possibleDockingNodes.clear();
    if (engine::Transform* start = m_startDockingNode.get()) {
        AddPossibleDockingNode(*start);
    } else {
        engine::Log::Error("No start docking node assigned to " + object().name());
    }
    if (engine::Object* extra = m_collider.get()) extra->SetActive(true);
}

void MoveableComponent::OnDisable() {
    if (engine::Object* extra = m_collider.get()) extra->SetActive(false);
}

// Lists every handle the class holds, the private current node included; a new handle member needs
// its own line here.
void MoveableComponent::RemapReferences(const engine::RemapTable& table) {
    table.Remap(doors);
    table.Remap(m_startDockingNode);
    table.Remap(m_renderer);
    table.Remap(m_collider);
    table.Remap(m_possibleDockingNodes);
    table.Remap(currentDockingNode_);
}

}  // namespace VXA::Orbital
