// Components that make a transform follow, match, face, spin, move or hang between other
// transforms: a sagging chain of instanced links, a wall clock, billboards, pose and rotation
// followers, movers and rotators, a per-frame velocity monitor and a lookup of transforms by
// name. A follower whose target is missing skips the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

namespace engine {
class Mesh;
class Material;
}  // namespace engine

namespace ZELT::TransformTools {

// A chain of instanced links hanging between two points. After all frame updates it
// recomputes the link matrices when an end moved (or every frame with constantUpdate) and
// draws sub-mesh 0 of the link mesh once per link in one instanced draw.
class ChainBehaviour : public engine::Component {
public:
    // Links per chain at most: a long chain of tiny links is cut to this many, so that a
    // stray distance cannot ask for an unbounded array.
    static constexpr int kMaxLinks = 100000;

    bool constantUpdate = false;
    engine::Handle<engine::Transform> startPoint;
    engine::Handle<engine::Transform> endPoint;
    std::shared_ptr<engine::Mesh> chainLink;
    std::shared_ptr<engine::Material> chainMat;
    float chainLinkSize = 0.1f;
    bool useGravity = false;
    float gravityFactor = 0.1f;
    float meshScaleFactor = 1.0f;
    // Euler angles in degrees.
    engine::Vector3 chainBaseRotation{};
    std::vector<engine::Matrix4x4> chainLinkTransforms;
    // (0, 0, 1000) at construction, so that the first frame recomputes.
    engine::Vector3 previousFramePos{0.0f, 0.0f, 1000.0f};
    engine::Vector3 previousStartPos{0.0f, 0.0f, 1000.0f};

    float GravityFactor() const { return gravityFactor; }
    // A different value is stored and the links are recomputed at once; an equal one does nothing.
    void SetGravityFactor(float value);

    // n = truncate(distance / chainLinkSize) links (none when chainLinkSize <= 0), sagging by
    // distance x gravityFactor in the middle with useGravity.
    void CalculateLinks();
    // Re-parents the end under parent, at the parent's origin.
    void SetStartPos(engine::Transform* parent);
    void SetEndPos(engine::Transform* parent);

    void LateUpdate() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

// A wall clock: while enabled, the hands show the local time, updated at once and then every
// 60 s. The minute hand turns −6° a minute, the hour hand −30° an hour (0..23, no advance
// between hours), both about the local y axis.
class ClockBehaviour : public engine::Component {
public:
    struct LocalTime {
        int hour = 0;    // 0..23
        int minute = 0;  // 0..59
    };
    using LocalTimeSource = std::function<LocalTime()>;

    engine::Handle<engine::Transform> bigHand;
    engine::Handle<engine::Transform> smallHand;

    // The device's local time, or the source set below.
    static LocalTime Now();
    // Replaces the local-time source (for tests); an empty source restores the device's.
    static void SetLocalTimeSource(LocalTimeSource source);

    void UpdateClock();

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

// Turns to look at the player camera's position projected onto the world line through the
// origin along the parent's right axis, with the parent's forward axis as up. Without a
// parent or a camera it skips the frame.
class BillboardBehaviour : public engine::Component {
public:
    void Update() override;
};

// Turns straight away from the player camera (world up), so that 3D text faces the viewer
// unmirrored; the two colour operations set the colour of the object's 3D text.
class TextMeshBillboard : public engine::Component {
public:
    engine::Color transCol{0.67f, 1.0f, 0.9f, 0.375f};

    void SetColorWhite();
    void SetColorGrey();

    void Update() override;
};

// slaveB = slaveA + (masterB − masterA), in world positions, each frame.
class KeepRelativePose : public engine::Component {
public:
    engine::Handle<engine::Transform> masterA;
    engine::Handle<engine::Transform> masterB;
    engine::Handle<engine::Transform> slaveA;
    engine::Handle<engine::Transform> slaveB;

    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

// Follows the target's position and eases towards its yaw (factor: frame time, at most 1);
// pitch and roll stay 0. Both yaws are wrapped once into −180..180 before the blend, so a
// yaw crossing ±180 blends the long way through 0.
class KeepRelativeYRotation : public engine::Component {
public:
    engine::Handle<engine::Transform> targetTransform;

    // A missing t disables the component; otherwise it follows t, taking t's yaw now.
    void Initialize(engine::Transform* t);

    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

class LookAtBehaviour : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

class MatchLocalRotation : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

class MatchPosition : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    engine::Vector3 offset{};
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

class MatchRotation : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

// After all frame updates: world position and rotation of the target.
class MatchTransform : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    void SetTarget(engine::Transform* t) { target = t; }
    void LateUpdate() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

// Moves towards the target by at most speed x frame time, stopping on it.
class MoveTowardsWaypoint : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    float speed = 10.0f;  // units per second
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

enum class RotationAxis { Forward = 0, Up = 1, Right = 2 };

// Spins each of its transforms about one of its own axes; before the first frame each may
// start at a random angle about that axis.
class RotatorController : public engine::Component {
public:
    bool randomizeAtStart = true;
    std::vector<engine::Handle<engine::Transform>> rotatorTransforms;
    float rotateSpeed = 1000.0f;  // degrees per second
    RotationAxis rotationAxis = RotationAxis::Forward;

    // The unit vector of rotationAxis (any other value counts as Forward).
    engine::Vector3 axisVector() const;

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

// 0.05 s of scaled time after start, takes the yaw of rotationToCopy (pitch and roll 0).
class SetRotationAfterStart : public engine::Component {
public:
    engine::Handle<engine::Transform> rotationToCopy;
    void Start() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Routine CopyAfterDelay();
};

// Moves to a target over moveTime seconds (from where it was when the move began), or, with
// no target, drifts by targetDir per second until something clears `moving`.
class SimpleMover : public engine::Component {
public:
    static constexpr engine::Vector3 kNoStart{-1.0f, -1.0f, -1.0f};

    engine::Handle<engine::Transform> targetTransform;
    engine::Vector3 targetDir{};  // units per second
    // kNoStart until the move has taken its start.
    engine::Vector3 startPos = kNoStart;
    float moveTime = 20.0f;  // seconds; <= 0 jumps to the target
    float timer = 0.0f;
    bool moving = false;

    void StartMove();
    void SetMoveTime(float newTime) { moveTime = newTime; }
    void SetTargetTransform(engine::Transform* t) { targetTransform = t; }
    void SetTargetDirection(engine::Vector3 direction) { targetDir = direction; }

    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

// Translates by translation x frame time each frame, in the space `relative`.
class SimpleTranslator : public engine::Component {
public:
    engine::Vector3 translation{};  // per second
    engine::Space relative = engine::Space::Self;
    void Update() override;
};

struct NamedTransform {
    std::string name;
    engine::Handle<engine::Transform> transform;
};

class TransformReferenceHolder : public engine::Component {
public:
    std::vector<NamedTransform> namedTransforms;

    // The first entry of exactly this name (case-sensitive); with none, logs
    // "No Transform found with name <name>" and returns nullptr.
    engine::Transform* GetTransformByName(std::string_view name) const;

    void RemapReferences(const engine::RemapTable& table) override;
};

// After all frame updates: the displacement since the last frame (not per second) and its
// change. The previous position starts at the origin, so the first frame reports the whole
// position.
class VelocityMonitor : public engine::Component {
public:
    engine::Vector3 _velocity{};
    engine::Vector3 previousPosition{};
    engine::Vector3 previousVelocity{};
    engine::Vector3 _accelleration{};

    engine::Vector3 Velocity() const { return _velocity; }
    engine::Vector3 Accelleration() const { return _accelleration; }

    void LateUpdate() override;
};

}  // namespace ZELT::TransformTools
