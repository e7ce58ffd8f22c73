/*
 * Updates camera and object transforms frame by frame, from polled input, elapsed time or the
 * positions of other objects. The orbit camera's pose has two writers, its frame update and a
 * flight routine, and closeUp decides which is in charge. The pause tracker and the recentring
 * code act on other objects through handles, so they check for missing ones before use.
 */
#include "shell/CameraControls.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Touch.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "shell/PlayerReferenceHolder.h"

namespace {

float Axis(const engine::InputSystem* input, const char* name) { return input ? input->GetAxis(name) : 0.0f; }

}  // namespace

// ---- MouseOrbitImproved ----

float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
    // Only one turn is removed: 370 becomes 10, but 800 becomes 440 and is left to the clamp.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Mathf::Clamp(angle, min, max);
}

engine::Vector3 MouseOrbitImproved::GetPoint(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t) {
    // The three weights add up to 1, so at t = 0.5 the result is a quarter of p0, half of p1 and a
    // quarter of p2.
    t = engine::Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

void MouseOrbitImproved::Start() {
    cam = engine::Camera::main();
    const engine::Vector3 angles = transform().eulerAngles();
    // The names are crossed: x holds the yaw and y the pitch. Starting from the current angles
    // avoids a jump in yaw on the first orbit frame.
    x = angles.y;
    y = angles.x;
    if (auto* body = object().GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
}

void MouseOrbitImproved::Update() {
    if (closeUp) return;
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    // A positive wheel reading moves closer: from 3, a reading of 1 gives 2.5.
    distance = engine::Mathf::Clamp(distance + Axis(input, "Mouse ScrollWheel") * -0.5f, 0.55f, 10.0f);
    if (input != nullptr && input->GetMouseButton(1)) {
        x += Axis(input, "Mouse X") * xSpeed * 0.02f;
        y -= Axis(input, "Mouse Y") * ySpeed * 0.02f;
    }
    // Clamped with or without the button, so a starting pitch outside the limits is corrected on
    // the first update.
    y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    engine::Transform* around = target.get();
    if (around == nullptr) return;
    const engine::Quaternion rotation = engine::Quaternion::Euler(y, x, 0.0f);
    // The offset lies behind the target on z and turns with the same rotation the object takes,
    // which keeps the target straight ahead.
    const engine::Vector3 position = rotation * engine::Vector3{0.0f, 0.0f, -distance} + around->position();
    transform().SetPositionAndRotation(position, rotation);
}

// closeUp is set before the outward flight and cleared only after the return flight lands, so
// Update does not overwrite the pose in either flight or in between.
void MouseOrbitImproved::OnSwitchAngle() {
    if (!closeUp) {
        engine::Transform* pose = closeUpTransorm.get();
        if (pose == nullptr) return;
        closeUp = true;
        storedPosition = transform().position();
        storedRotation = transform().rotation();
        StartRoutine(FlyTo(pose->position(), pose->rotation(), true));
    } else {
        StartRoutine(FlyTo(storedPosition, storedRotation, false));
    }
}

engine::Routine MouseOrbitImproved::FlyTo(engine::Vector3 endPosition, engine::Quaternion endRotation,
                                          bool endsCloseUp) {
    float t = 0.0f;
    while (t < 1.0f) {
        engine::Transform& self = transform();
        // Read again each frame, so t applies to the distance still left. At t = 0.5 a step covers
        // a quarter of that distance plus half a unit along the object's right, which bows the
        // path.
        const engine::Vector3 current = self.position();
        self.SetPositionAndRotation(GetPoint(current, current + self.right(), endPosition, t),
                                    engine::Quaternion::Lerp(self.rotation(), endRotation, t));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends once t reaches 1 without evaluating it, so the exact end pose is set here.
    transform().SetPositionAndRotation(endPosition, endRotation);
    if (!endsCloseUp) closeUp = false;
}

// ---- FlyCamera ----

void FlyCamera::Awake() { engine::Cursor::SetVisible(false); }

// Opposite keys cancel out. The sum is not normalised: W with D gives (1, 0, 1), about 1.41 times
// the length for one key.
engine::Vector3 FlyCamera::GetBaseInput() const {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    engine::Vector3 v{};
    if (input == nullptr) return v;
    using engine::KeyCode;
    if (input->GetKey(KeyCode::W)) v += engine::Vector3{0.0f, 0.0f, 1.0f};
    if (input->GetKey(KeyCode::S)) v += engine::Vector3{0.0f, 0.0f, -1.0f};
    if (input->GetKey(KeyCode::A)) v += engine::Vector3{-1.0f, 0.0f, 0.0f};
    if (input->GetKey(KeyCode::D)) v += engine::Vector3{1.0f, 0.0f, 0.0f};
    if (input->GetKey(KeyCode::E)) v += engine::Vector3{0.0f, 1.0f, 0.0f};
    if (input->GetKey(KeyCode::Q)) v += engine::Vector3{0.0f, -1.0f, 0.0f};
    return v;
}

void FlyCamera::Update() {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    engine::Transform& self = transform();
    self.Rotate(-Axis(input, "Mouse Y"), Axis(input, "Mouse X"), 0.0f);
    const engine::Vector3 angles = self.eulerAngles();
    // Turning about the object's own axes builds up roll, which is removed here.
    self.SetEulerAngles(engine::Vector3{angles.x, angles.y, 0.0f});

    const float dt = engine::Time::deltaTime();
    const engine::Vector3 direction = GetBaseInput();
    engine::Vector3 p;
    if (input != nullptr && input->GetKey(engine::KeyCode::LeftShift)) {
        // With the defaults, speed starts near 25 units per second and reaches the cap of 100 when
        // totalRun is 4, after about 3 seconds. totalRun keeps growing beyond that.
        totalRun += dt;
        p = direction * (totalRun * shiftAdd);
        p.x = engine::Mathf::Clamp(p.x, -maxShift, maxShift);
        p.y = engine::Mathf::Clamp(p.y, -maxShift, maxShift);
        p.z = engine::Mathf::Clamp(p.z, -maxShift, maxShift);
    } else {
        // The decay is per frame: 10 falls to 5, 2.5, 1.25 and then 1, so a quick second press
        // keeps part of the boost.
        totalRun = engine::Mathf::Clamp(totalRun * 0.5f, 1.0f, 1000.0f);
        p = direction * mainSpeed;
    }
    self.Translate(p * dt);
}

// ---- CameraTracker ----

void CameraTracker::DisableUsedCamerasOnPause() {
    if (!paused_) camerasToToggle.clear();
    paused_ = true;
    for (const auto& handle : allCamsInScene) {
        engine::Camera* camera = handle.get();
        if (camera == nullptr || !camera->enabled()) continue;
        camerasToToggle.push_back(handle);
        camera->SetEnabled(false);
    }
}

void CameraTracker::EnableUsedCamerasResume() {
    // The list is left filled; lowering paused_ makes the next pause clear it first.
    paused_ = false;
    for (const auto& handle : camerasToToggle)
        if (engine::Camera* camera = handle.get()) camera->SetEnabled(true);
}

// ---- OutOfBoundRecenter ----

void OutOfBoundRecenter::Update() {
    engine::Transform* tracked = cameraTrans.get();
    if (tracked == nullptr || !outOfBoundsMinX || !outOfBoundsMaxX || !outOfBoundsMinY || !outOfBoundsMaxY ||
        !outOfBoundsMinZ || !outOfBoundsMaxZ)
        return;
    const engine::Vector3 p = tracked->position();
    // Each marker supplies one coordinate, so its other two do not matter. A camera exactly on a
    // face counts as inside.
    if (p.x < outOfBoundsMinX->position().x || p.x > outOfBoundsMaxX->position().x ||
        p.y < outOfBoundsMinY->position().y || p.y > outOfBoundsMaxY->position().y ||
        p.z < outOfBoundsMinZ->position().z || p.z > outOfBoundsMaxZ->position().z)
        HardRecenter();
}

void OutOfBoundRecenter::HardRecenter() {
    engine::Transform* player = playerPivot.get();
    engine::Transform* pivot = cameraPivot.get();
    engine::Transform* tracked = cameraTrans.get();
    engine::Transform* anchor = anchorPoint.get();
    if (player == nullptr || pivot == nullptr || tracked == nullptr || anchor == nullptr) return;
    const engine::Vector3 c = player->TransformPoint(tracked->localPosition());
    const engine::Vector3 a = player->TransformPoint(anchor->localPosition());
    // On one axis, an anchor at 1 and a camera at 3 give a goal of -1.
    const engine::Vector3 goal = a + (a - c);
    pivot->SetLocalPosition(player->InverseTransformPoint(goal));
    // This must happen while the pivot is still displaced; resetting the pivot first would undo
    // the shift for anything beneath it. The player's camera joins last, once the pivot has
    // settled.
    tracked->SetParent(player, true);
    pivot->SetLocalPosition(engine::Vector3{});
    if (engine::Transform* camera = ZELT::PlayerReferenceHolder::Camera()) camera->SetParent(pivot, true);
}

// ---- AimTowardObject ----

void AimTowardObject::Update() {
    if (!aimNow && !updateEveryFrame) return;
    // The request is used up even when towardObject is empty; it does not wait for a target.
    aimNow = false;
    if (engine::Transform* toward = towardObject.get()) transform().LookAt(*toward);
}

// ---- Spinners ----

void Autorotate::Update() {
    // The angle is not read back from the transform, so a turn made elsewhere is overwritten on
    // the next update.
    rotationPos += rotationSpeed * engine::Time::deltaTime();
    transform().SetEulerAngles(rotationPos);
}

void Autorotate2::Update() {
    rotationPos += rotationSpeed * engine::Time::deltaTime();
    transform().SetLocalEulerAngles(rotationPos);
}

void PlanetRotator::Awake() { _transform = &transform(); }

void PlanetRotator::Update() {
    // A full turn at this rate takes 1440 seconds, or 24 minutes.
    if (engine::Transform* own = _transform.get())
        own->Rotate(0.0f, kDegreesPerSecond * engine::Time::deltaTime(), 0.0f);
}

namespace Halden {

void SimpleRotator::Update() {
    // Axis is the member here, not the input helper above. Its length scales the rate: (0, 2, 0)
    // at speed 10 turns 20 degrees per second.
    if (active) transform().Rotate(Axis * speed * engine::Time::deltaTime());
}

}  // namespace Halden
