// The vehicle's in-memory flight recorder: a ring of frames, one written every few
// running physics steps, read back oldest first when the flight ends. A frame holds
// everything needed to show the flight again without physics: the time, the
// airflow, the head-up display's configuration, the primary-flight-display record,
// the surface deflections and rigid-body pose, the sounds requested and the
// wheel-effect changes since the previous frame, and the wingtip data. Field names
// and order are the replay files' member names and order.
#pragma once

#include <cstddef>
#include <vector>

#include "cockpit/AudioSourcesBehaviour.h"
#include "cockpit/HudBehaviour.h"
#include "cockpit/PrimaryFlightDisplay.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "flight/aero/WingtipData.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/records/VehicleRecords.h"

namespace engine {
class Rigidbody;
}

namespace KORV {

class Replay {
public:
    // Surface deflections (degrees) and the rigid body's pose and velocities.
    struct VehicleConfiguration {
        float LeftElevonDeflection = 0.0f;
        float RightElevonDeflection = 0.0f;
        float LeftRudderDeflection = 0.0f;
        float RightRudderDeflection = 0.0f;
        engine::Vector3 VehiclePosition;         // world, m
        engine::Quaternion VehicleRotation;      // world
        engine::Vector3 VehicleVelocity;         // m/s
        float Airspeed = 0.0f;                   // m/s
        engine::Vector3 VehicleAngularVelocity;  // rad/s

        // Numbers linearly, the rotation by normalised linear interpolation along
        // the shorter way; t clamped to 0..1.
        static VehicleConfiguration Lerp(const VehicleConfiguration& a, const VehicleConfiguration& b, float t);

        friend bool operator==(const VehicleConfiguration&, const VehicleConfiguration&) = default;
    };

    struct ReplayFrame {
        float time = 0.0f;     // simulated time when recorded, s
        engine::Vector3 wind;  // the vehicle's world airflow (minus velocity minus wind), m/s
        HudBehaviour::HudConfig hudConfig;
        Instruments::PrimaryFlightDisplay pfdConfig;
        VehicleConfiguration vehicleConfig;
        Audio::AudioSourcesBehaviour::AudioReplayFrame audioFrame;  // sounds requested since the previous frame
        std::vector<UniversalWheelLandingGear::ParticleAction> particleActions;
        WingtipData wingtipData;

        // Times, airflow and records interpolated (t clamped to 0..1); the sound
        // entries and the wheel-effect actions are a's.
        static ReplayFrame Lerp(const ReplayFrame& a, const ReplayFrame& b, float t);
    };

    // Event times the gear and chute need in a replay, simulated seconds; 1e9 means
    // the event did not happen.
    struct ReplayMetadata {
        float TouchdownTime = 0.0f;
        float GearDeploymentTime = 1e9f;
        float ChuteDeploymentTime = 1e9f;
        float ChuteJettisonTime = 1e9f;

        friend bool operator==(const ReplayMetadata&, const ReplayMetadata&) = default;
    };

    // A ring of `capacity` preallocated frames; throws std::invalid_argument when
    // capacity is not positive.
    explicit Replay(int capacity);

    // Writes one frame at the current simulated time, overwriting the oldest once
    // the ring is full.
    void RecordFrame(const HudBehaviour::HudConfig& hud, const Instruments::PrimaryFlightDisplay& pfd,
                     const OutputChannels& outputs, const engine::Rigidbody& body, engine::Vector3 airflow,
                     float airspeed, std::vector<UniversalWheelLandingGear::ParticleAction> actions,
                     const WingtipData& wingtips);

    // Frames written since construction.
    int RecordedFrameCount() const { return mWriteIndex + mWraps * Capacity(); }
    int Capacity() const { return static_cast<int>(mFrames.size()); }

    // A new array of the surviving frames, oldest first.
    std::vector<ReplayFrame> GetFrames() const;

private:
    std::vector<ReplayFrame> mFrames;
    int mWriteIndex = 0;
    int mWraps = 0;
};

SHUTTLE_JSON_RECORD(Replay::VehicleConfiguration, LeftElevonDeflection, RightElevonDeflection, LeftRudderDeflection,
                    RightRudderDeflection, VehiclePosition, VehicleRotation, VehicleVelocity, Airspeed,
                    VehicleAngularVelocity)
SHUTTLE_JSON_RECORD(Replay::ReplayFrame, time, wind, hudConfig, pfdConfig, vehicleConfig, audioFrame, particleActions,
                    wingtipData)
SHUTTLE_JSON_RECORD(Replay::ReplayMetadata, TouchdownTime, GearDeploymentTime, ChuteDeploymentTime, ChuteJettisonTime)

}  // namespace KORV
