/*
 * Turns the camera's pose into at most one OnGaze call a frame. Update picks the cast by
 * raycastMode; either cast moves the crosshair first and then looks up a receiver through
 * ReceiverOf. No gaze state is carried from frame to frame except hitting, which CastSingle alone
 * writes.
 */
#include "input/CameraGazeBehaviour.h"

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "input/IGazedThisFrame.h"

namespace ZELT::Input::Gaze {

IGazedThisFrame* CameraGazeBehaviour::ReceiverOf(const engine::Collider* collider) {
    if (collider == nullptr) return nullptr;
    return collider->object().GetComponent<IGazedThisFrame>();
}

void CameraGazeBehaviour::ShowCrosshair(bool show) {
    if (engine::Transform* cross = crossHair.get()) cross->object().SetActive(show);
}

void CameraGazeBehaviour::OnEnable() { ShowCrosshair(true); }

void CameraGazeBehaviour::OnDisable() { ShowCrosshair(false); }

void CameraGazeBehaviour::Update() {
    if (raycastMode == GazeRayCastMode::ALL) {
        CastAll();
    } else {
        CastSingle();
    }
}

void CameraGazeBehaviour::CastSingle() {
    const engine::Transform& self = transform();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(self.position(), self.forward(), hit, raycastDistance, uiInteractionLayer,
                                  engine::QueryTriggerInteraction::Collide)) {
        hitting = false;
        ShowCrosshair(false);
        return;
    }
    hitting = true;
    if (engine::Transform* cross = crossHair.get()) {
        cross->object().SetActive(true);
        // The crosshair is a child of the camera, so its local forward axis is the ray: a hit at
        // 0.80 puts it at local z 0.75. This holds while the camera's world scale is 1, as
        // hit.distance is a world length.
        cross->SetLocalPosition(engine::Vector3::forward() * (hit.distance - kCrosshairOffset));
        if (crosshairMode == CrosshairMode::NORMAL) {
            cross->SetRotation(engine::Quaternion::LookRotation(hit.normal, engine::Vector3::up()));
        } else {
            cross->SetLocalRotation(engine::Quaternion::identity());
        }
    }
    if (IGazedThisFrame* receiver = ReceiverOf(hit.collider.get())) receiver->OnGaze();
}

void CameraGazeBehaviour::CastAll() {
    const engine::Transform& self = transform();
    const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(
        self.position(), self.forward(), raycastDistance, uiInteractionLayer, engine::QueryTriggerInteraction::Collide);
    if (hits.empty()) {
        ShowCrosshair(false);
        return;
    }
    if (engine::Transform* cross = crossHair.get()) {
        cross->object().SetActive(true);
        cross->SetLocalPosition(engine::Vector3::forward() * (hits.front().distance - kCrosshairOffset));
    }
    IGazedThisFrame* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const engine::RaycastHit& hit : hits) {
        IGazedThisFrame* receiver = ReceiverOf(hit.collider.get());
        if (receiver == nullptr) continue;
        // The null test admits the first receiver whatever its distance; against the starting 0
        // alone no hit would count as nearer. Receivers at 0.9 and 0.6 with a bare collider at 0.4
        // give the one at 0.6, in whatever order the hits come.
        if (nearest == nullptr || hit.distance < nearestDistance) {
            nearest = receiver;
            nearestDistance = hit.distance;
        }
    }
    if (nearest != nullptr) nearest->OnGaze();
}

void CameraGazeBehaviour::RemapReferences(const engine::RemapTable& table) { table.Remap(crossHair); }

}  // namespace ZELT::Input::Gaze
