// An asset that finds an object template by name, ignoring letter case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"

namespace ZELT::Data {

struct NamedGameObject {
    std::string name;
    engine::Handle<engine::Object> gameObject;
};

class NamedGameObjectDatabase {
public:
    std::vector<NamedGameObject> namedGameObjects;

    // The template of the first entry whose name equals the given one ignoring case; when there
    // is none, logs a warning and returns nullptr.
    engine::Object* GetGameObjectByName(std::string_view name) const;
};

}  // namespace ZELT::Data
