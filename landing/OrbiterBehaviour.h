// The landing scene controller on the object "Orbiter": binds the flight to the scene. At its
// start it builds the landing-site scenery, the navigation and the score and starts the flight;
// every physics step (before the vehicle's own step) it feeds the pilot's stick, trigger and
// buttons into the flight's input channels and runs the first half of the flight's step; every
// frame it moves the control-surface models, the pilot-view shake and the wingtip vortices.
//
// From touchdown on it schedules the score (wheel stop, crash, overshoot), ends the flight once
// the due time passes, shows the score card with the flying-aid bonuses and the overspeed
// penalty, merges the landing into the best scores once, handles trophies, and offers the replay
// and the next scene.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/guidance/Score.h"
#include "flight/records/StepOrder.h"
#include "flight/records/VehicleRecords.h"
#include "flight/scenery/SceneryDescriptor.h"
#include "landing/data/LandingSelector.h"
#include "shell/SceneIndex.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioSource;
class BoxCollider;
class Collider;
class Object;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

namespace KORV {
class OrbiterAnalogInstrumentRenderBehaviour;
class OrbiterImplementation;
class UniversalWheel;
}  // namespace KORV

namespace VXA::Events {
class ScriptableEvent;
}

namespace ZELT::Input {
class InputMapper;
}

class ArmLandingLightController;
class CycleCamerasBehaviour;
class ScoreSheet;
class ChuteWarningController;
class GreenScreenPromptController;
class LandingGearLightsController;

class OrbiterBehaviour : public engine::Component {
public:
    enum class LandingState : int { Glide = 0, GearArmed = 1, GearDeployed = 2, ChuteArmed = 3, ChuteDeployed = 4 };

    static constexpr const char* JSONFileName = "BestScoresJSON.json";
    static constexpr int NumberOfScoresToSave = 10;
    static constexpr float m2ft = 3.28084f;
    static constexpr float ms2kts = 1.94384f;
    static constexpr float Newtons2Lbs = 0.22473188f;
    static constexpr float kGearDeployLimitKts = 350.0f;
    static constexpr float kCorridorKillFt = 1000.0f;
    static constexpr float kCorridorKillMetres = 4500.0f;

    // AutoSettings is the selection held now.
    OrbiterBehaviour();
    OrbiterBehaviour(const OrbiterBehaviour&) = default;

    // Steps before the vehicle's own step, so the force task it starts is awaited in the same step.
    int executionOrder() const override { return KORV::StepOrder::Driver; }

    // ---- Settings ----
    KORV::ApproachPreset Preset;
    std::string LandingSiteName;
    bool ShortApproach = false;
    int Year = 2011, Month = 7, Day = 21, Hour = 12, Minute = 0;
    std::shared_ptr<VXA::Events::ScriptableEvent> OnReplayStart, DisableChuteEvent, TerrainCollisionDetected,
        HideInGameControllers;
    engine::Handle<engine::Transform> flightdeckSun;
    engine::Handle<engine::Object> scoreSheet;
    KORV::ParticleFX dayParticleEffects, nightParticleEffects;
    engine::Handle<engine::Object> dayClouds, nightClouds;
    engine::Handle<engine::Object> cameraController;
    engine::Handle<engine::Transform> replayCameraRoot;
    engine::Handle<engine::Transform> pilotPOVCamera, followerCamera;
    engine::Handle<engine::Rigidbody> mainShuttleRigibody;
    engine::Handle<engine::Transform> LeftElevon, RightElevon, LeftRudder, RightRudder;
    engine::Handle<engine::Transform> RadarAltitudeReference;
    engine::Handle<engine::Transform> StructureColliders;
    engine::Handle<engine::Transform> LeftWingtip, RightWingtip;
    bool LandingGearArmed = false, LandingGearDeployed = false, ChuteArmed = false, ChuteDeployed = false,
         ChuteJettisoned = false;
    std::array<engine::Handle<KORV::FlightdeckConfiguration>, 2> Flightdecks;  // OLD, MODERN
    engine::Handle<engine::Object> chute, hudDisplay, corridorDisplay;
    KORV::OutputChannels SimOutput;
    VXA::SceneLoaderBase::SceneIndex nextSceneIndex = VXA::SceneLoaderBase::SceneIndex::MainMenu;
    Score mScore;
    int mTimesShuttleOverspeed = 0;
    std::shared_ptr<engine::AudioMixer> masterMixer;
    float CameraShakeAmount = 0.00125f;
    engine::Handle<engine::Object> replayCameraPrompt;
    bool KillGlideCorridorWhenClose = true;
    bool PlayIngameMusic = true;
    float wheelBrake = 0.0f;
    LandingState m_LandingState = LandingState::Glide;
    // Start value of the engine's random generator (shake, stars), given by the scene builder so
    // that runs repeat.
    unsigned RandomStartValue = 1;

    // ---- Interfaces ----
    float _pitch() const { return mPitch; }
    void _pitch(float v) { mPitch = v; }
    float _roll() const { return mRoll; }
    void _roll(float v) { mRoll = v; }
    static float ConvertRange(float a, float b, float c, float d, float v) { return (v - a) * ((d - c) / (b - a)) + c; }
    // Sets the object active or inactive once the unscaled time counted exceeds the delay.
    engine::Routine DelayObjectEnable(float delay, engine::Object* object, bool enable);

    // The selection taken at construction (empty when none was held).
    const std::shared_ptr<VXA::Ground::LandingSelector::SelectionSettings>& AutoSettings() const {
        return mAutoSettings;
    }
    KORV::OrbiterImplementation* Orbiter() const { return mOrbiter.get(); }
    const KORV::SceneryDescriptor* Scenery() const { return mScenery.get(); }
    engine::Transform* RunwayCenterAndOrientation() const { return mRunwayCenterAndOrientation.get(); }
    const std::array<engine::Handle<engine::BoxCollider>, 2>& RunwayEndColliders() const { return mRunwayEndColliders; }
    bool runwayEndCollidersEnabled() const { return _runwayEndCollidersEnabled; }
    bool autoSpeedBrakeIsOff() const { return _autoSpeedBrakeisOff; }
    float frictionCoefMultiplier() const { return mFrictionCoefMultiplier; }
    float rememberedWheelFriction() const { return _wheelCoeffient; }
    float distanceToRunway() const { return mDistanceToRunway; }
    float shakeLevel() const { return mShake; }
    // Vortex particle alpha from a wingtip's angle of attack (degrees) and airflow speed (m/s).
    static float VortexAlpha(float angleOfAttackDeg, float airflowSpeed);
    // "Edwards AFB", "Kennedy SC", "White Sands" from the site key before the first blank of the
    // scenery's name; any other key leaves `current` as it is.
    static std::string SiteNameOf(const std::string& sceneryName, const std::string& current);

    // Gear events and the runway trigger (the outcome of the landing builds on these).
    void OnMainGearTouchdown();
    void OnNoseGearTouchdown();
    void OnWheelsStop();
    void OnCollisionEnter(const engine::Collision& collision) override;

    // ---- Outcome ----
    static constexpr float kNotScheduled = 1e9f;
    static constexpr int replayFrame = 600;
    // Brings the score's due time to simulated time + seconds unless it is due earlier already.
    void ShowScoreIn(float seconds, bool stop);
    float showScoreTime() const { return mShowScoreTime; }
    bool stopOnShowScore() const { return mStopOnShowScore; }
    void ShowScore();
    // The flying-aid bonuses (10 % of the base each, integer arithmetic) and the overspeed
    // penalty; the final score never falls below 0.
    struct ScoreAdjustment {
        int GyroBonus = 0, StabilityBonus = 0, GlideslopeBonus = 0, HUDBonus = 0, Penalty = 0, Final = 0;
    };
    static ScoreAdjustment AdjustScore(int base, bool usingGyro, bool stabilityAugmentation, bool glideslopeDisabled,
                                       bool showHUD, int timesOverspeed, int perOverspeedPenalty);
    // The card's message after an overshoot: the gear message wins when the pilot neither armed
    // nor deployed the gear.
    static std::string OvershootMessage(bool gearArmed, bool gearDeployed);
    // Writes the landing's replay to persistent data folder + "/Replays/" + formatted name + ".gz",
    // never over an existing file ("-2", "-3", ... are added). Returns the path, empty on failure.
    static std::filesystem::path SaveReplay(const KORV::OrbiterImplementation& orbiter,
                                            const OrbiterBehaviour& controller, const std::string& filename);
    static std::string ReturnFormattedFilename(const std::string& text);
    // Loads a scene by index; empty without a scene loader (the request is then logged and skipped).
    inline static std::function<void(VXA::SceneLoaderBase::SceneIndex)> LoadSceneHook;
    bool sceneLoadRequested() const { return isSceneLoading; }
    bool replayStarted() const { return _replayStarted; }
    bool overshotRunway() const { return _overshotRunway; }
    bool bestScoreMerged() const { return mBestScoreMerged; }
    // Replays do not count as flown landings: the scene's start sets this for a replay start.
    bool startedFromReplay = false;
    engine::Handle<CycleCamerasBehaviour> cameraSets;
    // The speedbrake's sound, whose volume follows the shake level (set by the scene builder).
    void SetSpeedbrakeAudio(engine::AudioSource* source);
    bool overRunway() const { return _overRunway; }
    bool wheelsTouchedDown() const { return _wheelsTouchedDown; }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Routine SceneryRoutine();
    void CreateScenery();
    void PilotInput();
    void WheelBrakes(float trigger);
    void Buttons();
    void CollectRunwayEndColliders();
    engine::Routine WheelStopRoutine();
    engine::Routine ScoreRoutine();
    engine::Routine ReplayRoutine();
    engine::Routine RunwaySpeedCallouts();
    engine::Routine CameraPromptRoutine();
    engine::Routine HideCardAfter(float seconds);
    void OutcomeCheck();
    void CrashReaction();
    void PlaceReplayCamera();
    void HandleTrophies();
    void ReplayEndCheck();
    void NextScene();
    void StartScoreRoutine();
    ScoreSheet* Card() const;
    engine::ParticleSystem* MakeVortex(const engine::Handle<engine::Transform>& wingtip, const KORV::ParticleFX& fx);

    std::shared_ptr<VXA::Ground::LandingSelector::SelectionSettings> mAutoSettings;
    float mPitch = 0.0f, mRoll = 0.0f;
    engine::Handle<KORV::OrbiterImplementation> mOrbiter;
    engine::Handle<ZELT::Input::InputMapper> mInputMapper;
    engine::Handle<engine::Transform> mRunwayCenterAndOrientation;
    engine::Handle<KORV::SceneryDescriptor> mScenery;
    engine::Handle<engine::Object> mSceneryObject;
    engine::Handle<KORV::FlightdeckConfiguration> mActiveFlightdeck;
    engine::Handle<ArmLandingLightController> mGearArmedLamp;
    engine::Handle<LandingGearLightsController> mGearLights;
    engine::Handle<ChuteWarningController> mChuteLamps;
    engine::Handle<GreenScreenPromptController> mPrompts;
    engine::Handle<KORV::OrbiterAnalogInstrumentRenderBehaviour> mAnalog;
    std::vector<engine::Handle<engine::Collider>> mStructureColliders;
    std::array<engine::Handle<engine::BoxCollider>, 2> mRunwayEndColliders;
    bool _overRunway = false, _wheelsTouchedDown = false, _overshotRunway = false, _runwayEndCollidersEnabled = false;
    float _wheelCoeffient = 1.0f;
    engine::Handle<engine::ParticleSystem> mLeftVortex, mRightVortex;
    std::array<std::shared_ptr<engine::AudioClip>, 7> mRunwaySpeedClips;
    engine::Handle<engine::AudioSource> mSpeedbrakeAudio, mMainGearTouchdownAudio, mNoseWheelTouchdownAudio,
        mMusicAudio;
    engine::Handle<engine::Transform> mPilotPOV;
    engine::Vector3 mPilotPOVRest;
    std::array<engine::Handle<KORV::UniversalWheel>, 3> mWheels;  // left main, right main, nose
    float mFrictionCoefMultiplier = 6.0f;
    bool _autoSpeedBrakeisOff = false;
    float mDistanceToRunway = 1e12f;
    float _wheelbreak = 0.0f;
    float mShake = 0.0f;
    float cachedFixedDeltaTime = 0.02f;
    bool mStarted = false;
    float mShowScoreTime = kNotScheduled;
    bool mStopOnShowScore = false;
    bool isSceneLoading = false;
    bool trophiesCompleteState = false;
    bool replayEnded = false;
    bool _replayStarted = false;
    bool mBestScoreMerged = false;
    bool mScoreRoutineRunning = false;
    bool mReplayRoutineRunning = false;
    engine::RoutineHandle mHideRoutine, mWheelStopRoutine;
};
