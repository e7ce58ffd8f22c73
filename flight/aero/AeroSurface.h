// One aerodynamic component of the orbiter (a panel, an elevon or a rudder half),
// the force-and-moment value its computation yields, and the named groups through
// which the flight control moves the control surfaces.
//
// Body frame: x right, y up, z forward, origin at the centre of mass; metres,
// metres per second, degrees; forces in newtons, moments in newton-metres about
// the origin.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "flight/aero/AeroTable.h"

struct ForceAndMoment {
    engine::Vector3 Force;
    engine::Vector3 Moment;

    static const ForceAndMoment Zero;

    friend ForceAndMoment operator+(const ForceAndMoment& a, const ForceAndMoment& b) {
        return {a.Force + b.Force, a.Moment + b.Moment};
    }
};

class AeroSurface {
public:
    // Stores the tables and the geometry, then SetDeflection(0) makes the current
    // vectors from the rest vectors. Name is empty for the unnamed panels.
    AeroSurface(std::shared_ptr<const AeroTable> componentTable, std::shared_ptr<const AeroTable> supersonicTable,
                std::shared_ptr<const AeroTable> hypersonicTable, float chord, float area, float aspectRatio,
                float efficiency, engine::Vector3 hingePoint, engine::Vector3 hingeAxis,
                engine::Vector3 centreOfPressure, engine::Vector3 normal, engine::Vector3 chordAxis, std::string name);

    const std::string Name;
    const std::shared_ptr<const AeroTable> mComponentTable;
    const std::shared_ptr<const AeroTable> mSupersonicTable;
    const std::shared_ptr<const AeroTable> mHypersonicTable;
    const float mChord;  // m
    const float mArea;   // m^2
    const float AspectRatio;
    const float mEfficiency;  // span efficiency of the induced drag
    const engine::Vector3 mHingePoint;
    const engine::Vector3 mHingeAxis;
    const engine::Vector3 mRestCentreOfPressure;
    const engine::Vector3 mRestNormal;
    const engine::Vector3 mRestChordAxis;

    // At the current deflection; SetDeflection writes them (and the span kept with them).
    // The force sum's kept batches (AeroForceBatches) read them again only after a
    // SetDeflection has changed them.
    engine::Vector3 CentreOfPressure;
    engine::Vector3 mNormal;
    engine::Vector3 mChordAxis;
    float mDeflection;  // deg; NaN until the first SetDeflection
    bool Active = true;

    // Rotates the rest frame by the angle (deg) about the hinge axis through the hinge
    // point; nothing happens when the angle equals the current deflection.
    void SetDeflection(float angleDeg);

    // Force and moment of the surface in the body frame. airflow: air velocity relative
    // to the surface (m/s, body frame); height: of the centre of pressure above the
    // runway plane (m); density in kg/m^3. The angle of attack (deg) is written in every
    // case. Still air (|airflow|^2 <= 1e-5) gives Zero; so does a non-finite airflow,
    // which reports an angle of attack of 0. (An AeroSurfaceBatch of one surface.)
    ForceAndMoment ComputeForces(engine::Vector3 airflow, float height, float density, const AeroTableWeights& weights,
                                 float& angleOfAttack) const;

    // Ground-effect factor at a height (m) above the runway plane: 1 above 30 m,
    // max(1, 1.05 - 0.05 h / 30)^1.5 below (1.0759 on the plane).
    static float GroundEffectFactor(float height) {
        if (!(height <= 30.0f)) return 1.0f;  // also a non-finite height: free air
        const float base = 1.05f - 0.05f * height / 30.0f;
        // b^1.5 as b * sqrt(b) in double: the correctly rounded value, as pow gives it.
        const double b = base > 1.0f ? base : 1.0f;
        return static_cast<float>(b * std::sqrt(b));
    }

private:
    friend class AeroSurfaceBatch;

    // Worked out when the frame or the constants are set, not every step.
    engine::Vector3 mSpan;      // Cross(mChordAxis, mNormal) at the current deflection
    float mInducedDenominator;  // AspectRatio * pi * mEfficiency
    // Changes each time SetDeflection makes a new frame, to a value no surface has had
    // before, so that a surface and its stamp name one frame (a surface made later at
    // the same address has a stamp of its own).
    std::uint64_t mFrameStamp = 0;
};

// The surfaces of one name, in the order of the surface array. The members are
// shared with the array, so a deflection set through the group is the surfaces'.
class ControlSurfaceGroup {
public:
    ControlSurfaceGroup() = default;
    ControlSurfaceGroup(const std::string& name, const std::vector<std::shared_ptr<AeroSurface>>& surfaces);

    void AddSurface(std::shared_ptr<AeroSurface> surface);
    // SetDeflection on each member in order.
    void SetDeflection(float angleDeg);

    std::vector<std::shared_ptr<AeroSurface>> mSurfaces;
};

// The six control-surface groups of the orbiter.
class ControlSurfaceGroups {
public:
    ControlSurfaceGroups() = default;
    // Builds the six groups by name from the surface array.
    explicit ControlSurfaceGroups(const std::vector<std::shared_ptr<AeroSurface>>& surfaces);

    ControlSurfaceGroup LeftRudder;
    ControlSurfaceGroup RightRudder;
    ControlSurfaceGroup LeftInnerElevon;
    ControlSurfaceGroup LeftOuterElevon;
    ControlSurfaceGroup RightInnerElevon;
    ControlSurfaceGroup RightOuterElevon;
};
