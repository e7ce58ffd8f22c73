/*
 * Per-frame components that place transforms relative to other transforms, plus a chain drawn from
 * link matrices and a wall clock. They reach other transforms through handles, which may be empty,
 * so they test a handle before using it. Most work in Update; the chain, MatchTransform and the
 * velocity monitor use LateUpdate, so they read positions after the frame's other movement. Motion
 * is scaled by Time::deltaTime, while the velocity monitor works in plain per-frame differences.
 * RemapReferences passes a component's transform handles through a table, so a newly added handle
 * has to be listed there too.
 */
#include "shell/TransformTools.h"

#include <cmath>
#include <ctime>
#include <span>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/TextMesh.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/VectorMath.h"

namespace ZELT::TransformTools {

using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Time;
using engine::Transform;
using engine::Vector3;

// ---- ChainBehaviour ----

void ChainBehaviour::SetGravityFactor(float value) {
    if (value == gravityFactor) return;
    gravityFactor = value;
    CalculateLinks();
}

// Clears first, so any early return leaves no links and LateUpdate draws nothing. The ends are
// read once, then one matrix per link is built from start to end.
void ChainBehaviour::CalculateLinks() {
    chainLinkTransforms.clear();
    if (!startPoint || !endPoint) return;
    const Vector3 start = startPoint->position();
    const Vector3 end = endPoint->position();
    const Quaternion startRot = startPoint->rotation();
    const Quaternion endRot = endPoint->rotation();
    const float distance = Vector3::Distance(start, end);
    // Written as a negated comparison so that a link size that is not a number is rejected along
    // with zero and negative ones.
    if (!(chainLinkSize > 0.0f) || !std::isfinite(distance)) return;
    const float links = std::trunc(distance / chainLinkSize);
    if (!(links >= 1.0f)) return;
    // The limit is compared as a float before the cast, since converting a float beyond the int
    // range is undefined. A distance of 1.05 with links of 0.1 gives 10.
    const int n = links >= static_cast<float>(kMaxLinks) ? kMaxLinks : static_cast<int>(links);

    const Quaternion base = Quaternion::Euler(chainBaseRotation);
    const Vector3 scale = Vector3::one() * meshScaleFactor;
    const float sag = distance * gravityFactor;
    // Links are spread evenly over the whole distance, so their spacing is distance / n and can
    // exceed chainLinkSize: 0.105 in the case of 1.05 and 10 links.
    const float inv = 1.0f / static_cast<float>(n);
    // Without gravity every link points along the chain.
    const Quaternion straight = Quaternion::LookRotation(end - start, Vector3::up()) * base;
    // With gravity every link direction lies in the upright plane through the chain, with the
    // same level part (a link's share of the chord's), so its look rotation is the chord's
    // heading then a pitch: two square roots a link instead of a whole look rotation.
    const Vector3 chord = end - start;
    const Vector3 level{chord.x, 0.0f, chord.z};
    const float levelLength = level.magnitude();
    // A nearly vertical chain has no dependable heading, and dividing by its level length could
    // divide by zero. Such chains use the full look rotation for each link instead.
    const bool upright = levelLength <= 1e-4f * distance;
    const Quaternion heading = upright ? Quaternion::identity() : Quaternion::LookRotation(level, Vector3::up());
    const Vector3 levelDirection = upright ? Vector3::zero() : level / levelLength;
    auto lookAlong = [&](Vector3 d) {
        if (upright) return Quaternion::LookRotation(d, Vector3::up());
        const float h = Vector3::Dot(d, levelDirection);
        const float length = std::sqrt(h * h + d.y * d.y);
        if (!(length > 0.0f)) return heading;
        const float c = h / length;  // cosine of the pitch; the nose goes down for a positive pitch
        // Half-angle formulas turn the cosine into a quaternion about the local x axis. A link
        // falling at 60° has c = 0.5, so halfCos is about 0.866 and halfSin is +0.5. Max keeps
        // rounding that pushes c just past 1 from giving the root of a negative number.
        const float halfCos = std::sqrt(Mathf::Max(0.0f, 0.5f * (1.0f + c)));
        const float halfSin = std::copysign(std::sqrt(Mathf::Max(0.0f, 0.5f * (1.0f - c))), -d.y);
        return heading * Quaternion{halfSin, 0.0f, 0.0f, halfCos};
    };
    chainLinkTransforms.resize(static_cast<size_t>(n));
    Vector3 p = start;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * inv;
        Quaternion look = straight;
        float f = t;
        // The last link keeps this value and so aims exactly at the end point.
        Vector3 next = end;
        if (useGravity) {
            // The parabola is 0 at both ends and sags by sag in the middle; a link points to
            // the next one, the last to the end.
            if (i + 1 < n) {
                // At a quarter of the way h = -0.25, so the factor is 4 x 0.0625 - 1 = -0.75 and
                // the point hangs by three quarters of sag; at the middle the factor is -1.
                f = static_cast<float>(i + 1) * inv;
                const float h = f - 0.5f;
                next = Vector3::LerpUnclamped(start, end, f) + Vector3::up() * ((h * h * 4.0f - 1.0f) * sag);
            }
            look = lookAlong(next - p) * base;
        }
        // The blended rotation of the two ends stands on the right, so it twists the link in its
        // own frame after the link has been aimed.
        const Quaternion rotation = look * Quaternion::Lerp(startRot, endRot, Mathf::Clamp01(f));
        chainLinkTransforms[static_cast<size_t>(i)] = Matrix4x4::TRS(p, rotation, scale);
        // With gravity the point just computed is reused as the next link's origin. Without it the
        // position comes from the index rather than by adding steps, so rounding errors do not
        // pile up along the chain.
        p = useGravity ? next : Vector3::LerpUnclamped(start, end, static_cast<float>(i + 1) * inv);
    }
}

// The parent is set first because the local position is measured from it. The links are not
// rebuilt here; LateUpdate does that when it sees that the end has moved.
void ChainBehaviour::SetStartPos(Transform* parent) {
    if (!startPoint) return;
    startPoint->SetParent(parent);
    startPoint->SetLocalPosition(Vector3::zero());
}

void ChainBehaviour::SetEndPos(Transform* parent) {
    if (!endPoint) return;
    endPoint->SetParent(parent);
    endPoint->SetLocalPosition(Vector3::zero());
}

void ChainBehaviour::LateUpdate() {
    if (!startPoint || !endPoint) return;
    const Vector3 start = startPoint->position();
    const Vector3 span = start - endPoint->position();
    // The span alone would miss both ends moving together, and the start alone would miss the end
    // point moving. Changes to other fields, such as chainLinkSize, do not trigger a rebuild by
    // themselves.
    if (constantUpdate || span != previousFramePos || start != previousStartPos) CalculateLinks();
    previousFramePos = span;
    previousStartPos = start;
    if (!chainLink || !chainMat || chainLinkTransforms.empty()) return;
    engine::Graphics::DrawMeshInstanced(*chainLink, 0, chainMat, std::span<const Matrix4x4>(chainLinkTransforms),
                                        static_cast<int>(chainLinkTransforms.size()));
}

void ChainBehaviour::RemapReferences(const engine::RemapTable& table) {
    table.Remap(startPoint);
    table.Remap(endPoint);
}

// ---- ClockBehaviour ----

namespace {
// One source shared by all clocks. As a function-local static it is built on first use, so it is
// ready even when called during static initialisation.
ClockBehaviour::LocalTimeSource& TimeSource() {
    static ClockBehaviour::LocalTimeSource source;
    return source;
}
}  // namespace

ClockBehaviour::LocalTime ClockBehaviour::Now() {
    if (TimeSource()) return TimeSource()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed conversion yields the default LocalTime, 0:00.
    if (localtime_r(&now, &local) == nullptr) return {};
    return {local.tm_hour, local.tm_min};
}

void ClockBehaviour::SetLocalTimeSource(LocalTimeSource source) { TimeSource() = std::move(source); }

// At 15:45 the minute hand is set to -270° and the hour hand to -450°, a full turn plus the -90°
// of three o'clock, so 24-hour values need no reduction.
void ClockBehaviour::UpdateClock() {
    const LocalTime now = Now();
    if (bigHand) bigHand->SetLocalEulerAngles(Vector3{0.0f, -6.0f * static_cast<float>(now.minute), 0.0f});
    if (smallHand) smallHand->SetLocalEulerAngles(Vector3{0.0f, -30.0f * static_cast<float>(now.hour), 0.0f});
}

// The repeat counts from the moment of enabling, not from the turn of the minute: a clock enabled
// at 10:00:59 shows 10:00 until about 10:01:59.
void ClockBehaviour::OnEnable() {
    UpdateClock();
    InvokeRepeating(&ClockBehaviour::UpdateClock, 60.0f, 60.0f);
}

void ClockBehaviour::OnDisable() { CancelInvoke(&ClockBehaviour::UpdateClock); }

void ClockBehaviour::RemapReferences(const engine::RemapTable& table) {
    table.Remap(bigHand);
    table.Remap(smallHand);
}

// ---- Billboards ----

void BillboardBehaviour::Update() {
    const Transform* parent = transform().parent();
    const Transform* camera = PlayerReferenceHolder::Camera();
    if (parent == nullptr || camera == nullptr) return;
    // With the parent's right axis at (1, 0, 0), a camera at (3, 2, 5) gives the point (3, 0, 0).
    const Vector3 onLine = Vector3::Project(camera->position(), parent->right());
    transform().LookAt(onLine, parent->forward());
}

void TextMeshBillboard::SetColorWhite() {
    if (auto* text = object().GetComponent<engine::ui::TextMesh>()) text->SetColor(engine::Color::white());
}

// Uses transCol, by default a pale green with an alpha of 0.375. An object without a TextMesh is
// left alone.
void TextMeshBillboard::SetColorGrey() {
    if (auto* text = object().GetComponent<engine::ui::TextMesh>()) text->SetColor(transCol);
}

void TextMeshBillboard::Update() {
    const Transform* camera = PlayerReferenceHolder::Camera();
    if (camera == nullptr) return;
    // 2 x position - camera is the camera's mirror image through this object: text at z = 2 with
    // the camera at z = 0 looks at z = 4.
    transform().LookAt(transform().position() * 2.0f - camera->position(), Vector3::up());
}

// ---- Followers ----

void KeepRelativePose::Update() {
    if (!masterA || !masterB || !slaveA || !slaveB) return;
    // The offset is taken in world axes, so turning masterA or slaveA does not turn it.
    slaveB->SetPosition(slaveA->position() + (masterB->position() - masterA->position()));
}

void KeepRelativePose::RemapReferences(const engine::RemapTable& table) {
    table.Remap(masterA);
    table.Remap(masterB);
    table.Remap(slaveA);
    table.Remap(slaveB);
}

// A missing t leaves any earlier target stored, and a later call with a valid t does not enable
// the component again.
void KeepRelativeYRotation::Initialize(Transform* t) {
    if (t == nullptr) {
        SetEnabled(false);
        return;
    }
    targetTransform = t;
    transform().SetRotation(Quaternion::Euler(0.0f, t->eulerAngles().y, 0.0f));
}

void KeepRelativeYRotation::Update() {
    if (!targetTransform) return;
    Transform& self = transform();
    const float own = Helpers::VectorMath::GetAngle(self.eulerAngles().y);
    const float target = Helpers::VectorMath::GetAngle(targetTransform->eulerAngles().y);
    // With a frame of 0.02 s, a yaw of 0° and a target of 90° give 1.8°. The position below is
    // copied whole, without easing.
    const float yaw = Mathf::Lerp(own, target, Mathf::Min(Time::deltaTime(), 1.0f));
    self.SetPositionAndRotation(targetTransform->position(), Quaternion::Euler(0.0f, yaw, 0.0f));
}

void KeepRelativeYRotation::RemapReferences(const engine::RemapTable& table) { table.Remap(targetTransform); }

void LookAtBehaviour::Update() {
    if (target) transform().LookAt(*target);
}
void LookAtBehaviour::RemapReferences(const engine::RemapTable& table) { table.Remap(target); }

void MatchLocalRotation::Update() {
    if (target) transform().SetLocalRotation(target->localRotation());
}
void MatchLocalRotation::RemapReferences(const engine::RemapTable& table) { table.Remap(target); }

void MatchPosition::Update() {
    // The offset is in world axes and does not turn with the target.
    if (target) transform().SetPosition(target->position() + offset);
}
void MatchPosition::RemapReferences(const engine::RemapTable& table) { table.Remap(target); }

void MatchRotation::Update() {
    if (target) transform().SetRotation(target->rotation());
}
void MatchRotation::RemapReferences(const engine::RemapTable& table) { table.Remap(target); }

void MatchTransform::LateUpdate() {
    if (target) transform().SetPositionAndRotation(target->position(), target->rotation());
}
void MatchTransform::RemapReferences(const engine::RemapTable& table) { table.Remap(target); }

void MoveTowardsWaypoint::Update() {
    if (!target) return;
    transform().SetPosition(
        Vector3::MoveTowards(transform().position(), target->position(), speed * Time::deltaTime()));
}
void MoveTowardsWaypoint::RemapReferences(const engine::RemapTable& table) { table.Remap(target); }

// ---- Rotators ----

Vector3 RotatorController::axisVector() const {
    switch (rotationAxis) {
        case RotationAxis::Up: return Vector3::up();
        case RotationAxis::Right: return Vector3::right();
        case RotationAxis::Forward:
        default: return Vector3::forward();
    }
}

void RotatorController::Start() {
    if (!randomizeAtStart) return;
    const Vector3 axis = axisVector();
    for (auto& t : rotatorTransforms) {
        if (!t) continue;
        // Each transform draws its own angle, which is added to the rotation it already has.
        t->SetLocalEulerAngles(t->localEulerAngles() + axis * engine::Random::Range(0.0f, 360.0f));
    }
}

void RotatorController::Update() {
    // At 1000° per second a frame of 0.02 s turns every transform by 20°.
    const Vector3 turn = axisVector() * (rotateSpeed * Time::deltaTime());
    for (auto& t : rotatorTransforms)
        if (t) t->Rotate(turn, engine::Space::Self);
}

void RotatorController::RemapReferences(const engine::RemapTable& table) {
    for (auto& t : rotatorTransforms) table.Remap(t);
}

void SetRotationAfterStart::Start() { StartRoutine(CopyAfterDelay()); }

engine::Routine SetRotationAfterStart::CopyAfterDelay() {
    co_await engine::WaitSeconds{0.05f};
    // The handle is tested after the wait because the transform may have gone meanwhile. The yaw
    // is copied once; later turns are not followed.
    if (rotationToCopy) transform().SetRotation(Quaternion::Euler(0.0f, rotationToCopy->eulerAngles().y, 0.0f));
}

void SetRotationAfterStart::RemapReferences(const engine::RemapTable& table) { table.Remap(rotationToCopy); }

// ---- Movers ----

void SimpleMover::StartMove() {
    startPos = kNoStart;
    timer = 0.0f;
    moving = true;
}

void SimpleMover::Update() {
    if (!moving) return;
    Transform& self = transform();
    // Tested every frame, so losing the target during a move changes it into a drift.
    if (!targetTransform) {
        self.Translate(targetDir * Time::deltaTime(), engine::Space::World);
        return;
    }
    if (startPos == kNoStart) startPos = self.position();
    timer += Time::deltaTime();
    // A move time of zero or less (or not a number) reaches the target at once.
    float a = moveTime > 0.0f ? timer / moveTime : 1.0f;
    // The blend below is unclamped, so without this cap a timer of 20.02 over 20 s would
    // overshoot. The target's position is read afresh each frame, so the move ends on a moving
    // target too.
    if (a >= 1.0f) {
        a = 1.0f;
        moving = false;
    }
    self.SetPosition(Vector3::LerpUnclamped(startPos, targetTransform->position(), a));
}

void SimpleMover::RemapReferences(const engine::RemapTable& table) { table.Remap(targetTransform); }

void SimpleTranslator::Update() { transform().Translate(translation * Time::deltaTime(), relative); }

// ---- Lookup ----

Transform* TransformReferenceHolder::GetTransformByName(std::string_view name) const {
    // An entry whose name matches but whose handle is empty returns nullptr without logging.
    for (const NamedTransform& entry : namedTransforms)
        if (entry.name == name) return entry.transform.get();
    engine::Log::Error(std::string("No Transform found with name ") + std::string(name));
    return nullptr;
}

void TransformReferenceHolder::RemapReferences(const engine::RemapTable& table) {
    for (NamedTransform& entry : namedTransforms) table.Remap(entry.transform);
}

// ---- VelocityMonitor ----

void VelocityMonitor::LateUpdate() {
    // Each difference must be taken before its previous value is overwritten. Starting from 0, x
    // positions of 1 and then 3 give velocities 1 and 2, and an acceleration of 1 both times.
    const Vector3 position = transform().position();
    _velocity = position - previousPosition;
    previousPosition = position;
    _accelleration = _velocity - previousVelocity;
    previousVelocity = _velocity;
}

}  // namespace ZELT::TransformTools
