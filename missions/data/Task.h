// The task model of the orbital missions: a mission holds top-level tasks, a top-level task may
// hold subtasks (two levels). A task judges from the live scene whether it is done (Evaluate),
// prepares the scene when the mission scene loads (OnSceneLoad), and shows and tidies its hints
// when it becomes current and when it is done. Tasks keep no progress of their own; the only
// state written at run time is the two joined narration clips (at each scene load) and the
// clips' load state.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/Json.h"
#include "engine/data/KindRegistry.h"
#include "missions/data/ContentRefs.h"
#include "missions/data/Enumerations.h"
#include "missions/data/MissionData.h"

namespace VXA::Orbital {
class MoveableComponent;
}

namespace VXA::Data {

class Task {
public:
    virtual ~Task() = default;

    std::string m_id;
    std::string m_friendlyName;
    std::string m_friendlyDesc;
    std::vector<std::shared_ptr<Task>> m_subtasks;
    SpriteRef m_image;
    std::string m_tabText;
    ClipRef m_onInitializedClip;
    std::vector<ClipRef> m_extendedInitializedClips;
    float m_onInitializedClipVolume = 0.5f;
    float m_onInitializedClipPitch = 1.0f;
    ClipRef m_onCompleteClip;
    std::vector<ClipRef> m_extendedOnCompleteClips;
    float m_onCompleteClipVolume = 0.5f;
    float m_onCompleteClipPitch = 1.0f;
    std::shared_ptr<engine::AudioClip> m_onInitializedClipInternal;
    std::shared_ptr<engine::AudioClip> m_onCompleteClipInternal;

    // The class name, as a mission file names the kind ("ProximityTask").
    virtual std::string_view Kind() const = 0;

    virtual void OnSceneLoad() = 0;
    virtual void OnInitialize() = 0;
    virtual void OnComplete() = 0;
    virtual bool Evaluate() = 0;
    virtual std::shared_ptr<engine::AudioClip> GetOnInitializedClipInternal() { return m_onInitializedClipInternal; }
    virtual std::shared_ptr<engine::AudioClip> GetOnCompleteClipInternal() { return m_onCompleteClipInternal; }

    // Start clip, completion clip, extended start clips, extended completion clips: loads the
    // data of every unloaded clip (loading, loaded and failed clips are left alone) / unloads
    // every loaded one (any other state is left alone).
    void LoadAudioClips();
    void UnloadAudioClips();

    // The kind's own members, written after the base members.
    virtual void WriteOwn(engine::Json& out) const = 0;

protected:
    Task() = default;
    // The first step of every kind's OnSceneLoad: the start and completion narrations, each
    // joined into one clip.
    void JoinClips();
};

class SequentialTask final : public Task {
public:
    std::string_view Kind() const override { return "SequentialTask"; }
    void OnSceneLoad() override { JoinClips(); }
    void OnInitialize() override {}
    void OnComplete() override {}
    // Its last subtask's result (only that one is evaluated); false without subtasks.
    bool Evaluate() override;
    void WriteOwn(engine::Json&) const override {}
};

class SimultaneousTask final : public Task {
public:
    std::string_view Kind() const override { return "SimultaneousTask"; }
    void OnSceneLoad() override { JoinClips(); }
    void OnInitialize() override {}
    void OnComplete() override {}
    // Every subtask is evaluated, in order, also after a false one; true without subtasks.
    bool Evaluate() override;
    void WriteOwn(engine::Json&) const override {}
};

class MoveableComponentTask final : public Task {
public:
    HubbleComponentID targetComponent = HubbleComponentID::Null;
    MoveableComponentState targetState = MoveableComponentState::Fastened;
    ContainerType targetNode = ContainerType::Null;
    ContainerType spawnInContainer = ContainerType::Null;

    std::string_view Kind() const override { return "MoveableComponentTask"; }
    void OnSceneLoad() override;
    void OnInitialize() override;
    void OnComplete() override;
    bool Evaluate() override;
    void WriteOwn(engine::Json& out) const override;

    // The unit spawned in the payload bay when the task spawns one, else the telescope's unit;
    // none (logged by the lookup) when missing.
    Orbital::MoveableComponent* GetUnit() const;
};

class ProximityTask final : public Task {
public:
    bool lessThanDistance = true;
    float distanceThreshold = 0.1f;
    SceneObjectID node1Id = SceneObjectID::Null;
    SceneObjectID node2Id = SceneObjectID::Null;

    std::string_view Kind() const override { return "ProximityTask"; }
    void OnSceneLoad() override { JoinClips(); }
    void OnInitialize() override {}
    void OnComplete() override {}
    // (distance < threshold) XOR (not lessThanDistance).
    bool Evaluate() override;
    void WriteOwn(engine::Json& out) const override;
};

class TargetPositionTask final : public Task {
public:
    float distanceThreshold = 0.1f;
    std::vector<PositionalCondition> conditions;
    SceneObjectID nodeId = SceneObjectID::Null;

    std::string_view Kind() const override { return "TargetPositionTask"; }
    void OnSceneLoad() override { JoinClips(); }
    void OnInitialize() override {}
    void OnComplete() override {}
    bool Evaluate() override;
    void WriteOwn(engine::Json& out) const override;
};

class TargetRotationTask final : public Task {
public:
    float rotationThreshold = 10.0f;
    std::vector<PositionalCondition> conditions;
    SceneObjectID nodeId = SceneObjectID::Null;
    float hintRadius = 1.0f;
    float hintThickness = 0.1f;

    std::string_view Kind() const override { return "TargetRotationTask"; }
    void OnSceneLoad() override { JoinClips(); }
    void OnInitialize() override;
    void OnComplete() override;
    // Local Euler angles (0 to 360), compared without wrapping: 355 is far from 0.
    bool Evaluate() override;
    void WriteOwn(engine::Json& out) const override;
};

class WiringPuzzleTask final : public Task {
public:
    using TargetConnectionState = Data::TargetConnectionState;
    TargetConnectionState m_TargetConnectionState = TargetConnectionState::Connected;
    HubbleComponentID m_TargetComponent = HubbleComponentID::Null;
    ConnectableWiringData m_TargetPuzzle;

    std::string_view Kind() const override { return "WiringPuzzleTask"; }
    void OnSceneLoad() override;
    void OnInitialize() override {}
    void OnComplete() override {}
    // Connected is met by a completed puzzle, Disconnected by one with no wire plugged.
    bool Evaluate() override;
    void WriteOwn(engine::Json& out) const override;
};

class ActivationTask final : public Task {
public:
    std::string buttonLabel;
    bool targetStatusOn = false;
    SceneObjectID targetActivator = SceneObjectID::Null;

    std::string_view Kind() const override { return "ActivationTask"; }
    void OnSceneLoad() override { JoinClips(); }
    void OnInitialize() override;
    void OnComplete() override;
    bool Evaluate() override;
    void WriteOwn(engine::Json& out) const override;
};

// Shared reading of a condition list against values (positions or angles).
bool ConditionsHold(const std::vector<PositionalCondition>& conditions, engine::Vector3 values, float threshold);

// The readers of the eight kinds, keyed by class name. A top-level task's subtasks are read
// through it too; a subtask with subtasks and a SequentialTask without subtasks are errors.
const engine::KindRegistry<Task>& TaskKinds();
// Reads the mission's task list (top-level tasks) at its place.
std::vector<std::shared_ptr<Task>> ReadTaskList(const engine::Json& array, const engine::JsonPath& path);
engine::Json WriteTask(const Task& task);

}  // namespace VXA::Data
