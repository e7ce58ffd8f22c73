// Scenes of a World: the build list, loading and unloading (at once or over several frames with
// the activation held), the active scene, the loaded scenes, and the loaded/unloaded events.
//
// The build list maps a build index to a scene name and a builder, a C++ function that creates the
// scene's objects and sets their values. Loading a scene runs its builder with activation
// deferred, so every object of the scene exists before any Awake; then Awake and OnEnable run,
// then sceneLoaded is raised. Objects marked persistent (World::MarkPersistent) belong to no scene
// and survive every load and unload.
//
// Operations advance in the frame loop, one step per frame, at the start of the frame (before the
// physics steps and the frame updates), in the order they were requested. The timeline of
// LoadSceneAsync made during frame N, with the default of two loading frames:
//     frame N      progress 0
//     frame N+1    progress 0.45
//     frame N+2    progress exactly 0.9: loaded, waiting for activation
//     the first later frame whose step finds allowSceneActivation true: the scene is activated
//                  (objects created and enabled, sceneLoaded raised), progress 1, isDone true.
// With activation allowed from the start, isDone is thus first seen in frame N+3. The newly
// activated components get Start and Update in the frame of their activation.
// LoadScene (without Async) skips the loading frames: it activates at the next step. Unloads and
// UnloadUnusedAssets complete at the next step too.
//
// A single load unloads every other loaded scene when it activates (their objects are destroyed
// first, with OnDisable then OnDestroy) and makes the new scene active; an additive load keeps
// them and leaves the active scene as it is. Objects created while a builder runs go to the scene
// being built; objects created later, in Awake or OnEnable, go to the active scene.
//
// Errors: a build index or name that is not in the build list logs an error and gives a failed
// operation (done at once, failed() true, error() telling why) or an invalid Scene. Unloading a
// scene that is not loaded gives an operation that is already done. Unloading the only loaded
// scene is refused (logged; the operation is empty, as when the engine declines a request).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {

class SceneManager;

enum class LoadSceneMode { Single, Additive };

// The background loading priority of the engine; kept for callers that set it, it does not
// change the headless timeline.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// A scene that was loaded, is loading or has been unloaded. An empty Scene is invalid.
class Scene {
public:
    Scene() = default;

    // Being loaded (requested, not yet activated) or loaded; false once unloaded or failed.
    bool IsValid() const;
    // Activated and not unloaded since.
    bool isLoaded() const;
    // The world's scene id; 0 for the scene that exists before any load.
    SceneId handle() const;
    // Build index, or -1 for the scene that exists before any load (and for an empty Scene).
    int buildIndex() const;
    const std::string& name() const;
    int rootCount() const;
    std::vector<Object*> GetRootObjects() const;

    bool operator==(const Scene& other) const { return record_ == other.record_; }

    struct Record;

private:
    friend class SceneManager;
    friend class AsyncOperation;
    explicit Scene(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    std::shared_ptr<Record> record_;
};

// A load, unload or asset unload in progress. An empty operation (valid() false) is a request
// that was declined.
class AsyncOperation {
public:
    AsyncOperation() = default;

    bool valid() const { return static_cast<bool>(state_); }
    explicit operator bool() const { return valid(); }
    // Finished: activated, unloaded, or failed. Empty operations read as done.
    bool isDone() const;
    // 0 to 0.9 while loading, exactly 0.9 when loaded and waiting for activation, 1 when done.
    float progress() const;
    bool allowSceneActivation() const;
    // While false, a loaded scene waits at progress 0.9. True when the operation is made.
    void SetAllowSceneActivation(bool allow);
    int priority() const;
    void SetPriority(int priority);
    bool failed() const;
    const std::string& error() const;
    // The scene being loaded or unloaded (invalid for an asset unload or a failed load).
    Scene scene() const;

    struct State;

private:
    friend class SceneManager;
    explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// Creates the objects of a scene in `world`; while it runs, `scene` is the active scene of the
// world, so CreateObject without a scene puts objects in it.
using SceneBuilder = std::function<void(World& world, Scene scene)>;

class SceneManager {
public:
    // Hooks into world's frame loop; the world must outlive the manager. The objects that exist
    // now belong to the world's default scene, which is listed as loaded (build index -1,
    // name "Untitled") until a single load replaces it.
    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The manager made last and still alive.
    static SceneManager& Current();
    static SceneManager* CurrentOrNull();

    World& world() const { return *world_; }

    // ---- Build list ----
    // Throws std::invalid_argument for a negative or taken index, an empty or taken name, or no
    // builder.
    void AddToBuild(int buildIndex, std::string name, SceneBuilder builder);
    // One more than the highest build index (indices need not be contiguous).
    int sceneCountInBuildSettings() const;
    bool IsInBuild(int buildIndex) const;
    // The name of the scene at that build index, when there is one.
    std::optional<std::string> BuildSceneName(int buildIndex) const;
    std::optional<int> BuildIndexOf(std::string_view name) const;

    // ---- Loading ----
    Scene LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    // ---- Unloading ----
    // The first loaded scene with that build index or name.
    AsyncOperation UnloadSceneAsync(int buildIndex);
    AsyncOperation UnloadSceneAsync(std::string_view name);
    AsyncOperation UnloadSceneAsync(const Scene& scene);
    // Drops the cached assets nobody holds (AssetStore::Default()).
    AsyncOperation UnloadUnusedAssets();

    // ---- Scenes ----
    Scene GetActiveScene() const;
    // False (with a logged error) when the scene is not loaded.
    bool SetActiveScene(const Scene& scene);
    // Loaded scenes, in the order they were loaded.
    int sceneCount() const;
    Scene GetSceneAt(int index) const;
    std::vector<Scene> LoadedScenes() const;
    // The first loaded scene with that name or build index; invalid when none is.
    Scene GetSceneByName(std::string_view name) const;
    Scene GetSceneByBuildIndex(int buildIndex) const;

    // Raised when a scene has been activated (its objects awake and enabled) and when a scene's
    // objects have been destroyed.
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;

    // ---- Settings ----
    // Frames from a load request to progress 0.9 (at least 1; default 2).
    void SetLoadingFrames(int frames);
    int loadingFrames() const { return loadingFrames_; }
    ThreadPriority backgroundLoadingPriority() const { return priority_; }
    void SetBackgroundLoadingPriority(ThreadPriority priority) { priority_ = priority; }

private:
    struct BuildEntry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };

    const BuildEntry* FindBuild(int buildIndex) const;
    const BuildEntry* FindBuild(std::string_view name) const;
    AsyncOperation Request(const BuildEntry* entry, std::string_view what, LoadSceneMode mode, bool async);
    AsyncOperation Failed(std::string message);
    void Step();
    bool StepOperation(AsyncOperation::State& op);
    void Activate(AsyncOperation::State& op);
    void Unload(AsyncOperation::State& op);
    void DestroySceneObjects(Scene::Record& record);
    void PickActiveScene();
    void RemoveLoaded(const Scene::Record& record);
    std::shared_ptr<Scene::Record> FindLoaded(const std::function<bool(const Scene::Record&)>& match) const;
    std::shared_ptr<Scene::Record> NewRecord(int buildIndex, std::string name);

    World* world_;
    World::ServiceId service_ = 0;
    std::vector<BuildEntry> build_;
    // Loaded scenes, in load order.
    std::vector<std::shared_ptr<Scene::Record>> loaded_;
    // Operations not yet done, in request order.
    std::vector<std::shared_ptr<AsyncOperation::State>> pending_;
    SceneId nextId_ = 1;
    int loadingFrames_ = 2;
    ThreadPriority priority_ = ThreadPriority::BelowNormal;
    SceneManager* previous_ = nullptr;
};

}  // namespace engine
