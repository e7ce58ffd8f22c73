// Finding the parts of a widget tree by name: a row template's "Score" or
// "PerformanceStar2" may sit at any depth below the row. Inactive objects are
// searched too, so a row can be filled before it is shown.
#pragma once

#include <string_view>

#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace engine::ui {

// The first descendant (depth first, children in order; the root itself is not
// tested) named `name`, or nullptr.
inline Transform* FindDescendant(const Transform& root, std::string_view name) {
    for (Transform* child : root.children()) {
        if (child->object().name() == name) return child;
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// Component T on the first descendant named `name`, or nullptr (no such child,
// or the child has no T).
template <class T>
T* FindChildComponent(const Object& root, std::string_view name) {
    Transform* child = FindDescendant(root.transform(), name);
    return child ? child->object().template GetComponent<T>() : nullptr;
}

}  // namespace engine::ui
