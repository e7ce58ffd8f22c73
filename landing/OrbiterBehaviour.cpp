#include "landing/OrbiterBehaviour.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "cockpit/AnalogInstruments.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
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
#include "flight/gear/ILandingGear.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Navigation.h"
#include "input/Haptics.h"
#include "input/InputMapper.h"
#include "input/S_InputManager.h"
#include "landing/GreenScreenPromptController.h"
#include "landing/WarningLamps.h"
#include "landing/data/PersistentLandingSettings.h"
#include "orbiter/OrbiterImplementation.h"
#include "shell/GlobalSettings.h"

namespace {

using engine::Vector3;
using KORV::OrbiterImplementation;
using Selection = VXA::Ground::LandingSelector::SelectionSettings;
using ZELT::Input::S_InputManager;

constexpr float kFixedStep = 1.0f / 180.0f;

engine::Object* ObjectNamed(engine::World& world, const char* name) { return world.Find(name); }

}  // namespace

OrbiterBehaviour::OrbiterBehaviour() : mAutoSettings(VXA::Ground::PersistentLandingSettings::SelectionSettings) {}

engine::Routine OrbiterBehaviour::DelayObjectEnable(float delay, engine::Object* object, bool enable) {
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

float OrbiterBehaviour::VortexAlpha(float angleOfAttackDeg, float airflowSpeed) {
    const float speedFactor = std::clamp((airflowSpeed - 100.0f) / 25.0f, 0.0f, 1.0f);
    const float angleFactor = std::clamp(std::abs(angleOfAttackDeg) * 0.5f - 1.25f, 0.0f, 1.0f);
    return 2.0f * speedFactor * angleFactor;
}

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

engine::Routine OrbiterBehaviour::SceneryRoutine() {
    CreateScenery();
    const KORV::SceneryDescriptor* scenery = mScenery.get();
    if (!scenery || !mAutoSettings) co_return;
    const bool night = scenery->TimeOfDay == KORV::SceneryDescriptor::TIME_OF_DAY::NIGHT;
    const auto& clouds = mAutoSettings->cloudSettings;
    const engine::Object* sky = nullptr;
    if (clouds)
        sky = night ? clouds->nightSkyTemplate.get() : clouds->daySkyTemplate.get();
    else
        sky = night ? nightClouds.get() : dayClouds.get();
    if (sky) world().Instantiate(*sky);
    if (!mAutoSettings->showHUD)
        if (engine::Object* hud = hudDisplay.get()) hud->SetActive(false);

    while (!corridorDisplay) {
        corridorDisplay = ObjectNamed(world(), "Glideslope");
        if (!corridorDisplay) co_await engine::NextFrame{};
    }
    if (!mAutoSettings->showCorridor || !Preset.VisualizeApproachCorridor) {
        engine::Log::Message("Disabling the glideslope corridor");
        corridorDisplay->SetActive(false);
    }
}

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
        box->SetEnabled(false);
    }
}

engine::ParticleSystem* OrbiterBehaviour::MakeVortex(const engine::Handle<engine::Transform>& wingtip,
                                                     const KORV::ParticleFX& fx) {
    const engine::Object* vortex = fx.WingtipVortex.get();
    engine::Transform* parent = wingtip.get();
    if (!vortex || !parent) return nullptr;
    engine::Object& made = world().Instantiate(*vortex, parent, false);
    return made.GetComponentInChildren<engine::ParticleSystem>(true);
}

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
    mScore.Data->hacTurnAngle = Preset.HacTurnAngle;
    mTimesShuttleOverspeed = 0;

    // 5. Navigation and the flight's start.
    std::tm start{};
    start.tm_year = Year - 1900;
    start.tm_mon = Month - 1;
    start.tm_mday = Day;
    start.tm_hour = Hour;
    start.tm_min = Minute;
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
    engine::Shader::SetGlobalVector("_WorldspaceApproachDirection",
                                    engine::Vector4(runway->TransformDirection({0.0f, 0.34202012f, -0.9396926f}), 0.0f));

    // 7. Gear.
    KORV::ILandingGear* gear = orbiter->LandingGear();
    gear->SetRunwayCenterline(runway);
    gear->MainGearTouchdown().Add([this](KORV::ILandingGear*) { OnMainGearTouchdown(); });
    gear->NoseGearTouchdown().Add([this](KORV::ILandingGear*) { OnNoseGearTouchdown(); });
    gear->WheelsStop().Add([this](KORV::ILandingGear*) { OnWheelsStop(); });

    // 8. Approach corridor.
    if (!VXA::Ground::PersistentLandingSettings::glideslopedisabled) navigation->DrawGlideslope(scenery->Glideslope.get());

    // 9. Replay camera root.
    if (engine::Transform* root = replayCameraRoot.get()) {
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
        mWheels = {wheelGear->LeftMainGearWheelCollider, wheelGear->RightMainGearWheelCollider,
                   wheelGear->NoseWheelCollider};
        if (KORV::UniversalWheel* left = mWheels[0].get()) _wheelCoeffient = left->forwardFrictionCoef;
        for (auto& wheel : mWheels)
            if (KORV::UniversalWheel* w0 = wheel.get()) w0->forwardFrictionCoef = 0.0f;
    }

    // 12. Wingtip vortices.
    mLeftVortex = MakeVortex(LeftWingtip, fx);
    mRightVortex = MakeVortex(RightWingtip, fx);

    // 13. Automation: the held selection's, else the preset's own.
    orbiter->InputChannels().AutoPilot = mAutoSettings && mAutoSettings->autoPilotConfig
                                             ? mAutoSettings->autoPilotConfig
                                             : Preset.AutoPilotConfig;

    // 14. Lamps, instruments, pilot view, runway ends, gear sounds.
    if (engine::Object* o = ObjectNamed(w, "ArmLandingLightOff")) mGearArmedLamp = o->GetComponent<ArmLandingLightController>();
    if (engine::Object* o = ObjectNamed(w, "LandingGearBackground")) mGearLights = o->GetComponent<LandingGearLightsController>();
    if (engine::Object* o = ObjectNamed(w, "ChuteButtonBacking")) mChuteLamps = o->GetComponent<ChuteWarningController>();
    if (engine::Object* o = ObjectNamed(w, "AnalogRenderer"))
        mAnalog = o->GetComponent<KORV::OrbiterAnalogInstrumentRenderBehaviour>();
    if (engine::Object* o = ObjectNamed(w, "PilotPOVPosition")) {
        mPilotPOV = &o->transform();
        mPilotPOVRest = o->transform().position();
    }
    CollectRunwayEndColliders();
    if (engine::Object* o = ObjectNamed(w, "RightGear")) mMainGearTouchdownAudio = o->GetComponent<engine::AudioSource>();
    if (engine::Object* o = ObjectNamed(w, "NoseGear")) mNoseWheelTouchdownAudio = o->GetComponent<engine::AudioSource>();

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
    PilotInput();
    orbiter->Simulate();
    if (KillGlideCorridorWhenClose) {
        const engine::Rigidbody* body = orbiter->Rigidbody();
        const engine::Transform* runway = mRunwayCenterAndOrientation.get();
        if (body && runway) mDistanceToRunway = Vector3::Distance(body->position(), runway->position());
        engine::Object* corridor = corridorDisplay.get();
        if (orbiter->OutputChannels().AltitudeFt <= kCorridorKillFt && mDistanceToRunway <= kCorridorKillMetres &&
            corridor && corridor->activeSelf())
            corridor->SetActive(false);
    }
}

void OrbiterBehaviour::PilotInput() {
    OrbiterImplementation* orbiter = mOrbiter.get();
    KORV::InputChannels& in = orbiter->InputChannels();
    ZELT::Input::InputMapper* mapper = mInputMapper.get();
    S_InputManager* hub = S_InputManager::Instance();
    if (mapper && mapper->enabled() && hub) {
        if (mAutoSettings) {
            if (VXA::Ground::PersistentLandingSettings::usingGyro) {
                in.Pitch = mapper->PitchInput();
                in.Roll = mapper->RollInput();
            } else {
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

        _wheelbreak = hub->GetAxis(InputAxisType::LeftTrigger);
        WheelBrakes(_wheelbreak);
        // In a replay the buttons would rewrite the event times the replay carries.
        if (orbiter->state() == OrbiterImplementation::State::SIMULATION_RUNNING) Buttons();
    }

    if (const KORV::FlightdeckConfiguration* deck = mActiveFlightdeck.get()) {
        const engine::Quaternion stick = mapper ? mapper->VirtualStickRotation() : engine::Quaternion::identity();
        const Vector3 attitude = engine::Quaternion::Inverse(transform().rotation()).eulerAngles();
        for (const KORV::FlightdeckSide* side : {&deck->leftSide, &deck->rightSide}) {
            if (engine::Transform* t = side->controlStick.get()) t->SetLocalRotation(stick);
            if (engine::Transform* t = side->attitudeDirectionIndicator.get()) t->SetLocalEulerAngles(attitude);
        }
    }
    in.Wind = Preset.Wind;
    wheelBrake = in.Speedbrake;
}

void OrbiterBehaviour::WheelBrakes(float trigger) {
    OrbiterImplementation* orbiter = mOrbiter.get();
    orbiter->LandingGear()->SetWheelBrakes(1.0f, 1.0f);
    const float eas = SimOutput.EquivalentAirspeedKts;
    if (eas <= 100.0f) mFrictionCoefMultiplier = 6.0f + (100.0f - eas) * 0.1f;
    for (size_t i = 0; i < 2; ++i)
        if (KORV::UniversalWheel* wheel = mWheels[i].get())
            wheel->forwardFrictionCoef = std::max(_wheelCoeffient, mFrictionCoefMultiplier * trigger * 0.75f);
}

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
    turn(LeftRudder, out.LeftRudderDeflection);
    turn(RightRudder, -out.RightRudderDeflection);
    SimOutput = out;

    if (const KORV::SceneryDescriptor* scenery = mScenery.get())
        if (const engine::Light* sun = scenery->Sun.get())
            if (engine::Transform* deckSun = flightdeckSun.get())
                deckSun->SetLocalRotation(engine::Quaternion::Inverse(transform().rotation()) * sun->transform().localRotation());

    engine::ParticleSystem* left = mLeftVortex.get();
    engine::ParticleSystem* right = mRightVortex.get();
    if (left && right) {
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
            if (alpha > 0.0f) v.system->transform().SetRotation(engine::Quaternion::LookRotation(v.airflow, Vector3::up()));
        }
    }

    if (_overRunway && _wheelsTouchedDown && !_runwayEndCollidersEnabled) {
        for (auto& box : mRunwayEndColliders)
            if (engine::BoxCollider* b = box.get()) b->SetEnabled(true);
        engine::Log::Message("Touched Down on THE RUNWAY, enabling runway end colliders!");
        _runwayEndCollidersEnabled = true;
    }
}

void OrbiterBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (other && other->object().name() == "LandingTrigger") _overRunway = true;
}

void OrbiterBehaviour::OnMainGearTouchdown() {
    _wheelsTouchedDown = true;
    if (OrbiterImplementation* orbiter = mOrbiter.get()) orbiter->SetTouchdownTime(KORV::KorvTime::SimulatedTime());
    if (engine::AudioSource* sound = mMainGearTouchdownAudio.get()) sound->Play();
}

void OrbiterBehaviour::OnNoseGearTouchdown() {
    for (auto& wheel : mWheels)
        if (KORV::UniversalWheel* w = wheel.get()) w->forwardFrictionCoef = _wheelCoeffient;
    if (GreenScreenPromptController* prompts = mPrompts.get()) {
        prompts->PlayDeployChutePrompt();
        prompts->PlayApplyHUDWheelBrakes();
    }
    if (engine::AudioSource* sound = mNoseWheelTouchdownAudio.get()) sound->Play();
}

void OrbiterBehaviour::OnWheelsStop() {}

void OrbiterBehaviour::SetSpeedbrakeAudio(engine::AudioSource* source) { mSpeedbrakeAudio = source; }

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
}
