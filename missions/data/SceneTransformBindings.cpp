/*
 * Keeps a static handle to the table that woke last, so callers holding no scene reference can
 * still look up transforms by id.
 */
#include "missions/data/SceneTransformBindings.h"

#include "engine/core/Log.h"
#include "engine/runtime/Remap.h"

namespace VXA::Data {

engine::Handle<SceneTransformBindings> SceneTransformBindings::_sceneTransforms;

engine::Transform* SceneTransformBindings::GetSceneTransform(SceneObjectID id) {
    if (const SceneTransformBindings* live = _sceneTransforms.get()) {
        for (const NamedTransform& row : live->sceneTransforms)
            if (row.id == id) return row.transform.get();
    }
    // A listed row whose handle is empty returns null above without reaching this log.
    engine::Log::Error("No Transform listed with id : " + EnumName(id));
    return nullptr;
}

void SceneTransformBindings::Awake() { _sceneTransforms = this; }

void SceneTransformBindings::RemapReferences(const engine::RemapTable& table) {
    for (NamedTransform& row : sceneTransforms) table.Remap(row.transform);
}

}  // namespace VXA::Data
