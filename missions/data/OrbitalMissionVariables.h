// The mission asset: start variables of the telescope, the orbiter, the arm and the player, the
// tasks in mission order, and what happens when the mission completes. One JSON asset per
// mission (assets/missions/NAME.json) with its tasks inline; loaded missions are shared and
// mutable (the tasks' joined clips are replaced at each scene load), so a mission loaded twice
// is one object.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "engine/events/PersistentEvent.h"
#include "engine/runtime/Component.h"
#include "missions/data/ContentRefs.h"
#include "missions/data/Enumerations.h"
#include "missions/data/MissionData.h"
#include "missions/data/Task.h"
#include "shell/DisplayText.h"

namespace VXA::Data {

class OrbitalMissionVariables {
public:
    float sunStartYRotation = 0.0f;
    float orbitStartLocation = 0.0f;
    float planetStartYRotation = 0.0f;
    bool exteriorLightsEnabledAtStart = false;
    // The logical scene this mission plays.
    int sceneIndexExt = 0;
    HubbleStartVariables hubbleStartVariables;
    ShuttleStartVariables shuttleStartVariables;
    engine::Vector3 armEndStartPos;
    Orbital::PlayerState playerStartState = Orbital::PlayerState::Cinematic;
    std::vector<std::shared_ptr<Task>> missionTasks;
    std::optional<ZELT::Data::DisplayText> startText;
    ClipRef OnCompleteClip;
    float OnCompleteDelay = 0.0f;
    engine::PersistentEvent<> OnCompleteEvent;

    // Task.LoadAudioClips on each top-level task in order, each followed by its direct subtasks.
    void LoadAudioClips();
    void UnloadAudioClips();
    // Asks the product scene loader for a logical scene (through the hook it registers; without
    // one the request is logged and dropped).
    void LoadScene(int index);
    static std::function<void(int)>& LoadSceneHook();

    // Every task, top-level ones each followed by its subtasks.
    std::vector<Task*> AllTasks() const;
};

// The largest mission file read.
inline constexpr std::size_t kMaxMissionFileBytes = 4u << 20;

// Reads a mission document; clips and pictures are named from `content`. Throws
// engine::JsonError naming `source` and the place: an unknown kind or member, a number outside
// its enumeration, a duplicate m_id, a subtask with subtasks, a SequentialTask without subtasks,
// a clip or picture not in its list.
std::shared_ptr<OrbitalMissionVariables> ReadMission(std::string_view text, std::string_view source,
                                                     const MissionContent& content);
engine::Json WriteMission(const OrbitalMissionVariables& mission);

// Missions by name, each read once and then shared ("Test" is <assets>/missions/Test.json).
class MissionStore {
public:
    static std::shared_ptr<OrbitalMissionVariables> Load(std::string_view name, const MissionContent& content,
                                                         engine::AssetStore& store = engine::AssetStore::Default());
    // Drops the store's hold on every mission (a holder's mission that no one else keeps is gone).
    static void Clear();
};

// Holds the current mission across scene loads.
class MissionVarsHolder : public engine::Component {
public:
    // The held mission, or none (also when the held mission no longer exists).
    static std::shared_ptr<OrbitalMissionVariables> Instance();
    // Holds the mission, then loads its clips' data.
    static void SetCurrentVars(const std::shared_ptr<OrbitalMissionVariables>& vars);

private:
    static std::weak_ptr<OrbitalMissionVariables>& _currentVars();
};

}  // namespace VXA::Data
