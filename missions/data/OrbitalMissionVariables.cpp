/*
 * Turns mission JSON into a shared mission object and back, caches loaded missions by name and
 * tracks the current one. MissionStore::Load looks in its cache first and calls ReadMission only
 * on a miss; ReadMission checks member names, reads the values, then checks that task keys are
 * unique. The store owns missions through shared pointers, while MissionVarsHolder only observes
 * one through a weak pointer. Setting the current mission also starts the loading of its tasks'
 * clips.
 */
#include "missions/data/OrbitalMissionVariables.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/data/Files.h"

namespace VXA::Data {

void OrbitalMissionVariables::LoadAudioClips() {
    for (const auto& task : missionTasks) {
        if (!task) continue;
        task->LoadAudioClips();
        // The walk goes two levels deep, which covers a whole mission because the reader refuses
        // subtasks that have subtasks of their own.
        for (const auto& sub : task->m_subtasks)
            if (sub) sub->LoadAudioClips();
    }
}

void OrbitalMissionVariables::UnloadAudioClips() {
    for (const auto& task : missionTasks) {
        if (!task) continue;
        task->UnloadAudioClips();
        for (const auto& sub : task->m_subtasks)
            if (sub) sub->UnloadAudioClips();
    }
}

// Returns a reference to the one static hook, so a scene loader registers by assigning to the
// result. A function-local static is built on first use, which lets other static initialisers
// register without depending on initialisation order.
std::function<void(int)>& OrbitalMissionVariables::LoadSceneHook() {
    static std::function<void(int)> hook;
    return hook;
}

void OrbitalMissionVariables::LoadScene(int index) {
    if (const auto& hook = LoadSceneHook()) {
        hook(index);
    } else {
        engine::Log::Error("No scene loader to load scene " + std::to_string(index));
    }
}

// Task A with subtasks a1 and a2, followed by task B, gives A, a1, a2, B. The pointers are not
// owning and last only as long as the mission keeps those tasks.
std::vector<Task*> OrbitalMissionVariables::AllTasks() const {
    std::vector<Task*> out;
    for (const auto& task : missionTasks) {
        if (!task) continue;
        out.push_back(task.get());
        for (const auto& sub : task->m_subtasks)
            if (sub) out.push_back(sub.get());
    }
    return out;
}

namespace {

// The names a mission document may use at its top level. A new member has to be added here as well
// as in ReadMission and WriteMission, or a document that contains it is refused as having an
// unknown member.
constexpr const char* kMembers[] = {"sunStartYRotation",
                                    "orbitStartLocation",
                                    "planetStartYRotation",
                                    "exteriorLightsEnabledAtStart",
                                    "sceneIndexExt",
                                    "hubbleStartVariables",
                                    "shuttleStartVariables",
                                    "armEndStartPos",
                                    "playerStartState",
                                    "missionTasks",
                                    "startText",
                                    "OnCompleteClip",
                                    "OnCompleteDelay",
                                    "OnCompleteEvent"};

// An absent member leaves `out` at the default set in the class, so a document may list only what
// differs. The choice between the enum reader and the general one is made at compile time, and the
// member's name is added to the path so that an error points at it.
template <class T>
void Member(const engine::Json& j, const char* name, T& out, const engine::JsonPath& at) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    if constexpr (NamedEnum<T>) {
        ReadEnumAt(*it, out, at.Member(name));
    } else {
        engine::ReadJsonAt(*it, out, at.Member(name));
    }
}

}  // namespace

std::shared_ptr<OrbitalMissionVariables> ReadMission(std::string_view text, std::string_view source,
                                                     const MissionContent& content) {
    const engine::Json doc = engine::ParseJson(text, source);
    engine::JsonPath root;
    root.source = source;
    root.strict = true;
    if (!doc.is_object()) engine::JsonFail(root, "expected a mission object");
    // Names are checked before any value is read, so a misspelt member is reported instead of
    // silently leaving its default in place.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool known = false;
        for (const char* m : kMembers) known = known || it.key() == m;
        if (!known) engine::JsonFail(root.Member(it.key().c_str()), "unknown member");
    }
    // Must be in place before the first clip or picture is read and stay until the last: the
    // readers below are not passed `content` themselves.
    const ContentScope scope(content);
    auto mission = std::make_shared<OrbitalMissionVariables>();
    OrbitalMissionVariables& m = *mission;
    Member(doc, "sunStartYRotation", m.sunStartYRotation, root);
    Member(doc, "orbitStartLocation", m.orbitStartLocation, root);
    Member(doc, "planetStartYRotation", m.planetStartYRotation, root);
    Member(doc, "exteriorLightsEnabledAtStart", m.exteriorLightsEnabledAtStart, root);
    Member(doc, "sceneIndexExt", m.sceneIndexExt, root);
    Member(doc, "hubbleStartVariables", m.hubbleStartVariables, root);
    Member(doc, "shuttleStartVariables", m.shuttleStartVariables, root);
    Member(doc, "armEndStartPos", m.armEndStartPos, root);
    Member(doc, "playerStartState", m.playerStartState, root);
    if (const auto it = doc.find("missionTasks"); it != doc.end())
        m.missionTasks = ReadTaskList(*it, root.Member("missionTasks"));
    // A null counts as absent and leaves the optional empty. WriteMission writes null for an empty
    // text, so that state survives a round trip.
    if (const auto it = doc.find("startText"); it != doc.end() && !it->is_null()) {
        ZELT::Data::DisplayText t;
        engine::ReadJsonAt(*it, t, root.Member("startText"));
        m.startText = std::move(t);
    }
    Member(doc, "OnCompleteClip", m.OnCompleteClip, root);
    Member(doc, "OnCompleteDelay", m.OnCompleteDelay, root);
    Member(doc, "OnCompleteEvent", m.OnCompleteEvent, root);

    // Keys are unique across the whole mission, subtasks included.
    std::set<std::string, std::less<>> ids;
    // Paths are rebuilt with the indices so that the error names the later of two equal keys. If
    // task 0 has a subtask "B" and task 1 is also "B", the failure is reported at the m_id of task
    // 1.
    const engine::JsonPath tasksAt = root.Member("missionTasks");
    for (std::size_t i = 0; i < m.missionTasks.size(); ++i) {
        const Task& task = *m.missionTasks[i];
        const engine::JsonPath taskAt = tasksAt.Element(i);
        if (!ids.insert(task.m_id).second)
            engine::JsonFail(taskAt.Member("m_id"), "duplicate m_id \"" + task.m_id + "\"");
        const engine::JsonPath subsAt = taskAt.Member("m_subtasks");
        for (std::size_t k = 0; k < task.m_subtasks.size(); ++k) {
            const Task& sub = *task.m_subtasks[k];
            if (!ids.insert(sub.m_id).second)
                engine::JsonFail(subsAt.Element(k).Member("m_id"), "duplicate m_id \"" + sub.m_id + "\"");
        }
    }
    return mission;
}

// Every member is written, even one still at its default. Empty task slots are left out, so the
// tasks after them move up by one place.
engine::Json WriteMission(const OrbitalMissionVariables& m) {
    engine::Json out = engine::Json::object();
    out.emplace("sunStartYRotation", engine::ToJson(m.sunStartYRotation));
    out.emplace("orbitStartLocation", engine::ToJson(m.orbitStartLocation));
    out.emplace("planetStartYRotation", engine::ToJson(m.planetStartYRotation));
    out.emplace("exteriorLightsEnabledAtStart", engine::ToJson(m.exteriorLightsEnabledAtStart));
    out.emplace("sceneIndexExt", engine::ToJson(m.sceneIndexExt));
    out.emplace("hubbleStartVariables", engine::ToJson(m.hubbleStartVariables));
    out.emplace("shuttleStartVariables", engine::ToJson(m.shuttleStartVariables));
    out.emplace("armEndStartPos", engine::ToJson(m.armEndStartPos));
    out.emplace("playerStartState", engine::ToJson(m.playerStartState));
    engine::Json tasks = engine::Json::array();
    for (const auto& task : m.missionTasks)
        if (task) tasks.push_back(WriteTask(*task));
    out.emplace("missionTasks", std::move(tasks));
    out.emplace("startText", m.startText ? engine::ToJson(*m.startText) : engine::Json(nullptr));
    out.emplace("OnCompleteClip", engine::ToJson(m.OnCompleteClip));
    out.emplace("OnCompleteDelay", engine::ToJson(m.OnCompleteDelay));
    out.emplace("OnCompleteEvent", engine::ToJson(m.OnCompleteEvent));
    return out;
}

namespace {
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<OrbitalMissionVariables>, std::less<>> missions;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}
}  // namespace

std::shared_ptr<OrbitalMissionVariables> MissionStore::Load(std::string_view name, const MissionContent& content,
                                                            engine::AssetStore& store) {
    Cache& cache = TheCache();
    // The root is part of the key, so missions of the same name under two asset roots stay apart:
    // "Test" is kept as "<root>/missions|Test". `content` is not part of it and matters only when
    // the file is really read.
    const std::string key = (store.Root() / "missions").string() + "|" + std::string(name);
    // Held through the file read as well, so two threads asking for the same mission get one
    // object rather than two parsed copies.
    std::lock_guard lock(cache.mutex);
    if (const auto it = cache.missions.find(key); it != cache.missions.end()) return it->second;
    const std::filesystem::path file = engine::ResolveInside(store.Root(), "missions/" + std::string(name) + ".json");
    // If reading or parsing throws, nothing has been cached yet, and the next call tries the file
    // again.
    auto mission = ReadMission(engine::ReadTextFile(file, kMaxMissionFileBytes), file.string(), content);
    cache.missions.emplace(key, mission);
    return mission;
}

// Missions still held elsewhere live on, but a later Load of the same name reads the file again
// and returns a different object.
void MissionStore::Clear() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.missions.clear();
}

// Being weak, this reference does not keep the mission alive; the store's cache or another shared
// pointer has to.
std::weak_ptr<OrbitalMissionVariables>& MissionVarsHolder::_currentVars() {
    static std::weak_ptr<OrbitalMissionVariables> held;
    return held;
}

std::shared_ptr<OrbitalMissionVariables> MissionVarsHolder::Instance() { return _currentVars().lock(); }

// A null pointer empties the holder and loads nothing. Passing the mission already held still asks
// its tasks to load their clips again.
void MissionVarsHolder::SetCurrentVars(const std::shared_ptr<OrbitalMissionVariables>& vars) {
    _currentVars() = vars;
    if (vars) vars->LoadAudioClips();
}

}  // namespace VXA::Data
