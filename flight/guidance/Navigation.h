// Navigation of the approach: turns the vehicle state into runway-frame
// quantities (altitude, equivalent airspeed, attitude), runs the terminal-area
// guidance six times a second of simulated time, places the vehicle at the start
// of the approach and builds the approach corridor.
//
// Runway frame: the runway's world-to-local matrix scaled to feet (x across the
// runway, y up, z along it). UpdateNavigation and the guidance work only on the
// values handed to them (plus the simulated clock), so they run in the vehicle's
// force task (which could be handed to a worker); placement and the corridor run on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"
#include "flight/atmosphere/AirData.h"
#include "flight/atmosphere/AtmosphereModel.h"
#include "flight/guidance/ApproachProfile.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Score.h"
#include "flight/guidance/TaemGuidance.h"
#include "flight/records/VehicleRecords.h"

namespace engine {
class MeshFilter;
class Rigidbody;
}  // namespace engine

namespace KORV {

class Navigation {
public:
    // Where PlaceAtApproachStart puts the vehicle.
    struct ApproachStart {
        engine::Vector2 groundFt;     // runway-frame ground point (x, z), feet
        float altitudeFt = 0.0f;      // runway-frame height, feet
        float speed = 0.0f;           // true airspeed, m/s
        float headingDeg = 0.0f;      // runway-frame heading
        float slope = 0.0f;           // reference slope dh/dR at the start
        engine::Vector3 position;     // world position, metres
        engine::Quaternion rotation;  // world rotation
        engine::Vector3 velocity;     // world velocity, m/s
    };

    // Corridor rectangles as a line list: four vertices and eight indices per station.
    struct GlideslopeMesh {
        std::vector<engine::Vector3> vertices;  // metres, runway-frame axes
        std::vector<uint32_t> indices;
    };

    AttitudeDirection mVehicleAttitude;
    engine::Vector3 mPositionFt;  // navigation reference point, runway frame, feet
    engine::Vector3 mVelocity;    // runway frame, m/s
    float EquivalentAirspeedKts = 0.0f;
    float AltitudeFt = 0.0f;  // y of mPositionFt
    TaemGuidance mGuidance;
    ApproachProfile mProfile;
    HAC mHac;
    float mInterceptAngle = 0.0f;                  // degrees of turn where the approach joins the cone
    engine::Handle<engine::Transform> mReference;  // radar-altitude reference point
    engine::Matrix4x4 mRunwayMatrix;               // world -> runway frame in feet
    engine::Matrix4x4 mRunwayMatrixInverse;        // runway frame in feet -> world
    float mLastGuidanceTime = -1.0f;
    float mGlideslopeError = 0.0f;                 // feet, altitude minus reference at the last tick
    engine::Handle<engine::Rigidbody> mRigidbody;  // set by PlaceAtApproachStart
    float mSonicEasKts = 0.0f;                     // equivalent airspeed of Mach 1, knots
    AtmosphereModel::DateTime mStartTime;          // date and time at simulated time 0 (UTC)
    float mLatitude = 0.0f;
    float mLongitude = 0.0f;
    std::shared_ptr<Score::LandingData> mLandingData;  // may be empty: no samples
    bool shortApproach = false;                        // straight-in approach without the cone

    // Throws std::invalid_argument("Matrix is non invertible") when the runway
    // matrix cannot be inverted.
    Navigation(const HAC& hac, float interceptAngle, engine::Handle<engine::Transform> reference,
               const engine::Matrix4x4& runwayWorldToLocal, AtmosphereModel::DateTime start, float latitude,
               float longitude, std::shared_ptr<Score::LandingData> data);

    // Per-step update from the force task: position in feet and velocity in m/s
    // in the runway frame, airspeed in m/s, the rigid body's rotation and the
    // air of this step. Runs the guidance when 1/6 s of KorvTime::SimulatedTime
    // has passed since the last tick (always on the first call).
    void UpdateNavigation(engine::Vector3 positionFt, engine::Vector3 runwayVelocity, float airspeed,
                          engine::Quaternion rotation, const AirData& air);

    // The start of the approach (normal, short approach or straight-in). Sets
    // the guidance phase and range as placement does; samples the atmosphere
    // at the start time and site (main thread only).
    ApproachStart ComputeApproachStart();
    // The same with the air at a height in metres taken from `sampleAir`.
    ApproachStart ComputeApproachStart(const std::function<AirData(float heightMetres)>& sampleAir);

    // Puts the rigid body (and its transform) at ComputeApproachStart's state.
    void PlaceAtApproachStart(engine::Rigidbody& body);

    // The approach corridor: one vertex per station (centre line, metres) or
    // four per station (rectangles).
    static std::vector<engine::Vector3> GetGlideslopeVertices(const HAC& hac, float interceptAngle, bool rectangles,
                                                              bool shortApproach);

    // Line indices (b,b+1),(b+1,b+2),(b+2,b+3),(b+3,b) for each rectangle.
    static std::vector<uint32_t> GlideslopeLineIndices(size_t vertexCount);

    // This navigation's corridor rectangles with their line indices; the
    // landing scene puts them into its glideslope mesh.
    GlideslopeMesh BuildGlideslopeMesh() const;

    // Puts this navigation's corridor into the filter's own mesh as a line list (runway-frame
    // axes; the filter's object is expected to sit at the runway frame). No filter: nothing.
    void DrawGlideslope(engine::MeshFilter* meshFilter) const;
};

}  // namespace KORV
