/*
 * Runs the landing gear and drag chute one step at a time. SimulateGear first brings legs and
 * canopy to the current simulated time, then samples the wheels' ground contact, raises the
 * touchdown and stop events, and last adds drag to the rigid body using the extensions and canopy
 * area just computed. Deployment and jettison are kept as times and compared with the clock, so
 * the same animation code serves live flight and replay. Effect changes go through ParticleAction
 * records, which act at once and are also queued until GetNewParticleActions takes them. Awake
 * must come before effects are given out, because it hands each wheel its pivot.
 */
#include "flight/gear/UniversalWheelLandingGear.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/gear/ChuteBehaviour.h"
#include "flight/gear/GearControl.h"
#include "flight/gear/ParticleDragBehaviour.h"
#include "flight/gear/UniversalWheel.h"

namespace KORV {

using engine::Log;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

// Shortest text that reads back as the same float.
std::string Num(float v) {
    // The shortest form of a float is far below 32 characters, so the conversion result needs no
    // error check. to_chars writes no terminating zero, hence the string is built from the two
    // pointers.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Lateral offsets of the main wheels from the vehicle's centre line, m.
constexpr float kMainGearOffset = 3.7f;

// Extension of one leg; a leg with no duration snaps out once its delay has passed.
float Extension(float sinceDeployment, float delay, float duration) {
    // Written as a negated comparison so that a duration that is not a number also takes the snap
    // branch and never reaches the division.
    if (!(duration > 0.0f)) return sinceDeployment - delay >= 0.0f ? 1.0f : 0.0f;
    // With a delay of 0.05 and a duration of 1.4, 0.75 s after deployment gives 0.70 / 1.4 = 0.5.
    // Before the delay has passed the quotient is negative and is held at 0.
    return Mathf::Clamp01((sinceDeployment - delay) / duration);
}

// Touches the object only when its state differs, so this can be called in each step without
// switching anything. A null transform is ignored.
void SetShown(engine::Transform* t, bool shown) {
    if (t && t->object().activeSelf() != shown) t->object().SetActive(shown);
}

// Drops the vertical part, so sink rate has no influence on the effects. Without a body the result
// is zero, which callers treat as standing still.
Vector3 HorizontalVelocity(const engine::Rigidbody* body) {
    if (!body) return Vector3::zero();
    const Vector3 v = body->velocity();
    return {v.x, 0.0f, v.z};
}

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// ---------------------------------------------------------------- Deployable

void UniversalWheelLandingGear::Deployable::Arm() {
    // Arming again is harmless: only the change from unarmed is logged.
    if (!mArmed) Log::Message(name() + " armed");
    mArmed = true;
}

void UniversalWheelLandingGear::Deployable::Deploy() {
    // The second test keeps the first deployment time; overwriting it would restart the animation
    // from the beginning.
    if (!mArmed || Deployed()) return;
    mDeploymentTime = KorvTime::SimulatedTime();
    Log::Message(name() + " deployed");
}

// Derived from the clock instead of stored: with a deployment time of 120, the answer is false at
// 119.9 and true from 120 on, also when the clock is set back. Arming is not consulted, so a
// restored time alone is enough in a replay. The initial 1e9 stands for not yet deployed.
bool UniversalWheelLandingGear::Deployable::Deployed() const { return KorvTime::SimulatedTime() >= mDeploymentTime; }

void UniversalWheelLandingGear::DragChute::Jetttison() {
    // A canopy that is not out cannot be jettisoned, and a second call keeps the first time, from
    // which the drift after release is measured.
    if (!Deployed() || Jettisoned()) return;
    mJettisonTime = KorvTime::SimulatedTime();
    Log::Message(name() + " jettisoned");
}

// Looks only at the jettison time; the canopy update therefore asks Deployed first.
bool UniversalWheelLandingGear::DragChute::Jettisoned() const { return KorvTime::SimulatedTime() >= mJettisonTime; }

// ---------------------------------------------------------------- ParticleAction

void UniversalWheelLandingGear::ParticleAction::Perform() const {
    // Records carry an index instead of a pointer, so they act on whichever gear is active when
    // they are performed, not on the one that made them.
    UniversalWheelLandingGear* gear = ActiveGear.get();
    if (!gear) {
        Log::Warning("No active landing gear for a particle action");
        return;
    }
    // GetWheelData throws for such an index, so it is sorted out here to let a replay go on with
    // its next action.
    if (wheelDataIndex < 0 || wheelDataIndex > 2) {
        Log::Warning("Bad index " + std::to_string(wheelDataIndex));
        return;
    }
    GetWheelData(wheelDataIndex).Perform(*this);
}

// ---------------------------------------------------------------- WheelData

void UniversalWheelLandingGear::WheelData::Perform(const ParticleAction& action) {
    using Type = ParticleAction::Type;
    // The meaning of the four numbers depends on the type. Numbers that are not finite are dropped
    // in the cases below, leaving the effect as it was, and an effect that is absent makes the
    // action do nothing.
    const Vector4 v = action.value;
    switch (action.type) {
        case Type::POSITION:
            if (engine::Transform* e = mEffect.get(); e && IsFinite(Vector3(v))) e->SetPosition(Vector3(v));
            break;
        case Type::ROTATION:
            if (engine::Transform* e = mEffect.get()) {
                const Quaternion q{v.x, v.y, v.z, v.w};
                // Normalized because four numbers read from a record need not have unit length.
                if (q.IsFinite()) e->SetRotation(Quaternion::Normalize(q));
            }
            break;
        case Type::DRAG:
            if (ParticleDragBehaviour* drag = mDrag.get(); drag && IsFinite(Vector3(v))) drag->Velocity = Vector3(v);
            break;
        case Type::SPEED_MODIFIER_MULTIPLIER:
            if (std::isfinite(v.x))
                for (engine::ParticleSystem* ps : ParticleSystems())
                    ps->velocityOverLifetime().speedModifierMultiplier = v.x;
            break;
        // Every system of the effect is in the list, so each is played or stopped on its own.
        case Type::PLAY:
            // Systems already playing are left alone, so a repeated PLAY does not disturb them.
            for (engine::ParticleSystem* ps : ParticleSystems())
                if (!ps->isPlaying()) ps->Play(false);
            break;
        case Type::STOP:
            for (engine::ParticleSystem* ps : ParticleSystems()) ps->Stop(false);
            break;
    }
}

// Handles whose system is gone are left out, so callers can use the pointers at once without
// testing them. The list is built anew on each call and should not be kept.
std::vector<engine::ParticleSystem*> UniversalWheelLandingGear::WheelData::ParticleSystems() const {
    std::vector<engine::ParticleSystem*> out;
    for (const auto& h : mParticleSystems) {
        if (engine::ParticleSystem* ps = h.get()) out.push_back(ps);
    }
    return out;
}

namespace {
UniversalWheelLandingGear::ParticleAction MakeAction(UniversalWheelLandingGear::ParticleAction::Type type, int index,
                                                     Vector4 value) {
    UniversalWheelLandingGear::ParticleAction a;
    a.type = type;
    a.wheelDataIndex = index;
    a.value = value;
    return a;
}
}  // namespace

// This and the factories below share one path: build the record with this wheel's index, run it
// through Perform, return it. Live flight and replay thus execute the same code, and the caller
// decides whether the record is kept.
UniversalWheelLandingGear::ParticleAction UniversalWheelLandingGear::WheelData::SetPosition(Vector3 position) {
    const ParticleAction a = MakeAction(ParticleAction::Type::POSITION, mIndex, Vector4(position, 0.0f));
    Perform(a);
    return a;
}

UniversalWheelLandingGear::ParticleAction UniversalWheelLandingGear::WheelData::SetRotation(Quaternion rotation) {
    const ParticleAction a =
        MakeAction(ParticleAction::Type::ROTATION, mIndex, Vector4(rotation.x, rotation.y, rotation.z, rotation.w));
    Perform(a);
    return a;
}

UniversalWheelLandingGear::ParticleAction UniversalWheelLandingGear::WheelData::SetDrag(Vector3 velocity) {
    const ParticleAction a = MakeAction(ParticleAction::Type::DRAG, mIndex, Vector4(velocity, 0.0f));
    Perform(a);
    return a;
}

UniversalWheelLandingGear::ParticleAction UniversalWheelLandingGear::WheelData::SetSpeedModifier(float multiplier) {
    const ParticleAction a =
        MakeAction(ParticleAction::Type::SPEED_MODIFIER_MULTIPLIER, mIndex, Vector4(multiplier, 0.0f, 0.0f, 0.0f));
    Perform(a);
    return a;
}

UniversalWheelLandingGear::ParticleAction UniversalWheelLandingGear::WheelData::Play() {
    const ParticleAction a = MakeAction(ParticleAction::Type::PLAY, mIndex, Vector4());
    Perform(a);
    return a;
}

UniversalWheelLandingGear::ParticleAction UniversalWheelLandingGear::WheelData::Stop() {
    const ParticleAction a = MakeAction(ParticleAction::Type::STOP, mIndex, Vector4());
    Perform(a);
    return a;
}

void UniversalWheelLandingGear::WheelData::SetParticleEffect(const engine::Object& effectTemplate, bool stationary) {
    // A second set replaces the first.
    if (engine::Transform* old = mEffect.get()) engine::Destroy(old->object());
    // The lists belong to the old instance and must be emptied before the new one is filled in, or
    // old and new systems would be mixed. The drag handle is set again only for a stationary
    // effect.
    mParticleSystems.clear();
    mDrag.Reset();

    engine::Transform* pivot = mPivot.get();
    // A stationary effect must not hang under the pivot, or it would be carried along with the
    // vehicle. A wheel without a pivot also gets its effect at the top level.
    engine::Object& instance = (stationary || !pivot) ? engine::Instantiate(effectTemplate)
                                                      : engine::Instantiate(effectTemplate, pivot, false);
    mEffect = &instance.transform();
    mStationary = stationary;
    if (stationary) {
        auto& drag = instance.AddComponent<ParticleDragBehaviour>();
        drag.halfLifeSeconds = 1.0f;
        mDrag = &drag;
    }
    for (engine::ParticleSystem* ps : instance.GetComponentsInChildren<engine::ParticleSystem>(true))
        mParticleSystems.emplace_back(ps);
}

void UniversalWheelLandingGear::WheelData::Sample(const UniversalWheel& wheel, const engine::Transform* centerline,
                                                  float centerlineOffset, std::vector<ParticleAction>& actions) {
    if (!wheel.HasContact()) {
        // weightOnWheel stays set once the wheel has touched, so losing contact afterwards is what
        // counts as a bounce. Before the first touchdown a lack of contact means nothing.
        if (weightOnWheel) bounced = true;
        // The load average starts again from zero at the next contact, while maxLoad keeps the
        // peak.
        currentLoad = 0.0f;
        return;
    }
    const Vector3 world = wheel.WheelPos();
    const Vector3 p = centerline ? centerline->InverseTransformPoint(world) : world;
    // Removes the wheel's own place on the vehicle, leaving the vehicle's distance from the line.
    // A left main wheel at -2.7 with offset -3.7 gives 1.0: the vehicle is 1 m to the positive
    // side.
    const float x = p.x - centerlineOffset;
    const engine::Rigidbody* body = wheel.rigidBody.get();

    const bool hasEffect = mEffect.get() != nullptr;
    // Runs once, at first contact; after a bounce weightOnWheel is still set, so touchdown
    // position and effect start are not repeated.
    if (!weightOnWheel) {
        touchdownPosition = {x, p.y, p.z};
        Log::Message(wheel.name() + " touched down at " + Num(x) + " " + Num(p.z));
        if (hasEffect) {
            if (mStationary) {
                // Only the heading is taken from the body, so the effect stays level whatever the
                // pitch and roll at touchdown.
                const float yaw = body ? body->rotation().eulerAngles().y : 0.0f;
                actions.push_back(SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f)));
                // Position, rotation and drag are set before Play, so the effect starts in the
                // right place; the queue keeps this order for the replay.
                actions.push_back(SetPosition(world));
                actions.push_back(SetDrag(HorizontalVelocity(body)));
            }
            actions.push_back(Play());
        }
    }
    if (hasEffect && !mStationary) {
        // Points against the motion over the ground, so a following effect is thrown out behind
        // the wheel.
        const Vector3 h = -HorizontalVelocity(body);
        actions.push_back(SetRotation(Quaternion::LookRotation(h, Vector3::up())));
        const float speed = h.magnitude();
        // Below 50 the effect is stopped, even in the very step that played it. Play comes only at
        // first contact, so nothing here starts it again when speed rises.
        if (speed < 50.0f) actions.push_back(Stop());
        // The root softens the dependence on speed: 100 gives a multiplier of 10, 64 gives 8.
        actions.push_back(SetSpeedModifier(std::sqrt(speed)));
    }
    maxDistanceToCenterline = std::max(maxDistanceToCenterline, std::fabs(x));
    // Smooths out single-step spikes before the peak is taken. A constant force of 1000 after
    // touchdown reads 100, 190, 271 and so on, approaching 1000 gradually, so maxLoad is the peak
    // of the smoothed load and not of the raw force.
    currentLoad = 0.9f * currentLoad + 0.1f * wheel.force;
    maxLoad = std::max(maxLoad, currentLoad);
    weightOnWheel = true;
}

// ---------------------------------------------------------------- The gear

UniversalWheelLandingGear::UniversalWheelLandingGear() = default;

UniversalWheelLandingGear::WheelData& UniversalWheelLandingGear::GetWheelData(int index) {
    // The range is checked before the gear, so a bad index is reported as such even when no gear
    // is active. It also means the default case below can only be 2.
    if (index < 0 || index > 2) throw std::invalid_argument("Bad index " + std::to_string(index));
    UniversalWheelLandingGear* gear = ActiveGear.get();
    if (!gear) throw std::logic_error("No active landing gear");
    switch (index) {
        case 0: return gear->mLeftWheelData;
        case 1: return gear->mRightWheelData;
        default: return gear->mNoseWheelData;
    }
}

void UniversalWheelLandingGear::Awake() {
    // A gear that wakes later takes over the static handle, and with it the performing of recorded
    // actions.
    ActiveGear = this;
    mRigidbody = object().GetComponent<engine::Rigidbody>();
    // The pivots are copied here, so the pivot settings must be filled in before Awake; a later
    // change to them does not reach the wheel data.
    mLeftWheelData.mPivot = LeftMainGearPivot;
    mRightWheelData.mPivot = RightMainGearPivot;
    mNoseWheelData.mPivot = NoseGearPivot;
    if (KORV::ChuteBehaviour* canopy = ChuteBehaviour.get()) mChuteTransform = &canopy->transform();
}

void UniversalWheelLandingGear::Start() {
    // Fresh objects clear arming, times and the down-and-locked flag together. Anything armed or
    // deployed before Start is therefore lost.
    mGear = LandingGear();
    mChute = DragChute();
    mWOW = false;
    mWONG = false;
    mNoseExtension = mLeftExtension = mRightExtension = 0.0f;
    // The physics wheels begin at the stowed pivots. They are moved again only while the legs
    // extend.
    const auto toPivot = [](const engine::Handle<UniversalWheel>& wheel,
                            const engine::Handle<engine::Transform>& pivot) {
        if (wheel && pivot) wheel->transform().SetPosition(pivot->position());
    };
    toPivot(NoseWheelCollider, NoseGearPivot);
    toPivot(LeftMainGearWheelCollider, LeftMainGearPivot);
    toPivot(RightMainGearWheelCollider, RightMainGearPivot);
    ShowWheels(false);
}

void UniversalWheelLandingGear::OnDestroy() {
    // Clears the handle only if it still names this gear, so destroying an older gear does not
    // disconnect the newer one.
    if (ActiveGear.get() == this) ActiveGear.Reset();
}

void UniversalWheelLandingGear::ShowWheels(bool show) {
    SetShown(NoseWheel.get(), show);
    SetShown(LeftWheel.get(), show);
    SetShown(RightWheel.get(), show);
}

void UniversalWheelLandingGear::SetLegPositions() {
    // Without a GearControl the extensions still advance and still determine the drag; only the
    // visible legs are missing.
    if (GearControl* legs = gearControl.get()) {
        legs->NoseGearPosition = mNoseExtension;
        legs->MainGearLeftPosition = mLeftExtension;
        legs->MainGearRightPosition = mRightExtension;
        // The wheels are moved to the pivots right after this, so the legs must
        // be in place now rather than at the next frame.
        legs->Apply();
    }
}

void UniversalWheelLandingGear::ArmGear() { mGear.Arm(); }

void UniversalWheelLandingGear::DeployGear() {
    mGear.Deploy();
    // The wheels come out with the gear; a refused deployment leaves them stowed.
    if (mGear.Deployed()) ShowWheels(true);
}

void UniversalWheelLandingGear::ArmChute() { mChute.Arm(); }
void UniversalWheelLandingGear::DeployChute() { mChute.Deploy(); }
void UniversalWheelLandingGear::JettisonChute() { mChute.Jetttison(); }

float UniversalWheelLandingGear::MaxDistanceToCenterline() const {
    // The three values are absolute distances measured during contact, so the result is 0 until a
    // wheel has touched and never tells the side.
    return std::max({mLeftWheelData.maxDistanceToCenterline, mRightWheelData.maxDistanceToCenterline,
                     mNoseWheelData.maxDistanceToCenterline});
}

void UniversalWheelLandingGear::GetMaxGearLoad(float& mainLeft, float& mainRight, float& nose) const {
    mainLeft = mLeftWheelData.maxLoad;
    mainRight = mRightWheelData.maxLoad;
    nose = mNoseWheelData.maxLoad;
}

void UniversalWheelLandingGear::SetWheelBrakes(float left, float right) {
    // Brake commands are 0..1; anything else (or not a number) is held to that range.
    const auto command = [](float c) { return std::isfinite(c) ? Mathf::Clamp01(c) : 0.0f; };
    if (UniversalWheel* w = LeftMainGearWheelCollider.get()) w->axisBrake = MaxBrakeTorque * command(left);
    if (UniversalWheel* w = RightMainGearWheelCollider.get()) w->axisBrake = MaxBrakeTorque * command(right);
}

void UniversalWheelLandingGear::SetRunwayCenterline(engine::Transform* centerline) {
    // With null, the samples fall back to world coordinates, so distances are then measured from
    // the world's own axis.
    mRunwayCenterline.Reset(centerline);
}

void UniversalWheelLandingGear::SetNosewheelSteering(float value) {
    if (UniversalWheel* w = NoseWheelCollider.get()) {
        // The input is a share of the largest deflection: 0.5 with the default 5 degrees turns the
        // wheel 2.5 degrees. Input that is not finite centres it.
        const float deflection = std::isfinite(value) ? MaxNosewheelDeflectionDeg * value : 0.0f;
        engine::Transform& t = w->transform();
        // The same angle again, on a wheel still turned as it was left, would change
        // nothing but mark the wheel moved (for the physics scene to check again).
        if (std::bit_cast<std::uint32_t>(deflection) == std::bit_cast<std::uint32_t>(mNosewheelDeflection) &&
            std::bit_cast<std::array<std::uint32_t, 4>>(t.localRotation()) ==
                std::bit_cast<std::array<std::uint32_t, 4>>(mNosewheelRotation))
            return;
        t.SetLocalEulerAngles({0.0f, deflection, 0.0f});
        mNosewheelDeflection = deflection;
        // Read back from the transform instead of computed, because the comparison above needs the
        // exact bits the transform holds.
        mNosewheelRotation = t.localRotation();
    }
}

void UniversalWheelLandingGear::Simulate(Vector3 airflowDirection, float dynamicPressure, float airspeed) {
    SimulateGear(airflowDirection, dynamicPressure, airspeed);
}

void UniversalWheelLandingGear::InitParticleEffects(const ParticleFX::WheelParticleEffects& effects) {
    // A wheel with no template keeps the effect it already had. The stationary choice is shared by
    // all three wheels.
    if (const engine::Object* t = effects.leftMainWheel.get())
        mLeftWheelData.SetParticleEffect(*t, effects.isStationary);
    if (const engine::Object* t = effects.rightMainWheel.get())
        mRightWheelData.SetParticleEffect(*t, effects.isStationary);
    if (const engine::Object* t = effects.noseWheel.get()) mNoseWheelData.SetParticleEffect(*t, effects.isStationary);
}

std::vector<UniversalWheelLandingGear::ParticleAction> UniversalWheelLandingGear::GetNewParticleActions() {
    std::vector<ParticleAction> out;
    // Swapping with an empty list hands over the records without copying them and leaves the queue
    // empty, so each record is delivered once.
    out.swap(mNewParticleActions);
    return out;
}

void UniversalWheelLandingGear::SimulateGear(Vector3 airflowDirection, float dynamicPressure, float airspeed) {
    // Must run first: it moves the wheels to their pivots while the legs extend and sets the
    // extensions and DragArea that the drag below reads.
    UpdateGearAndChutePositions(airflowDirection, airspeed, false);

    const bool deployed = mGear.Deployed();
    if (deployed) {
        engine::Transform* centerline = mRunwayCenterline.get();
        // The offsets have the sign of the wheel's side, so all three wheels measure the distance
        // of the same vehicle centre line.
        if (UniversalWheel* w = LeftMainGearWheelCollider.get())
            mLeftWheelData.Sample(*w, centerline, -kMainGearOffset, mNewParticleActions);
        if (UniversalWheel* w = RightMainGearWheelCollider.get())
            mRightWheelData.Sample(*w, centerline, kMainGearOffset, mNewParticleActions);
        if (UniversalWheel* w = NoseWheelCollider.get())
            mNoseWheelData.Sample(*w, centerline, 0.0f, mNewParticleActions);
    }
    // The contact flags follow each wheel's ground contact of this step.
    const auto contact = [deployed](const engine::Handle<UniversalWheel>& w) {
        return deployed && w && w->HasContact();
    };
    mGearContactML = contact(LeftMainGearWheelCollider);
    mGearContactMR = contact(RightMainGearWheelCollider);
    mGearContactN = contact(NoseWheelCollider);

    // Unlike the contact flags, weightOnWheel remains set through a bounce, so the events below
    // are raised once and not at each new contact.
    if (mLeftWheelData.weightOnWheel || mRightWheelData.weightOnWheel) {
        if (!mWOW) {
            // The flag is set before the event is raised, so a listener that asks WOW already gets
            // true.
            mWOW = true;
            mMainGearTouchdown.Raise(this);
        }
    }
    if (mNoseWheelData.weightOnWheel) {
        // If the nose touches first, the main gear event is raised here, ahead of the nose event.
        // Listeners therefore never receive the nose event before the main one.
        if (!mWOW) {
            mWOW = true;
            mMainGearTouchdown.Raise(this);
        }
        if (!mWONG) {
            mWONG = true;
            mNoseGearTouchdown.Raise(this);
        }
        if (!mWheelsStopped) {
            // Stopped means no wheel turns and none slides over the ground: locked
            // wheels of a vehicle still moving do not count.
            float spin = 0.0f;
            float ground = 0.0f;
            for (const auto* h : {&NoseWheelCollider, &LeftMainGearWheelCollider, &RightMainGearWheelCollider}) {
                if (const UniversalWheel* w = h->get()) {
                    spin += std::fabs(w->RPM());
                    ground += w->GroundRPM();
                }
            }
            // The limits apply to the sums over the wheels: three wheels turning at 0.4 each make
            // 1.2 and do not count as stopped. This is tested only once the nose wheel has
            // touched.
            if (spin < 1.0f && ground < 1.0f) {
                mWheelsStopped = true;
                mWheelsStop.Raise(this);
            }
        }
    }

    // Looks again in case the body was not there yet in Awake.
    if (!mRigidbody) mRigidbody = object().GetComponent<engine::Rigidbody>();
    engine::Rigidbody* body = mRigidbody.get();
    if (!body) return;
    const Vector3 f = airflowDirection * dynamicPressure;
    // One force that is not finite would spoil the body's sums and with them its motion, so the
    // whole drag is left out for this step.
    if (!IsFinite(f)) return;
    const auto drag = [&](const engine::Handle<engine::Transform>& pivot, float area, float extension) {
        // A stowed leg has no drag: its force and moment would be zeros, which leave
        // the body's sums as they are.
        const float share = Mathf::Clamp01(3.0f * extension);
        if (share == 0.0f) return;
        // Applied at the pivot and not at the centre of mass, so the drag also turns the vehicle.
        if (const engine::Transform* p = pivot.get()) body->AddForceAtPosition(f * (area * share), p->position());
    };
    drag(NoseGearPivot, 1.5f, mNoseExtension);
    drag(LeftMainGearPivot, 2.0f, mLeftExtension);
    drag(RightMainGearPivot, 2.0f, mRightExtension);
    // DragArea is zero before deployment and after jettison, so this acts only while an opening or
    // open canopy is attached.
    if (const engine::Transform* mount = ChuteMount.get(); mount && mChute.DragArea > 0.0f)
        body->AddForceAtPosition(f * mChute.DragArea, mount->position());
}

void UniversalWheelLandingGear::UpdateGearAndChutePositions(Vector3 airflowDirection, float airspeed, bool replay) {
    const float t = KorvTime::SimulatedTime();

    // ---- Legs ----
    if (mGear.Deployed()) {
        // Once locked, a live step has nothing left to move. A replay works everything out again,
        // since its time may have gone back to a half-extended leg.
        if (!(mGear.mDownAndLocked && !replay)) {
            ShowWheels(true);
            const float s = t - mGear.DeploymentTime();
            mNoseExtension = Extension(s, NoseDelay, NoseDuration);
            mLeftExtension = Extension(s, LeftDelay, LeftDuration);
            mRightExtension = Extension(s, RightDelay, RightDuration);
            SetLegPositions();
            const auto toPivot = [](const engine::Handle<UniversalWheel>& wheel,
                                    const engine::Handle<engine::Transform>& pivot) {
                if (wheel && pivot) wheel->transform().SetPosition(pivot->position());
            };
            toPivot(NoseWheelCollider, NoseGearPivot);
            toPivot(LeftMainGearWheelCollider, LeftMainGearPivot);
            toPivot(RightMainGearWheelCollider, RightMainGearPivot);
            // The exact comparison works because Extension returns exactly 1 at the end of travel.
            // With the default settings the left leg is last, at 0.07 + 1.8 = 1.87 s after
            // deployment.
            if (mNoseExtension == 1.0f && mLeftExtension == 1.0f && mRightExtension == 1.0f) {
                mGear.mDownAndLocked = true;
                if (!replay) Log::Message("Gear down and locked");
            }
        }
    } else if (replay) {
        // Only a replay needs this, as it can step back from a deployed gear to a stowed one; in
        // live flight Start has already stowed it.
        ShowWheels(false);
        mNoseExtension = mLeftExtension = mRightExtension = 0.0f;
        SetLegPositions();
    }

    // ---- Canopy ----
    engine::Transform* canopy = mChuteTransform.get();
    KORV::ChuteBehaviour* chute = ChuteBehaviour.get();
    if (!mChute.Deployed()) {
        // (A replay may come back to before the deployment.)
        mChute.DragArea = 0.0f;
        if (canopy) SetShown(canopy, false);
        return;
    }
    if (!mChute.Jettisoned()) {
        if (canopy) SetShown(canopy, true);
        const float s = t - mChute.DeploymentTime();
        // The canopy goes through pilot, reefed opening, reefed hold, full opening and open. With
        // the defaults these begin at 0, 1, 2, 5.5 and 6.5 s after deployment.
        const float P = PilotDuration;
        const float R = OpenReefedDuration;
        const float S = StayReefedDuration;
        const float F = OpenFullDuration;
        float reef = 0.0f;
        float open = 0.0f;
        float radius = 0.0f;
        // In the pilot phase all three values stay 0, so the canopy is shown but has no drag yet.
        if (s < P) {
        } else if (s < P + R) {
            reef = (s - P) / R;
            radius = 0.4f * ChuteRadius * reef;
        } else if (s < P + R + S) {
            reef = 1.0f;
            radius = 0.4f * ChuteRadius;
        } else if (s < P + R + S + F) {
            reef = 1.0f;
            open = (s - P - R - S) / F;
            // Grows from the reefed 0.4 of the radius to the whole. At 6 s with the defaults, open
            // is 0.5 and the radius 0.7 * 4.15 = 2.905, which continues without a jump from the
            // phase before.
            radius = (0.4f + 0.6f * open) * ChuteRadius;
        } else {
            reef = 1.0f;
            open = 1.0f;
            radius = ChuteRadius;
        }
        // The area follows the square of the radius, so the reefed canopy has only 0.16 of the
        // full drag area.
        mChute.DragArea = Mathf::PI * radius * radius;
        if (chute) {
            chute->reef = reef;
            chute->open = open;
            chute->keas = 2.0f * airspeed;
            chute->jett = 0.0f;
        }
        if (canopy) {
            // An airflow of zero length gives no direction to point along, so the canopy then
            // keeps its last rotation.
            if (IsFinite(airflowDirection) && airflowDirection.sqrMagnitude() > 0.0f) {
                // Smooth noise over slowed time makes the canopy roll gently about the airflow. It
                // depends only on the simulated time, so a replay shows the same roll.
                const float n = Mathf::PerlinNoise(t * 0.1f, 0.0f);
                canopy->SetRotation(Quaternion::AngleAxis(360.0f * n, airflowDirection) *
                                    Quaternion::LookRotation(-airflowDirection, Vector3::up()));
            }
            engine::Transform* mount = ChuteMount.get();
            // Attaches the canopy when it first appears, and again when a replay returns from
            // after the jettison, where it was detached.
            if (mount && canopy->parent() != mount) {
                canopy->SetParent(mount, true);
                canopy->SetLocalPosition(Vector3::zero());
            }
        }
        return;
    }

    // Jettisoned: the canopy falls away and drifts with the wind.
    mChute.DragArea = 0.0f;
    if (!canopy) return;
    // Detached first, or the canopy would still be carried by the vehicle while it drifts.
    if (canopy->parent()) canopy->SetParent(nullptr, true);
    const float sinceJettison = t - mChute.JettisonTime();
    const engine::Rigidbody* body = mRigidbody.get();
    Vector3 v = body ? body->velocity() : Vector3::zero();
    if (IsFinite(airflowDirection))
        v = Vector3::Lerp(v, v + airflowDirection * airspeed, Mathf::Clamp01(sinceJettison));
    const float step = engine::Time::fixedDeltaTime();
    const Vector3 move = Vector3{v.x, -1.5f, v.z} * step;
    if (IsFinite(move)) canopy->SetPosition(canopy->position() + move);
    const Vector3 e = canopy->eulerAngles();
    // The power is the weight of the present rotation, so the approach to a pitch of 90 degrees
    // hardly depends on the step length: after one second about 0.4 of the difference is left,
    // however many steps made it up.
    canopy->SetRotation(Quaternion::Lerp(Quaternion::Euler(90.0f, e.y, e.z), canopy->rotation(), std::pow(0.4f, step)));
    if (chute) chute->jett = sinceJettison * 0.1f;
}

// ---------------------------------------------------------------- JSON

void to_json(Json& j, const UniversalWheelLandingGear::ParticleAction& v) {
    // The type is written as its number, so the enum's values are part of the replay file format
    // and must not be renumbered.
    j = Json{{"type", static_cast<int>(v.type)},
             {"wheelDataIndex", v.wheelDataIndex},
             {"value", Json{{"x", v.value.x}, {"y", v.value.y}, {"z", v.value.z}, {"w", v.value.w}}}};
}

void from_json(const Json& j, UniversalWheelLandingGear::ParticleAction& v) {
    const int type = j.at("type").get<int>();
    // Checked before the cast, so a number without an enumerator never becomes a Type. The wheel
    // index is taken as read, because Perform checks it when the action is run.
    if (type < 0 || type > 5) throw std::out_of_range("ParticleAction type out of range: " + std::to_string(type));
    v.type = static_cast<UniversalWheelLandingGear::ParticleAction::Type>(type);
    v.wheelDataIndex = j.at("wheelDataIndex").get<int>();
    const Json& value = j.at("value");
    v.value = Vector4(value.at("x").get<float>(), value.at("y").get<float>(), value.at("z").get<float>(),
                      value.at("w").get<float>());
}

}  // namespace KORV
