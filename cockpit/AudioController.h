// The landing radio callouts and vehicle sounds: turns the state of the flying
// orbiter into play requests on its AudioSourcesBehaviour once per running
// physics step (calls around the heading alignment cone, altitude and speed calls,
// the touchdown countdown, touchdown, chute and wheel-stop calls, gear and chute
// effects, tyre squeaks and rumble, and the levels of the wind and rumble loops).
//
// Update gathers what the rules read from the orbiter into a CalloutInputs record
// and hands it to Step, which holds every rule; Step can be driven with a record
// directly. The played-once lists of the sources make each call sound once per
// flight, so the rules may request the same call on many consecutive steps.
#pragma once

#include <cstdint>
#include <optional>

#include "cockpit/AudioSourcesBehaviour.h"
#include "engine/core/Math.h"
#include "engine/runtime/Handle.h"
#include "flight/records/VehicleRecords.h"

namespace KORV {

class ICockpitVehicle;

// What one step of the callouts reads from the orbiter.
struct CalloutInputs {
    // Output channels (written at the end of the previous step).
    TAEM_PHASE TaemPhase = TAEM_PHASE::STURN;
    float AltitudeFt = 0.0f;
    float Pitch = 0.0f;  // Attitude.pitch, degrees
    // Input channels.
    float Yaw = 0.0f;
    bool ArmGear = false;
    // Landing gear.
    bool WOW = false;
    bool GearContactML = false;
    bool GearContactN = false;
    bool GearContactMR = false;
    bool GearDeployed = false;
    bool ChuteDeployed = false;
    bool ChuteJettisoned = false;
    // Navigation (already updated for this step) and its guidance.
    float EquivalentAirspeedKts = 0.0f;
    float NavigationAltitudeFt = 0.0f;
    float HacTurnAngle = 0.0f;     // degrees
    float SecondsToRollIn = 0.0f;  // seconds
    float HacRadiusError = 0.0f;   // feet, positive outside the cone
    float BankCommandHalf = 0.0f;
    float VerticalCommandScaled = 0.0f;
    float InterceptAngle = 0.0f;  // degrees
    // World velocity of the vehicle, m/s.
    engine::Vector3 LastVelocity;
};

class AudioController {
public:
    // Volume and pitch of the loops, from the equivalent airspeed.
    struct LoopLevels {
        float RumbleVolume = 0.0f;  // both rumble sources
        float RumblePitch = 0.0f;
        float AirframeWindInsideVolume = 0.0f;
        float AirframeWindOutsideVolume = 0.0f;
        float AirframeWindPitch = 0.0f;  // both airframe wind sources

        static LoopLevels ForAirspeed(float equivalentAirspeedKts);
        bool operator==(const LoopLevels&) const = default;
    };

    // Where Step sends its requests: the orbiter's sources, or a test's recorder.
    class ISounds {
    public:
        virtual ~ISounds() = default;
        virtual void Play(Audio::Setup::ERadioClips clip, Audio::EAudioPriority queue, std::int32_t prio) = 0;
        virtual void Play(Audio::Setup::EAudioClips clip, Audio::EAudioPriority queue, std::int32_t prio) = 0;
        virtual void SetLoopLevels(const LoopLevels& levels) = 0;
    };

    // For the vehicle: mAudio = the orbiter's Audio (std::invalid_argument when it is
    // not set). The outside sounds are muted and the cockpit sounds unmuted.
    explicit AudioController(ICockpitVehicle& orbiter);
    // Without a vehicle (Update then does nothing; Step works): the same set-up on `audio`.
    explicit AudioController(Audio::AudioSourcesBehaviour& audio);

    // One running physics step: gathers the inputs from the orbiter and runs Step.
    // Skipped when the orbiter has no landing gear or no navigation.
    void Update();

    // The rules of one step, on the orbiter's sources (nothing once they are gone).
    void Step(const CalloutInputs& in);
    // The rules of one step, on any receiver of requests.
    void Step(const CalloutInputs& in, ISounds& sounds);

    bool HacDeviationCalled() const { return mHacDeviationCalled; }
    // Smoothed contact of the left main (x), nose (y) and right main (z) wheels.
    engine::Vector3 WheelContact() const { return mWheelContact; }

private:
    AudioController(Audio::AudioSourcesBehaviour* audio, ICockpitVehicle* orbiter);

    engine::Handle<Audio::AudioSourcesBehaviour> mAudio;
    ICockpitVehicle* mOrbiter = nullptr;
    bool mHacDeviationCalled = false;
    engine::Vector3 mWheelContact{0.0f, 0.0f, 0.0f};
};

}  // namespace KORV
