/*
 * Places the rig on each late update by blending from the rest pose towards a point offset along
 * the smoothed body velocity, then turns it to face the body.
 */
#include "landing/FollowerCamBehaviour.h"

#include <cmath>

#include "engine/input/InputSystem.h"

namespace {

bool HeadsetPresent() {
    engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input && input->xr().IsPresent(engine::XRNode::Head);
}

}  // namespace

void FollowerCamBehaviour::Awake() { body_ = object().GetComponent<engine::Rigidbody>(); }

void FollowerCamBehaviour::LateUpdate() {
    if (!FollowerCameraRoot || !DefaultPosition) return;
    const engine::Vector3 bodyVelocity = body_ ? body_->velocity() : engine::Vector3{};
    velocity = velocity * 0.9f + bodyVelocity * 0.1f;
    const float m = velocity.magnitude();
    // The blend weight is 0 up to speed 1 and reaches 1 at speed 11; speed 6 gives 0.5.
    const float w = engine::Mathf::Clamp01((m - 1.0f) * 0.1f);

    engine::Transform& rig = *FollowerCameraRoot;
    const engine::Vector3 rest = DefaultPosition->position();
    // Weight 0 covers speeds up to 1, so the division by m - 1 below sees only positive values.
    if (w == 0.0f) {
        rig.SetPosition(rest);
    } else {
        const engine::Vector3 local = DefaultPosition->localPosition();
        const engine::Vector3 offset = velocity * (1.0f / (m - 1.0f)) * local.z * (std::sqrt(m * 0.005f) + 1.0f);
        const engine::Vector3 target = transform().position() + offset + engine::Vector3{0.0f, local.y, 0.0f};
        rig.SetPosition(engine::Vector3::Lerp(rest, target, w));
    }

    engine::Vector3 lookAt = transform().position();
    // With a headset the aim point rises halfway to the rig: body at 4 and rig at 10 aim at 7.
    if (HeadsetPresent()) lookAt.y = (lookAt.y + rig.position().y) * 0.5f;
    rig.LookAt(lookAt, engine::Vector3::up());
}
