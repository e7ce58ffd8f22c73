// Base of every component. A component belongs to one Object and overrides the
// hooks it needs; the World calls them in a deterministic order: execution order
// (lower first), then scene order, then creation order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Object;
class Transform;
class World;
class RemapTable;
// Defined by the render service (a camera component).
class Camera;
// Defined by the physics service.
class Collider;
struct Collision;

class Component : public Trackable {
public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    // The object's name and tag.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    // Enabling an awakened component on an active object runs OnEnable (and, before
    // its first frame update, Start); disabling runs OnDisable. Routines go on.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Marked by Destroy (runs at the end of the frame) or destroyed already.
    bool IsDestroying() const { return destroying_; }

    // ---- Hooks (default: nothing) ----
    // Creation: once, when the object first becomes active (or at once when added to an
    // active object), even if the component itself is disabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Before the first physics step or frame update that the component takes part in.
    virtual void Start() {}
    // Each physics step (Time::deltaTime() reads the fixed step).
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // After a camera has rendered (raised by the render service for every camera).
    virtual void OnPostRender(Camera* camera) { (void)camera; }
    virtual void OnDisable() {}
    // Once, at destruction of an awakened component (after OnDisable).
    virtual void OnDestroy() {}
    // At application end, before the objects are destroyed.
    virtual void OnApplicationQuit() {}
    // When the application gains or loses focus, and when it is paused or
    // resumed (World::SetApplicationFocus / SetApplicationPause).
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool pauseStatus) { (void)pauseStatus; }
    // Contacts, raised by the physics service on every component of the object.
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

    // Order within every hook, lower first; read once when the component is added.
    virtual int executionOrder() const { return 0; }

    // ---- Copies made by Instantiate ----
    // By default a component is copied with its copy constructor (when it has one);
    // override to customise. Return nullptr when it cannot be copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Called on each copy once the whole tree has been copied: pass every handle or
    // pointer field through the table so that references into the template point at
    // the copy; references outside the template are kept.
    virtual void RemapReferences(const RemapTable& table) { (void)table; }

    // ---- Routines (stopped when the object is deactivated or destroyed) ----
    // Logs an error and returns an empty handle when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one of this component's routines (another component's is left alone).
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // ---- Delayed and repeating invocations on scaled time (cancelled at destruction) ----
    InvokeHandle Invoke(std::function<void()> fn, float delaySeconds);
    InvokeHandle InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);
    template <class T>
    InvokeHandle Invoke(void (T::*member)(), float delaySeconds) {
        return InvokeKeyed(BindSelf<T>(member), detail::MemberKey::Of(member), delaySeconds, 0.0f, false);
    }
    template <class T>
    InvokeHandle InvokeRepeating(void (T::*member)(), float delaySeconds, float repeatSeconds) {
        return InvokeKeyed(BindSelf<T>(member), detail::MemberKey::Of(member), delaySeconds, repeatSeconds, true);
    }
    void CancelInvoke(InvokeHandle handle);
    void CancelInvoke();  // every invocation of this component
    template <class T>
    void CancelInvoke(void (T::*member)()) {
        CancelInvokeKey(detail::MemberKey::Of(member));
    }
    bool IsInvoking() const;
    bool IsInvoking(InvokeHandle handle) const;
    template <class T>
    bool IsInvoking(void (T::*member)()) const {
        return IsInvokingKey(detail::MemberKey::Of(member));
    }
    // By name, over the names registered with RegisterMessage: the same invocations as
    // through the member, so either form cancels the other's. An unknown name logs the
    // component's type and the name and schedules nothing (an empty handle).
    InvokeHandle Invoke(std::string_view name, float delaySeconds);
    InvokeHandle InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // ---- Named messages (Object::SendMessage) ----
    // Registering the same name and handler again (say, from the creation hook of a
    // copy, which already has its original's table) changes nothing.
    template <class T>
    void RegisterMessage(std::string name, void (T::*handler)()) {
        static_assert(std::is_base_of_v<Component, T>);
        const detail::MemberKey key = detail::MemberKey::Of(handler);
        for (const auto& m : messages_)
            if (m.name == name && m.key == key) return;
        messages_.push_back({std::move(name), key, [handler](Component& c) { (static_cast<T&>(c).*handler)(); }});
    }
    bool HasMessage(std::string_view name) const;

    // Demangled class name, for messages.
    std::string TypeName() const;

protected:
    Component() = default;
    // Copies keep the enabled flag and the message table, nothing of the live state.
    Component(const Component& other);

private:
    friend class World;
    friend class Object;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    template <class T>
    std::function<void()> BindSelf(void (T::*member)()) {
        static_assert(std::is_base_of_v<Component, T>);
        T* self = static_cast<T*>(this);
        return [self, member] { (self->*member)(); };
    }
    InvokeHandle InvokeKeyed(std::function<void()> fn, detail::MemberKey key, float delay, float repeat,
                             bool repeating);
    void CancelInvokeKey(const detail::MemberKey& key);
    bool IsInvokingKey(const detail::MemberKey& key) const;
    void Kill() { MarkDead(); }

    struct Message {
        std::string name;
        detail::MemberKey key;
        std::function<void(Component&)> handler;
    };
    const Message* FindMessage(std::string_view name) const;
    InvokeHandle InvokeNamed(std::string_view name, float delay, float repeat, bool repeating);

    Object* object_ = nullptr;
    uint64_t seq_ = 0;
    int order_ = 0;
    uint32_t hooks_ = 0;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;
    bool inTransit_ = false;  // queued for deferred activation
    bool tornDown_ = false;   // destruction hooks have begun
    int routines_ = 0;
    int invokes_ = 0;
    std::vector<Message> messages_;
};

namespace detail {
enum HookBit : uint32_t {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookPostRender = 1u << 3,
    kHookApplicationQuit = 1u << 4,
    kHookAll = 0xffffffffu,
};

// A hook counts as overridden unless T plainly inherits Component's own.
#define ENGINE_RUNTIME_HOOK_TEST(NAME, SIG)                  \
    template <class T>                                       \
    constexpr bool Overrides##NAME() {                       \
        if constexpr (requires { &T::NAME; }) {              \
            return !std::is_same_v<decltype(&T::NAME), SIG>; \
        } else {                                             \
            return true;                                     \
        }                                                    \
    }
ENGINE_RUNTIME_HOOK_TEST(FixedUpdate, void (Component::*)())
ENGINE_RUNTIME_HOOK_TEST(Update, void (Component::*)())
ENGINE_RUNTIME_HOOK_TEST(LateUpdate, void (Component::*)())
ENGINE_RUNTIME_HOOK_TEST(OnPostRender, void (Component::*)(Camera*))
ENGINE_RUNTIME_HOOK_TEST(OnApplicationQuit, void (Component::*)())
#undef ENGINE_RUNTIME_HOOK_TEST

template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if (OverridesFixedUpdate<T>()) m |= kHookFixedUpdate;
    if (OverridesUpdate<T>()) m |= kHookUpdate;
    if (OverridesLateUpdate<T>()) m |= kHookLateUpdate;
    if (OverridesOnPostRender<T>()) m |= kHookPostRender;
    if (OverridesOnApplicationQuit<T>()) m |= kHookApplicationQuit;
    return m;
}

// Copy through the copy constructor when T has one. A component whose members
// cannot be copied (e.g. a vector of unique_ptr) should delete its copy constructor.
template <class T>
std::unique_ptr<Component> (*ClonerOf())(const Component&) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    } else {
        return nullptr;
    }
}
}  // namespace detail

}  // namespace engine
