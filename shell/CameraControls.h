// Components that move viewers and cameras or spin objects: a mouse orbit camera with a close-up
// and back, a keyboard-and-mouse fly camera, the scene's cameras switched off and on around a
// pause, a hard recentre when the tracked camera leaves a box, a one-shot or continuous aim and
// constant spinners. The desktop controls read the device layer's keyboard, mouse buttons and
// the axes "Mouse X", "Mouse Y" and "Mouse ScrollWheel"; without a device layer they read no
// input.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"

// Orbits target at distance (mouse wheel, 0.55..10) while the right mouse button turns it; the
// pitch stays within yMinLimit..yMaxLimit. OnSwitchAngle flies, over 1 s of scaled time, along a
// curve to closeUpTransorm's pose and, called again, back to the pose from before; the orbit is
// inert meanwhile. Without a target the orbit does not move the object; without a close-up
// pose OnSwitchAngle does nothing.
class MouseOrbitImproved : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    float distance = 3.0f;
    float xSpeed = 175.0f;
    float ySpeed = 75.0f;
    int yMinLimit = 10;
    int yMaxLimit = 10;
    float x = 0.0f;
    float y = 0.0f;
    bool closeUp = false;
    engine::Handle<engine::Transform> closeUpTransorm;
    engine::Vector3 storedPosition{};
    engine::Quaternion storedRotation = engine::Quaternion::identity();
    engine::Handle<engine::Camera> cam;

    void OnSwitchAngle();
    // Brought into -360..360 by one turn, then clamped to min..max.
    static float ClampAngle(float angle, float min, float max);
    // The quadratic Bezier through p0, p1, p2 at t (clamped to 0..1).
    static engine::Vector3 GetPoint(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t);

    void Start() override;
    void Update() override;

private:
    engine::Routine FlyTo(engine::Vector3 endPosition, engine::Quaternion endRotation, bool endsCloseUp);
};

// Mouse look (roll kept at 0) and WASD / E / Q flight along the own axes at mainSpeed; with left
// Shift held the speed grows with totalRun (seconds held, from 1) × shiftAdd, each axis capped at
// maxShift, and halves back towards 1 each frame without it. Hides the mouse cursor when created.
class FlyCamera : public engine::Component {
public:
    float mainSpeed = 10.0f;
    float shiftAdd = 25.0f;
    float maxShift = 100.0f;
    float totalRun = 1.0f;

    // The sum of the directions of the keys held.
    engine::Vector3 GetBaseInput() const;

    void Awake() override;
    void Update() override;
};

// Switches the scene's enabled cameras off on a pause and exactly those on again on the resume.
// A second pause before the resume keeps the cameras the first one switched off (and adds any
// switched on since), so that the resume brings them all back.
class CameraTracker : public engine::Component {
public:
    std::vector<engine::Handle<engine::Camera>> camerasToToggle;
    std::vector<engine::Handle<engine::Camera>> allCamsInScene;

    void DisableUsedCamerasOnPause();
    void EnableUsedCamerasResume();

private:
    bool paused_ = false;
};

// Recentres the player when the tracked camera leaves the box that the six markers' faces bound:
// the camera pivot is moved so that the anchor point lands where the camera was mirrored through
// it, and the camera transforms are re-parented (keeping their world poses). With any reference
// missing the frame is skipped.
class OutOfBoundRecenter : public engine::Component {
public:
    engine::Handle<engine::Transform> outOfBoundsMinX, outOfBoundsMaxX;
    engine::Handle<engine::Transform> outOfBoundsMinY, outOfBoundsMaxY;
    engine::Handle<engine::Transform> outOfBoundsMinZ, outOfBoundsMaxZ;
    engine::Handle<engine::Transform> anchorPoint;
    engine::Handle<engine::Transform> cameraPivot;
    engine::Handle<engine::Transform> cameraTrans;
    engine::Handle<engine::Transform> playerPivot;

    void HardRecenter();
    void Update() override;
};

// Looks at towardObject once when aimNow is set (clearing it), or every frame with
// updateEveryFrame.
class AimTowardObject : public engine::Component {
public:
    engine::Handle<engine::Transform> towardObject;
    bool aimNow = false;
    bool updateEveryFrame = false;

    void Update() override;
};

// Accumulates rotationSpeed (degrees per second per axis) into rotationPos and takes it as the
// world rotation.
class Autorotate : public engine::Component {
public:
    engine::Vector3 rotationSpeed{};
    engine::Vector3 rotationPos{};

    void Update() override;
};

// Autorotate applied as the local rotation.
class Autorotate2 : public engine::Component {
public:
    engine::Vector3 rotationSpeed{};
    engine::Vector3 rotationPos{};

    void Update() override;
};

// Turns 0.25 degrees per second about its own y axis.
class PlanetRotator : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 0.25f;
    engine::Handle<engine::Transform> _transform;

    void Awake() override;
    void Update() override;
};

namespace Halden {

// While active, turns by Axis × speed degrees per second about its own axes.
class SimpleRotator : public engine::Component {
public:
    engine::Vector3 Axis{};
    float speed = 0.0f;
    bool active = true;

    void Update() override;
};

}  // namespace Halden
