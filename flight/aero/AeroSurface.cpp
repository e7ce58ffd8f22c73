/*
 * Keeps each surface's geometry at its current deflection and hands the force computation to
 * AeroSurfaceBatch. The rest vectors never change; SetDeflection rotates them about the hinge into
 * the current frame and gives that frame a new stamp, by which a kept copy can be told to be out
 * of date. Control groups share their surfaces with the array they were built from, so a
 * deflection set through a group reaches the surfaces the force sum reads.
 */
#include "flight/aero/AeroSurface.h"

#include "flight/aero/AeroSurfaceBatch.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

const ForceAndMoment ForceAndMoment::Zero{Vector3::zero(), Vector3::zero()};

namespace {

// The last frame stamp given out (AeroSurface::mFrameStamp).
std::atomic<std::uint64_t> gLastFrameStamp{0};

// The rotation SetDeflection made last, by angle and axis bit for bit: the inner and
// outer elevon of a side turn by the same angle about the same axis one after the
// other, and the second takes the first one's matrix instead of working it out again.
struct LastRotation {
    // Comparing bits rather than values keeps 0 and -0 apart and lets a NaN match itself, so a hit
    // returns the matrix that this very input produced.
    std::uint32_t Angle = 0;
    std::uint32_t Axis[3] = {};
    bool Valid = false;
    Matrix4x4 Rotation;
};
thread_local LastRotation gLastRotation;

Matrix4x4 HingeRotation(float angleDeg, Vector3 axis) {
    LastRotation& last = gLastRotation;
    const std::uint32_t angle = std::bit_cast<std::uint32_t>(angleDeg);
    const std::uint32_t ax = std::bit_cast<std::uint32_t>(axis.x);
    const std::uint32_t ay = std::bit_cast<std::uint32_t>(axis.y);
    const std::uint32_t az = std::bit_cast<std::uint32_t>(axis.z);
    if (!last.Valid || last.Angle != angle || last.Axis[0] != ax || last.Axis[1] != ay || last.Axis[2] != az) {
        last.Rotation = Matrix4x4::Rotate(Quaternion::AngleAxis(angleDeg, axis));
        last.Angle = angle;
        last.Axis[0] = ax;
        last.Axis[1] = ay;
        last.Axis[2] = az;
        last.Valid = true;
    }
    return last.Rotation;
}

}  // namespace

AeroSurface::AeroSurface(std::shared_ptr<const AeroTable> componentTable,
                         std::shared_ptr<const AeroTable> supersonicTable,
                         std::shared_ptr<const AeroTable> hypersonicTable, float chord, float area, float aspectRatio,
                         float efficiency, Vector3 hingePoint, Vector3 hingeAxis, Vector3 centreOfPressure,
                         Vector3 normal, Vector3 chordAxis, std::string name)
    : Name(std::move(name)),
      mComponentTable(std::move(componentTable)),
      mSupersonicTable(std::move(supersonicTable)),
      mHypersonicTable(std::move(hypersonicTable)),
      mChord(chord),
      mArea(area),
      AspectRatio(aspectRatio),
      mEfficiency(efficiency),
      mHingePoint(hingePoint),
      mHingeAxis(hingeAxis),
      mRestCentreOfPressure(centreOfPressure),
      mRestNormal(normal),
      mRestChordAxis(chordAxis),
      CentreOfPressure(centreOfPressure),
      mNormal(normal),
      mChordAxis(chordAxis),
      mDeflection(std::numeric_limits<float>::quiet_NaN()),
      mSpan(Vector3::Cross(chordAxis, normal)),
      mInducedDenominator(aspectRatio * engine::Mathf::PI * efficiency) {
    // mDeflection is still NaN here, which equals no angle, so the early return is not taken and
    // the first frame gets its stamp.
    SetDeflection(0.0f);
}

void AeroSurface::SetDeflection(float angleDeg) {
    if (angleDeg == mDeflection) return;
    mDeflection = angleDeg;
    const Matrix4x4 r = HingeRotation(angleDeg, mHingeAxis);
    // The arm from the hinge to the rest centre is rotated and the hinge point added back; the
    // directions below need no such offset. Starting from the rest vectors each time keeps
    // rounding errors from building up.
    CentreOfPressure = mHingePoint + r.MultiplyVector(mRestCentreOfPressure - mHingePoint);
    mNormal = r.MultiplyVector(mRestNormal);
    mChordAxis = r.MultiplyVector(mRestChordAxis);
    mSpan = Vector3::Cross(mChordAxis, mNormal);
    // fetch_add returns the old value, so the first stamp given out is 1 and 0 is left for a frame
    // never set. Uniqueness needs only the atomic increment, hence the relaxed order.
    mFrameStamp = gLastFrameStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

ForceAndMoment AeroSurface::ComputeForces(Vector3 airflow, float height, float density, const AeroTableWeights& weights,
                                          float& angleOfAttack) const {
    AeroSurfaceBatch batch;
    batch.Add(*this, airflow, height, density);
    batch.Compute(weights);
    angleOfAttack = batch.AngleOfAttack(0);
    return batch.Forces(0);
}

ControlSurfaceGroup::ControlSurfaceGroup(const std::string& name,
                                         const std::vector<std::shared_ptr<AeroSurface>>& surfaces) {
    for (const auto& s : surfaces) {
        // Null entries are skipped and array order is kept. When no name matches, the group stays
        // empty and SetDeflection on it does nothing.
        if (s && s->Name == name) mSurfaces.push_back(s);
    }
}

// The surface must not be null, because SetDeflection calls through every member; its name is not
// compared with the group's.
void ControlSurfaceGroup::AddSurface(std::shared_ptr<AeroSurface> surface) { mSurfaces.push_back(std::move(surface)); }

void ControlSurfaceGroup::SetDeflection(float angleDeg) {
    for (const auto& s : mSurfaces) s->SetDeflection(angleDeg);
}

ControlSurfaceGroups::ControlSurfaceGroups(const std::vector<std::shared_ptr<AeroSurface>>& surfaces)
    : LeftRudder("leftRudder", surfaces),
      RightRudder("rightRudder", surfaces),
      LeftInnerElevon("leftInnerElevon", surfaces),
      LeftOuterElevon("leftOuterElevon", surfaces),
      RightInnerElevon("rightInnerElevon", surfaces),
      RightOuterElevon("rightOuterElevon", surfaces) {}
