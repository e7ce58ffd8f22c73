// The registry of live objects, the scenes they belong to, and the headless
// frame loop that calls the components' hooks. One World is current at a time
// (the last one made); the free functions at the bottom use it.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Loop.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace engine {

class World;

// While one lives, creation and enable hooks are queued instead of run; they run
// (Awake then OnEnable, component by component) when the last batch ends. Scene
// builders use it so that every object of a scene exists before any Awake.
class ActivationBatch {
public:
    explicit ActivationBatch(World& world);
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

private:
    World* world_;
};

class World {
public:
    World();
    ~World();  // runs Shutdown() if it has not run
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // ---- Objects ----
    // Made active, in the active scene unless a scene or parent is given.
    Object& CreateObject(std::string name = "Object");
    Object& CreateObject(std::string name, SceneId scene);
    Object& CreateObject(std::string name, Transform* parent);

    // Deferred to the end of the frame: OnDisable then OnDestroy, once, for the
    // whole subtree; handles read empty afterwards.
    void Destroy(Object& object);
    void Destroy(Component& component);
    // After a delay of scaled time.
    void Destroy(Object& object, float delaySeconds);
    // At once (hooks run now; memory is released at the end of the frame).
    void DestroyImmediate(Object& object);
    void DestroyImmediate(Component& component);

    // Copies the object tree and its components. References inside the copy are
    // remapped to the copy (Component::RemapReferences), references outside kept.
    // The copy's root is named after the original plus "(Clone)"; it takes the
    // original's world pose unless a pose or parent is given. A template's copy goes
    // to the active scene, any other to the parent's scene or the original's.
    Object& Instantiate(const Object& original);
    Object& Instantiate(const Object& original, Transform* parent, bool instantiateInWorldSpace = false);
    Object& Instantiate(const Object& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    // Copies the component's object tree and returns the copy of the component
    // (throws std::logic_error when that component cannot be copied).
    template <class T>
    T& Instantiate(const T& component) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(InstantiateComponent(component, Pose{}));
    }
    template <class T>
    T& Instantiate(const T& component, Transform* parent, bool instantiateInWorldSpace = false) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(InstantiateComponent(component, Pose{parent, instantiateInWorldSpace}));
    }
    template <class T>
    T& Instantiate(const T& component, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(InstantiateComponent(component, Pose{parent, position, rotation}));
    }

    // ---- Lookups (loaded scenes and persistent objects; never templates) ----
    // Subclasses included; inactive objects only when asked.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Object* o : objects_) {
            if (!Findable(*o, includeInactive)) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* o : objects_) {
            if (Findable(*o, includeInactive)) o->CollectOwn(out);
        }
        return out;
    }
    template <class T>
    int CountObjectsOfType(bool includeInactive = true) const {
        return static_cast<int>(FindObjectsOfType<T>(includeInactive).size());
    }
    // An active object by name, or by a path "root/child/grandchild".
    Object* Find(std::string_view nameOrPath) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    // Every live object (templates excluded), in creation order.
    std::vector<Object*> AllObjects(bool includeInactive = true) const;

    // ---- Scenes (the scene service builds on these) ----
    SceneId activeScene() const { return activeScene_; }
    void SetActiveScene(SceneId scene) { activeScene_ = scene; }
    std::vector<Object*> RootObjects(SceneId scene) const;
    // Every object of the scene, in creation order.
    std::vector<Object*> ObjectsInScene(SceneId scene) const;
    // Destroys the scene's root objects (persistent objects are in kPersistentScene).
    void DestroyScene(SceneId scene, bool immediate = false);
    // Moves the object's root (with its subtree) to kPersistentScene.
    void MarkPersistent(Object& object);
    // Moves a root object (with its subtree) to another scene.
    void MoveToScene(Object& object, SceneId scene);
    ActivationBatch DeferActivation() { return ActivationBatch(*this); }
    bool activationDeferred() const { return batchDepth_ > 0; }

    // ---- Services ----
    using ServiceId = int;
    // Runs fn in the given phase; lower order first, then registration order.
    ServiceId AddService(LoopPhase phase, std::function<void()> fn, int order = 0);
    ServiceId AddFixedStepService(std::function<void()> fn, int order = 0) {
        return AddService(LoopPhase::FixedStep, std::move(fn), order);
    }
    void RemoveService(ServiceId id);
    // Calls OnPostRender(camera) on every active, enabled, started component.
    void RaisePostRender(Camera* camera);
    // The application's focus (true at start) and pause state (false at start).
    // A change raises OnApplicationFocus / OnApplicationPause on every active,
    // enabled component; telling the state it already has raises nothing.
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    bool applicationFocused() const { return appFocused_; }
    bool applicationPaused() const { return appPaused_; }

    // ---- The loop ----
    // Fixed frame delta (default 1/90 s); non-positive values are rejected.
    bool SetFrameDelta(float seconds);
    float frameDelta() const { return frameDelta_; }
    // Sleeps so that frames keep pace with the wall clock.
    void SetRealTimePacing(bool on) { pacing_ = on; }
    bool realTimePacing() const { return pacing_; }
    // Source of Time::realtimeSinceStartup and WaitRealSeconds; nullptr restores the
    // default (the loop's unscaled clock).
    void SetRealTimeSource(RealTimeSource source) { realTime_ = std::move(source); }
    double RealTimeNow() const;

    void RunFrame();
    // Stop early when Quit is requested; return the frames run.
    int RunFrames(int frames);
    // Runs until pred() holds after a frame; false if it never did.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = std::numeric_limits<int>::max());
    // Runs until Quit is requested.
    void Run();
    // The loop ends after the current frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // OnApplicationQuit on every active component, then destroys every object.
    void Shutdown();
    bool isQuitting() const { return quitting_; }
    // One line per component whose Awake threw ("Type on 'object': reason"), in the
    // order they failed. Such an object does not start: none of its components is
    // enabled, started or updated.
    const std::vector<std::string>& awakeFailures() const;
    int64_t physicsStepCount() const { return physicsSteps_; }

    // ---- Routines and invocations (Component has the usual front ends) ----
    RoutineHandle StartRoutine(Routine routine, Component* owner = nullptr);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines(const Component& owner);
    InvokeHandle Invoke(std::function<void()> fn, float delaySeconds, float repeatSeconds = -1.0f,
                        Component* owner = nullptr);
    void CancelInvoke(InvokeHandle handle);
    bool IsInvoking(InvokeHandle handle) const;

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    friend class ActivationBatch;
    struct Impl;

    struct Pose {
        Pose() = default;
        Pose(Transform* p, bool ws) : parent(p), worldSpace(ws) {}
        Pose(Transform* p, Vector3 pos, Quaternion rot) : parent(p), hasPose(true), position(pos), rotation(rot) {}
        Transform* parent = nullptr;
        bool worldSpace = false;
        bool hasPose = false;
        Vector3 position{};
        Quaternion rotation{};
    };
    Object& CloneTree(const Object& original, const Pose& pose, RemapTable& table);
    Object& NewObject(std::string name, SceneId scene);
    // Bookkeeping called by Object, Component and Transform.
    void ParentChanged(Object& object);
    void ActiveChanged(Object& object);
    void Attached(Component& component);
    void Refresh(Component& component);
    void AwakeFailed(Component& component, const std::string& reason);
    void EndActivationBatch();
    Component& InstantiateComponent(const Component& original, const Pose& pose);
    bool Findable(const Object& o, bool includeInactive) const {
        return !o.destroyed_ && !o.IsTemplate() && (includeInactive || o.activeInHierarchy_);
    }

    std::unique_ptr<Impl> impl_;
    std::vector<Object*> objects_;  // creation order, live only
    SceneId activeScene_ = kDefaultScene;
    int batchDepth_ = 0;
    float frameDelta_ = 1.0f / 90.0f;
    bool pacing_ = false;
    bool quitRequested_ = false;
    bool quitting_ = false;
    bool shutDown_ = false;
    int64_t physicsSteps_ = 0;
    RealTimeSource realTime_;
    bool appFocused_ = true;
    bool appPaused_ = false;
};

// ---- Front ends on the current world ----
inline Object& CreateObject(std::string name = "Object") { return World::Current().CreateObject(std::move(name)); }
inline void Destroy(Object& o) { o.world().Destroy(o); }
inline void Destroy(Component& c) { c.world().Destroy(c); }
inline void Destroy(Object& o, float delaySeconds) { o.world().Destroy(o, delaySeconds); }
inline void DestroyImmediate(Object& o) { o.world().DestroyImmediate(o); }
inline void DestroyImmediate(Component& c) { c.world().DestroyImmediate(c); }
inline Object& Instantiate(const Object& original) { return original.world().Instantiate(original); }
inline Object& Instantiate(const Object& original, Transform* parent, bool instantiateInWorldSpace = false) {
    return original.world().Instantiate(original, parent, instantiateInWorldSpace);
}
inline Object& Instantiate(const Object& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return original.world().Instantiate(original, position, rotation, parent);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}
inline Object* Find(std::string_view nameOrPath) { return World::Current().Find(nameOrPath); }
inline Object* FindWithTag(std::string_view tag) { return World::Current().FindWithTag(tag); }
inline void MarkPersistent(Object& o) { o.world().MarkPersistent(o); }

}  // namespace engine
