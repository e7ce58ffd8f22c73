/*
 * Turns mission JSON into task objects, prepares the scene for them, and judges from live scene
 * state whether each is done. Reading runs from ReadTaskList through the TaskKinds registry to
 * ReadKind, which goes back to the registry for subtasks; a per-thread depth counter shared by the
 * two readers limits the nesting. WriteTask walks the same field lists in the other direction, so
 * a member added to a list is both read and written. Evaluation looks its scene objects up afresh
 * each time, and a task whose object is missing counts as not done.
 */
#include "missions/data/Task.h"

#include <cmath>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "missions/data/Activator.h"
#include "missions/data/ConnectableWiring.h"
#include "missions/data/HubbleComponentBindings.h"
#include "missions/data/MoveableComponent.h"
#include "missions/data/ObjectiveHintManager.h"
#include "missions/data/PayloadBayController.h"
#include "missions/data/SceneTransformBindings.h"
#include "shell/AudioPool.h"

namespace VXA::Data {

// ---- clips -----------------------------------------------------------------------------------

namespace {

void LoadClip(const ClipRef& ref) {
    if (ref.clip && ref.clip->loadState() == engine::AudioDataLoadState::Unloaded) ref.clip->LoadAudioData();
}
void UnloadClip(const ClipRef& ref) {
    if (ref.clip && ref.clip->loadState() == engine::AudioDataLoadState::Loaded) ref.clip->UnloadAudioData();
}

// Without a first clip the result is null, even if further clips are listed. With nothing to
// append, the first clip itself is returned rather than a copy.
std::shared_ptr<engine::AudioClip> Join(const ClipRef& first, const std::vector<ClipRef>& rest) {
    if (!first.clip) return nullptr;
    if (rest.empty()) return first.clip;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    clips.reserve(rest.size());
    // Empty references are dropped here. If that leaves none, CombineClips is still called with an
    // empty list.
    for (const ClipRef& r : rest)
        if (r.clip) clips.push_back(r.clip);
    return ZELT::Audio::AudioPool::CombineClips(first.clip, &clips);
}

}  // namespace

void Task::LoadAudioClips() {
    LoadClip(m_onInitializedClip);
    LoadClip(m_onCompleteClip);
    for (const ClipRef& c : m_extendedInitializedClips) LoadClip(c);
    for (const ClipRef& c : m_extendedOnCompleteClips) LoadClip(c);
}

void Task::UnloadAudioClips() {
    UnloadClip(m_onInitializedClip);
    UnloadClip(m_onCompleteClip);
    for (const ClipRef& c : m_extendedInitializedClips) UnloadClip(c);
    for (const ClipRef& c : m_extendedOnCompleteClips) UnloadClip(c);
}

// Both joined clips are replaced on each call; a shared pointer taken earlier from a getter keeps
// the previous clip alive.
void Task::JoinClips() {
    // A scene started again without a new hand-over (after the mission's clips were unloaded
    // with the old scene) still joins from loaded samples.
    LoadAudioClips();
    m_onInitializedClipInternal = Join(m_onInitializedClip, m_extendedInitializedClips);
    m_onCompleteClipInternal = Join(m_onCompleteClip, m_extendedOnCompleteClips);
}

// ---- evaluation ------------------------------------------------------------------------------

bool SequentialTask::Evaluate() {
    // A null last subtask counts as not done, the same as an empty list.
    if (m_subtasks.empty() || !m_subtasks.back()) return false;
    return m_subtasks.back()->Evaluate();
}

bool SimultaneousTask::Evaluate() {
    bool all = true;
    for (const auto& sub : m_subtasks) {
        // Evaluate runs before its result is folded in; testing the running result first would
        // skip the subtasks after a false one. A null subtask makes the whole task not done.
        const bool done = sub && sub->Evaluate();
        all = all && done;
    }
    return all;
}

// Every condition must hold, so an empty list holds. GREATER and LESS accept the target value
// itself and ignore the threshold, which widens EQUAL alone: with target 2 and threshold 0.5,
// EQUAL accepts 1.5 to 2.5, while GREATER accepts 2 and above.
bool ConditionsHold(const std::vector<PositionalCondition>& conditions, engine::Vector3 values, float threshold) {
    for (const PositionalCondition& c : conditions) {
        float v = 0.0f;
        switch (c.axis) {
            case PositionalCondition::Axis::X: v = values.x; break;
            case PositionalCondition::Axis::Y: v = values.y; break;
            case PositionalCondition::Axis::Z: v = values.z; break;
        }
        switch (c.condition) {
            case PositionalCondition::Condition::GREATER:
                if (v < c.target) return false;
                break;
            case PositionalCondition::Condition::LESS:
                if (v > c.target) return false;
                break;
            case PositionalCondition::Condition::EQUAL:
                if (std::fabs(v - c.target) > threshold) return false;
                break;
        }
    }
    return true;
}

bool ProximityTask::Evaluate() {
    // Both lookups run before either result is tested, so two missing nodes are both logged.
    engine::Transform* a = SceneTransformBindings::GetSceneTransform(node1Id);
    engine::Transform* b = SceneTransformBindings::GetSceneTransform(node2Id);
    if (a == nullptr || b == nullptr) return false;
    const float d = (a->position() - b->position()).magnitude();
    // Comparing the two flags with != works as an XOR. At d = 0.05 and threshold 0.1,
    // lessThanDistance true gives true != false, done; lessThanDistance false gives true != true,
    // not done. A distance exactly at the threshold counts as not less.
    return (d < distanceThreshold) != (!lessThanDistance);
}

bool TargetPositionTask::Evaluate() {
    engine::Transform* t = SceneTransformBindings::GetSceneTransform(nodeId);
    if (t == nullptr) return false;
    // Without conditions the task is done as soon as the node is found.
    return ConditionsHold(conditions, t->position(), distanceThreshold);
}

bool TargetRotationTask::Evaluate() {
    engine::Transform* t = SceneTransformBindings::GetSceneTransform(nodeId);
    if (t == nullptr) return false;
    // With the default threshold of 10, an EQUAL condition at 90 accepts angles from 80 to 100.
    return ConditionsHold(conditions, t->localEulerAngles(), rotationThreshold);
}

void TargetRotationTask::OnInitialize() {
    // Static, so the reference handed over for a task without conditions stays valid after this
    // call. Just the first condition reaches the hint, while Evaluate tests them all.
    static const PositionalCondition none{};
    UI::ObjectiveHintManager::SpawnRotationHint(nodeId, hintRadius, hintThickness,
                                                conditions.empty() ? none : conditions.front());
}

// The hint is identified by nodeId alone, so the id must not change between OnInitialize and this
// call.
void TargetRotationTask::OnComplete() { UI::ObjectiveHintManager::RemoveRotationHint(nodeId); }

void WiringPuzzleTask::OnSceneLoad() {
    JoinClips();
    // Evaluate later asks for the puzzle by the same component id, so it has to be spawned before
    // the task is judged.
    HubbleComponentBindings::SpawnPuzzleForComponent(m_TargetComponent, m_TargetPuzzle);
}

bool WiringPuzzleTask::Evaluate() {
    const Orbital::ConnectableWiring* puzzle =
        HubbleComponentBindings::GetWiringPuzzleForComponentId(m_TargetComponent);
    if (puzzle == nullptr) return false;
    const Orbital::ConnectionState state = puzzle->m_ConnectionState();
    // A puzzle state that is neither Completed nor Disconnected meets neither target. Any target
    // other than Connected is judged as Disconnected.
    if (m_TargetConnectionState == TargetConnectionState::Connected)
        return state == Orbital::ConnectionState::Completed;
    return state == Orbital::ConnectionState::Disconnected;
}

void ActivationTask::OnInitialize() { UI::ObjectiveHintManager::SpawnActivationHint(*this); }
void ActivationTask::OnComplete() { UI::ObjectiveHintManager::RemoveActivationHint(*this); }

bool ActivationTask::Evaluate() {
    engine::Transform* t = SceneTransformBindings::GetSceneTransform(targetActivator);
    if (t == nullptr) return false;
    // The Activator is asked for on the object that owns the listed transform, so the scene table
    // has to point at the device's own object.
    const Orbital::Activator* device = t->object().GetComponent<Orbital::Activator>();
    if (device == nullptr) return false;
    // With targetStatusOn false the task waits for the device to be off, so a device that is
    // already off meets it at once.
    return device->activated == targetStatusOn;
}

Orbital::MoveableComponent* MoveableComponentTask::GetUnit() const {
    if (spawnInContainer != ContainerType::Null) {
        Orbital::PayloadBayController* bay = Orbital::PayloadBayController::Instance();
        // Without a bay there is nothing to ask, so the miss is logged here. Evaluate comes
        // through this method, so the error repeats at each evaluation while the bay is missing.
        if (bay == nullptr) {
            engine::Log::Error("No spawned component for id: " + EnumName(targetComponent));
            return nullptr;
        }
        return bay->GetSpawnedComponent(targetComponent);
    }
    return HubbleComponentBindings::GetMoveableComponent(targetComponent);
}

// Puts the unit into the scene first, then enables the target container and offers its docking
// node to the unit. The order matters because GetUnit, called near the end, looks for the unit
// that the first half spawned.
void MoveableComponentTask::OnSceneLoad() {
    JoinClips();
    Orbital::PayloadBayController* bay = Orbital::PayloadBayController::Instance();
    if (spawnInContainer != ContainerType::Null) {
        // A missing bay does not end the method; if a target node is set as well, a second error
        // is logged below.
        if (bay == nullptr) {
            engine::Log::Error("No payload bay to spawn " + EnumName(targetComponent) + " in");
        } else {
            bay->SpawnGameObjectWithinContainer(spawnInContainer, targetComponent);
        }
    } else {
        HubbleComponentBindings::SetComponentActive(targetComponent);
    }
    // Without a target node there is no container to enable; Evaluate then judges by state, and
    // for some spawned units by the start node.
    if (targetNode == ContainerType::Null) return;
    if (bay == nullptr) {
        engine::Log::Error("No payload bay to enable " + EnumName(targetNode) + " in");
        return;
    }
    const Orbital::PayloadBayController::Container* container = bay->EnableContainer(targetNode);
    if (container == nullptr) return;
    Orbital::MoveableComponent* unit = GetUnit();
    engine::Transform* node = container->m_DockingNode.get();
    // Evaluate demands that the unit's current node be this very one, so it has to be among the
    // nodes the unit may dock at.
    if (unit != nullptr && node != nullptr) unit->AddPossibleDockingNode(*node);
}

void MoveableComponentTask::OnInitialize() { UI::ObjectiveHintManager::SpawnComponentHint(*this); }
void MoveableComponentTask::OnComplete() { UI::ObjectiveHintManager::RemoveComponentHint(*this); }

// The first case that applies decides. A target node requires the state and that node; a spawned
// unit meant to be Fastened or Docked must be at its start node; otherwise the state alone counts.
// For example, a spawned unit with no target node and goal Docked is not done while docked at some
// other node.
bool MoveableComponentTask::Evaluate() {
    Orbital::MoveableComponent* unit = GetUnit();
    if (unit == nullptr) return false;
    const MoveableComponentState s = unit->componentState;
    if (targetNode != ContainerType::Null) {
        Orbital::PayloadBayController* bay = Orbital::PayloadBayController::Instance();
        const auto* container = bay ? bay->GetContainer(targetNode) : nullptr;
        const engine::Transform* node = container ? container->m_DockingNode.get() : nullptr;
        // The null test on the node matters: without it, a unit reporting no current node would
        // match a missing container, null against null.
        return node != nullptr && s == targetState && unit->CurrentDockingNode() == node;
    }
    if (spawnInContainer != ContainerType::Null &&
        (targetState == MoveableComponentState::Fastened || targetState == MoveableComponentState::Docked)) {
        const engine::Transform* start = unit->StartDockingNode();
        return s == targetState && start != nullptr && unit->CurrentDockingNode() == start;
    }
    // Spawned units whose goal is neither Fastened nor Docked end here too, with no demand on
    // their node.
    return s == targetState;
}

// ---- reading and writing ---------------------------------------------------------------------

namespace {

// WriteTask emits these in the order listed. The subtasks are left out because they are read
// through the registry by kind, and the two joined clips because JoinClips rebuilds them at scene
// load.
inline auto BaseFields() {
    return engine::JsonFields(
        engine::Field("m_id", &Task::m_id), engine::Field("m_friendlyName", &Task::m_friendlyName),
        engine::Field("m_friendlyDesc", &Task::m_friendlyDesc), engine::Field("m_image", &Task::m_image),
        engine::Field("m_tabText", &Task::m_tabText), engine::Field("m_onInitializedClip", &Task::m_onInitializedClip),
        engine::Field("m_extendedInitializedClips", &Task::m_extendedInitializedClips),
        engine::Field("m_onInitializedClipVolume", &Task::m_onInitializedClipVolume),
        engine::Field("m_onInitializedClipPitch", &Task::m_onInitializedClipPitch),
        engine::Field("m_onCompleteClip", &Task::m_onCompleteClip),
        engine::Field("m_extendedOnCompleteClips", &Task::m_extendedOnCompleteClips),
        engine::Field("m_onCompleteClipVolume", &Task::m_onCompleteClipVolume),
        engine::Field("m_onCompleteClipPitch", &Task::m_onCompleteClipPitch));
}

// Left undefined for the general case, so reading a kind that has no specialization fails to
// compile instead of losing its members.
template <class K>
struct Own;
template <>
struct Own<SequentialTask> {
    // With an empty tuple, Lists finds no match, so any member beyond the base ones, "kind" and
    // "m_subtasks" is refused.
    static auto Fields() { return std::tuple<>{}; }
};
template <>
struct Own<SimultaneousTask> {
    static auto Fields() { return std::tuple<>{}; }
};
template <>
struct Own<MoveableComponentTask> {
    static auto Fields() {
        using T = MoveableComponentTask;
        return engine::JsonFields(
            engine::Field("targetComponent", &T::targetComponent), engine::Field("targetState", &T::targetState),
            engine::Field("targetNode", &T::targetNode), engine::Field("spawnInContainer", &T::spawnInContainer));
    }
};
template <>
struct Own<ProximityTask> {
    static auto Fields() {
        using T = ProximityTask;
        return engine::JsonFields(engine::Field("lessThanDistance", &T::lessThanDistance),
                                  engine::Field("distanceThreshold", &T::distanceThreshold),
                                  engine::Field("node1Id", &T::node1Id), engine::Field("node2Id", &T::node2Id));
    }
};
template <>
struct Own<TargetPositionTask> {
    static auto Fields() {
        using T = TargetPositionTask;
        return engine::JsonFields(engine::Field("distanceThreshold", &T::distanceThreshold),
                                  engine::Field("conditions", &T::conditions), engine::Field("nodeId", &T::nodeId));
    }
};
template <>
struct Own<TargetRotationTask> {
    static auto Fields() {
        using T = TargetRotationTask;
        return engine::JsonFields(engine::Field("rotationThreshold", &T::rotationThreshold),
                                  engine::Field("conditions", &T::conditions), engine::Field("nodeId", &T::nodeId),
                                  engine::Field("hintRadius", &T::hintRadius),
                                  engine::Field("hintThickness", &T::hintThickness));
    }
};
template <>
struct Own<WiringPuzzleTask> {
    static auto Fields() {
        using T = WiringPuzzleTask;
        return engine::JsonFields(engine::Field("m_TargetConnectionState", &T::m_TargetConnectionState),
                                  engine::Field("m_TargetComponent", &T::m_TargetComponent),
                                  engine::Field("m_TargetPuzzle", &T::m_TargetPuzzle));
    }
};
template <>
struct Own<ActivationTask> {
    static auto Fields() {
        using T = ActivationTask;
        return engine::JsonFields(engine::Field("buttonLabel", &T::buttonLabel),
                                  engine::Field("targetStatusOn", &T::targetStatusOn),
                                  engine::Field("targetActivator", &T::targetActivator));
    }
};

// Zero while a top-level task is read, one while its subtasks are. Registered readers take no
// depth argument, so ReadKind finds its level here; being per thread, reads on different threads
// do not mix their counts.
thread_local int g_depth = 0;

template <class Fields>
bool Lists(const Fields& fields, const std::string& key) {
    // The fold stops at the first match. The key is a std::string, so names are compared by their
    // characters and letter case counts.
    return std::apply([&](const auto&... f) { return ((key == f.name) || ...); }, fields);
}

template <class Out, class Fields>
void WriteFields(engine::Json& j, const Out& in, const Fields& fields) {
    std::apply([&](const auto&... f) { (j.emplace(f.name, engine::ToJson(in.*(f.member))), ...); }, fields);
}

// Rejects unknown keys first, then fills the base members, the kind's own members and finally the
// subtasks. The key check is done here because only this function has both field lists; neither
// ReadFields call is given the other's.
template <class K>
std::unique_ptr<Task> ReadKind(const engine::Json& j, const engine::JsonPath& path) {
    const engine::JsonPath at = path.Strictly();
    const auto base = BaseFields();
    const auto own = Own<K>::Fields();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // "kind" and "m_subtasks" are in neither list and so are let through by name. In a
        // ProximityTask, "node1Id" passes but "nodeId", which belongs to other kinds, fails.
        if (key == "kind" || key == "m_subtasks" || Lists(base, key) || Lists(own, key)) continue;
        engine::JsonFail(at.Member(key.c_str()), "unknown member");
    }
    auto task = std::make_unique<K>();
    ReadFields(j, static_cast<Task&>(*task), base, at);
    ReadFields(j, *task, own, at);
    if (const auto subs = j.find("m_subtasks"); subs != j.end()) {
        const engine::JsonPath subsAt = at.Member("m_subtasks");
        if (!subs->is_array()) engine::JsonFail(subsAt, "expected an array of tasks");
        // An empty array is accepted at either level; a subtask fails only when its array has
        // entries.
        if (g_depth > 0 && !subs->empty()) engine::JsonFail(subsAt, "a subtask may not hold subtasks");
        ++g_depth;
        try {
            for (std::size_t i = 0; i < subs->size(); ++i)
                task->m_subtasks.push_back(TaskKinds().Read((*subs)[i], subsAt.Element(i)));
        } catch (...) {
            // The count is restored on failure too. Otherwise a later read on this thread made
            // directly through TaskKinds would start at one and refuse valid subtasks.
            --g_depth;
            throw;
        }
        --g_depth;
    }
    if constexpr (std::is_same_v<K, SequentialTask>) {
        // Together with the depth limit, this keeps a SequentialTask at top level: as a subtask it
        // fails here without subtasks and above with them.
        if (task->m_subtasks.empty()) engine::JsonFail(at, "a SequentialTask needs at least one subtask");
    }
    return task;
}

template <class K>
void WriteOwnFields(const K& task, engine::Json& out) {
    WriteFields(out, task, Own<K>::Fields());
}

}  // namespace

// Each override passes its own concrete type, from which K is deduced and the matching Own list
// chosen. A call from the base class could not make that choice.
void MoveableComponentTask::WriteOwn(engine::Json& out) const { WriteOwnFields(*this, out); }
void ProximityTask::WriteOwn(engine::Json& out) const { WriteOwnFields(*this, out); }
void TargetPositionTask::WriteOwn(engine::Json& out) const { WriteOwnFields(*this, out); }
void TargetRotationTask::WriteOwn(engine::Json& out) const { WriteOwnFields(*this, out); }
void WiringPuzzleTask::WriteOwn(engine::Json& out) const { WriteOwnFields(*this, out); }
void ActivationTask::WriteOwn(engine::Json& out) const { WriteOwnFields(*this, out); }

const engine::KindRegistry<Task>& TaskKinds() {
    // Built once, on first use. Registration only takes the readers' addresses and runs none of
    // them, so ReadKind's own call to TaskKinds cannot re-enter this initialization.
    static const engine::KindRegistry<Task> kinds = [] {
        engine::KindRegistry<Task> r("task");
        // Each name must equal the class's Kind(), since WriteTask writes that string and reading
        // picks the reader by it.
        r.Register("SequentialTask", &ReadKind<SequentialTask>);
        r.Register("SimultaneousTask", &ReadKind<SimultaneousTask>);
        r.Register("MoveableComponentTask", &ReadKind<MoveableComponentTask>);
        r.Register("ProximityTask", &ReadKind<ProximityTask>);
        r.Register("TargetPositionTask", &ReadKind<TargetPositionTask>);
        r.Register("TargetRotationTask", &ReadKind<TargetRotationTask>);
        r.Register("WiringPuzzleTask", &ReadKind<WiringPuzzleTask>);
        r.Register("ActivationTask", &ReadKind<ActivationTask>);
        return r;
    }();
    return kinds;
}

std::vector<std::shared_ptr<Task>> ReadTaskList(const engine::Json& array, const engine::JsonPath& path) {
    if (!array.is_array()) engine::JsonFail(path, "expected an array of tasks");
    // The count is set to zero for this list and put back on both exits, so entries are read as
    // top-level tasks even if this is called during another read.
    const int saved = g_depth;
    g_depth = 0;
    std::vector<std::shared_ptr<Task>> out;
    try {
        for (std::size_t i = 0; i < array.size(); ++i) out.push_back(TaskKinds().Read(array[i], path.Element(i)));
    } catch (...) {
        g_depth = saved;
        throw;
    }
    g_depth = saved;
    return out;
}

// Writes the kind, the base members and then the kind's own. The recursion has no depth limit of
// its own, while ReadKind accepts two levels.
engine::Json WriteTask(const Task& task) {
    engine::Json out = engine::Json::object();
    out.emplace("kind", std::string(task.Kind()));
    const auto base = BaseFields();
    // Base members in declaration order, the subtasks in their place after m_friendlyDesc.
    std::apply(
        [&](const auto&... f) {
            auto one = [&](const auto& field) {
                out.emplace(field.name, engine::ToJson(task.*(field.member)));
                // The subtasks depend on this name match; if m_friendlyDesc were renamed in the
                // base list alone, they would no longer be written.
                if (std::string_view(field.name) == "m_friendlyDesc") {
                    // Null subtasks are left out, so the array may be shorter than the vector; a
                    // task without subtasks still gets an empty array.
                    engine::Json subs = engine::Json::array();
                    for (const auto& sub : task.m_subtasks)
                        if (sub) subs.push_back(WriteTask(*sub));
                    out.emplace("m_subtasks", std::move(subs));
                }
            };
            (one(f), ...);
        },
        base);
    task.WriteOwn(out);
    return out;
}

}  // namespace VXA::Data
