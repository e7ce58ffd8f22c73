// Keeps an object at the world position of a target: when created and after every per-frame
// update, while a target is set.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace engine {
class Transform;
}  // namespace engine

namespace ZELT::SpaceVis {

class MatchTransform : public engine::Component {
public:
    engine::Handle<engine::Transform> _followXform;

    // The transform to copy (nullptr: none, the object stays where it is).
    void SetTransform(engine::Transform* xform);

    void Awake() override { Match(); }
    void LateUpdate() override { Match(); }
    void RemapReferences(const engine::RemapTable& table) override;

private:
    void Match();
};

}  // namespace ZELT::SpaceVis
