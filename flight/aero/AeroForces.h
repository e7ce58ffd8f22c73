// The vehicle's aerodynamic force sum for one physics step: every active surface's
// force and moment in the local airflow (vehicle rotation, turbulence, ground effect),
// added in array order. The orbiter's AeroForcesJob::ComputeAeroForces runs this in its
// force task with the step's snapshot and its mWingtips, then calls the navigation's
// UpdateNavigation.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "flight/aero/AeroSurface.h"
#include "flight/aero/AeroSurfaceBatch.h"
#include "flight/aero/WingtipData.h"

namespace KORV {

// What the force sum reads in one step (the job's snapshot and the vehicle's values).
struct AeroForcesInput {
    engine::Vector3 RunwayPositionFt;     // navigation reference point, runway frame, feet
    engine::Vector3 BodyAngularVelocity;  // rad/s, body frame
    engine::Matrix4x4 LocalToWorld;       // the vehicle transform's matrices
    engine::Matrix4x4 WorldToLocal;
    engine::Matrix4x4 RunwayMatrix;    // the navigation's world-to-runway matrix (feet)
    engine::Vector3 BodyAirflow;       // air velocity relative to the vehicle, body frame, m/s
    float Density = 1.225f;            // kg/m^3, of the step's air data
    float Turbulence = 0.0f;           // the wind's Turbulence setting
    engine::Vector3 TurbulenceOffset;  // where in the noise field the flight's turbulence is taken
};

// Effective turbulence E at a height above the runway (ft) for a Turbulence setting T:
// S = (0.6 T^0.65 A)^2.5 with the altitude factor A = clamp(0.75 (1 - h/15000) + 1,
// 0.25, 1), times the ground factor min(1, h/300 + 0.25). A setting that is negative or
// not finite counts as 0 (its power would not be a number).
float TurbulenceStrength(float heightFt, float turbulence);

// The body-frame sum over the active surfaces. leftWingtip / rightWingtip are the
// surfaces whose angle of attack (deg) and local airflow (m/s, body frame) go into
// `wingtips` (either may be null; the other fields are left as they are).
// Allocates nothing.
ForceAndMoment ComputeAeroForces(const std::vector<std::shared_ptr<AeroSurface>>& surfaces,
                                 const AeroForcesInput& input, const AeroSurface* leftWingtip,
                                 const AeroSurface* rightWingtip, WingtipData& wingtips);

// Batches of the active surfaces kept from one step to the next, so that a step copies
// into them only the surfaces whose frame changed (a new deflection) or that came,
// went or moved in the array. Empty at first.
class AeroForceBatches {
public:
    // Brings the batches in line with the active surfaces of `surfaces`, in array order.
    // Returns whether a place in them now names another surface (or none).
    bool Update(const std::vector<std::shared_ptr<AeroSurface>>& surfaces);

    std::vector<AeroSurfaceBatch>& Batches() { return mBatches; }
    // The number of batches in use (those after them are empty).
    int Count() const { return mCount; }

private:
    friend ForceAndMoment ComputeAeroForces(const std::vector<std::shared_ptr<AeroSurface>>&, const AeroForcesInput&,
                                            const AeroSurface*, const AeroSurface*, WingtipData&, AeroForceBatches&);
    // Where the force sum last found its wingtip surfaces (batch and place, -1: none).
    struct Wingtips {
        const AeroSurface* Left = nullptr;
        const AeroSurface* Right = nullptr;
        int LeftBatch = -1, LeftSlot = -1, RightBatch = -1, RightSlot = -1;
        bool Valid = false;
    };

    std::vector<AeroSurfaceBatch> mBatches;
    int mCount = 0;
    Wingtips mWingtips;
};

// The same sum with batches kept in `batches` between calls (the numbers are the
// ones the form above gives). Allocates only when more surfaces are active than
// ever before with these batches.
ForceAndMoment ComputeAeroForces(const std::vector<std::shared_ptr<AeroSurface>>& surfaces,
                                 const AeroForcesInput& input, const AeroSurface* leftWingtip,
                                 const AeroSurface* rightWingtip, WingtipData& wingtips, AeroForceBatches& batches);

}  // namespace KORV
