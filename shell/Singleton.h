// Generic base of scene-wide managers: `class S_SceneLoader : public ZELT::Singleton<S_SceneLoader>`.
//
// T::Instance() returns the one live T: the first active T found in the loaded scenes, or, when
// there is none, a T on a new persistent object named "(singleton) " plus T's full name
// ("(singleton) ZELT.SceneManagement.S_SceneLoader"). The lookup runs only while no instance is
// known; it reports duplicates to the developer console's line log. Once a T has been destroyed
// (the application shutting down, a scene unloading) Instance() returns nothing, and creates
// nothing, until a T is enabled again. It also returns nothing while the world is shutting down
// or when there is no world.
//
// A subclass that overrides OnEnable or OnDestroy calls the base's first to keep this behaviour.
// Instance() is for the main thread (the engine's object search and creation may only be used
// there); it takes T's lock around the lookup and creation all the same.
#pragma once

#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"
#include "shell/ConsoleController.h"

namespace ZELT {

namespace detail {
// The type's name with its namespaces, joined by dots: "ZELT.SceneManagement.S_SceneLoader".
std::string FullTypeName(const std::type_info& type);
// An object as text: its name and its type, "name (engine.Object)".
std::string ObjectTextForm(const engine::Object& object);
}  // namespace detail

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance();

protected:
    Singleton() = default;

    void OnEnable() override { applicationIsQuitting = false; }
    void OnDestroy() override {
        applicationIsQuitting = true;
        _instance.Reset();
    }

    // The live manager, or none.
    inline static engine::Handle<T> _instance;
    // Taken around the lookup and creation. Recursive: a manager's creation hooks may ask for
    // Instance() again.
    inline static std::recursive_mutex _lock;
    // True from the destruction of a T until a T is enabled again.
    inline static bool applicationIsQuitting = false;
    inline static std::string singletonLog = "<color=yellow>Singleton: </color>";
};

template <class T>
T* Singleton<T>::Instance() {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "T must derive from Singleton<T>");
    if (applicationIsQuitting) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (!_instance) {
        engine::World* world = engine::World::CurrentOrNull();
        if (world == nullptr || world->isQuitting()) return nullptr;
        T* found = world->FindObjectOfType<T>();
        _instance.Reset(found);
        const size_t count = world->FindObjectsOfType<T>().size();
        if (count > 1) {
            Utility::ConsoleController::AppendLogLine(
                singletonLog +
                "Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening the scene might fix it.");
        } else if (found == nullptr) {
            const std::string typeName = detail::FullTypeName(typeid(T));
            engine::Object& holder = world->CreateObject("(singleton) " + typeName);
            T& made = holder.template AddComponent<T>();
            _instance.Reset(&made);
            world->MarkPersistent(holder);
            Utility::ConsoleController::AppendLogLine(singletonLog + "An instance of " + typeName +
                                                      " is needed in the scene, so '" + detail::ObjectTextForm(holder) +
                                                      "' was created with DontDestroyOnLoad.");
        } else {
            Utility::ConsoleController::AppendLogLine(singletonLog +
                                                      "Using instance already created: " + found->object().name());
        }
    }
    return _instance.get();
}

}  // namespace ZELT
