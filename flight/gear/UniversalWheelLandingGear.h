// The orbiter's landing gear and drag chute: arming, deployment and jettison held
// as simulated times (so a replay restores them by restoring three times), leg and
// canopy animation, gear and chute drag, per-wheel touchdown sampling with the
// touchdown and wheels-stopped events, and the touchdown dust/spray effects with
// the actions that the replay records.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "flight/gear/ILandingGear.h"
#include "flight/records/VehicleRecords.h"

namespace engine {
class Transform;
class Rigidbody;
}  // namespace engine

namespace KORV {

class UniversalWheel;
class GearControl;
class ChuteBehaviour;
class ParticleDragBehaviour;

// Touchdown and wingtip effect templates of a landing site.
struct ParticleFX {
    struct WheelParticleEffects {
        // A stationary effect stays where the wheel touched down (dust); else it
        // follows the wheel (spray).
        bool isStationary = false;
        engine::Handle<engine::Object> leftMainWheel;
        engine::Handle<engine::Object> rightMainWheel;
        engine::Handle<engine::Object> noseWheel;
    };
    WheelParticleEffects TouchdownOnConcrete;
    WheelParticleEffects TouchdownOnSand;
    engine::Handle<engine::Object> WingtipVortex;
};

class UniversalWheelLandingGear : public engine::Component, public ILandingGear {
public:
    // Something that is armed, then deployed once at a simulated time.
    class Deployable {
    public:
        virtual ~Deployable() = default;
        virtual std::string name() const { return {}; }

        // Logs "<name> armed" the first time.
        void Arm();
        // Only when armed and not yet deployed: records the simulated time and logs
        // "<name> deployed".
        void Deploy();

        bool Armed() const { return mArmed; }
        // Simulated time at or past the deployment time.
        bool Deployed() const;
        float DeploymentTime() const { return mDeploymentTime; }
        // Used by the replay.
        void SetDeploymentTime(float time) { mDeploymentTime = time; }

    protected:
        bool mArmed = false;
        float mDeploymentTime = 1e9f;
    };

    class LandingGear : public Deployable {
    public:
        std::string name() const override { return "Gear"; }
        bool DownAndLocked() const { return mDownAndLocked; }

        bool mDownAndLocked = false;
    };

    class DragChute : public Deployable {
    public:
        std::string name() const override { return "Chute"; }
        // Only when deployed and not yet jettisoned: records the simulated time and
        // logs "<name> jettisoned".
        void Jetttison();
        bool Jettisoned() const;
        float JettisonTime() const { return mJettisonTime; }
        // Used by the replay.
        void SetJettisonTime(float time) { mJettisonTime = time; }

        // Current drag area of the canopy, m^2.
        float DragArea = 0.0f;

    private:
        float mJettisonTime = 1e9f;
    };

    // A change of a wheel effect, performed when made and again in a replay.
    struct ParticleAction {
        enum class Type : int {
            POSITION = 0,
            ROTATION = 1,
            DRAG = 2,
            SPEED_MODIFIER_MULTIPLIER = 3,
            PLAY = 4,
            STOP = 5,
        };

        Type type = Type::POSITION;
        int wheelDataIndex = 0;
        // A position, a quaternion (x, y, z, w), a velocity, or the multiplier in x.
        engine::Vector4 value{};

        // Performs the action on wheel data `wheelDataIndex` of the active gear.
        // An action whose gear or wheel cannot be found (e.g. from a damaged
        // replay file) is logged and skipped.
        void Perform() const;
    };

    class WheelData {
    public:
        // 0 left main, 1 right main, 2 nose.
        explicit WheelData(int index) : mIndex(index) {}
        int Index() const { return mIndex; }

        // Samples one gear step of `wheel` against the runway centre line (world
        // frame when none) with the wheel's lateral offset, adding the effect
        // actions it performs to `actions`.
        void Sample(const UniversalWheel& wheel, const engine::Transform* centerline, float centerlineOffset,
                    std::vector<ParticleAction>& actions);
        // Instantiates the effect template: under the pivot, or at the top level
        // for a stationary effect (which gets a ParticleDragBehaviour).
        void SetParticleEffect(const engine::Object& effectTemplate, bool stationary);

        // The action factories: each builds the record for this wheel, performs it
        // at once and returns it.
        ParticleAction SetPosition(engine::Vector3 position);
        ParticleAction SetRotation(engine::Quaternion rotation);
        ParticleAction SetDrag(engine::Vector3 velocity);
        ParticleAction SetSpeedModifier(float multiplier);
        ParticleAction Play();
        ParticleAction Stop();
        void Perform(const ParticleAction& action);

        engine::Transform* Effect() const { return mEffect.get(); }
        bool Stationary() const { return mStationary; }
        ParticleDragBehaviour* Drag() const { return mDrag.get(); }
        // The live particle systems of the effect (the instance's and its children's).
        std::vector<engine::ParticleSystem*> ParticleSystems() const;

        bool weightOnWheel = false;
        bool bounced = false;
        // Centre-line offset, height and distance along the runway at first contact.
        engine::Vector3 touchdownPosition{};
        float maxDistanceToCenterline = 0.0f;
        float currentLoad = 0.0f;
        float maxLoad = 0.0f;
        engine::Handle<engine::Transform> mPivot;

    private:
        int mIndex;
        engine::Handle<engine::Transform> mEffect;
        std::vector<engine::Handle<engine::ParticleSystem>> mParticleSystems;
        engine::Handle<ParticleDragBehaviour> mDrag;
        bool mStationary = false;
    };

    UniversalWheelLandingGear();

    // ---- Settings (set by the scene builder) ----
    engine::Handle<GearControl> gearControl;
    engine::Handle<UniversalWheel> NoseWheelCollider;
    engine::Handle<UniversalWheel> LeftMainGearWheelCollider;
    engine::Handle<UniversalWheel> RightMainGearWheelCollider;
    engine::Handle<engine::Transform> NoseGearPivot;
    engine::Handle<engine::Transform> LeftMainGearPivot;
    engine::Handle<engine::Transform> RightMainGearPivot;
    engine::Handle<engine::Transform> ChuteMount;
    engine::Handle<KORV::ChuteBehaviour> ChuteBehaviour;
    engine::Handle<engine::Transform> NoseWheel;
    engine::Handle<engine::Transform> LeftWheel;
    engine::Handle<engine::Transform> RightWheel;
    float MaxBrakeTorque = 100000.0f;
    float MaxNosewheelDeflectionDeg = 5.0f;
    float ChuteRadius = 4.15f;
    float NoseDelay = 0.05f;
    float LeftDelay = 0.07f;
    float RightDelay = 0.1f;
    float NoseDuration = 1.4f;
    float LeftDuration = 1.8f;
    float RightDuration = 1.7f;
    float PilotDuration = 1.0f;
    float OpenReefedDuration = 1.0f;
    float StayReefedDuration = 3.5f;
    float OpenFullDuration = 1.0f;

    // The gear that woke last.
    static inline engine::Handle<UniversalWheelLandingGear> ActiveGear;
    // Wheel data 0, 1 or 2 of ActiveGear; throws std::invalid_argument "Bad index <i>"
    // for any other index and std::logic_error when no gear is active.
    static WheelData& GetWheelData(int index);

    // ---- ILandingGear ----
    void ArmGear() override;
    void DeployGear() override;
    void ArmChute() override;
    void DeployChute() override;
    void JettisonChute() override;
    bool WOW() const override { return mWOW; }
    bool WONG() const override { return mWONG; }
    bool GearDeployed() const override { return mGear.Deployed(); }
    bool GearDownAndLocked() const override { return mGear.DownAndLocked(); }
    bool GearContactML() const override { return mGearContactML; }
    bool GearContactMR() const override { return mGearContactMR; }
    bool GearContactN() const override { return mGearContactN; }
    float MaxDistanceToCenterline() const override;
    void GetMaxGearLoad(float& mainLeft, float& mainRight, float& nose) const override;
    bool ChuteDeployed() const override { return mChute.Deployed(); }
    bool ChuteJettisoned() const override { return mChute.Jettisoned(); }
    void SetWheelBrakes(float left, float right) override;
    void SetRunwayCenterline(engine::Transform* centerline) override;
    GearEvent& MainGearTouchdown() override { return mMainGearTouchdown; }
    GearEvent& NoseGearTouchdown() override { return mNoseGearTouchdown; }
    GearEvent& WheelsStop() override { return mWheelsStop; }
    void Simulate(engine::Vector3 airflowDirection, float dynamicPressure, float airspeed) override;
    engine::Transform* RunwayCenterline() const override { return mRunwayCenterline.get(); }
    void SetNosewheelSteering(float value) override;

    // ---- Further operations ----
    // Gives the three wheels their touchdown effects.
    void InitParticleEffects(const ParticleFX::WheelParticleEffects& effects);
    // Legs and canopy at the current simulated time; `replay` when showing a
    // recorded frame (shows or hides the wheels from the restored times).
    void UpdateGearAndChutePositions(engine::Vector3 airflowDirection, float airspeed, bool replay);
    // The actions gathered since the last call; empties the list.
    std::vector<ParticleAction> GetNewParticleActions();
    // The gear step (what Simulate runs).
    void SimulateGear(engine::Vector3 airflowDirection, float dynamicPressure, float airspeed);

    LandingGear& Gear() { return mGear; }
    const LandingGear& Gear() const { return mGear; }
    DragChute& Chute() { return mChute; }
    const DragChute& Chute() const { return mChute; }
    bool WheelsStopped() const { return mWheelsStopped; }
    // Leg extensions 0..1.
    float NoseExtension() const { return mNoseExtension; }
    float LeftExtension() const { return mLeftExtension; }
    float RightExtension() const { return mRightExtension; }
    WheelData& LeftWheelData() { return mLeftWheelData; }
    WheelData& RightWheelData() { return mRightWheelData; }
    WheelData& NoseWheelData() { return mNoseWheelData; }
    const WheelData& LeftWheelData() const { return mLeftWheelData; }
    const WheelData& RightWheelData() const { return mRightWheelData; }
    const WheelData& NoseWheelData() const { return mNoseWheelData; }

    // ---- Hooks ----
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowWheels(bool show);
    void SetLegPositions();

    LandingGear mGear;
    DragChute mChute;
    engine::Handle<engine::Rigidbody> mRigidbody;
    float mNoseExtension = 0.0f;
    float mLeftExtension = 0.0f;
    float mRightExtension = 0.0f;
    WheelData mLeftWheelData{0};
    WheelData mRightWheelData{1};
    WheelData mNoseWheelData{2};
    engine::Handle<engine::Transform> mChuteTransform;
    std::vector<ParticleAction> mNewParticleActions;
    engine::Handle<engine::Transform> mRunwayCenterline;
    GearEvent mMainGearTouchdown;
    GearEvent mNoseGearTouchdown;
    GearEvent mWheelsStop;
    bool mWOW = false;
    bool mWONG = false;
    bool mWheelsStopped = false;
    bool mGearContactML = false;
    bool mGearContactMR = false;
    bool mGearContactN = false;
    // The steering angle last set on the nose wheel and the local rotation it made.
    float mNosewheelDeflection = std::numeric_limits<float>::quiet_NaN();
    engine::Quaternion mNosewheelRotation{};
};

// Replay-file form: {"type": n, "wheelDataIndex": i, "value": {"x", "y", "z", "w"}}.
void to_json(Json& j, const UniversalWheelLandingGear::ParticleAction& v);
// Throws std::out_of_range for an unknown type.
void from_json(const Json& j, UniversalWheelLandingGear::ParticleAction& v);

}  // namespace KORV
