// The static entry points through which tasks ask for and take away their hints. They act on the
// live hint manager, which registers its hooks when it is created and clears them when it is
// destroyed; while none lives they do nothing.
#pragma once

#include <functional>

#include "engine/runtime/Handle.h"
#include "missions/data/Enumerations.h"

namespace VXA::Data {
class MoveableComponentTask;
class ActivationTask;
struct PositionalCondition;
}  // namespace VXA::Data

namespace VXA::UI {

class ObjectiveHintManager {
public:
    struct Hooks {
        std::function<void(Data::MoveableComponentTask&)> spawnComponentHint;
        std::function<void(Data::MoveableComponentTask&)> removeComponentHint;
        std::function<void(Data::ActivationTask&)> spawnActivationHint;
        std::function<void(Data::ActivationTask&)> removeActivationHint;
        std::function<void(Data::SceneObjectID, float, float, const Data::PositionalCondition&)> spawnRotationHint;
        std::function<void(Data::SceneObjectID)> removeRotationHint;
    };

    // The live manager's hooks, kept while `owner` lives (empty: no manager).
    static void SetHooks(Hooks hooks, std::shared_ptr<engine::detail::LifeToken> owner);
    static void ClearHooks();

    static void SpawnComponentHint(Data::MoveableComponentTask& task);
    static void RemoveComponentHint(Data::MoveableComponentTask& task);
    static void SpawnActivationHint(Data::ActivationTask& task);
    static void RemoveActivationHint(Data::ActivationTask& task);
    static void SpawnRotationHint(Data::SceneObjectID id, float radius, float thickness,
                                  const Data::PositionalCondition& condition);
    static void RemoveRotationHint(Data::SceneObjectID id);
};

}  // namespace VXA::UI
