/*
 * Enabling starts a one-frame wait and then a snap, while Update eases towards a fresh target each
 * frame. Both store the target pose before moving, so desiredRot() gives the goal, not the eased
 * rotation.
 */
#include "shell/StayInFrontOfCameraBehaviour.h"

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "shell/PlayerReferenceHolder.h"

namespace ZELT::UI {

float StayInFrontOfCameraBehaviour::RoundToNearest(float value, float step) {
    if (step == 0.0f) return value;
    // With step 10, 25 gives 2.5, which rounds to 2 and returns 20, while 35 returns 40.
    return std::nearbyint(value / step) * step;
}

engine::Vector3 StayInFrontOfCameraBehaviour::TargetPosition(const engine::Vector3& cameraPosition,
                                                             float yawDegrees) const {
    // Yaw 0 points along +z and yaw 90 along +x.
    const float yaw = yawDegrees * engine::Mathf::Deg2Rad;
    return cameraPosition +
           engine::Vector3{std::sin(yaw) * distanceFromCamera, 0.0f, std::cos(yaw) * distanceFromCamera};
}

void StayInFrontOfCameraBehaviour::OnEnable() { StartRoutine(SnapNextFrame()); }

engine::Routine StayInFrontOfCameraBehaviour::SnapNextFrame() {
    co_await engine::NextFrame{};
    engine::Transform* camera = PlayerReferenceHolder::Camera();
    if (camera == nullptr) co_return;
    const float yaw = camera->eulerAngles().y;
    const engine::Transform* pivot = PlayerReferenceHolder::PlayerPivot();
    const float roll = pivot ? pivot->eulerAngles().z : 0.0f;
    desiredPos = TargetPosition(camera->position(), yaw);
    desiredRot_ = engine::Quaternion::Euler(0.0f, yaw, roll);
    transform().SetPositionAndRotation(desiredPos, desiredRot_);
}

void StayInFrontOfCameraBehaviour::Update() {
    if (!stayInFront || !update) return;
    engine::Transform* camera = PlayerReferenceHolder::Camera();
    if (camera == nullptr) return;
    float yaw = camera->eulerAngles().y;
    if (ratchetDegrees != 0.0f) yaw = RoundToNearest(yaw, ratchetDegrees);
    desiredPos = TargetPosition(camera->position(), yaw);
    // Roll is 0 here, so any roll taken from the pivot by the snap eases away while following.
    desiredRot_ = engine::Quaternion::Euler(0.0f, yaw, 0.0f);
    // At lerpFactor 5, a 0.02 s frame covers a tenth of the remaining way; a 0.5 s frame would
    // give 2.5, and the cap makes it land exactly on the target.
    const float k = engine::Mathf::Min(engine::Time::unscaledDeltaTime() * lerpFactor, 1.0f);
    engine::Transform& self = transform();
    self.SetPositionAndRotation(engine::Vector3::Lerp(self.position(), desiredPos, k),
                                engine::Quaternion::Slerp(self.rotation(), desiredRot_, k));
}

}  // namespace ZELT::UI
