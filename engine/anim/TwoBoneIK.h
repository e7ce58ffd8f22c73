// A two-bone inverse-kinematics solver: three bone transforms (root, middle and
// end, each a descendant of the one before), a goal position that the end bone
// reaches for, a bend normal that fixes the plane the chain bends in, a goal
// rotation for the end bone, weights for both, and a transform-fixing switch.
//
// One Solve() is one exact step: the law of cosines gives the middle joint's
// place in the plane through the root that holds the goal and lies across the
// bend normal; the root and middle bones then turn by the shortest arcs that put
// the middle joint and the end bone there. The middle joint goes to the side
// Cross(goal - root, bendNormal). A goal beyond reach straightens the chain
// towards it; a goal closer than the bones allow folds it as far as it goes.
//
// Zero-length bones, a goal on the root or a bend normal along the line from the
// root to the goal leave the pose unchanged (with transform fixing on: the
// stored pose it starts from), and non-finite goals, weights or normals leave it
// untouched (logged once per solver). No solve ever writes a non-finite value.
//
// As a component it solves in its late-frame step while enabled; a rig that
// drives it disables it and calls Solve() itself.
#pragma once

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

namespace engine {

class TwoBoneIK : public Component {
public:
    TwoBoneIK() = default;
    TwoBoneIK(const TwoBoneIK&) = default;

    // The chain: bone2 below bone1 and bone3 below bone2 in the hierarchy.
    Handle<Transform> bone1;
    Handle<Transform> bone2;
    Handle<Transform> bone3;
    // When set, each solve takes the goal position and rotation from it.
    Handle<Transform> target;

    // World-space goal of the end bone's position, and of its rotation.
    Vector3 goalPosition{};
    Quaternion goalRotation = Quaternion::identity();
    // World-space normal of the bend plane.
    Vector3 bendNormal = Vector3::right();
    // 0 leaves the end where the pose has it, 1 reaches the goal; clamped to 0..1.
    float positionWeight = 1.0f;
    float rotationWeight = 0.0f;
    // On: every solve starts from the bones' stored local poses, so that results
    // do not build on each other.
    bool fixTransforms = true;

    // One step. False when the pose was left unchanged (see the header comment).
    bool Solve();

    // Stores the bones' local positions and rotations as the ones transform
    // fixing returns to (done by the first Solve when never called).
    void StoreDefaultLocalState();
    // Puts the bones back to the stored local poses (nothing when none stored).
    void FixTransforms();

    void LateUpdate() override;
    void RemapReferences(const RemapTable& table) override;

private:
    bool Warn(const char* what);

    bool stored_ = false;
    Vector3 defaultLocalPosition_[3]{};
    Quaternion defaultLocalRotation_[3]{};
    bool warned_ = false;
};

}  // namespace engine
