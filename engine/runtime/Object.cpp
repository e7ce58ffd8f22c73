/*
 * Takes ownership of components and passes messages and physics contacts on to them. Attach wires
 * a component to its object before telling the World about it. Dispatch walks components_ by
 * index, skips destroyed components and runs each hook through Guarded, so one that throws does
 * not keep the later ones from being reached.
 */
#include "engine/runtime/Object.h"

#include "engine/core/Log.h"
#include "engine/runtime/Guarded.h"
#include "engine/runtime/World.h"

namespace engine {

using detail::Guarded;

Object::Object(World& world, std::string name, SceneId scene, uint64_t seq)
    : world_(&world), name_(std::move(name)), scene_(scene), seq_(seq), transform_(*this) {
    // A template starts inactive although its activeSelf_ is true.
    activeInHierarchy_ = scene != kTemplateScene;
}

// Runs before the members are torn down, so handles to this object already read empty while its
// components are destroyed.
Object::~Object() { Kill(); }

Object* Object::parent() const { return transform_.parent() ? &transform_.parent()->object() : nullptr; }

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->ActiveChanged(*this);
}

Component& Object::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // The concrete type is not known here, so there is no cloner to pass.
    Attach(std::move(component), detail::kHookAll, nullptr);
    return ref;
}

void Object::Attach(std::unique_ptr<Component> c, uint32_t hooks, Component::Cloner cloner) {
    Component* comp = c.get();
    comp->object_ = this;
    comp->hooks_ = hooks;
    comp->cloner_ = cloner;
    components_.push_back(std::move(c));
    // Told last, because Awake may run inside this call and needs the owner and hook mask in
    // place.
    world_->Attached(*comp);
}

bool Object::SendMessage(std::string_view message) {
    if (!activeInHierarchy_ || destroyed_) return false;
    bool handled = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        for (size_t m = 0; m < c->messages_.size(); ++m) {
            if (c->messages_[m].name != message) continue;
            handled = true;
            // Copied, so the running handler does not depend on messages_ staying unchanged
            // meanwhile.
            auto handler = c->messages_[m].handler;
            Guarded([&] { handler(*c); });
        }
    }
    return handled;
}

namespace {
template <class F>
void ForContacts(Object& o, const std::vector<std::unique_ptr<Component>>& comps, F&& f) {
    if (!o.activeInHierarchy()) return;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        Guarded([&] { f(*c); });
    }
}
}  // namespace

void Object::RaiseTriggerEnter(Collider* other) {
    if (destroyed_) return;
    ForContacts(*this, components_, [&](Component& c) {
        // Tested per component, as an earlier hook in the same pass may have destroyed this one.
        if (c.awake_ && !c.destroyed_) c.OnTriggerEnter(other);
    });
}
void Object::RaiseTriggerExit(Collider* other) {
    if (destroyed_) return;
    ForContacts(*this, components_, [&](Component& c) {
        if (c.awake_ && !c.destroyed_) c.OnTriggerExit(other);
    });
}
void Object::RaiseCollisionEnter(const Collision& collision) {
    if (destroyed_) return;
    ForContacts(*this, components_, [&](Component& c) {
        if (c.awake_ && !c.destroyed_) c.OnCollisionEnter(collision);
    });
}
void Object::RaiseCollisionExit(const Collision& collision) {
    if (destroyed_) return;
    ForContacts(*this, components_, [&](Component& c) {
        if (c.awake_ && !c.destroyed_) c.OnCollisionExit(collision);
    });
}

}  // namespace engine
