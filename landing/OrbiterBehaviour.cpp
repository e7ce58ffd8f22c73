/*
 * Drives one landing from building the scene to scoring, replay and the exit to the next scene.
 * Start creates the scenery, hooks the gear events and initialises the OrbiterImplementation;
 * FixedUpdate then writes the pilot's input channels before simulating, and Update copies the
 * outputs to the visuals and runs OutcomeCheck. Wheel stop and collisions schedule a score through
 * ShowScoreIn, and OutcomeCheck starts ScoreRoutine when that time has passed. mScore carries the
 * results between these steps. The end of a replay leads through ScoreRoutine again, with flags
 * keeping one-time work from repeating.
 */
#include "landing/OrbiterBehaviour.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "cockpit/AnalogInstruments.h"
#include "cockpit/AudioSourcesBehaviour.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/DataFolders.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flight/gear/ILandingGear.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Navigation.h"
#include "input/Haptics.h"
#include "input/InputMapper.h"
#include "input/S_InputManager.h"
#include "landing/AllLandingsTrophyManager.h"
#include "landing/CycleCamerasBehaviour.h"
#include "landing/GreenScreenPromptController.h"
#include "landing/PostProcessingHazeEffect.h"
#include "landing/ScoreSheet.h"
#include "landing/WarningLamps.h"
#include "landing/data/BestScoreData.h"
#include "landing/data/PersistentLandingSettings.h"
#include "landing/data/SerializableReplay.h"
#include "orbiter/OrbiterImplementation.h"
#include "shell/GlobalSettings.h"
#include "shell/ScriptableEvent.h"
#include "shell/interaction/SceneLoader.h"

namespace {

using engine::Vector3;
using KORV::OrbiterImplementation;
using Selection = VXA::Ground::LandingSelector::SelectionSettings;
using ZELT::Input::S_InputManager;

// Length of a simulation step in seconds, 180 steps per second. Awake makes it the engine's fixed
// step and OnDestroy puts the former one back.
constexpr float kFixedStep = 1.0f / 180.0f;

engine::Object* ObjectNamed(engine::World& world, const char* name) { return world.Find(name); }

}  // namespace

// The selection is read at construction. It is null when the scene runs without one, so the
// methods below test mAutoSettings before using it.
OrbiterBehaviour::OrbiterBehaviour() : mAutoSettings(VXA::Ground::PersistentLandingSettings::SelectionSettings) {}

// Counts unscaled frame time, so the delay also runs while game time is slowed or stopped. The
// current frame is added before the first test and the test is strict: with frames of 0.02 s and a
// delay of 0.05, the sums 0.02, 0.04 and 0.06 put the switch in the third pass.
engine::Routine OrbiterBehaviour::DelayObjectEnable(float delay, engine::Object* object, bool enable) {
    // Kept as a handle because the object may be destroyed while the routine is suspended.
    engine::Handle<engine::Object> target(object);
    float counted = 0.0f;
    for (;;) {
        counted += engine::Time::unscaledDeltaTime();
        if (counted > delay) {
            if (engine::Object* o = target.get()) o->SetActive(enable);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Multiplies two ramps, each limited to 0..1: airflow speed from 100 to 125, and the size of the
// angle from 2.5 to 4.5 degrees. At 112.5 and -3.5 degrees both ramps give 0.5, so the result is 2
// * 0.5 * 0.5 = 0.5. Below either start the result is 0; at the top of both it is 2.
float OrbiterBehaviour::VortexAlpha(float angleOfAttackDeg, float airflowSpeed) {
    const float speedFactor = std::clamp((airflowSpeed - 100.0f) / 25.0f, 0.0f, 1.0f);
    const float angleFactor = std::clamp(std::abs(angleOfAttackDeg) * 0.5f - 1.25f, 0.0f, 1.0f);
    return 2.0f * speedFactor * angleFactor;
}

// Only the text before the first space counts, so "KennedySpaceCenter Night" gives "Kennedy SC".
// Without a space, find returns npos and substr takes the whole name. An unknown or empty name
// returns current unchanged.
std::string OrbiterBehaviour::SiteNameOf(const std::string& sceneryName, const std::string& current) {
    const std::string key = sceneryName.substr(0, sceneryName.find(' '));
    if (key == "EdwardsAirforceBase") return "Edwards AFB";
    if (key == "KennedySpaceCenter") return "Kennedy SC";
    if (key == "WhiteSandsSpaceHarbor") return "White Sands";
    return current;
}

void OrbiterBehaviour::Awake() {
    cachedFixedDeltaTime = engine::Time::fixedDeltaTime();
    engine::Time::SetFixedDeltaTime(kFixedStep);
}

void OrbiterBehaviour::OnDestroy() {
    for (auto& clip : mRunwaySpeedClips) clip.reset();
    engine::Time::SetFixedDeltaTime(cachedFixedDeltaTime);
}

// Sets the runway only when both the descriptor and the chosen runway are usable. Each failure is
// logged and leaves mScenery null, which Start takes as the sign to disable the component.
void OrbiterBehaviour::CreateScenery() {
    engine::World& w = world();
    if (!Preset.Scenery) {
        engine::Log::Error("OrbiterBehaviour: the approach preset has no scenery");
        return;
    }
    engine::Object& site = w.Instantiate(*Preset.Scenery);
    mSceneryObject = &site;
    mScenery = site.GetComponent<KORV::SceneryDescriptor>();
    KORV::SceneryDescriptor* scenery = mScenery.get();
    if (!scenery) {
        engine::Log::Error("OrbiterBehaviour: scenery " + Preset.Scenery->name() + " has no SceneryDescriptor");
        return;
    }
    const int index = Preset.RunwayIndex;
    // Rejects an index outside Runways as well as an entry that exists but is empty. With three
    // runways 0 to 2 can pass, while -1 and 3 fail before the vector is indexed.
    if (index < 0 || index >= static_cast<int>(scenery->Runways.size()) || !scenery->Runways[index]) {
        engine::Log::Error("OrbiterBehaviour: scenery " + Preset.Scenery->name() + " has no runway " +
                           std::to_string(index));
        mScenery = nullptr;
        return;
    }
    mRunwayCenterAndOrientation = scenery->Runways[index];
    for (size_t i = 0; i < scenery->Runways.size(); ++i)
        if (engine::Transform* r = scenery->Runways[i].get()) r->object().SetActive(static_cast<int>(i) == index);
}

// Runs up to its first wait inside StartRoutine, so the scenery already exists when Start
// continues. What comes after a wait is only the search for the corridor object.
engine::Routine OrbiterBehaviour::SceneryRoutine() {
    CreateScenery();
    const KORV::SceneryDescriptor* scenery = mScenery.get();
    // Without a selection the routine ends here and leaves sky, HUD and corridor as they are.
    if (!scenery || !mAutoSettings) co_return;
    const bool night = scenery->TimeOfDay == KORV::SceneryDescriptor::TIME_OF_DAY::NIGHT;
    PostProcessingHazeEffect::TimeOfDay(scenery->TimeOfDay);
    // Cloud settings in the selection take precedence. If they exist but their template is empty,
    // no sky is made; the component's own day and night clouds are not tried.
    const auto& clouds = mAutoSettings->cloudSettings;
    const engine::Object* sky = nullptr;
    if (clouds)
        sky = night ? clouds->nightSkyTemplate.get() : clouds->daySkyTemplate.get();
    else
        sky = night ? nightClouds.get() : dayClouds.get();
    if (sky) world().Instantiate(*sky);
    if (!mAutoSettings->showHUD)
        if (engine::Object* hud = hudDisplay.get()) hud->SetActive(false);

    // A corridorDisplay that is already set skips the search. Otherwise the lookup is repeated
    // once per frame until the object is found, so code elsewhere has to accept a null
    // corridorDisplay until then.
    while (!corridorDisplay) {
        corridorDisplay = ObjectNamed(world(), "Glideslope");
        if (!corridorDisplay) co_await engine::NextFrame{};
    }
    if (!mAutoSettings->showCorridor || !Preset.VisualizeApproachCorridor) {
        engine::Log::Message("Disabling the glideslope corridor");
        corridorDisplay->SetActive(false);
    }
}

// Takes the tagged objects in the order the world returns them, and only if an object of that name
// exists too. Tagged objects without a box collider use up no slot.
void OrbiterBehaviour::CollectRunwayEndColliders() {
    if (!ObjectNamed(world(), "RunwayEndColliders")) return;
    size_t slot = 0;
    for (engine::Object* o : world().FindObjectsWithTag("RunwayEndColliders")) {
        engine::BoxCollider* box = o->GetComponent<engine::BoxCollider>();
        if (!box) continue;
        if (slot >= mRunwayEndColliders.size()) {
            engine::Log::Warning("OrbiterBehaviour: more than two runway end colliders; " + o->name() + " is ignored");
            continue;
        }
        mRunwayEndColliders[slot++] = box;
        // Off during the approach. Update enables the boxes once _overRunway and
        // _wheelsTouchedDown both hold.
        box->SetEnabled(false);
    }
}

// Returns null when the effect or the wingtip is missing. Update needs both systems, so one null
// switches off the handling of the pair.
engine::ParticleSystem* OrbiterBehaviour::MakeVortex(const engine::Handle<engine::Transform>& wingtip,
                                                     const KORV::ParticleFX& fx) {
    const engine::Object* vortex = fx.WingtipVortex.get();
    engine::Transform* parent = wingtip.get();
    if (!vortex || !parent) return nullptr;
    engine::Object& made = world().Instantiate(*vortex, parent, false);
    return made.GetComponentInChildren<engine::ParticleSystem>(true);
}

// The order of the steps matters: the scenery comes before everything that reads the runway, and
// the fresh score before Navigation receives its Data. mStarted is set last; until then
// FixedUpdate and Update return at once, which is also how a scene that fails the first checks
// stays idle.
void OrbiterBehaviour::Start() {
    engine::World& w = world();
    // 1. Scenery (its first part runs now).
    StartRoutine(SceneryRoutine());
    KORV::SceneryDescriptor* scenery = mScenery.get();
    engine::Transform* runway = mRunwayCenterAndOrientation.get();
    mOrbiter = object().GetComponent<OrbiterImplementation>();
    OrbiterImplementation* orbiter = mOrbiter.get();
    if (!scenery || !runway || !orbiter) {
        engine::Log::Error("OrbiterBehaviour: the landing scene is incomplete (scenery, runway or orbiter missing)");
        SetEnabled(false);
        return;
    }
    const bool night = scenery->TimeOfDay == KORV::SceneryDescriptor::TIME_OF_DAY::NIGHT;

    // 2. Flight deck of the preset's panel layout.
    const size_t layout = Preset.FlightdeckPanelLayout == KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT::OLD ? 0 : 1;
    mActiveFlightdeck = Flightdecks[layout];
    if (KORV::FlightdeckConfiguration* old = Flightdecks[0].get()) old->object().SetActive(layout == 0);

    // 3. Siblings and named parts.
    if (engine::MeshFilter* glideslope = scenery->Glideslope.get())
        glideslope->transform().SetRotation(runway->rotation());
    mInputMapper = object().GetComponent<ZELT::Input::InputMapper>();
    if (engine::Object* prompts = ObjectNamed(w, "GreenScreenPrompts"))
        mPrompts = prompts->GetComponent<GreenScreenPromptController>();
    mStructureColliders.clear();
    if (engine::Transform* structure = StructureColliders.get())
        for (engine::Collider* c : structure->object().GetComponentsInChildren<engine::Collider>(true))
            mStructureColliders.emplace_back(c);

    // 4. Score.
    mScore = Score();
    // The score has just been replaced, and its Data goes to Navigation below so that both refer
    // to one record. Assigning a new Score after that would separate them.
    mScore.Data->hacTurnAngle = Preset.HacTurnAngle;
    mTimesShuttleOverspeed = 0;

    // 5. Navigation and the flight's start.
    std::tm start{};
    // std::tm counts years from 1900 and months from 0: Year 1984 becomes 84 and Month 4 becomes
    // 3. The seconds stay at the zero set by the initializer.
    start.tm_year = Year - 1900;
    start.tm_mon = Month - 1;
    start.tm_mday = Day;
    start.tm_hour = Hour;
    start.tm_min = Minute;
    // timegm reads the fields as UTC, so the start does not depend on the machine's time zone;
    // mktime would shift it by the local offset.
    const auto startTime = std::chrono::system_clock::from_time_t(timegm(&start));
    const KORV::HAC& hac =
        Preset.HacSide == KORV::ApproachPreset::HAC_SIDE::RIGHT ? KORV::HAC::NominalRight : KORV::HAC::NominalLeft;
    auto navigation = std::make_shared<KORV::Navigation>(hac, Preset.HacTurnAngle, RadarAltitudeReference,
                                                         runway->worldToLocalMatrix(), startTime, scenery->Latitude,
                                                         scenery->Longitude, mScore.Data);
    navigation->shortApproach = ShortApproach;
    orbiter->InitializeFlight(navigation);

    // 6. Shader globals.
    engine::Shader::SetGlobalFloat("_ChuteGroundLevel", runway->position().y + 0.1f);
    engine::Shader::SetGlobalColor("_ChuteLineColor", night ? engine::Color{0.25f, 0.25f, 0.0f, 0.125f}
                                                            : engine::Color{0.75f, 0.75f, 0.0f, 0.25f});
    // In the runway's frame this is a unit vector towards negative z, raised by 20 degrees (sine
    // 0.342, cosine 0.940). The fourth component is 0 because it is a direction, not a point.
    engine::Shader::SetGlobalVector(
        "_WorldspaceApproachDirection",
        engine::Vector4(runway->TransformDirection({0.0f, 0.34202012f, -0.9396926f}), 0.0f));

    // 7. Gear.
    KORV::ILandingGear* gear = orbiter->LandingGear();
    gear->SetRunwayCenterline(runway);
    gear->MainGearTouchdown().Add([this](KORV::ILandingGear*) { OnMainGearTouchdown(); });
    gear->NoseGearTouchdown().Add([this](KORV::ILandingGear*) { OnNoseGearTouchdown(); });
    gear->WheelsStop().Add([this](KORV::ILandingGear*) { OnWheelsStop(); });

    // 8. Approach corridor.
    if (!VXA::Ground::PersistentLandingSettings::glideslopedisabled)
        navigation->DrawGlideslope(scenery->Glideslope.get());

    // 9. Replay camera root.
    if (engine::Transform* root = replayCameraRoot.get()) {
        // A first place for the camera: 30 to the side of the runway line, 2 up and 1500 towards
        // negative z, turned a quarter so that it faces the line. It stays in use if
        // PlaceReplayCamera later finds no ground.
        root->SetPosition(runway->TransformPoint({30.0f, 2.0f, -1500.0f}));
        root->SetRotation(runway->rotation() * engine::Quaternion::Euler(0.0f, -90.0f, 0.0f));
    }

    // 10. Touchdown effects for the site's surface.
    const KORV::ParticleFX& fx = night ? nightParticleEffects : dayParticleEffects;
    KORV::UniversalWheelLandingGear* wheelGear = orbiter->Gear();
    if (wheelGear)
        wheelGear->InitParticleEffects(scenery->RunwayType == KORV::SceneryDescriptor::RUNWAY_TYPE::LAKEBED
                                           ? fx.TouchdownOnSand
                                           : fx.TouchdownOnConcrete);

    // 11. Wheels: no rolling friction until the nose is down; the brakes give the mains theirs.
    if (wheelGear) {
        // The order counts: WheelBrakes treats indexes 0 and 1 as the mains and leaves index 2,
        // the nose wheel, alone.
        mWheels = {wheelGear->LeftMainGearWheelCollider, wheelGear->RightMainGearWheelCollider,
                   wheelGear->NoseWheelCollider};
        // The left wheel's coefficient must be read before the loop below clears it.
        // OnNoseGearTouchdown gives this value to the three wheels, and WheelBrakes uses it as the
        // lower limit for the mains.
        if (KORV::UniversalWheel* left = mWheels[0].get()) _wheelCoeffient = left->forwardFrictionCoef;
        for (auto& wheel : mWheels)
            if (KORV::UniversalWheel* w0 = wheel.get()) w0->forwardFrictionCoef = 0.0f;
    }

    // 12. Wingtip vortices.
    mLeftVortex = MakeVortex(LeftWingtip, fx);
    mRightVortex = MakeVortex(RightWingtip, fx);

    // 13. Automation: the held selection's, else the preset's own.
    orbiter->InputChannels().AutoPilot =
        mAutoSettings && mAutoSettings->autoPilotConfig ? mAutoSettings->autoPilotConfig : Preset.AutoPilotConfig;

    // 14. Lamps, instruments, pilot view, runway ends, gear sounds.
    if (engine::Object* o = ObjectNamed(w, "ArmLandingLightOff"))
        mGearArmedLamp = o->GetComponent<ArmLandingLightController>();
    if (engine::Object* o = ObjectNamed(w, "LandingGearBackground"))
        mGearLights = o->GetComponent<LandingGearLightsController>();
    if (engine::Object* o = ObjectNamed(w, "ChuteButtonBacking"))
        mChuteLamps = o->GetComponent<ChuteWarningController>();
    if (engine::Object* o = ObjectNamed(w, "AnalogRenderer"))
        mAnalog = o->GetComponent<KORV::OrbiterAnalogInstrumentRenderBehaviour>();
    if (engine::Object* o = ObjectNamed(w, "PilotPOVPosition")) {
        mPilotPOV = &o->transform();
        mPilotPOVRest = o->transform().position();
    }
    CollectRunwayEndColliders();
    if (engine::Object* o = ObjectNamed(w, "RightGear"))
        mMainGearTouchdownAudio = o->GetComponent<engine::AudioSource>();
    if (engine::Object* o = ObjectNamed(w, "NoseGear"))
        mNoseWheelTouchdownAudio = o->GetComponent<engine::AudioSource>();

    // 15. The random generator from the scene's start value, so that runs repeat.
    engine::Random::InitState(static_cast<int>(RandomStartValue));

    // 16.-17. Site name and the automatic speedbrake of the Extreme level (none without a selection).
    LandingSiteName = SiteNameOf(Preset.Scenery ? Preset.Scenery->name() : std::string(), LandingSiteName);
    _autoSpeedBrakeisOff =
        mAutoSettings && mAutoSettings->difficultyLevel == VXA::Ground::LandingSelector::DifficultyLevel::Extreme;
    if (GreenScreenPromptController* prompts = mPrompts.get()) prompts->AutoSpeedBrakeOn(_autoSpeedBrakeisOff);
    engine::Log::Message(LandingSiteName);

    // 18. Music.
    mMusicAudio = object().GetComponent<engine::AudioSource>();
    if (!PlayIngameMusic)
        if (engine::AudioSource* music = mMusicAudio.get()) music->Stop();
    mStarted = true;
}

void OrbiterBehaviour::FixedUpdate() {
    if (!mStarted) return;
    OrbiterImplementation* orbiter = mOrbiter.get();
    if (!orbiter) return;
    // Input comes first, so this step's Simulate works with this step's controls and wind.
    PilotInput();
    orbiter->Simulate();
    if (KillGlideCorridorWhenClose) {
        const engine::Rigidbody* body = orbiter->Rigidbody();
        const engine::Transform* runway = mRunwayCenterAndOrientation.get();
        // Without a body or a runway the last distance stands. Altitude and distance must both be
        // within their limits before the corridor goes off, so flying low but far away leaves it
        // on.
        if (body && runway) mDistanceToRunway = Vector3::Distance(body->position(), runway->position());
        engine::Object* corridor = corridorDisplay.get();
        if (orbiter->OutputChannels().AltitudeFt <= kCorridorKillFt && mDistanceToRunway <= kCorridorKillMetres &&
            corridor && corridor->activeSelf())
            corridor->SetActive(false);
    }
}

// Fills the channels for the Simulate call that follows and updates the effects tied to the same
// inputs. This method, WheelBrakes and Buttons use mOrbiter without a test and rely on the check
// in FixedUpdate.
void OrbiterBehaviour::PilotInput() {
    OrbiterImplementation* orbiter = mOrbiter.get();
    KORV::InputChannels& in = orbiter->InputChannels();
    ZELT::Input::InputMapper* mapper = mInputMapper.get();
    S_InputManager* hub = S_InputManager::Instance();
    if (mapper && mapper->enabled() && hub) {
        // Without a selection, pitch, roll and yaw are not written here and keep what the channels
        // hold; the speedbrake is still read from the trigger.
        if (mAutoSettings) {
            if (VXA::Ground::PersistentLandingSettings::usingGyro) {
                in.Pitch = mapper->PitchInput();
                in.Roll = mapper->RollInput();
            } else {
                // The invert setting applies to the stick's pitch only; the gyro path takes the
                // mapper's values unchanged.
                const float invert = VXA::Data::GlobalSettings::FlightInvertY() ? -1.0f : 1.0f;
                in.Pitch = hub->GetAxis(InputAxisType::LeftStick_Y) * invert;
                in.Roll = hub->GetAxis(InputAxisType::LeftStick_X);
            }
            in.Yaw = in.Roll;
        }
        in.Speedbrake = hub->GetAxis(InputAxisType::LeftTrigger);

        // Pilot-view shake and the speedbrake's sound from the rudder's (speedbrake's) opening.
        const float s = _wheelsTouchedDown
                            ? 0.0f
                            : std::clamp((orbiter->OutputChannels().LeftRudderDeflection - 12.0f) / 28.0f, 0.0f, 1.0f);
        // A deflection of 12 gives 0 and one of 40 gives 1; 26 gives (26 - 12) / 28 = 0.5. After
        // the main gear has touched down the value is forced to 0, which ends the shake and turns
        // the sound down to nothing.
        mShake = s;
        if (engine::AudioSource* sound = mSpeedbrakeAudio.get()) sound->SetVolume(s);
        if (engine::Transform* pov = mPilotPOV.get()) {
            Vector3 p = mPilotPOVRest;
            if (s >= 0.1f) p = p + engine::Random::insideUnitSphere() * s * CameraShakeAmount;
            pov->SetLocalPosition(p);
        }
        if (s > 0.1f && orbiter->state() == OrbiterImplementation::State::SIMULATION_RUNNING)
            ZELT::Input::Haptics::BuzzBothHands(0.03f,
                                                std::clamp(s + engine::Random::Range(-0.05f, 0.05f), 0.0f, 1.0f));

        // The left trigger works the speedbrake and the wheel brakes at once.
        _wheelbreak = hub->GetAxis(InputAxisType::LeftTrigger);
        WheelBrakes(_wheelbreak);
        // In a replay the buttons would rewrite the event times the replay carries.
        if (orbiter->state() == OrbiterImplementation::State::SIMULATION_RUNNING) Buttons();
    }

    if (const KORV::FlightdeckConfiguration* deck = mActiveFlightdeck.get()) {
        const engine::Quaternion stick = mapper ? mapper->VirtualStickRotation() : engine::Quaternion::identity();
        // The indicator gets the inverse of the orbiter's rotation, so it turns against the
        // orbiter's own motion.
        const Vector3 attitude = engine::Quaternion::Inverse(transform().rotation()).eulerAngles();
        for (const KORV::FlightdeckSide* side : {&deck->leftSide, &deck->rightSide}) {
            if (engine::Transform* t = side->controlStick.get()) t->SetLocalRotation(stick);
            if (engine::Transform* t = side->attitudeDirectionIndicator.get()) t->SetLocalEulerAngles(attitude);
        }
    }
    // Written on each step, even when no input source is available, so the wind does not depend on
    // the controller.
    in.Wind = Preset.Wind;
    wheelBrake = in.Speedbrake;
}

// The multiplier grows as the airspeed falls: at 60 kt it is 6 + 40 * 0.1 = 10, and a half-pressed
// trigger then gives 10 * 0.5 * 0.75 = 3.75. Above 100 kt the last multiplier stays in force. The
// result does not go below _wheelCoeffient, so the mains keep that friction with the trigger
// released.
void OrbiterBehaviour::WheelBrakes(float trigger) {
    OrbiterImplementation* orbiter = mOrbiter.get();
    orbiter->LandingGear()->SetWheelBrakes(1.0f, 1.0f);
    // SimOutput is the copy made by the last Update, so this airspeed can lag behind by the fixed
    // steps run since then.
    const float eas = SimOutput.EquivalentAirspeedKts;
    if (eas <= 100.0f) mFrictionCoefMultiplier = 6.0f + (100.0f - eas) * 0.1f;
    for (size_t i = 0; i < 2; ++i)
        if (KORV::UniversalWheel* wheel = mWheels[i].get())
            wheel->forwardFrictionCoef = std::max(_wheelCoeffient, mFrictionCoefMultiplier * trigger * 0.75f);
}

// Each action is latched by its own flag, so a button held over many steps acts once. The flags
// also impose the order: gear must be armed before it is deployed and the chute before it is
// released, while the jettison waits for CanJettisonChute, which the chute's deployment sets.
void OrbiterBehaviour::Buttons() {
    S_InputManager* hub = S_InputManager::Instance();
    KORV::ILandingGear* gear = mOrbiter->LandingGear();
    if (hub->button3 && !LandingGearArmed) {
        LandingGearArmed = true;
        if (ArmLandingLightController* lamp = mGearArmedLamp.get()) {
            lamp->EnableLandingGearArmed(true);
            gear->ArmGear();
        }
    }
    if (hub->button2 && LandingGearArmed && !LandingGearDeployed) {
        engine::Log::Message("Deploy of Loading Gear");
        const KORV::OrbiterAnalogInstrumentRenderBehaviour* analog = mAnalog.get();
        // LandingGearDeployed is set only when the speed is under the limit. A press made too
        // fast, or without an instrument to read, is dropped and can be repeated later.
        if (analog && analog->Current.Velocity < kGearDeployLimitKts) {
            engine::Log::Message("Deploy Loading Gear Initiated");
            LandingGearDeployed = true;
            if (LandingGearLightsController* lights = mGearLights.get()) lights->LowerLandingGear();
            gear->DeployGear();
        }
    }
    if (hub->button1 && !ChuteArmed) {
        ChuteArmed = true;
        if (ChuteWarningController* lamps = mChuteLamps.get()) {
            engine::Log::Message("Arming Chute");
            lamps->EnableArmChuteLight(true);
            gear->ArmChute();
        }
    }
    if (hub->button0 && ChuteArmed && !ChuteDeployed) {
        ChuteDeployed = true;
        engine::Log::Message("Deploying Chute");
        if (ChuteWarningController* lamps = mChuteLamps.get()) lamps->EnableDeployChuteLight(true);
        gear->DeployChute();
        if (GreenScreenPromptController* prompts = mPrompts.get()) prompts->CanJettisonChute = true;
    }
    GreenScreenPromptController* prompts = mPrompts.get();
    if (prompts && prompts->CanJettisonChute && !ChuteJettisoned && hub->button4) {
        ChuteJettisoned = true;
        if (ChuteWarningController* lamps = mChuteLamps.get()) lamps->EnableJettisonChuteLight(true);
        gear->JettisonChute();
    }
}

void OrbiterBehaviour::Update() {
    if (!mStarted) return;
    OrbiterImplementation* orbiter = mOrbiter.get();
    if (!orbiter) return;
    const KORV::OutputChannels& out = orbiter->OutputChannels();
    auto turn = [](const engine::Handle<engine::Transform>& t, float x) {
        if (engine::Transform* s = t.get()) s->SetLocalEulerAngles({x, 0.0f, 0.0f});
    };
    turn(LeftElevon, -out.LeftElevonDeflection);
    turn(RightElevon, -out.RightElevonDeflection);
    // The two rudder halves take opposite signs, so equal deflections turn them in opposite
    // directions.
    turn(LeftRudder, out.LeftRudderDeflection);
    turn(RightRudder, -out.RightRudderDeflection);
    SimOutput = out;

    // Undoing the orbiter's rotation expresses the scenery sun's rotation in the orbiter's frame,
    // so the cockpit light shifts as the orbiter turns.
    if (const KORV::SceneryDescriptor* scenery = mScenery.get())
        if (const engine::Light* sun = scenery->Sun.get())
            if (engine::Transform* deckSun = flightdeckSun.get())
                deckSun->SetLocalRotation(engine::Quaternion::Inverse(transform().rotation()) *
                                          sun->transform().localRotation());

    engine::ParticleSystem* left = mLeftVortex.get();
    engine::ParticleSystem* right = mRightVortex.get();
    if (left && right) {
        // If either system has stopped, both are started, which keeps the pair together.
        if (!left->isPlaying() || !right->isPlaying()) {
            left->Play();
            right->Play();
        }
        const KORV::WingtipData tips = orbiter->Wingtips();
        const struct {
            engine::ParticleSystem* system;
            float aoa;
            Vector3 airflow;
        } vortices[] = {{left, tips.leftAoa, tips.leftAirflow}, {right, tips.rightAoa, tips.rightAirflow}};
        for (const auto& v : vortices) {
            const float alpha = VortexAlpha(v.aoa, v.airflow.magnitude());
            v.system->main().startColor = engine::Color{1.0f, 1.0f, 1.0f, alpha};
            // A positive alpha implies an airflow faster than 100, so LookRotation is not given a
            // zero direction.
            if (alpha > 0.0f)
                v.system->transform().SetRotation(engine::Quaternion::LookRotation(v.airflow, Vector3::up()));
        }
    }

    // The trigger and the touchdown may come in either order; only both together count as a
    // landing on the runway. The latch makes the enabling and its log line happen once.
    if (_overRunway && _wheelsTouchedDown && !_runwayEndCollidersEnabled) {
        for (auto& box : mRunwayEndColliders)
            if (engine::BoxCollider* b = box.get()) b->SetEnabled(true);
        engine::Log::Message("Touched Down on THE RUNWAY, enabling runway end colliders!");
        _runwayEndCollidersEnabled = true;
    }
    OutcomeCheck();
}

void OrbiterBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (other && other->object().name() == "LandingTrigger") _overRunway = true;
}

void OrbiterBehaviour::OnMainGearTouchdown() {
    OrbiterImplementation* orbiter = mOrbiter.get();
    const engine::Rigidbody* body = orbiter ? orbiter->Rigidbody() : nullptr;
    const engine::Transform* runway = mRunwayCenterAndOrientation.get();
    if (body && runway && orbiter) {
        const Vector3 v = body->velocity();
        const Vector3 p = runway->InverseTransformPoint(body->position());
        auto& d = mScore.MaingearTouchdownDetails;
        // The sign is turned so that sinking counts as positive.
        d.VerticalSpeed = -v.y * m2ft;
        d.Airspeed = orbiter->OutputChannels().EquivalentAirspeedKts;
        d.Groundspeed = std::sqrt(v.x * v.x + v.z * v.z) * ms2kts;
        // Zero lies 4900 ft from the runway origin towards negative z: a converted z of -4000 ft
        // gives 900, and one of -5000 ft gives -100.
        d.DistanceToTouchdownZone = p.z * m2ft + 4900.0f;
        d.DistanceToCenterline = p.x * m2ft;
    }
    // Set even when the figures above could not be taken, because the shake and the runway end
    // colliders depend on it.
    _wheelsTouchedDown = true;
    if (engine::AudioSource* sound = mMainGearTouchdownAudio.get()) sound->Play();
    if (orbiter && orbiter->Audio) orbiter->Audio->PlayRumbleMain(KORV::Audio::EAudioPriority::Now, 0);
    PlaceReplayCamera();
}

void OrbiterBehaviour::OnNoseGearTouchdown() {
    for (auto& wheel : mWheels)
        if (KORV::UniversalWheel* w = wheel.get()) w->forwardFrictionCoef = _wheelCoeffient;
    if (OrbiterImplementation* orbiter = mOrbiter.get()) {
        auto& d = mScore.NosegearTouchdownDetails;
        d.Airsped = orbiter->OutputChannels().EquivalentAirspeedKts;
        // Converts radians to degrees per second and turns the sign: an x rate of -0.1 gives about
        // 5.7.
        if (const engine::Rigidbody* body = orbiter->Rigidbody())
            d.SlapdownPitchRate = -body->angularVelocity().x * 57.29578f;
        if (const KORV::ILandingGear* gear = orbiter->LandingGear())
            d.MaximumDistanceToCenterline = gear->MaxDistanceToCenterline() * m2ft;
    }
    if (GreenScreenPromptController* prompts = mPrompts.get()) {
        prompts->PlayDeployChutePrompt();
        prompts->PlayApplyHUDWheelBrakes();
    }
    if (engine::AudioSource* sound = mNoseWheelTouchdownAudio.get()) sound->Play();
    StartRoutine(RunwaySpeedCallouts());
}

// Checks the instrument's velocity once per frame while the orbiter slows down. The flags let a
// clip play once, and falling below 40 ends the routine after the other thresholds have been
// looked at. played and the lambda that refers to it live in the coroutine's frame, so the
// reference stays valid across the waits.
engine::Routine OrbiterBehaviour::RunwaySpeedCallouts() {
    std::array<bool, 7> played{};
    auto play = [this, &played](size_t clip) {
        played[clip] = true;
        if (engine::AudioSource* source = mMusicAudio.get())
            if (mRunwaySpeedClips[clip]) source->PlayOneShot(mRunwaySpeedClips[clip]);
    };
    for (;;) {
        const KORV::OrbiterAnalogInstrumentRenderBehaviour* analog = mAnalog.get();
        if (!analog) co_return;
        const float v = analog->Current.Velocity;
        bool stop = false;
        if (v < 40.0f) {
            play(6);
            stop = true;
        }
        if (v < 60.0f && !played[4]) play(4);
        if (v < 85.0f && !played[2]) play(2);
        if (v < 105.0f && !played[0]) play(0);
        if (stop) co_return;
        co_await engine::NextFrame{};
    }
}

// A landing with a recorded collision gets no radio call, since the collision has scheduled its
// own score. ScoreRoutine sets _replayStarted at its end; after that, a wheel stop ends a call
// routine still running and does not start another.
void OrbiterBehaviour::OnWheelsStop() {
    if (SwitchVisualReadout* readout = world().FindObjectOfType<SwitchVisualReadout>())
        readout->LandedShuttlePauseReadout(true);
    const Score::LandingData& data = *mScore.Data;
    if (data.groundCollision || data.objectCollision) return;
    if (_replayStarted) {
        if (mWheelStopRoutine.IsRunning()) StopRoutine(mWheelStopRoutine);
        return;
    }
    mWheelStopRoutine = StartRoutine(WheelStopRoutine());
}

engine::Routine OrbiterBehaviour::WheelStopRoutine() {
    const int call = engine::Random::Range(0, 4);
    // Stays 0 without audio or a clip, which skips the last wait. With a 4 s call the routine
    // waits 1 s, schedules the score and waits 3 s more, so mWheelStopRoutine counts as running
    // for the length of the call and can be stopped by a replay.
    float length = 0.0f;
    if (OrbiterImplementation* orbiter = mOrbiter.get(); orbiter && orbiter->Audio) {
        using KORV::Audio::EAudioPriority;
        using Radio = KORV::Audio::Setup::ERadioClips;
        KORV::Audio::AudioSourcesBehaviour& audio = *orbiter->Audio;
        const Radio clips[] = {Radio::WheelStopHouston, Radio::WelcomeBackEct, Radio::WelcomeBackEdwards,
                               Radio::YouGotIt};
        audio.Play(clips[call], EAudioPriority::Now, 0);
        const auto& array = audio.Clips(clips[call]);
        if (!array.empty() && array[0]) length = array[0]->length();
    }
    engine::Log::Message("Playing Wheel Stop Audio Clip: " + std::to_string(call));
    co_await engine::WaitSeconds{1.0f};
    ShowScoreIn(0.125f, false);
    if (length - 1.0f > 0.0f) co_await engine::WaitSeconds{length - 1.0f};
}

// Sorts a hit by tag, taking the collider's tag if there is a collider and the object's otherwise.
// Runway end and water hits are handled on every contact. The general branch runs only while no
// collision or overshoot is recorded, so later contacts do not start another crash.
void OrbiterBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    engine::Object* other = collision.object();
    engine::Collider* otherCollider = collision.collider.get();
    if (!other) return;
    CycleCamerasBehaviour* cams = cameraSets.get();
    auto raise = [](const std::shared_ptr<VXA::Events::ScriptableEvent>& e) {
        if (e) e->InvokeEvent();
    };
    Score::LandingData& data = *mScore.Data;
    const std::string& tag = otherCollider ? otherCollider->object().tag() : other->tag();
    if (tag == "RunwayEndColliders") {
        raise(TerrainCollisionDetected);
        engine::Log::Message("We've hit a Runway End Collider!");
        if (cams) cams->crashed = true;
        _overshotRunway = true;
        CrashReaction();
        data.objectCollision = true;
        ShowScoreIn(0.5f, true);
        return;
    }
    if (tag == "Water") {
        engine::Log::Message("Water collision");
        if (cams) cams->crashed = true;
        raise(TerrainCollisionDetected);
        if (otherCollider) otherCollider->object().SetActive(false);
        CrashReaction();
        data.objectCollision = true;
        ShowScoreIn(0.5f, true);
        return;
    }
    if (!data.groundCollision && !data.objectCollision && !_overshotRunway) {
        engine::Log::Message("Crash");
        if (cams) cams->crashed = true;
        CrashReaction();
        if (tag != "Terrain") {
            data.objectCollision = true;
            ShowScoreIn(0.5f, true);
            return;
        }
        raise(TerrainCollisionDetected);
        engine::Log::Message("Terrain Collision");
        // The search only decides whether a structure part is named in the log. With or without a
        // match, the terrain hit is recorded as a ground collision and scored after 2 s. Colliders
        // that no longer exist are passed over.
        for (const auto& structure : mStructureColliders) {
            const engine::Collider* own = structure.get();
            if (!own) continue;
            for (const engine::ContactPoint& contact : collision.contacts) {
                if (contact.thisCollider.get() != own) continue;
                engine::Log::Message("Terrain Collision with " + own->object().name());
                data.groundCollision = true;
                ShowScoreIn(2.0f, true);
                return;
            }
        }
        // A terrain contact away from the structure still ends the landing: the orbiter is frozen.
        data.groundCollision = true;
        ShowScoreIn(2.0f, true);
        return;
    }
    engine::Log::Message(std::string("Crashed Status = ") + ((cams && cams->crashed) ? "True" : "False"));
}

// Mutes the orbiter, freezes it and switches to the crash view. The freeze holds the body where it
// hit, and the replay camera placed at the end is measured from that position.
void OrbiterBehaviour::CrashReaction() {
    OrbiterImplementation* orbiter = mOrbiter.get();
    if (orbiter && orbiter->Audio) {
        if (engine::AudioSource* deck = orbiter->Audio->SourceFlightdeckInside.get()) deck->SetVolume(0.0f);
        orbiter->Audio->DisableInside();
        orbiter->Audio->DisableOutside();
    }
    if (orbiter)
        if (engine::Rigidbody* body = orbiter->Rigidbody())
            body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    if (CycleCamerasBehaviour* cams = cameraSets.get()) {
        cams->ToggleCrashStateCam(true, true);
        cams->SwitchUIScreens();
    }
    if (engine::Object* corridor = corridorDisplay.get()) corridor->SetActive(false);
    PlaceReplayCamera();
}

// Casts a ray straight down from 100 above the body and 30 to the side in the runway's frame, then
// puts the camera 7 above the ground it hits. On a level runway a body at height 5 starts the ray
// at 105, and its length of 200 reaches down to -95. If nothing on the Scenery layer is hit, the
// camera keeps its earlier place.
void OrbiterBehaviour::PlaceReplayCamera() {
    OrbiterImplementation* orbiter = mOrbiter.get();
    if (!orbiter) return;
    orbiter->SetTouchdownTime(KORV::KorvTime::SimulatedTime());
    const engine::Rigidbody* body = orbiter->Rigidbody();
    const engine::Transform* runway = mRunwayCenterAndOrientation.get();
    if (!body || !runway) return;
    const Vector3 origin =
        body->position() + runway->TransformVector({30.0f, 0.0f, 0.0f}) + Vector3{0.0f, 100.0f, 0.0f};
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, Vector3{0.0f, -1.0f, 0.0f}, hit, 200.0f,
                                  engine::LayerMask::GetMask({"Scenery"})))
        return;
    const Vector3 place = hit.point + Vector3{0.0f, 7.0f, 0.0f};
    if (engine::Transform* root = replayCameraRoot.get()) root->SetPosition(place);
    if (CycleCamerasBehaviour* cams = cameraSets.get()) cams->TouchDownPosition = place;
}

// Several events may ask for a score, and the earliest time wins: with one due at 100.5, a request
// at 100.2 for 2 s later changes nothing. Times are on the simulated clock that OutcomeCheck
// compares with.
void OrbiterBehaviour::ShowScoreIn(float seconds, bool stop) {
    mShowScoreTime = std::min(mShowScoreTime, KORV::KorvTime::SimulatedTime() + seconds);
    mStopOnShowScore = stop;
}

void OrbiterBehaviour::ShowScore() { StartScoreRoutine(); }

void OrbiterBehaviour::StartScoreRoutine() {
    // ScoreRoutine sets this flag before its first wait, and StartRoutine runs that part at once,
    // so calls made while a score is being prepared are ignored.
    if (mScoreRoutineRunning) return;
    StartRoutine(ScoreRoutine());
}

// A bonus is a tenth of the base, cut to a whole number: base 87 gives 870 / 100 = 8. With the
// gyro and stability bonuses earned, the other two not, and two overspeeds at 5 each, the result
// is 87 + 16 - 10 = 93. The sum is formed in long long and limited to 0 up to the largest int, so
// a penalty above the total gives 0.
OrbiterBehaviour::ScoreAdjustment OrbiterBehaviour::AdjustScore(int base, bool usingGyro, bool stabilityAugmentation,
                                                                bool glideslopeDisabled, bool showHUD,
                                                                int timesOverspeed, int perOverspeedPenalty) {
    ScoreAdjustment a;
    const int b = base * 10 / 100;
    a.GyroBonus = usingGyro ? b : 0;
    a.StabilityBonus = stabilityAugmentation ? 0 : b;
    a.GlideslopeBonus = glideslopeDisabled ? 0 : b;
    a.HUDBonus = showHUD ? 0 : b;
    a.Penalty = timesOverspeed * perOverspeedPenalty;
    const long long total =
        static_cast<long long>(base) + a.GyroBonus + a.StabilityBonus + a.GlideslopeBonus + a.HUDBonus - a.Penalty;
    a.Final = static_cast<int>(std::clamp<long long>(total, 0, std::numeric_limits<int>::max()));
    return a;
}

std::string OrbiterBehaviour::OvershootMessage(bool gearArmed, bool gearDeployed) {
    if (!gearArmed && !gearDeployed) return "You have not deployed the gear.";
    return "You have overshot the runway.";
}

// Looks the component up on each call, so callers that have waited can ask again and get null if
// the card object is gone.
ScoreSheet* OrbiterBehaviour::Card() const {
    engine::Object* o = scoreSheet.get();
    return o ? o->GetComponent<ScoreSheet>() : nullptr;
}

// Runs after a landing and again when a replay has ended, spread over several frames by its waits.
// The order counts: the gear loads go into mScore before ComputeScore, the adjustment is made
// before the card is shown, and the card's text is settled before the best score is stored.
engine::Routine OrbiterBehaviour::ScoreRoutine() {
    mScoreRoutineRunning = true;
    using Settings = VXA::Ground::PersistentLandingSettings;
    OrbiterImplementation* orbiter = mOrbiter.get();
    ScoreSheet* card = Card();
    if (engine::Object* corridor = corridorDisplay.get()) corridor->SetActive(false);
    if (DisableChuteEvent) DisableChuteEvent->InvokeEvent();
    if (card)
        if (MaterialFader* fader = card->cameraFader.get()) fader->FadeMaterial(1.5f, 1.0f);
    co_await engine::WaitRealSeconds{1.6f};

    if (orbiter)
        if (const KORV::ILandingGear* gear = orbiter->LandingGear()) {
            float left = 0.0f, right = 0.0f, nose = 0.0f;
            gear->GetMaxGearLoad(left, right, nose);
            mScore.MaximumGearLoad.MainLeft = left * Newtons2Lbs;
            mScore.MaximumGearLoad.MainRight = right * Newtons2Lbs;
            mScore.MaximumGearLoad.Nose = nose * Newtons2Lbs;
        }
    co_await engine::NextFrame{};

    mScore.ComputeScore();
    // Without a selection the HUD counts as shown, so it earns no bonus.
    const bool showHUD = mAutoSettings ? mAutoSettings->showHUD : true;
    const ScoreAdjustment adj = AdjustScore(mScore.NumericalScore, Settings::usingGyro, Settings::stabilityAugmentation,
                                            Settings::glideslopedisabled, showHUD, mTimesShuttleOverspeed,
                                            card ? card->PerOverspeedPenalty : 0);
    // The adjusted total replaces the raw score, so the card, its sound and the best-score record
    // use the same number.
    mScore.NumericalScore = adj.Final;
    if (card) {
        card->GyroBonusAmount = adj.GyroBonus;
        card->StabilityBonusAmount = adj.StabilityBonus;
        card->GlideslopeBonusAmount = adj.GlideslopeBonus;
        card->DisableHUDBonusAmount = adj.HUDBonus;
        card->OverspeedPenaltyAmount = adj.Penalty;
    }
    co_await engine::NextFrame{};

    if (PlayIngameMusic) {
        if (engine::AudioMixer* mixer = masterMixer.get()) {
            float db = 0.0f;
            // Fades only if the mixer can report the level. It falls by 4 dB per unscaled second,
            // so from 0 dB it passes -30 after about 7.5 s, and the card is not filled before
            // that. A level already below -30 skips the loop and the music is simply stopped.
            if (mixer->GetFloat("Music", db)) {
                while (db >= -30.0f) {
                    db -= 4.0f * engine::Time::unscaledDeltaTime();
                    mixer->SetFloat("Music", db);
                    co_await engine::NextFrame{};
                }
                if (engine::AudioSource* music = mMusicAudio.get()) music->Stop();
            }
        }
    }
    co_await engine::NextFrame{};

    std::string message = mScore.Message();
    if (card) {
        card->DisplayScore(mScore);
        if (_overshotRunway) message = OvershootMessage(LandingGearArmed, LandingGearDeployed);
        if (engine::ui::Text* text = card->Message.get()) {
            if (_overshotRunway) text->SetText(message);
            // Read back from the card, so the stored message is the one the card holds.
            message = text->text();
        }
    }
    if (CycleCamerasBehaviour* cams = cameraSets.get()) cams->ToggleCrashStateCam(true, true);
    co_await engine::NextFrame{};

    // A landing counts once: a replay, or a scene started from a replay file, adds nothing.
    if (!mBestScoreMerged && !startedFromReplay) {
        mBestScoreMerged = true;
        BestScoreData::MergeNewResult(mScore.NumericalScore, adj.Penalty, card ? card->Rating : 0, LandingSiteName,
                                      message, Settings::usingGyro ? 1 : 0, Settings::stabilityAugmentation ? 1 : 0,
                                      Settings::glideslopedisabled ? 1 : 0, showHUD ? 1 : 0);
    }
    co_await engine::NextFrame{};

    if (card) {
        card->SetAudioClip(mScore.NumericalScore);
        card->StartRoutine(card->PlayScoreCardAudio());
    }
    _replayStarted = true;
    mScoreRoutineRunning = false;
}

// A crash earns nothing. The site is found by substring in the scenery name; a name with neither
// Kennedy nor Edwards, even an empty one, counts as White Sands.
void OrbiterBehaviour::HandleTrophies() {
    if (mScore.Grading == Score::Grade::CRASH) return;
    ScoreSheet::UnlockTrophy(6);
    if (mAutoSettings && !mAutoSettings->showCorridor) ScoreSheet::UnlockTrophy(2);
    using VXA::Ground::LandingLocation;
    using VXA::Ground::LandingTime;
    const std::string name = Preset.Scenery ? Preset.Scenery->name() : std::string();
    const LandingLocation location = name.find("Kennedy") != std::string::npos   ? LandingLocation::Kennedy
                                     : name.find("Edwards") != std::string::npos ? LandingLocation::Edwards
                                                                                 : LandingLocation::WhiteSands;
    const KORV::SceneryDescriptor* scenery = mScenery.get();
    const bool night = scenery && scenery->TimeOfDay == KORV::SceneryDescriptor::TIME_OF_DAY::NIGHT;
    VXA::Ground::AllLandingsTrophyManager::RegisterLandingPlayed(location,
                                                                 night ? LandingTime::Night : LandingTime::Day);
}

// Starts a score that is due, hands out trophies and takes the replay and next-scene commands. The
// state is read after a due score has requested SIMULATION_ENDED, so the tests below work with the
// state as it stands after that change.
void OrbiterBehaviour::OutcomeCheck() {
    OrbiterImplementation* orbiter = mOrbiter.get();
    if (!orbiter) return;
    if (mShowScoreTime < KORV::KorvTime::SimulatedTime()) {
        // Cleared at once, so the next frame does not find the same time expired again.
        mShowScoreTime = kNotScheduled;
        StartScoreRoutine();
        orbiter->ChangeState(OrbiterImplementation::State::SIMULATION_ENDED);
    }
    ScoreSheet* card = Card();
    const bool showing = card && card->ScoreIsShowing();
    S_InputManager* hub = S_InputManager::Instance();
    const engine::InputSystem& keys = engine::InputSystem::Current();
    if (showing) {
        // The latch limits HandleTrophies to one run, although the card shows for many frames and
        // can show again after a replay.
        if (!trophiesCompleteState) {
            trophiesCompleteState = true;
            HandleTrophies();
        }
        // mReplayRoutineRunning covers the fade before playback, when the card may still be
        // showing and another press would start a second routine.
        if ((keys.GetKeyDown("r") || (hub && hub->button1)) && !mReplayRoutineRunning) {
            CycleCamerasBehaviour* cams = cameraSets.get();
            if (cams)
                if (engine::Object* screen = cams->vidScreen.get()) screen->SetActive(false);
            if (SwitchVisualReadout* readout = world().FindObjectOfType<SwitchVisualReadout>())
                readout->LandedShuttlePauseReadout(false);
            StartRoutine(ReplayRoutine());
        }
    }
    const auto state = orbiter->state();
    using State = OrbiterImplementation::State;
    if (state == State::REPLAY_RUNNING || state == State::SIMULATION_ENDED || state == State::REPLAY_PAUSED) {
        if (showing) {
            engine::Log::Message("Score sheet is showing, we can turn it use trigger");
            if ((keys.GetKeyDown("n") || (hub && hub->rightSelect)) && !isSceneLoading) NextScene();
        } else {
            engine::Log::Message("Score sheet is not showing yet, we can't use trigger yet");
        }
    }
    // replayEnded turns a lasting state into one event: the paused state holds for many frames,
    // but the score routine and the end check are started once. A running replay lowers the flag
    // for the next end.
    if (state == State::REPLAY_PAUSED && !replayEnded) {
        replayEnded = true;
        StartScoreRoutine();
        ReplayEndCheck();
        if (CycleCamerasBehaviour* cams = cameraSets.get())
            if (engine::Object* screen = cams->vidScreen.get()) screen->SetActive(false);
    } else if (state == State::REPLAY_RUNNING) {
        replayEnded = false;
    }
}

// Sets up the cameras and fades the card while the orbiter stands near the end of its recording.
// Playback starts from frame 0 only after the 1.5 s wait.
engine::Routine OrbiterBehaviour::ReplayRoutine() {
    mReplayRoutineRunning = true;
    OrbiterImplementation* orbiter = mOrbiter.get();
    CycleCamerasBehaviour* cams = cameraSets.get();
    if (OnReplayStart) OnReplayStart->InvokeEvent();
    if (cams && cams->videoReplay2D && HideInGameControllers) HideInGameControllers->InvokeEvent();
    if (mWheelStopRoutine.IsRunning()) StopRoutine(mWheelStopRoutine);
    if (cams) {
        cams->ReplayActive = true;
        cams->RegisterRightShoulderButton();
        cams->ToggleCrashStateCam(false, true);
        cams->ActiveCameraIndex = 0;
        cams->SwitchCameras();
    }
    // Chosen before PlaceReplayCamera, which measures from the body's position. It counts back
    // from the end: with a last frame of 3000 and replayFrame at 200, this is frame 2800.
    if (orbiter) orbiter->SetReplayFrame(orbiter->MaxReplayFrame() - replayFrame);
    PlaceReplayCamera();
    if (engine::Object* c = chute.get()) c->SetActive(false);
    if (engine::Object* corridor = corridorDisplay.get()) corridor->SetActive(false);
    if (cams) cams->StartReplayCamera();
    ScoreSheet* card = Card();
    if (card) {
        if (MaterialFader* fader = card->cameraFader.get()) fader->FadeMaterial(1.5f, 0.0f);
        card->FadeUIGroup(1.5f, 0.0f);
    }
    co_await engine::WaitRealSeconds{1.5f};
    // After the wait the card, cameras and orbiter are fetched again, because they may have been
    // destroyed in the meantime.
    if ((card = Card())) card->HideScore();
    if ((cams = cameraSets.get()) && cams->videoReplay2D)
        if (engine::Object* screen = cams->vidScreen.get()) screen->SetActive(true);
    if ((orbiter = mOrbiter.get())) {
        engine::Log::Message("Current Replay frame: " + std::to_string(orbiter->ReplayFrame()));
        orbiter->ChangeState(OrbiterImplementation::State::REPLAY_RUNNING);
        orbiter->SetReplayFrame(0);
    }
    if (replayCameraPrompt) StartRoutine(CameraPromptRoutine());
    mReplayRoutineRunning = false;
}

// Fades the prompt in over one second, holds it for three and fades it out over two. The squared
// sine gives a soft start and end: on the way in, t = 0.5 gives 0.5 and t = 1 gives 1. On the way
// out, t + 2 starts the curve at its peak, so 0 gives 1, 1 gives 0.5 and 2 gives 0.
engine::Routine OrbiterBehaviour::CameraPromptRoutine() {
    engine::Object* prompt = replayCameraPrompt.get();
    if (!prompt) co_return;
    engine::ui::Text* text = prompt->GetComponent<engine::ui::Text>();
    engine::ui::Image* sprite = prompt->GetComponent<engine::ui::Image>();
    auto colour = [&](float f) {
        const engine::Color c{1.0f, 1.0f, 1.0f, f};
        if (text) text->SetColor(c);
        if (sprite) sprite->SetColor(c);
    };
    // Made transparent before it is activated, so it does not flash up at full colour.
    colour(0.0f);
    prompt->SetActive(true);
    constexpr float pi = 3.14159265f;
    for (float t = 0.0f; t < 1.0f;) {
        t += engine::Time::deltaTime();
        const float s = std::sin(t * pi * 0.5f);
        colour(s * s);
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{3.0f};
    for (float t = 0.0f; t < 2.0f;) {
        t += engine::Time::deltaTime();
        const float s = std::sin((t + 2.0f) * pi * 0.25f);
        colour(s * s);
        co_await engine::NextFrame{};
    }
    if ((prompt = replayCameraPrompt.get())) prompt->SetActive(false);
}

// Acts only when playback stands on the last recorded frame; a replay paused earlier keeps its
// sound and camera controls.
void OrbiterBehaviour::ReplayEndCheck() {
    OrbiterImplementation* orbiter = mOrbiter.get();
    if (!orbiter || orbiter->ReplayFrame() != orbiter->MaxReplayFrame()) return;
    ScoreSheet::UnlockTrophy(12);
    if (orbiter->Audio) {
        orbiter->Audio->DisableInside();
        orbiter->Audio->DisableOutside();
        if (engine::AudioSource* deck = orbiter->Audio->SourceFlightdeckInside.get()) deck->SetVolume(0.0f);
    }
    if (CycleCamerasBehaviour* cams = cameraSets.get()) {
        cams->ReplayActive = false;
        cams->DeregisterRightShoulderButton();
    }
}

engine::Routine OrbiterBehaviour::HideCardAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (engine::Object* o = scoreSheet.get()) o->SetActive(false);
}

// nextSceneIndex is used only once the full experience has been started; otherwise, and also
// without a loader, the main menu is requested. The request goes to the loader if there is one,
// else to LoadSceneHook, else only to the log. isSceneLoading lets a single request through, also
// for direct calls.
void OrbiterBehaviour::NextScene() {
    if (!mHideRoutine.IsRunning()) mHideRoutine = StartRoutine(HideCardAfter(1.5f));
    if (isSceneLoading) return;
    isSceneLoading = true;
    using Index = VXA::SceneLoaderBase::SceneIndex;
    const bool full = VXA::SceneLoader::Instance() && VXA::SceneLoader::Instance()->HasFullExperienceBeenStarted;
    const Index index = full ? nextSceneIndex : Index::MainMenu;
    if (VXA::SceneLoader* loader = VXA::SceneLoader::Instance())
        loader->LoadScene(index);
    else if (LoadSceneHook)
        LoadSceneHook(index);
    else
        engine::Log::Message("OrbiterBehaviour: no scene loader; the request for scene " +
                             std::to_string(static_cast<int>(index)) + " is skipped");
}

// Drops slashes, backslashes, colons and spaces: "Run 1/2: a" becomes "Run12a". The result can be
// empty, which SaveReplay checks.
std::string OrbiterBehaviour::ReturnFormattedFilename(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\\' && c != '/' && c != ':' && c != ' ') out += c;
    engine::Log::Message("FORMATTED TEXT: " + out);
    return out;
}

// Returns the path given by WriteReplayFile, or an empty path when the name is refused or writing
// throws a std::exception. Callers must test for the empty path, as the reason goes only to the
// log.
std::filesystem::path OrbiterBehaviour::SaveReplay(const KORV::OrbiterImplementation& orbiter,
                                                   const OrbiterBehaviour& controller, const std::string& filename) {
    SerializableReplay record;
    record.approachData = controller.Preset.Data();
    record.replayMetadata = orbiter.GetReplayMetadata();
    record.replayData = orbiter.ReplayFrames();
    const std::filesystem::path folder = engine::DataFolders::PersistentDataPath() / "Replays";
    const std::string base = ReturnFormattedFilename(filename);
    // A name made up only of dropped characters ends up empty; "." and ".." are refused because
    // they stand for folders.
    if (base.empty() || base == "." || base == "..") {
        engine::Log::Error("SaveReplay: the name \"" + filename + "\" gives no file name");
        return {};
    }
    std::string name = base + ".gz";
    std::error_code ec;
    // Takes the first free name: base.gz, then base-2.gz, base-3.gz and so on. With an error code,
    // exists returns false on failure and does not throw, so an unreadable folder ends the loop
    // too.
    for (int n = 2; std::filesystem::exists(folder / name, ec); ++n) name = base + "-" + std::to_string(n) + ".gz";
    engine::Log::Message("THISISTHEPATHANDFILENAME: " + (folder / name).string());
    try {
        return WriteReplayFile(folder, name, record, CompressionLevel::Optimal);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SaveReplay: ") + e.what());
        return {};
    }
}

void OrbiterBehaviour::SetSpeedbrakeAudio(engine::AudioSource* source) { mSpeedbrakeAudio = source; }

// A handle added to the class takes no part in the remapping until it is also passed to the table
// here.
void OrbiterBehaviour::RemapReferences(const engine::RemapTable& table) {
    table.Remap(flightdeckSun);
    table.Remap(replayCameraRoot);
    table.Remap(pilotPOVCamera);
    table.Remap(followerCamera);
    table.Remap(mainShuttleRigibody);
    table.Remap(LeftElevon);
    table.Remap(RightElevon);
    table.Remap(LeftRudder);
    table.Remap(RightRudder);
    table.Remap(RadarAltitudeReference);
    table.Remap(StructureColliders);
    table.Remap(LeftWingtip);
    table.Remap(RightWingtip);
    for (auto& deck : Flightdecks) table.Remap(deck);
    table.Remap(chute);
    table.Remap(hudDisplay);
    table.Remap(corridorDisplay);
    table.Remap(replayCameraPrompt);
    table.Remap(cameraSets);
}
