/*
 * Passes each hint request from a task on to a function registered by the live manager. The hooks
 * and their owner's token sit together in one static record, which SetHooks replaces as a whole,
 * and LiveHooks checks that record at each request. Callers need no manager at hand and are not
 * told whether a hint was shown.
 */
#include "missions/data/ObjectiveHintManager.h"

#include <memory>
#include <utility>

namespace VXA::UI {

namespace {
struct Live {
    ObjectiveHintManager::Hooks hooks;
    std::shared_ptr<engine::detail::LifeToken> owner;
};
Live& Current() {
    static Live live;
    return live;
}
// A token that is missing or no longer alive counts as no manager, so hooks left behind by a
// destroyed owner are not called even if ClearHooks never ran.
const ObjectiveHintManager::Hooks* LiveHooks() {
    const Live& live = Current();
    if (!live.owner || !live.owner->alive) return nullptr;
    return &live.hooks;
}
}  // namespace

void ObjectiveHintManager::SetHooks(struct Hooks hooks, std::shared_ptr<engine::detail::LifeToken> owner) {
    Current() = Live{std::move(hooks), std::move(owner)};
}

void ObjectiveHintManager::ClearHooks() { Current() = Live{}; }

void ObjectiveHintManager::SpawnComponentHint(Data::MoveableComponentTask& task) {
    // A hook that was left unset is skipped as well, because calling an empty std::function throws
    // std::bad_function_call.
    if (const auto* h = LiveHooks(); h && h->spawnComponentHint) h->spawnComponentHint(task);
}
void ObjectiveHintManager::RemoveComponentHint(Data::MoveableComponentTask& task) {
    if (const auto* h = LiveHooks(); h && h->removeComponentHint) h->removeComponentHint(task);
}
void ObjectiveHintManager::SpawnActivationHint(Data::ActivationTask& task) {
    if (const auto* h = LiveHooks(); h && h->spawnActivationHint) h->spawnActivationHint(task);
}
void ObjectiveHintManager::RemoveActivationHint(Data::ActivationTask& task) {
    if (const auto* h = LiveHooks(); h && h->removeActivationHint) h->removeActivationHint(task);
}
void ObjectiveHintManager::SpawnRotationHint(Data::SceneObjectID id, float radius, float thickness,
                                             const Data::PositionalCondition& condition) {
    if (const auto* h = LiveHooks(); h && h->spawnRotationHint) h->spawnRotationHint(id, radius, thickness, condition);
}
void ObjectiveHintManager::RemoveRotationHint(Data::SceneObjectID id) {
    if (const auto* h = LiveHooks(); h && h->removeRotationHint) h->removeRotationHint(id);
}

}  // namespace VXA::UI
