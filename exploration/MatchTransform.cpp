/*
 * Copies the target's position onto this object each time Match runs; only the position is set,
 * and an empty handle leaves the object in place.
 */
#include "exploration/MatchTransform.h"

#include "engine/runtime/Remap.h"
#include "engine/runtime/Transform.h"

namespace ZELT::SpaceVis {

void MatchTransform::SetTransform(engine::Transform* xform) { _followXform = engine::Handle<engine::Transform>(xform); }

void MatchTransform::Match() {
    if (const engine::Transform* target = _followXform.get()) transform().SetPosition(target->position());
}

void MatchTransform::RemapReferences(const engine::RemapTable& table) { table.Remap(_followXform); }

}  // namespace ZELT::SpaceVis
