// Events whose responses are data: a list of calls read from content, each naming a target,
// a component type, a registered operation and a literal argument, raised in order before the
// listeners added in code.
//
//     "OnCompleteEvent": [{"target": "@VXA.SceneLoader", "type": "VXA.SceneLoader",
//                          "operation": "LoadScene", "argument": 3}]
//
// A target is a path of object names in the raiser's scene ("Rig/Doors/Left") or "@Type", the
// live instance of that type wherever it is (a persistent singleton, say). Targets are resolved
// at every raise: one that is missing then is logged and skipped, and the other calls still run.
// The operation must be registered (Bindables) for the literal's kind when the call is read or
// made, or the read fails naming the place.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/Json.h"
#include "engine/events/Bindables.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"

namespace engine {

class PersistentCall {
public:
    PersistentCall() = default;
    // Binds the call; throws DataError ("VXA.SceneLoader has no bindable LoadScen(int)") when
    // no registered operation fits.
    PersistentCall(std::string target, std::string type, std::string operation, PersistentLiteral argument = {});

    const std::string& target() const { return target_; }
    const std::string& type() const { return type_; }
    const std::string& operation() const { return operation_; }
    const PersistentLiteral& argument() const { return argument_; }
    const Bindable* bindable() const { return bound_; }

    // Resolves the target in `scene` of `world` and runs the operation. False (with a
    // warning naming the call) when the target or its component is missing.
    bool Run(const World& world, SceneId scene) const;
    // "Rig/Door -> VXA.Door.Open(true)".
    std::string Describe() const;

private:
    friend void RunPersistentCalls(const std::vector<PersistentCall>&, const Object*);
    bool Run(const World& world, SceneId scene, std::vector<Object*>& roots, bool& fetched) const;
    friend void ShuttleJsonRead(JsonTag<PersistentCall>, const Json&, PersistentCall&, const JsonPath&);
    std::string target_;
    std::string type_;
    std::string operation_;
    PersistentLiteral argument_;
    const Bindable* bound_ = nullptr;
};

// The object at a path of names ("Rig/Doors/Left") among the roots of `scene`, inactive objects
// included and objects being destroyed left out; nullptr when there is none.
Object* FindInScene(const World& world, SceneId scene, std::string_view path);

// The message of a failed binding: "<type> has no bindable <operation>(<kind>)".
std::string NoBindableMessage(std::string_view type, std::string_view operation, BindableArgument kind);

// Runs the calls in order for a raiser on `raiser` (nullptr: the current world's active scene).
// The caller keeps `calls` alive and unchanged meanwhile (PersistentEvent holds a shared copy).
void RunPersistentCalls(const std::vector<PersistentCall>& calls, const Object* raiser);

template <class... Args>
class PersistentEvent {
public:
    PersistentEvent() = default;
    explicit PersistentEvent(std::vector<PersistentCall> calls) { SetPersistentCalls(std::move(calls)); }
    // A copy (a component's copy) keeps the calls, not the listeners or the raiser.
    PersistentEvent(const PersistentEvent& o) : calls_(o.calls_) {}
    PersistentEvent& operator=(const PersistentEvent& o) {
        if (this != &o) {
            calls_ = o.calls_;
            listeners_.Clear();
            raiser_.Reset();
        }
        return *this;
    }
    PersistentEvent(PersistentEvent&&) noexcept = default;
    PersistentEvent& operator=(PersistentEvent&&) noexcept = default;

    // The object whose scene the call targets are looked up in (by default the active scene).
    void SetRaiser(const Object* raiser) { raiser_.Reset(const_cast<Object*>(raiser)); }

    const std::vector<PersistentCall>& calls() const { return calls_ ? *calls_ : NoCalls(); }
    int GetPersistentEventCount() const { return static_cast<int>(calls().size()); }
    void AddPersistentCall(PersistentCall call) {
        std::vector<PersistentCall> next = calls();
        next.push_back(std::move(call));
        SetPersistentCalls(std::move(next));
    }
    void SetPersistentCalls(std::vector<PersistentCall> calls) {
        calls_ = calls.empty() ? nullptr : std::make_shared<const std::vector<PersistentCall>>(std::move(calls));
    }

    // Listeners added in code run after the calls, in the order they were added.
    void AddListener(Delegate<Args...> d) { listeners_.Add(std::move(d)); }
    template <class T, class M>
    void AddListener(T* owner, M member) {
        listeners_.Add(owner, member);
    }
    bool RemoveListener(const Delegate<Args...>& d) { return listeners_.Remove(d); }
    template <class T, class M>
    bool RemoveListener(T* owner, M member) {
        return listeners_.Remove(owner, member);
    }
    void RemoveAllListeners() { listeners_.Clear(); }
    int listenerCount() const { return listeners_.Count(); }

    // The calls (with their own literals), then the listeners with `args`. A response may
    // change the event's calls: this raise goes on over the list it began with.
    void Invoke(Args... args) {
        if (calls_) {
            const auto keep = calls_;
            RunPersistentCalls(*keep, raiser_.get());
        }
        listeners_.Raise(args...);
    }

private:
    static const std::vector<PersistentCall>& NoCalls() {
        static const std::vector<PersistentCall> none;
        return none;
    }
    std::shared_ptr<const std::vector<PersistentCall>> calls_;
    Event<Args...> listeners_;
    Handle<Object> raiser_;
};

// ---- JSON: a call is an object, an event an array of calls ----

void ShuttleJsonRead(JsonTag<PersistentCall>, const Json& j, PersistentCall& out, const JsonPath& path);
Json ShuttleJsonWrite(JsonTag<PersistentCall>, const PersistentCall& call);

template <class... Args>
void ShuttleJsonRead(JsonTag<PersistentEvent<Args...>>, const Json& j, PersistentEvent<Args...>& out,
                     const JsonPath& path) {
    std::vector<PersistentCall> calls;
    ReadJsonAt(j, calls, path);
    out.SetPersistentCalls(std::move(calls));
}

template <class... Args>
Json ShuttleJsonWrite(JsonTag<PersistentEvent<Args...>>, const PersistentEvent<Args...>& event) {
    return ToJson(event.calls());
}

}  // namespace engine
