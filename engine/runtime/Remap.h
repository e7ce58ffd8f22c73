// The table Instantiate passes to Component::RemapReferences: it maps every
// object and component of the template tree to its copy. References to anything
// outside the template are returned unchanged.
#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace engine {

class RemapTable {
public:
    Object* Map(const Object* o) const {
        if (!o) return nullptr;
        auto it = objects_.find(o);
        return it != objects_.end() ? it->second : const_cast<Object*>(o);
    }
    Transform* Map(const Transform* t) const {
        if (!t) return nullptr;
        return &Map(&t->object())->transform();
    }
    Component* Map(const Component* c) const {
        if (!c) return nullptr;
        auto it = components_.find(c);
        return it != components_.end() ? it->second : const_cast<Component*>(c);
    }
    template <class T>
    T* MapAs(const T* p) const {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(Map(static_cast<const Component*>(p)));
        } else {
            return Map(p);
        }
    }

    // Rewrites a handle or pointer field in place. A handle whose target is
    // already destroyed is left alone.
    template <class T>
    void Remap(Handle<T>& h) const {
        if (T* p = h.get()) h.Reset(MapAs<T>(p));
    }
    template <class T>
    void Remap(T*& p) const {
        p = MapAs<T>(p);
    }
    template <class T>
    void Remap(std::vector<T>& v) const {
        for (auto& e : v) Remap(e);
    }

    bool Contains(const Object* o) const { return objects_.count(o) != 0; }

private:
    friend class World;
    std::unordered_map<const Object*, Object*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
