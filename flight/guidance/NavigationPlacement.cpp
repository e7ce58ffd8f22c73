// Placement of the vehicle's rigid body at the start of the approach (main thread).
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Transform.h"
#include "flight/guidance/Navigation.h"

namespace KORV {

void Navigation::PlaceAtApproachStart(engine::Rigidbody& body) {
    mRigidbody = &body;
    const ApproachStart start = ComputeApproachStart();
    body.SetPosition(start.position);
    body.SetVelocity(start.velocity);
    body.SetRotation(start.rotation);
    body.transform().SetPositionAndRotation(start.position, start.rotation);
}

}  // namespace KORV
