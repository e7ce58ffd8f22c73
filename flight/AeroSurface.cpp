/*
 * Holds the geometry of a hinged surface and turns it with its deflection, while the force
 * calculation itself is left to AeroSurfaceBatch. Groups share ownership of surfaces picked by
 * name, so deflecting a group moves the same objects that the force summation reads.
 */
#include "flight/AeroSurface.h"

#include "flight/AeroSurfaceBatch.h"

#include <cmath>
#include <limits>
#include <utility>

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

const ForceAndMoment ForceAndMoment::Zero{Vector3::zero(), Vector3::zero()};

AeroSurface::AeroSurface(std::shared_ptr<const AeroTable> componentTable,
                         std::shared_ptr<const AeroTable> supersonicTable,
                         std::shared_ptr<const AeroTable> hypersonicTable, float chord, float area,
                         float aspectRatio, float efficiency, Vector3 hingePoint, Vector3 hingeAxis,
                         Vector3 centreOfPressure, Vector3 normal, Vector3 chordAxis, std::string name)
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
    // mDeflection starts as NaN, which compares unequal to everything, so this first call is not
    // taken for a repeat and really sets the deflected geometry.
    SetDeflection(0.0f);
}

void AeroSurface::SetDeflection(float angleDeg) {
    if (angleDeg == mDeflection) return;
    mDeflection = angleDeg;
    // Each deflection turns the rest geometry, not the current one, so rounding errors do not
    // build up over many calls and 0 degrees brings the rest position back.
    const Matrix4x4 r = Matrix4x4::Rotate(Quaternion::AngleAxis(angleDeg, mHingeAxis));
    // The centre of pressure is a point and must turn about the hinge point; the axes are
    // directions and are only rotated. The span comes last, as it needs both turned axes.
    CentreOfPressure = mHingePoint + r.MultiplyVector(mRestCentreOfPressure - mHingePoint);
    mNormal = r.MultiplyVector(mRestNormal);
    mChordAxis = r.MultiplyVector(mRestChordAxis);
    mSpan = Vector3::Cross(mChordAxis, mNormal);
}

ForceAndMoment AeroSurface::ComputeForces(Vector3 airflow, float height, float density,
                                          const AeroTableWeights& weights, float& angleOfAttack) const {
    // A batch of one, so a single surface goes through the same calculation as a full set.
    AeroSurfaceBatch batch;
    batch.Add(*this, airflow, height, density);
    batch.Compute(weights);
    angleOfAttack = batch.AngleOfAttack(0);
    return batch.Forces(0);
}

ControlSurfaceGroup::ControlSurfaceGroup(const std::string& name,
                                         const std::vector<std::shared_ptr<AeroSurface>>& surfaces) {
    for (const auto& s : surfaces) {
        // Null entries are skipped and the name must match exactly. If none matches, the group
        // stays empty and deflecting it does nothing.
        if (s && s->Name == name) mSurfaces.push_back(s);
    }
}

void ControlSurfaceGroup::AddSurface(std::shared_ptr<AeroSurface> surface) {
    // The surface must not be null, since SetDeflection calls through every entry.
    mSurfaces.push_back(std::move(surface));
}

void ControlSurfaceGroup::SetDeflection(float angleDeg) {
    for (const auto& s : mSurfaces) s->SetDeflection(angleDeg);
}

// These names are the link to the surfaces: one renamed where it is built has to be renamed here
// too, or its group comes out empty.
ControlSurfaceGroups::ControlSurfaceGroups(const std::vector<std::shared_ptr<AeroSurface>>& surfaces)
    : LeftRudder("leftRudder", surfaces),
      RightRudder("rightRudder", surfaces),
      LeftInnerElevon("leftInnerElevon", surfaces),
      LeftOuterElevon("leftOuterElevon", surfaces),
      RightInnerElevon("rightInnerElevon", surfaces),
      RightOuterElevon("rightOuterElevon", surfaces) {}
