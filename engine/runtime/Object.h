// A scene object: name, tag, layer, active flag, scene, a transform with parent
// and ordered children, and the components it owns. Objects are made and
// destroyed by the World.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

namespace engine {

class World;

using SceneId = int;
// Objects made when no scene was chosen.
inline constexpr SceneId kDefaultScene = 0;
// Objects marked persistent: they survive scene changes.
inline constexpr SceneId kPersistentScene = -1;
// Dormant templates: never active, never found by lookups, copied by Instantiate.
inline constexpr SceneId kTemplateScene = -2;

class Object : public Trackable {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, every ancestor active, and not a template.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation awakens and enables the components of the subtree that become
    // active; deactivation disables them and stops their routines.
    void SetActive(bool active);

    SceneId scene() const { return scene_; }
    bool IsPersistent() const { return scene_ == kPersistentScene; }
    bool IsTemplate() const { return scene_ == kTemplateScene; }
    // Marked by Destroy; destruction runs at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    // Order of creation within the world.
    uint64_t creationIndex() const { return seq_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parent() const;

    // ---- Components ----
    // Adds a T made from args. On an active object Awake and OnEnable run before this
    // returns (unless activation is deferred, see World::DeferActivation).
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must derive from engine::Component");
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c), detail::HookMaskOf<T>(), detail::ClonerOf<T>());
        return ref;
    }
    // Adds a component made elsewhere (every frame hook is then considered overridden).
    Component& AddComponent(std::unique_ptr<Component> component);

    // First component of type T (subclasses included) on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectOwn(out);
        return out;
    }
    // Self first, then the children depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->object().template GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Self first, then the ancestors; inactive objects only when asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Object* o = this; o; o = o->parent()) {
            if (!includeInactive && !o->activeInHierarchy_) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component& GetComponentAt(int index) const { return *components_.at(static_cast<size_t>(index)); }

    // Calls the handler registered under `message` on every component of this
    // object (enabled or not); nothing on an inactive object. Returns whether any
    // component handled it.
    bool SendMessage(std::string_view message);

    // Contacts, for the physics service: raised on every component of an active object.
    void RaiseTriggerEnter(Collider* other);
    void RaiseTriggerExit(Collider* other);
    void RaiseCollisionEnter(const Collision& collision);
    void RaiseCollisionExit(const Collision& collision);

private:
    friend class World;
    friend class Transform;
    Object(World& world, std::string name, SceneId scene, uint64_t seq);
    void Attach(std::unique_ptr<Component> c, uint32_t hooks, Component::Cloner cloner);
    void Kill() { MarkDead(); }

    template <class T>
    void CollectOwn(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        CollectOwn(out);
        for (Transform* child : transform_.children())
            child->object().template CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    SceneId scene_;
    uint64_t seq_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;
    bool awakeFailed_ = false;  // a component's Awake threw: the object does not start
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
