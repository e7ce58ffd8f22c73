/*
 * Forwards identity queries to the owning object, reports enabled changes to the world, and turns
 * registered names into timed invocations. Names are looked up in messages_ for their member key,
 * and scheduling, cancelling and querying all go through that key.
 */
#include "engine/runtime/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {

// Fields not listed take their in-class defaults, so the copy starts with no object and not awake.
// Handlers receive the component as an argument, which lets the copied table work on the copy.
Component::Component(const Component& other) : Trackable(), enabled_(other.enabled_), messages_(other.messages_) {}

Component::~Component() { Kill(); }

// These forwarders use object_ unchecked, so they must not be called from a constructor, where it
// is still null.
Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already changed when the world refreshes. Without an object only the flag is
    // kept.
    if (object_) object_->world().Refresh(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && !destroyed_ && !tornDown_ && object_->activeInHierarchy();
}

bool Component::HasMessage(std::string_view name) const {
    for (const auto& m : messages_)
        if (m.name == name) return true;
    return false;
}

const Component::Message* Component::FindMessage(std::string_view name) const {
    for (const auto& m : messages_)
        if (m.name == name) return &m;
    return nullptr;
}

InvokeHandle Component::InvokeNamed(std::string_view name, float delay, float repeat, bool repeating) {
    const Message* m = FindMessage(name);
    if (m == nullptr) {
        Log::Error(TypeName() + ": no operation named \"" + std::string(name) + "\" to invoke");
        return {};
    }
    // Copied so that the scheduled call does not depend on messages_, whose storage can move when
    // another name is registered.
    auto handler = m->handler;
    return InvokeKeyed([this, handler] { handler(*this); }, m->key, delay, repeat, repeating);
}

InvokeHandle Component::Invoke(std::string_view name, float delaySeconds) {
    return InvokeNamed(name, delaySeconds, 0.0f, false);
}

InvokeHandle Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
    return InvokeNamed(name, delaySeconds, repeatSeconds, true);
}

void Component::CancelInvoke(std::string_view name) {
    // An unknown name is ignored here without the error that InvokeNamed logs.
    if (const Message* m = FindMessage(name)) CancelInvokeKey(m->key);
}

bool Component::IsInvoking(std::string_view name) const {
    const Message* m = FindMessage(name);
    return m != nullptr && IsInvokingKey(m->key);
}

std::string Component::TypeName() const {
    // Component is polymorphic, so this names the most derived class.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates with malloc, so the caller frees; on failure the pointer is null and
    // free does nothing.
    std::free(demangled);
    return out;
}

}  // namespace engine
