#include "engine/runtime/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {

Component::Component(const Component& other)
    : Trackable(), enabled_(other.enabled_), messages_(other.messages_) {}

Component::~Component() { Kill(); }

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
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

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return out;
}

}  // namespace engine
