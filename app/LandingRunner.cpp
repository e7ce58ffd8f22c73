#include "app/LandingRunner.h"
#include "flight/records/Units.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "cockpit/AudioSourcesBehaviour.h"
#include "cockpit/HudBehaviour.h"
#include "cockpit/HudSymbology.h"
#include "cockpit/MultifunctionDisplayPng.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Files.h"
#include "engine/data/Gzip.h"
#include "engine/data/Json.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/guidance/HAC.h"
#include "flight/gear/ILandingGear.h"
#include "flight/guidance/Navigation.h"
#include "flight/gear/OrbiterGearSetup.h"
#include "orbiter/OrbiterImplementation.h"
#include "app/OrbiterVehicle.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/records/StepOrder.h"
#include "flight/records/Airframe.h"

namespace app {

namespace {

using engine::Vector3;
using KORV::OrbiterImplementation;

constexpr float kM2Ft = KORV::Units::FeetPerMetre;
constexpr float kMs2Kts = KORV::Units::KnotsPerMetrePerSecond;
constexpr float kNewtonsToLbs = KORV::Units::PoundsPerNewton;
constexpr float kNotScheduled = 1e9f;
constexpr int kOrbiterLayer = KORV::Airframe::Layer;

// Reports contacts of the orbiter's structure to the driver.
class StructureContacts : public engine::Component {
public:
    std::function<void(const engine::Collision&)> onCollision;
    void OnCollisionEnter(const engine::Collision& c) override {
        if (onCollision) onCollision(c);
    }
};

// Stands in for the landing scene controller: sets the clock, builds the
// navigation and the score, feeds the pilot channels every physics step before
// the vehicle's own step, fills the score from the gear events and ends the
// flight when the score is due.
class LandingDriver : public engine::Component {
public:
    int executionOrder() const override { return KORV::StepOrder::Driver; }

    LandingOptions options;
    OrbiterImplementation* orbiter = nullptr;
    engine::Transform* runway = nullptr;
    engine::Transform* radarReference = nullptr;
    KORV::HudBehaviour* hud = nullptr;
    std::vector<KORV::UniversalWheel*> wheels;  // left main, right main, nose
    LandingResult* result = nullptr;
    std::function<void(const std::string&)> print;

    void Awake() override {
        mCachedFixedDelta = engine::Time::fixedDeltaTime();
        engine::Time::SetFixedDeltaTime(KORV::StepOrder::FixedDeltaTime);
    }

    void OnDestroy() override { engine::Time::SetFixedDeltaTime(mCachedFixedDelta); }

    void Start() override {
        const SiteInfo& site = GetSiteInfo(options.site);
        result->score = Score();
        result->score.Data->hacTurnAngle = TurnAngle();

        std::tm start{};
        start.tm_year = 2011 - 1900;
        start.tm_mon = 6;
        start.tm_mday = 21;
        start.tm_hour = 12;
        const auto startTime = std::chrono::system_clock::from_time_t(timegm(&start));

        const KORV::HAC& hac = options.rightSide ? KORV::HAC::NominalRight : KORV::HAC::NominalLeft;
        auto nav = std::make_shared<KORV::Navigation>(hac, TurnAngle(), engine::Handle<engine::Transform>(radarReference),
                                                      runway->worldToLocalMatrix(), startTime, site.latitude,
                                                      site.longitude, result->score.Data);
        nav->shortApproach = options.approach == ApproachKind::Short;
        orbiter->InitializeFlight(nav);

        auto autopilot = std::make_shared<KORV::AutoPilotConfiguration>();
        autopilot->FullAutoland = !options.script.has_value();
        orbiter->InputChannels().AutoPilot = autopilot;
        mWind = std::make_shared<KORV::WindParameters>();
        mWind->Direction = options.windDirection;
        mWind->Speed = options.windSpeed;
        mWind->Gust = options.gust;
        mWind->Turbulence = options.turbulence;
        orbiter->InputChannels().Wind = mWind;

        KORV::ILandingGear* gear = orbiter->LandingGear();
        gear->SetRunwayCenterline(runway);
        gear->MainGearTouchdown().Add([this](KORV::ILandingGear*) { OnMainGearTouchdown(); });
        gear->NoseGearTouchdown().Add([this](KORV::ILandingGear*) { OnNoseGearTouchdown(); });
        gear->WheelsStop().Add([this](KORV::ILandingGear*) { OnWheelsStop(); });

        if (!wheels.empty() && wheels[0]) mRememberedFriction = wheels[0]->forwardFrictionCoef;
        for (KORV::UniversalWheel* w : wheels)
            if (w) w->forwardFrictionCoef = 0.0f;
    }

    void FixedUpdate() override {
        if (orbiter->state() == OrbiterImplementation::State::SIMULATION_RUNNING) WritePilotChannels();
        orbiter->InputChannels().Wind = mWind;
        orbiter->Simulate();
        if (mCheckingReplay) CheckReplayPosition();
    }

    // Plays the flight's replay from its first frame to its end, checking that every
    // recorded frame puts the vehicle exactly on its recorded pose.
    void PlayReplay(engine::World& world) {
        orbiter->ChangeState(OrbiterImplementation::State::REPLAY_RUNNING);
        orbiter->SetReplayFrame(0);
        const std::vector<KORV::Replay::ReplayFrame>& frames = orbiter->ReplayFrames();
        mCheckingReplay = true;
        CheckReplayPosition();
        const int maxFrames = static_cast<int>(frames.size()) * orbiter->ReplayInterval() + 1000;
        world.RunUntil([&] { return orbiter->state() != OrbiterImplementation::State::REPLAY_RUNNING; }, maxFrames);
        mCheckingReplay = false;
        const size_t playable = frames.size() < 2 ? 0 : frames.size() - 1;
        result->replayReproduced = mReplayMismatch < 0 && mReplayChecked == playable &&
                                   orbiter->state() == OrbiterImplementation::State::REPLAY_PAUSED;
        if (mReplayMismatch >= 0)
            Print(engine::Format(engine::Culture::Invariant(),
                                 "the replay does not reproduce the recorded pose of frame {0}", mReplayMismatch));
        else if (result->replayReproduced)
            Print(engine::Format(engine::Culture::Invariant(), "replay: {0} frames played back on their recorded poses",
                                 static_cast<int>(frames.size())));
    }

    void Update() override {
        if (mEnded) return;
        const float t = KORV::KorvTime::SimulatedTime();
        const KORV::OutputChannels& out = orbiter->OutputChannels();
        if (!mPhaseSeen || out.TaemPhase != mPhase) {
            mPhaseSeen = true;
            mPhase = out.TaemPhase;
            Print(engine::Format(engine::Culture::Invariant(), "{0:0.00} s  phase {1}  altitude {2:0} ft  {3:0} KEAS  glideslope error {4:0} ft",
                                            t, std::string(KORV::ToString(mPhase)), out.AltitudeFt,
                                            out.EquivalentAirspeedKts, out.GlideslopeError));
            mPendingPictures.push_back(KORV::ToString(mPhase));
        }
        for (const std::string& moment : mPendingPictures) Pictures(moment);
        mPendingPictures.clear();
        if (t >= mNextTraceTime) {
            mNextTraceTime = t + 0.1f;
            TraceRow row;
            row.time = t;
            const Vector3 p = runway->InverseTransformPoint(orbiter->transform().position()) * kM2Ft;
            row.x = p.x;
            row.y = p.y;
            row.z = p.z;
            row.roll = out.Attitude.roll;
            row.pitch = out.Attitude.pitch;
            row.heading = out.Attitude.heading;
            row.keas = out.EquivalentAirspeedKts;
            row.altitudeFt = out.AltitudeFt;
            row.phase = out.TaemPhase;
            row.elevonDeg = 0.5f * (out.LeftElevonDeflection + out.RightElevonDeflection);
            row.speedbrakeDeg = 0.5f * (out.LeftRudderDeflection - out.RightRudderDeflection);
            result->trace.push_back(row);
        }
        if (mShowScoreTime < t) {
            mShowScoreTime = kNotScheduled;
            EndFlight();
        }
    }

    bool ended() const { return mEnded; }

    // Pictures of the cockpit displays at a moment of the flight, when asked for.
    void Pictures(const std::string& moment) {
        if (options.hudPngDir.empty() && options.cockpitPngDir.empty()) return;
        char stem[96];
        std::snprintf(stem, sizeof stem, "%07.2f_%s", static_cast<double>(KORV::KorvTime::SimulatedTime()), moment.c_str());
        std::string error;
        if (!options.hudPngDir.empty() && hud) {
            std::filesystem::create_directories(options.hudPngDir);
            if (!KORV::WriteHudPng(*hud, (std::filesystem::path(options.hudPngDir) / ("hud_" + std::string(stem) + ".png")).string(), &error))
                engine::Log::Warning("HUD picture not written: " + error);
        }
        if (!options.cockpitPngDir.empty()) {
            if (!KORV::WriteCockpitPngs(orbiter->CollectPrimaryFlightDisplay(), options.cockpitPngDir, stem, &error))
                engine::Log::Warning("Cockpit pictures not written: " + error);
        }
    }

    // Structure contact: any contact of the airframe with the world is a crash.
    void OnStructureContact(const engine::Collision& c) {
        if (mCrashed) return;
        mCrashed = true;
        engine::Object* other = c.collider ? &c.collider.get()->object() : c.object();
        const bool terrain = other && other->CompareTag("Terrain");
        std::string part;
        for (const engine::ContactPoint& p : c.contacts)
            if (p.thisCollider) {
                part = p.thisCollider.get()->object().name();
                break;
            }
        Print("Crash" + std::string(terrain ? " (terrain)" : "") + (part.empty() ? "" : ": " + part));
        if (terrain) {
            result->score.Data->groundCollision = true;
            ShowScoreIn(2.0f);
        } else {
            result->score.Data->objectCollision = true;
            ShowScoreIn(0.5f);
        }
        if (orbiter->TouchdownTime() == 0.0f) orbiter->SetTouchdownTime(KORV::KorvTime::SimulatedTime());
        if (engine::Rigidbody* body = orbiter->Rigidbody())
            body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }

private:
    void CheckReplayPosition() {
        const int position = orbiter->ReplayFrame();
        if (position % orbiter->ReplayInterval() != 0 || position == mLastReplayChecked) return;
        const std::vector<KORV::Replay::ReplayFrame>& frames = orbiter->ReplayFrames();
        const size_t index = static_cast<size_t>(position / orbiter->ReplayInterval());
        if (position < 0 || index >= frames.size()) return;
        mLastReplayChecked = position;
        ++mReplayChecked;
        const KORV::Replay::VehicleConfiguration& v = frames[index].vehicleConfig;
        const bool same = orbiter->transform().position() == v.VehiclePosition &&
                          orbiter->Rigidbody()->position() == v.VehiclePosition &&
                          engine::Quaternion::Angle(orbiter->transform().rotation(), v.VehicleRotation) < 0.01f;
        if (!same && mReplayMismatch < 0) mReplayMismatch = static_cast<int>(index);
    }

    float TurnAngle() const {
        return options.approach == ApproachKind::StraightIn ? 0.0f : options.turnAngle;
    }

    void Print(const std::string& line) {
        result->events.push_back(line);
        if (print) print(line);
    }

    void ShowScoreIn(float seconds) {
        mShowScoreTime = std::min(mShowScoreTime, KORV::KorvTime::SimulatedTime() + seconds);
    }

    void WritePilotChannels() {
        KORV::InputChannels& in = orbiter->InputChannels();
        float trigger = 0.0f;
        if (options.script) {
            const InputStep& s = options.script->At(KORV::KorvTime::SimulatedTime());
            // Stick forward is nose down: the invert-Y user setting is on by default.
            in.Pitch = -s.stickY;
            in.Roll = s.stickX;
            in.Yaw = in.Roll;
            in.Speedbrake = s.trigger;
            trigger = s.trigger;
            PressButtons(s.buttons);
        }
        // Wheel brakes: full command, friction from the trigger on the main wheels.
        KORV::ILandingGear* gear = orbiter->LandingGear();
        gear->SetWheelBrakes(1.0f, 1.0f);
        const float eas = orbiter->OutputChannels().EquivalentAirspeedKts;
        if (eas <= 100.0f) mFrictionMultiplier = 6.0f + (100.0f - eas) * 0.1f;
        for (size_t i = 0; i < 2 && i < wheels.size(); ++i)
            if (wheels[i])
                wheels[i]->forwardFrictionCoef = std::max(mRememberedFriction, mFrictionMultiplier * trigger * 0.75f);
    }

    void PressButtons(const std::vector<int>& held) {
        auto isHeld = [&](int b) { return std::find(held.begin(), held.end(), b) != held.end(); };
        KORV::ILandingGear* gear = orbiter->LandingGear();
        if (isHeld(3) && !mGearArmed) {
            mGearArmed = true;
            gear->ArmGear();
        }
        if (isHeld(2) && mGearArmed && !mGearDeployed && orbiter->OutputChannels().EquivalentAirspeedKts < 350.0f) {
            mGearDeployed = true;
            gear->DeployGear();
        }
        if (isHeld(1) && !mChuteArmed) {
            mChuteArmed = true;
            gear->ArmChute();
        }
        if (isHeld(0) && mChuteArmed && !mChuteDeployed) {
            mChuteDeployed = true;
            gear->DeployChute();
        }
        if (isHeld(4) && mChuteDeployed && !mChuteJettisoned) {
            mChuteJettisoned = true;
            gear->JettisonChute();
        }
    }

    void OnMainGearTouchdown() {
        const engine::Rigidbody* body = orbiter->Rigidbody();
        const Vector3 v = body->velocity();
        const Vector3 p = runway->InverseTransformPoint(body->position());
        Score::MaingearTouchdown& m = result->score.MaingearTouchdownDetails;
        m.VerticalSpeed = -v.y * kM2Ft;
        m.Airspeed = orbiter->OutputChannels().EquivalentAirspeedKts;
        m.Groundspeed = std::sqrt(v.x * v.x + v.z * v.z) * kMs2Kts;
        m.DistanceToTouchdownZone = p.z * kM2Ft + 4900.0f;
        m.DistanceToCenterline = p.x * kM2Ft;
        const float t = KORV::KorvTime::SimulatedTime();
        orbiter->SetTouchdownTime(t);
        result->mainGearTouchdown = true;
        result->touchdownTime = t;
        mPendingPictures.push_back("touchdown");
        Print(engine::Format(engine::Culture::Invariant(), "{0:0.00} s  main gear touchdown: sink {1:0.0} ft/s, {2:0} KEAS, {3:0} ft from the zone, {4:0.0} ft off the centre line",
                                        t, m.VerticalSpeed, m.Airspeed, m.DistanceToTouchdownZone, m.DistanceToCenterline));
    }

    void OnNoseGearTouchdown() {
        for (KORV::UniversalWheel* w : wheels)
            if (w) w->forwardFrictionCoef = mRememberedFriction;
        Score::NosegearTouchdown& n = result->score.NosegearTouchdownDetails;
        n.Airsped = orbiter->OutputChannels().EquivalentAirspeedKts;
        n.SlapdownPitchRate = -orbiter->Rigidbody()->angularVelocity().x * 57.29578f;
        n.MaximumDistanceToCenterline = orbiter->LandingGear()->MaxDistanceToCenterline() * kM2Ft;
        Print(engine::Format(engine::Culture::Invariant(), "{0:0.00} s  nose gear touchdown: {1:0} KEAS, slapdown {2:0.0} deg/s",
                                        KORV::KorvTime::SimulatedTime(), n.Airsped, n.SlapdownPitchRate));
    }

    void OnWheelsStop() {
        const float t = KORV::KorvTime::SimulatedTime();
        result->wheelsStopped = true;
        result->wheelsStopTime = t;
        Print(engine::Format(engine::Culture::Invariant(), "{0:0.00} s  wheels stop", t));
        mPendingPictures.push_back("wheels_stop");
        if (!result->score.Data->groundCollision && !result->score.Data->objectCollision) ShowScoreIn(1.125f);
    }

    void EndFlight() {
        mEnded = true;
        orbiter->ChangeState(OrbiterImplementation::State::SIMULATION_ENDED);
        float left = 0.0f, right = 0.0f, nose = 0.0f;
        orbiter->LandingGear()->GetMaxGearLoad(left, right, nose);
        result->score.MaximumGearLoad.MainLeft = left * kNewtonsToLbs;
        result->score.MaximumGearLoad.MainRight = right * kNewtonsToLbs;
        result->score.MaximumGearLoad.Nose = nose * kNewtonsToLbs;
        result->score.ComputeScore();
        result->message = result->score.Message();
        result->finished = true;
        result->endTime = KORV::KorvTime::SimulatedTime();
    }

    float mCachedFixedDelta = 0.02f;
    std::shared_ptr<KORV::WindParameters> mWind;
    float mShowScoreTime = kNotScheduled;
    float mRememberedFriction = 1.0f;
    float mFrictionMultiplier = 6.0f;
    float mNextTraceTime = 0.0f;
    std::vector<std::string> mPendingPictures;  // moments whose pictures the next frame takes
    bool mPhaseSeen = false;
    KORV::TAEM_PHASE mPhase = KORV::TAEM_PHASE::STURN;
    bool mEnded = false;
    bool mCrashed = false;
    bool mGearArmed = false, mGearDeployed = false;
    bool mChuteArmed = false, mChuteDeployed = false, mChuteJettisoned = false;
    bool mCheckingReplay = false;
    int mLastReplayChecked = -1;
    size_t mReplayChecked = 0;
    int mReplayMismatch = -1;
};

// The replay as a gzip-compressed JSON object {"replayMetadata", "replayData"}, the
// members of a replay file that the flight itself knows.
void WriteReplay(const std::filesystem::path& folder, const KORV::Replay::ReplayMetadata& metadata,
                 const std::vector<KORV::Replay::ReplayFrame>& frames) {
    engine::Json j = engine::Json::object();
    j["replayMetadata"] = engine::ToJson(metadata);
    j["replayData"] = engine::ToJson(frames);
    std::filesystem::create_directories(folder);
    engine::WriteFileAtomically(folder / "replay.json.gz", engine::GzipCompress(engine::DumpJson(j)));
}

const char* GradeName(Score::Grade g) {
    switch (g) {
        case Score::Grade::CRASH: return "CRASH";
        case Score::Grade::CRASH_LANDING: return "CRASH_LANDING";
        case Score::Grade::HARD_LANDING: return "HARD_LANDING";
        case Score::Grade::SAFE_LANDING: return "SAFE_LANDING";
        case Score::Grade::GOOD_LANDING: return "GOOD_LANDING";
        case Score::Grade::PERFECT_LANDING: return "PERFECT_LANDING";
    }
    return "?";
}

}  // namespace

LandingResult FlyLanding(const LandingOptions& options, const std::function<void(const std::string&)>& print) {
    const auto wallStart = std::chrono::steady_clock::now();
    LandingResult result;
    engine::Random::InitState(static_cast<int>(options.randomStart));

    engine::World world;
    engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    const SiteInfo& site = GetSiteInfo(options.site);

    LandingDriver* driver = nullptr;
    {
        auto batch = world.DeferActivation();

        engine::Object& runwayObject = world.CreateObject("Runway");
        runwayObject.transform().SetPositionAndRotation({0.0f, site.elevationM, 0.0f},
                                                        engine::Quaternion::Euler(0.0f, site.runwayHeadingDeg, 0.0f));

        engine::Object& ground = world.CreateObject("Ground");
        ground.SetTag("Terrain");
        ground.transform().SetPosition({0.0f, site.elevationM, 0.0f});
        // A flat mesh rather than an infinite plane: exact normals for the wheel
        // rays, and a flat bound, so the airframe is tested against the ground only
        // once it is down near it.
        constexpr float kGroundHalfSize = 60000.0f;  // metres, beyond the approach start
        ground.AddComponent<engine::MeshCollider>().SetMesh({{-kGroundHalfSize, 0.0f, -kGroundHalfSize},
                                                             {-kGroundHalfSize, 0.0f, kGroundHalfSize},
                                                             {kGroundHalfSize, 0.0f, kGroundHalfSize},
                                                             {kGroundHalfSize, 0.0f, -kGroundHalfSize}},
                                                            {0, 1, 2, 0, 2, 3});

        const KORV::OrbiterVehicle vehicle = KORV::BuildOrbiterVehicle(world, true, 1 << 0);
        engine::Object& orbiterObject = *vehicle.object;
        const KORV::OrbiterGear& gear = vehicle.gear;
        auto& contacts = orbiterObject.AddComponent<StructureContacts>();

        // Airframe colliders on their own layer, clear of the ground on the
        // extended gear up to about 15 degrees of pitch (tail) and 20 of roll.
        engine::Object& structure = world.CreateObject("StructureColliders", &orbiterObject.transform());
        structure.SetLayer(kOrbiterLayer);
        auto addBox = [&](const char* name, Vector3 center, Vector3 size, float rollDeg) {
            engine::Object& part = world.CreateObject(name, &structure.transform());
            part.SetLayer(kOrbiterLayer);
            part.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, rollDeg));
            auto& box = part.AddComponent<engine::BoxCollider>();
            box.SetCenter(center);
            box.SetSize(size);
        };
        addBox("ForwardFuselage", {0.0f, 0.7f, 6.0f}, {5.0f, 5.0f, 24.0f}, 0.0f);
        addBox("AftFuselage", {0.0f, 2.0f, -10.0f}, {5.0f, 5.2f, 8.0f}, 0.0f);
        // Each wing from the body side to the tip, raised by the 3.5 degree dihedral.
        addBox("RightWing", {7.0f, -0.7f, -4.0f}, {9.0f, 1.0f, 12.0f}, 3.5f);
        addBox("LeftWing", {-7.0f, -0.7f, -4.0f}, {9.0f, 1.0f, 12.0f}, -3.5f);

        engine::Object& driverObject = world.CreateObject("LandingDriver");
        driver = &driverObject.AddComponent<LandingDriver>();
        driver->options = options;
        driver->orbiter = vehicle.orbiter;
        driver->runway = &runwayObject.transform();
        driver->radarReference = vehicle.radarReference;
        driver->hud = vehicle.hud;
        driver->wheels = {gear.leftMainWheel, gear.rightMainWheel, gear.noseWheel};
        // Touchdown effects for the runway's surface: sand on the lakebed, spray on concrete.
        gear.gear->InitParticleEffects(options.site == Site::WhiteSands ? gear.effects.TouchdownOnSand
                                                                        : gear.effects.TouchdownOnConcrete);
        driver->result = &result;
        driver->print = print;
        contacts.onCollision = [driver](const engine::Collision& c) { driver->OnStructureContact(c); };
    }

    const double limit = options.maxSeconds;
    world.RunUntil([&] { return driver->ended() || engine::Time::fixedTime() > limit; }, 1 << 30);
    // The flight alone: the replay check and the pictures are not part of it.
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.timedOut = !driver->ended();
    if (!result.finished) result.endTime = KORV::KorvTime::SimulatedTime();

    if (options.writeReplay && driver->ended()) {
        driver->PlayReplay(world);
        result.replayFrames = driver->orbiter->ReplayFrames();
        result.replayMetadata = driver->orbiter->ReplayMetadata();
        if (!options.outputDir.empty()) {
            try {
                WriteReplay(options.outputDir, result.replayMetadata, result.replayFrames);
            } catch (const std::exception& e) {
                result.replayError = e.what();
                if (print) print(std::string("cannot write the replay: ") + e.what());
            }
        }
    }

    if (result.finished) {
        const Score& s = result.score;
        if (print) {
            print(engine::Format(engine::Culture::Invariant(), "grade {0}  score {1:#,##0}", std::string(GradeName(s.Grading)), s.NumericalScore));
            print(engine::Format(engine::Culture::Invariant(), 
                "touchdown: sink {0:0.0} ft/s, {1:0} KEAS, groundspeed {2:0} kt, {3:0} ft from the zone, {4:0.0} ft off the centre line",
                s.MaingearTouchdownDetails.VerticalSpeed, s.MaingearTouchdownDetails.Airspeed,
                s.MaingearTouchdownDetails.Groundspeed, s.MaingearTouchdownDetails.DistanceToTouchdownZone,
                s.MaingearTouchdownDetails.DistanceToCenterline));
            print(engine::Format(engine::Culture::Invariant(), "maximum gear loads: left {0:#,##0} lb, right {1:#,##0} lb, nose {2:#,##0} lb",
                                 s.MaximumGearLoad.MainLeft, s.MaximumGearLoad.MainRight, s.MaximumGearLoad.Nose));
            print(result.message);
        }
    } else if (print) {
        print(engine::Format(engine::Culture::Invariant(), "the flight did not end within {0:0} s of simulated time", options.maxSeconds));
    }
    return result;
}

std::string TraceCsv(const std::vector<TraceRow>& trace) {
    std::ostringstream out;
    out << "time,x_ft,y_ft,z_ft,roll_deg,pitch_deg,heading_deg,keas,altitude_ft,elevon_deg,speedbrake_deg,phase\n";
    char line[256];
    for (const TraceRow& r : trace) {
        std::snprintf(line, sizeof line, "%.3f,%.2f,%.2f,%.2f,%.3f,%.3f,%.3f,%.2f,%.2f,%.2f,%.2f,%s\n", r.time, r.x, r.y, r.z,
                      r.roll, r.pitch, r.heading, r.keas, r.altitudeFt, r.elevonDeg, r.speedbrakeDeg,
                      KORV::ToString(r.phase));
        out << line;
    }
    return out.str();
}

}  // namespace app
