/*
 * Turns scene requests into queued operations and carries them out in the world's frame loop.
 * Scene and AsyncOperation are thin handles over a shared Record and State, so a change made by a
 * step shows in every copy a caller holds. Requests only append to pending_; Step later drives
 * each entry through StepOperation into Activate or Unload, which move records in and out of
 * loaded_. Between steps, loaded_ holds just the records whose status is Loaded, and the lookups
 * and the choice of active scene rely on that.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

namespace engine {

// ---- Scene ---------------------------------------------------------------------------------

struct Scene::Record {
    // Status only moves forward. Activate sets Loaded before it runs the builder, so a failed
    // build passes through Loaded on its way to Unloaded; a load still pending when the manager is
    // destroyed goes straight from Loading to Unloaded.
    enum class Status { Loading, Loaded, Unloaded };
    // Dereferenced only while the status is Loaded, and compared with a manager's own world to
    // turn away scenes that belong to another one.
    World* world = nullptr;
    SceneId id = 0;
    int buildIndex = -1;
    std::string name;
    Status status = Status::Loading;
    // The unload under way, so that a second request shares it.
    std::weak_ptr<AsyncOperation::State> unload;
};

namespace {
// name() and error() return references, so an empty handle needs a string that outlives the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}
}  // namespace

bool Scene::IsValid() const { return record_ && record_->status != Record::Status::Unloaded; }
bool Scene::isLoaded() const { return record_ && record_->status == Record::Status::Loaded; }
SceneId Scene::handle() const { return record_ ? record_->id : kDefaultScene; }
int Scene::buildIndex() const { return record_ ? record_->buildIndex : -1; }
const std::string& Scene::name() const { return record_ ? record_->name : EmptyName(); }

// The status check keeps a handle that outlived its scene or manager from reaching into the world;
// a scene still loading gives an empty list too.
std::vector<Object*> Scene::GetRootObjects() const {
    if (!isLoaded()) return {};
    return record_->world->RootObjects(record_->id);
}

int Scene::rootCount() const { return static_cast<int>(GetRootObjects().size()); }

// ---- AsyncOperation ------------------------------------------------------------------------

struct AsyncOperation::State {
    enum class Kind { Load, Unload, UnloadAssets };
    Kind kind = Kind::Load;
    // Null for an asset unload and for a request turned down by Failed, which is why scene() has
    // to check it.
    std::shared_ptr<Scene::Record> scene;
    SceneBuilder builder;
    LoadSceneMode mode = LoadSceneMode::Single;
    int loadingSteps = 0;  // steps from the request to progress 0.9
    int stepsDone = 0;
    float progress = 0.0f;
    // Read only once the loading steps are used up, so switching it off and on again before then
    // delays nothing.
    bool allowActivation = true;
    bool done = false;
    bool failed = false;
    std::string error;
    int priority = 0;

    // Fail ends here as well, so a caller polling isDone() or progress() stops waiting after an
    // error too and needs failed() to tell the outcomes apart.
    void Finish() {
        done = true;
        progress = 1.0f;
    }
    void Fail(std::string message) {
        failed = true;
        error = std::move(message);
        Finish();
    }
};

bool AsyncOperation::isDone() const { return !state_ || state_->done; }
float AsyncOperation::progress() const { return state_ ? state_->progress : 1.0f; }
bool AsyncOperation::allowSceneActivation() const { return state_ && state_->allowActivation; }
void AsyncOperation::SetAllowSceneActivation(bool allow) {
    if (state_) state_->allowActivation = allow;
}
int AsyncOperation::priority() const { return state_ ? state_->priority : 0; }
// The value is only stored and handed back: Step follows request order whatever the priority.
void AsyncOperation::SetPriority(int priority) {
    if (state_) state_->priority = priority;
}
bool AsyncOperation::failed() const { return state_ && state_->failed; }
const std::string& AsyncOperation::error() const { return state_ ? state_->error : EmptyName(); }
Scene AsyncOperation::scene() const {
    if (!state_ || !state_->scene) return Scene();
    return Scene(state_->scene);
}

// ---- SceneManager --------------------------------------------------------------------------

namespace {
// Returned by reference so that the constructor and destructor can assign the pointer itself.
SceneManager*& CurrentManager() {
    static SceneManager* current = nullptr;
    return current;
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(&world) {
    // The scene the world had before any load.
    auto initial = std::make_shared<Scene::Record>();
    initial->world = world_;
    // The record adopts the id the world already uses, so objects created before the manager are
    // found under this scene.
    initial->id = world_->activeScene();
    initial->buildIndex = -1;
    initial->name = "Untitled";
    initial->status = Scene::Record::Status::Loaded;
    loaded_.push_back(std::move(initial));
    // Starts above both ids so that no new scene shares one with the initial scene: an active id
    // of 4 and a default of 0 give 5.
    nextId_ = std::max<SceneId>(world_->activeScene(), kDefaultScene) + 1;

    // The callback captures this, so the service must be removed before the manager's members go.
    service_ = world_->AddService(
        LoopPhase::FrameStart, [this] { Step(); }, -1000);
    previous_ = CurrentManager();
    CurrentManager() = this;
}

SceneManager::~SceneManager() {
    world_->RemoveService(service_);
    // Scene handles may outlive the manager. Marking the records Unloaded makes those handles
    // invalid; the objects in the world are left alone.
    for (auto& record : loaded_) record->status = Scene::Record::Status::Unloaded;
    for (auto& op : pending_) {
        // Scenes still loading are not in loaded_, so the loop above missed them. Failing every
        // pending operation also releases callers that wait for isDone().
        if (op->scene && op->kind == AsyncOperation::State::Kind::Load) {
            op->scene->status = Scene::Record::Status::Unloaded;
        }
        op->Fail("the scene manager was destroyed");
    }
    if (CurrentManager() == this) CurrentManager() = previous_;
}

SceneManager& SceneManager::Current() {
    if (CurrentManager() == nullptr) throw std::logic_error("no SceneManager exists");
    return *CurrentManager();
}

SceneManager* SceneManager::CurrentOrNull() { return CurrentManager(); }

// All checks come before the push, so a rejected entry leaves the build list unchanged.
void SceneManager::AddToBuild(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) throw std::invalid_argument("build index " + std::to_string(buildIndex) + " is negative");
    if (name.empty())
        throw std::invalid_argument("scene at build index " + std::to_string(buildIndex) + " has no name");
    if (!builder) throw std::invalid_argument("scene \"" + name + "\" has no builder");
    if (FindBuild(buildIndex)) {
        throw std::invalid_argument("build index " + std::to_string(buildIndex) + " is already taken by \"" +
                                    FindBuild(buildIndex)->name + "\"");
    }
    if (FindBuild(name)) throw std::invalid_argument("scene name \"" + name + "\" is already in the build list");
    build_.push_back({buildIndex, std::move(name), std::move(builder)});
}

int SceneManager::sceneCountInBuildSettings() const {
    int count = 0;
    // Builds at indices 0 and 5 give 6, not 2; an empty list gives 0.
    for (const auto& e : build_) count = std::max(count, e.buildIndex + 1);
    return count;
}

bool SceneManager::IsInBuild(int buildIndex) const { return FindBuild(buildIndex) != nullptr; }

std::optional<std::string> SceneManager::BuildSceneName(int buildIndex) const {
    if (const BuildEntry* e = FindBuild(buildIndex)) return e->name;
    return std::nullopt;
}

std::optional<int> SceneManager::BuildIndexOf(std::string_view name) const {
    if (const BuildEntry* e = FindBuild(name)) return e->buildIndex;
    return std::nullopt;
}

// The pointer refers into build_ and may dangle after the next AddToBuild, so use it at once and
// don't store it.
const SceneManager::BuildEntry* SceneManager::FindBuild(int buildIndex) const {
    for (const auto& e : build_) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

const SceneManager::BuildEntry* SceneManager::FindBuild(std::string_view name) const {
    for (const auto& e : build_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Each call takes a fresh id, so loading one build entry twice gives two separate scenes. The
// record stays out of loaded_ until Activate, and the id of a failed load is not reused.
std::shared_ptr<Scene::Record> SceneManager::NewRecord(int buildIndex, std::string name) {
    auto record = std::make_shared<Scene::Record>();
    record->world = world_;
    record->id = nextId_++;
    record->buildIndex = buildIndex;
    record->name = std::move(name);
    record->status = Scene::Record::Status::Loading;
    return record;
}

AsyncOperation SceneManager::Failed(std::string message) {
    // Log first: the next use moves the message away.
    Log::Error(message);
    auto op = std::make_shared<AsyncOperation::State>();
    op->Fail(std::move(message));
    return AsyncOperation(std::move(op));
}

AsyncOperation SceneManager::Request(const BuildEntry* entry, std::string_view what, LoadSceneMode mode, bool async) {
    if (entry == nullptr) {
        return Failed("Scene " + std::string(what) + " cannot be loaded: it is not in the build list");
    }
    auto op = std::make_shared<AsyncOperation::State>();
    op->kind = AsyncOperation::State::Kind::Load;
    op->scene = NewRecord(entry->buildIndex, entry->name);
    // The builder is copied, so the operation doesn't depend on the entry staying where it is in
    // build_.
    op->builder = entry->builder;
    op->mode = mode;
    // The frame count is fixed here, so a later SetLoadingFrames doesn't affect loads already
    // requested.
    op->loadingSteps = async ? loadingFrames_ : 0;
    pending_.push_back(op);
    return AsyncOperation(std::move(op));
}

namespace {
std::string IndexText(int buildIndex) { return "with build index " + std::to_string(buildIndex); }
std::string NameText(std::string_view name) { return "\"" + std::string(name) + "\""; }
}  // namespace

// The returned scene is valid but not yet loaded, since activation waits for the next step. The
// operation handle is dropped here; pending_ keeps the operation alive.
Scene SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    return Request(FindBuild(buildIndex), IndexText(buildIndex), mode, false).scene();
}

Scene SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return Request(FindBuild(name), NameText(name), mode, false).scene();
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Request(FindBuild(buildIndex), IndexText(buildIndex), mode, true);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Request(FindBuild(name), NameText(name), mode, true);
}

AsyncOperation SceneManager::UnloadSceneAsync(int buildIndex) {
    if (!FindBuild(buildIndex)) {
        return Failed("Scene " + IndexText(buildIndex) + " cannot be unloaded: it is not in the build list");
    }
    // A scene in the build list that isn't loaded arrives as an empty Scene and gets an operation
    // that is already done, not a failure.
    return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
    // The second test lets a loaded scene from outside the build list through, such as the initial
    // "Untitled".
    if (!FindBuild(name) && !GetSceneByName(name).isLoaded()) {
        return Failed("Scene " + NameText(name) + " cannot be unloaded: it is not in the build list");
    }
    return UnloadSceneAsync(GetSceneByName(name));
}

AsyncOperation SceneManager::UnloadSceneAsync(const Scene& scene) {
    const auto& record = scene.record_;
    // Covers an empty handle, a scene already unloaded, one of another world and one still
    // loading, whose load carries on.
    if (!record || record->status != Scene::Record::Status::Loaded || record->world != world_) {
        auto done = std::make_shared<AsyncOperation::State>();
        done->kind = AsyncOperation::State::Kind::Unload;
        done->scene = record;
        done->Finish();
        return AsyncOperation(std::move(done));
    }
    if (auto running = record->unload.lock()) return AsyncOperation(std::move(running));
    // Unloads already asked for count as done: the last scene that stays may not go.
    int staying = 0;
    for (const auto& r : loaded_) {
        if (r->unload.expired()) ++staying;
    }
    // With A and B loaded and A's unload pending, only B counts as staying, so a request to unload
    // B is declined. Scenes still loading don't count, as they are not in loaded_ yet.
    if (staying <= 1) {
        Log::Warning("Unloading the last loaded scene " + NameText(record->name) + " is not supported");
        return AsyncOperation();
    }
    auto op = std::make_shared<AsyncOperation::State>();
    op->kind = AsyncOperation::State::Kind::Unload;
    op->scene = record;
    record->unload = op;
    pending_.push_back(op);
    return AsyncOperation(std::move(op));
}

AsyncOperation SceneManager::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation::State>();
    op->kind = AsyncOperation::State::Kind::UnloadAssets;
    // Queued rather than run at once, so scene unloads requested earlier in the same frame are
    // carried out before it.
    pending_.push_back(op);
    return AsyncOperation(std::move(op));
}

Scene SceneManager::GetActiveScene() const {
    const SceneId id = world_->activeScene();
    return Scene(FindLoaded([id](const Scene::Record& r) { return r.id == id; }));
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    // Ids are handed out per manager, so a handle from another world could name a different scene
    // here.
    if (!scene.isLoaded() || scene.record_->world != world_) {
        Log::Error("SetActiveScene: scene " + NameText(scene.name()) + " is not loaded");
        return false;
    }
    world_->SetActiveScene(scene.handle());
    return true;
}

int SceneManager::sceneCount() const { return static_cast<int>(loaded_.size()); }

Scene SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return Scene();
    return Scene(loaded_[static_cast<std::size_t>(index)]);
}

std::vector<Scene> SceneManager::LoadedScenes() const {
    std::vector<Scene> out;
    out.reserve(loaded_.size());
    for (const auto& r : loaded_) out.push_back(Scene(r));
    return out;
}

Scene SceneManager::GetSceneByName(std::string_view name) const {
    return Scene(FindLoaded([name](const Scene::Record& r) { return r.name == name; }));
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    // The initial scene carries build index -1, so without this guard a lookup of -1 would find
    // it.
    if (buildIndex < 0) return Scene();
    return Scene(FindLoaded([buildIndex](const Scene::Record& r) { return r.buildIndex == buildIndex; }));
}

std::shared_ptr<Scene::Record> SceneManager::FindLoaded(const std::function<bool(const Scene::Record&)>& match) const {
    for (const auto& r : loaded_) {
        if (match(*r)) return r;
    }
    return nullptr;
}

// A value of 0 or less becomes 1: progress reaches 0.9 one frame after the request and activation
// comes in the second at the earliest.
void SceneManager::SetLoadingFrames(int frames) { loadingFrames_ = std::max(1, frames); }

// ---- The frame step ------------------------------------------------------------------------

void SceneManager::Step() {
    // Operations asked for during this step take their first step in the next frame.
    const std::vector<std::shared_ptr<AsyncOperation::State>> snapshot = pending_;
    // Iterating the copy matters because builders and event listeners may append to pending_. An
    // entry can also be done before its turn, when an earlier single load has already removed the
    // scene it was to unload.
    for (const auto& op : snapshot) {
        if (!op->done) StepOperation(*op);
    }
    std::erase_if(pending_, [](const auto& op) { return op->done; });
}

bool SceneManager::StepOperation(AsyncOperation::State& op) {
    using Kind = AsyncOperation::State::Kind;
    switch (op.kind) {
        case Kind::Load:
            if (op.stepsDone < op.loadingSteps) {
                ++op.stepsDone;
                // The last step assigns 0.9f directly, since multiplying and dividing could round
                // to a neighbouring value. Three loading steps give about 0.3, 0.6, then exactly
                // 0.9.
                op.progress = op.stepsDone == op.loadingSteps
                                  ? 0.9f
                                  : 0.9f * static_cast<float>(op.stepsDone) / static_cast<float>(op.loadingSteps);
                return false;
            }
            op.progress = 0.9f;
            // A held load stays in pending_ and is asked again each frame; operations behind it
            // still advance.
            if (!op.allowActivation) return false;
            Activate(op);
            return true;
        case Kind::Unload: Unload(op); return true;
        case Kind::UnloadAssets:
            AssetStore::Default().UnloadUnused();
            op.Finish();
            return true;
    }
    return true;
}

void SceneManager::DestroySceneObjects(Scene::Record& record) { world_->DestroyScene(record.id, true); }

// Matches by address. The caller must hold its own shared_ptr, because erasing may drop another
// owner of the record.
void SceneManager::RemoveLoaded(const Scene::Record& record) {
    std::erase_if(loaded_, [&](const auto& r) { return r.get() == &record; });
}

// Call after RemoveLoaded, or the departing scene would still be found and stay active. When
// nothing is loaded, the world's active id is left as it is.
void SceneManager::PickActiveScene() {
    const SceneId id = world_->activeScene();
    if (FindLoaded([id](const Scene::Record& r) { return r.id == id; })) return;
    if (!loaded_.empty()) world_->SetActiveScene(loaded_.front()->id);
}

void SceneManager::Unload(AsyncOperation::State& op) {
    const std::shared_ptr<Scene::Record> record = op.scene;
    // Reached, for example, when a builder requests the unload of its own scene and then throws:
    // the scene is already gone, so the operation succeeds.
    if (record->status != Scene::Record::Status::Loaded) {
        op.Finish();
        return;
    }
    // Checked again because loaded_ can shrink after the request. Say A is loaded and the builder
    // of an additive B asks to unload A: two scenes stay, so it is queued. If B's build then
    // fails, A is the last one left.
    if (loaded_.size() <= 1) {
        const std::string message = "Unloading the last loaded scene \"" + record->name + "\" is not supported";
        Log::Error(message);
        op.Fail(message);
        return;
    }
    DestroySceneObjects(*record);
    record->status = Scene::Record::Status::Unloaded;
    RemoveLoaded(*record);
    PickActiveScene();
    op.Finish();
    // Raised last, so listeners see the operation done, the scene out of loaded_ and the active
    // scene settled.
    sceneUnloaded.Raise(Scene(record));
}

void SceneManager::Activate(AsyncOperation::State& op) {
    const std::shared_ptr<Scene::Record> record = op.scene;
    if (op.mode == LoadSceneMode::Single) {
        // Every other scene goes first, so the new scene's Awake sees none of their objects.
        const auto others = loaded_;
        // Walks a copy, since RemoveLoaded erases from loaded_ inside the loop.
        for (const auto& other : others) {
            DestroySceneObjects(*other);
            other->status = Scene::Record::Status::Unloaded;
            RemoveLoaded(*other);
            // An unload already pending for this scene has nothing left to do, so its waiters are
            // released now.
            if (auto unload = other->unload.lock()) unload->Finish();
            sceneUnloaded.Raise(Scene(other));
        }
    }

    const SceneId before = world_->activeScene();
    // Marked and listed before the builder runs, so that the Scene passed to it already reports
    // isLoaded() and GetActiveScene can find it.
    record->status = Scene::Record::Status::Loaded;
    loaded_.push_back(record);
    std::string failure;
    {
        ActivationBatch batch(*world_);
        world_->SetActiveScene(record->id);
        try {
            op.builder(*world_, Scene(record));
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown exception";
        }
        // Objects made in Awake and OnEnable go to the active scene: the new one after a single load.
        world_->SetActiveScene(op.mode == LoadSceneMode::Single ? record->id : before);
    }
    // Callers may keep the operation for long; dropping the builder frees whatever it captured.
    op.builder = nullptr;

    if (!failure.empty()) {
        const std::string message = "Scene \"" + record->name + "\" (build index " +
                                    std::to_string(record->buildIndex) + ") failed to build: " + failure;
        Log::Error(message);
        // Removes what the builder made before it threw. Scenes that a single load has already
        // replaced are not brought back.
        DestroySceneObjects(*record);
        record->status = Scene::Record::Status::Unloaded;
        RemoveLoaded(*record);
        PickActiveScene();
        op.Fail(message);
        return;
    }
    // Needed when the restored id matches no loaded scene: after a failed single load has emptied
    // loaded_, the next additive scene becomes active here.
    PickActiveScene();
    op.Finish();
    Time::MarkLevelLoaded();
    sceneLoaded.Raise(Scene(record), op.mode);
}

}  // namespace engine
