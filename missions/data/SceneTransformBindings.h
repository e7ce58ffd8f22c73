// The orbital scene's table from scene-object identifiers to live transforms.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"
#include "missions/data/Enumerations.h"

namespace VXA::Data {

class SceneTransformBindings : public engine::Component {
public:
    struct NamedTransform {
        SceneObjectID id = SceneObjectID::Null;
        engine::Handle<engine::Transform> transform;
    };
    std::vector<NamedTransform> sceneTransforms;

    // The transform of the first row listing the id; none (logged "No Transform listed with id : "
    // and the id's name) when no live table lists it.
    static engine::Transform* GetSceneTransform(SceneObjectID id);

    void Awake() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    // The live table's component (empty once it is destroyed).
    static engine::Handle<SceneTransformBindings> _sceneTransforms;
};

}  // namespace VXA::Data
