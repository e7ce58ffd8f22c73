#include "flight/AeroSurface.h"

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
      mDeflection(std::numeric_limits<float>::quiet_NaN()) {
    SetDeflection(0.0f);
}

void AeroSurface::SetDeflection(float angleDeg) {
    if (angleDeg == mDeflection) return;
    mDeflection = angleDeg;
    const Matrix4x4 r = Matrix4x4::Rotate(Quaternion::AngleAxis(angleDeg, mHingeAxis));
    CentreOfPressure = mHingePoint + r.MultiplyVector(mRestCentreOfPressure - mHingePoint);
    mNormal = r.MultiplyVector(mRestNormal);
    mChordAxis = r.MultiplyVector(mRestChordAxis);
}

float AeroSurface::GroundEffectFactor(float height) {
    if (!(height <= 30.0f)) return 1.0f;  // also a non-finite height: free air
    const float base = 1.05f - 0.05f * height / 30.0f;
    // b^1.5 as b * sqrt(b) in double: the correctly rounded value, as pow gives it.
    const double b = base > 1.0f ? base : 1.0f;
    return static_cast<float>(b * std::sqrt(b));
}

ForceAndMoment AeroSurface::ComputeForces(Vector3 airflow, float height, float density,
                                          const AeroTableWeights& weights, float& angleOfAttack) const {
    const float v2 = Vector3::Dot(airflow, airflow);
    if (!std::isfinite(v2)) {
        angleOfAttack = 0.0f;
        return ForceAndMoment::Zero;
    }
    float alpha = std::atan2(Vector3::Dot(mNormal, airflow), -Vector3::Dot(mChordAxis, airflow)) * 57.29578f;
    alpha = alpha < -180.0f ? -180.0f : (alpha > 180.0f ? 180.0f : alpha);
    angleOfAttack = alpha;

    // A table with zero weight adds nothing (its entries are finite), so it is not read.
    AeroCoefficients c = mComponentTable->Evaluate(alpha) * weights.Component;
    if (weights.Supersonic != 0.0f) c = c + mSupersonicTable->Evaluate(alpha) * weights.Supersonic;
    if (weights.Hypersonic != 0.0f) c = c + mHypersonicTable->Evaluate(alpha) * weights.Hypersonic;

    const float g = GroundEffectFactor(height);
    if (v2 <= 1e-5f) return ForceAndMoment::Zero;

    const float induced = c.Lift * c.Lift / (AspectRatio * engine::Mathf::PI * mEfficiency);
    const float qs = 0.5f * density * v2 * mArea;
    const Vector3 vhat = airflow * (1.0f / std::sqrt(v2));
    const Vector3 span = Vector3::Cross(mChordAxis, mNormal);
    // Normalised as Vector3::normalized does (zero when the flow runs along the span).
    const Vector3 across = Vector3::Cross(vhat, span);
    const float acrossLength = across.magnitude();
    const Vector3 liftDir = acrossLength > 1e-5f ? across * (1.0f / acrossLength) : Vector3::zero();
    const Vector3 force = liftDir * (c.Lift * g * qs) + vhat * ((c.Drag + induced / g) * qs);
    const Vector3 moment = span * (c.Moment * qs * mChord) + Vector3::Cross(CentreOfPressure, force);
    return {force, moment};
}

ControlSurfaceGroup::ControlSurfaceGroup(const std::string& name,
                                         const std::vector<std::shared_ptr<AeroSurface>>& surfaces) {
    for (const auto& s : surfaces) {
        if (s && s->Name == name) mSurfaces.push_back(s);
    }
}

void ControlSurfaceGroup::AddSurface(std::shared_ptr<AeroSurface> surface) {
    mSurfaces.push_back(std::move(surface));
}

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
