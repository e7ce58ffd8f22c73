/*
 * Turns a chain of three bones so that its end moves towards a goal position and then takes on a
 * goal rotation, by weights from 0 to 1. LateUpdate calls Solve, which checks the bones and the
 * goal, restores the stored local pose if fixTransforms is set, bends the chain in closed form and
 * turns the last bone. Solve returns true when it has set a rotation; bad input goes through Warn
 * and leaves the pose as it was.
 */
#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"

namespace engine {

namespace {
// Lengths and distances below this count as zero (metres).
constexpr float kTiny = 1e-5f;

bool Finite(float v) { return std::isfinite(v); }
}  // namespace

bool TwoBoneIK::Warn(const char* what) {
    // Once the flag is set, later problems return false silently, so a bad setup does not log on
    // each LateUpdate.
    if (!warned_) {
        warned_ = true;
        Log::Warning("TwoBoneIK on " + name() + ": " + what + "; the pose is left unchanged");
    }
    return false;
}

void TwoBoneIK::StoreDefaultLocalState() {
    Transform* bones[3] = {bone1.get(), bone2.get(), bone3.get()};
    for (int i = 0; i < 3; ++i) {
        if (!bones[i]) continue;
        defaultLocalPosition_[i] = bones[i]->localPosition();
        defaultLocalRotation_[i] = bones[i]->localRotation();
    }
    stored_ = true;
}

void TwoBoneIK::FixTransforms() {
    if (!stored_) return;
    Transform* bones[3] = {bone1.get(), bone2.get(), bone3.get()};
    for (int i = 0; i < 3; ++i) {
        if (!bones[i]) continue;
        bones[i]->SetLocalPosition(defaultLocalPosition_[i]);
        bones[i]->SetLocalRotation(defaultLocalRotation_[i]);
    }
}

bool TwoBoneIK::Solve() {
    Transform* b1 = bone1.get();
    Transform* b2 = bone2.get();
    Transform* b3 = bone3.get();
    if (!b1 || !b2 || !b3) return Warn("a bone is missing");
    if (b2 == b1 || b3 == b2 || !b2->IsChildOf(*b1) || !b3->IsChildOf(*b2)) {
        return Warn("the bones do not form a chain (each one below the one before)");
    }

    // A target overwrites the goal fields, so they keep its last pose if it goes away.
    if (const Transform* t = target.get()) {
        goalPosition = t->position();
        goalRotation = t->rotation();
    }
    if (!goalPosition.IsFinite() || !goalRotation.IsFinite() || !bendNormal.IsFinite() || !Finite(positionWeight) ||
        !Finite(rotationWeight)) {
        return Warn("the goal, the bend normal or a weight is not finite");
    }

    // Starting from the same local pose keeps a partial weight from adding up frame after frame;
    // the first solve stores that pose.
    if (fixTransforms) {
        if (!stored_) StoreDefaultLocalState();
        FixTransforms();
    }

    const float wPos = Mathf::Clamp01(positionWeight);
    const float wRot = Mathf::Clamp01(rotationWeight);
    bool changed = false;

    if (wPos > 0.0f) {
        const Vector3 p1 = b1->position();
        const Vector3 p2 = b2->position();
        const Vector3 p3 = b3->position();
        const float a = Vector3::Distance(p1, p2);
        const float b = Vector3::Distance(p2, p3);
        if (a < kTiny || b < kTiny) return false;

        const Vector3 goal = Vector3::LerpUnclamped(p3, goalPosition, wPos);
        const Vector3 toGoal = goal - p1;
        const float dist = toGoal.magnitude();
        if (dist < kTiny) return false;
        const Vector3 dir = toGoal / dist;
        // The side the middle joint goes to: in the bend plane, across the line
        // from the root to the goal.
        const Vector3 side = Vector3::Cross(dir, bendNormal);
        const float sideLength = side.magnitude();
        if (sideLength < 1e-4f * std::max(1.0f, bendNormal.magnitude())) return false;
        const Vector3 bendDir = side / sideLength;

        // Out of reach: straight towards the goal; too close: folded.
        const float reach = std::clamp(dist, std::fabs(a - b), a + b);
        // Law of cosines for the angle at the root. With a = 3, b = 4 and reach = 5, cosA is (9 +
        // 25 - 16) / 30 = 0.6 and sinA 0.8, so the middle joint lands 1.8 along the line and 2.4
        // beside it. A goal at 10 gives reach 7 and cosA 1, a straight chain.
        const float cosA = std::clamp((a * a + reach * reach - b * b) / (2.0f * a * reach), -1.0f, 1.0f);
        const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        const Vector3 mid = p1 + dir * (a * cosA) + bendDir * (a * sinA);
        const Vector3 end = p1 + dir * reach;

        const Quaternion turn1 = Quaternion::FromToRotation(p2 - p1, mid - p1);
        const Quaternion r1 = Quaternion::Normalize(turn1 * b1->rotation());
        if (!r1.IsFinite()) return false;
        b1->SetRotation(r1);

        // Turning bone1 has moved the bones below it, so their positions are read again.
        const Vector3 m = b2->position();
        const Quaternion turn2 = Quaternion::FromToRotation(b3->position() - m, end - m);
        const Quaternion r2 = Quaternion::Normalize(turn2 * b2->rotation());
        if (r2.IsFinite()) b2->SetRotation(r2);
        changed = true;
    }

    // Comes last because turning the upper bones also turns bone3.
    if (wRot > 0.0f) {
        const Quaternion r3 = Quaternion::Slerp(b3->rotation(), Quaternion::Normalize(goalRotation), wRot);
        if (r3.IsFinite()) {
            b3->SetRotation(r3);
            changed = true;
        }
    }
    return changed;
}

void TwoBoneIK::LateUpdate() { Solve(); }

// Transform references that Solve reads need an entry here, or they would still point at the old
// objects after a remap.
void TwoBoneIK::RemapReferences(const RemapTable& table) {
    table.Remap(bone1);
    table.Remap(bone2);
    table.Remap(bone3);
    table.Remap(target);
}

}  // namespace engine
