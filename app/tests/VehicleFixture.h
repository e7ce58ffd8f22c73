// The orbiter as the landing scene has it (built by BuildOrbiterVehicle), in a
// world stepped at the vehicle's 1/180 s, for the tests of the whole vehicle.
//
// VehicleScene: the vehicle with a driver that calls Simulate before the
// vehicle's step, as the landing driver does; StartFlight gives it a navigation,
// autoland and calm air.
// FlightControlWorld: the vehicle in level flight 5,000 ft up with a navigation
// whose fields the flight-control tests set by hand and step themselves.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/OrbiterVehicle.h"
#include "cockpit/AudioSourcesBehaviour.h"
#include "cockpit/HudBehaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/control/FlightControlSystem.h"
#include "flight/control/SurfaceActuator.h"
#include "flight/gear/OrbiterGearSetup.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Navigation.h"
#include "flight/records/StepOrder.h"
#include "flight/records/Units.h"
#include "flight/records/VehicleRecords.h"
#include "orbiter/OrbiterImplementation.h"

namespace vehicle_test {

constexpr float kDt = KORV::StepOrder::FixedDeltaTime;

// Calls Simulate before the vehicle's own physics step, as the landing driver does.
class SimulateDriver : public engine::Component {
public:
    int executionOrder() const override { return KORV::StepOrder::Driver; }
    void FixedUpdate() override {
        if (orbiter && simulate) orbiter->Simulate();
    }
    KORV::OrbiterImplementation* orbiter = nullptr;
    bool simulate = true;
};

// The start of the landing runner's flights: 21 July 2011, 12:00 UTC.
inline AtmosphereModel::DateTime FlightStart() {
    std::tm start{};
    start.tm_year = 2011 - 1900;
    start.tm_mon = 6;
    start.tm_mday = 21;
    start.tm_hour = 12;
    return std::chrono::system_clock::from_time_t(timegm(&start));
}

// A world with the orbiter. `full`: a ground plane and the gear as the landing
// runner has them; otherwise only the rigid body, the head-up display and the
// audio beside the vehicle.
class VehicleScene {
public:
    explicit VehicleScene(bool full) {
        setenv("SHUTTLE_ASSETS_DIR", SHUTTLE_SOURCE_DIR "/assets", 1);
        mFixedDelta = engine::Time::fixedDeltaTime();
        engine::Time::SetFixedDeltaTime(kDt);
        world.SetFrameDelta(kDt);
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
        auto batch = world.DeferActivation();
        runway = &world.CreateObject("Runway").transform();
        if (full) {
            engine::Object& ground = world.CreateObject("Ground");
            ground.SetTag("Terrain");
            ground.AddComponent<engine::PlaneCollider>();
        }
        const KORV::OrbiterVehicle vehicle = KORV::BuildOrbiterVehicle(world, full, 1 << 0);
        body = vehicle.body;
        gear = vehicle.gear;
        radarReference = vehicle.radarReference;
        hud = vehicle.hud;
        audio = vehicle.audio;
        orbiter = vehicle.orbiter;
        driver = &world.CreateObject("Driver").AddComponent<SimulateDriver>();
        driver->orbiter = orbiter;
    }
    ~VehicleScene() {
        engine::Time::SetFixedDeltaTime(mFixedDelta);
        KORV::Audio::AudioReplayFrame::Collect();  // sound entries of the vehicle steps
    }
    VehicleScene(const VehicleScene&) = delete;
    VehicleScene& operator=(const VehicleScene&) = delete;

    // Navigation, autoland and calm air, as the landing driver starts a flight.
    void StartFlight() {
        navigation = std::make_shared<KORV::Navigation>(
            KORV::HAC::NominalLeft, 270.0f, engine::Handle<engine::Transform>(radarReference),
            runway->worldToLocalMatrix(), FlightStart(), 28.6f, -80.6f, nullptr);
        orbiter->InitializeFlight(navigation);
        autopilot = std::make_shared<KORV::AutoPilotConfiguration>();
        autopilot->FullAutoland = true;
        orbiter->InputChannels().AutoPilot = autopilot;
        orbiter->InputChannels().Wind = std::make_shared<KORV::WindParameters>();
        if (gear.gear) gear.gear->SetRunwayCenterline(runway);
    }

    void RunSteps(int n) { world.RunFrames(n); }

    engine::World world;
    engine::Transform* runway = nullptr;
    engine::Transform* radarReference = nullptr;
    engine::Rigidbody* body = nullptr;
    KORV::OrbiterGear gear;
    KORV::HudBehaviour* hud = nullptr;
    KORV::Audio::AudioSourcesBehaviour* audio = nullptr;
    KORV::OrbiterImplementation* orbiter = nullptr;
    SimulateDriver* driver = nullptr;
    std::shared_ptr<KORV::Navigation> navigation;
    std::shared_ptr<KORV::AutoPilotConfiguration> autopilot;

private:
    float mFixedDelta = 0.02f;
};

// The vehicle with its gear, 5,000 ft up in level flight at 150 m/s along the
// runway, and a navigation whose fields the tests set by hand. Nothing steps it
// but the tests: Step runs the flight control alone, SettleGroundRun whole steps.
struct FlightControlWorld {
    FlightControlWorld() : scene(true) {
        KORV::KorvTime::SetSimulatedTime(0.0f);
        KORV::KorvTime::SetInReplay(false);
        scene.driver->simulate = false;
        orbiter = scene.orbiter;
        body = scene.body;
        gear = scene.gear;
        audio = scene.audio;
        // Every component starts; the vehicle has no flight yet and does nothing.
        scene.world.RunFrames(1);

        navigation =
            std::make_shared<KORV::Navigation>(KORV::HAC::NominalLeft, 270.0f, nullptr, engine::Matrix4x4::identity(),
                                               AtmosphereModel::DateTime{}, 34.9f, -117.9f, nullptr);
        orbiter->InitializeFlight(navigation);

        autopilot = std::make_shared<KORV::AutoPilotConfiguration>();
        pilot().AutoPilot = autopilot;
        pilot().Wind = std::make_shared<KORV::WindParameters>();

        // Level, wings level, 150 m/s along the runway, 5,000 ft up.
        Place(engine::Vector3{0.0f, 1524.0f, -10000.0f}, engine::Vector3{0.0f, 0.0f, 150.0f});
        Navigate(5000.0f, 250.0f, {0.0f, 0.0f, 0.0f});
        navigation->mProfile.ReferenceAirspeed = 250.0f;
        navigation->mSonicEasKts = 600.0f;
    }

    KORV::InputChannels& pilot() const { return orbiter->InputChannels(); }
    FlightControlSystem& control() const { return *orbiter->flightControl(); }
    const KORV::InputChannels& commands() const { return control().Commands(); }
    KORV::UniversalWheelLandingGear& landingGear() const { return *gear.gear; }

    void Place(engine::Vector3 position, engine::Vector3 velocity,
               engine::Quaternion rotation = engine::Quaternion::identity()) const {
        body->SetPosition(position);
        body->SetRotation(rotation);
        body->SetVelocity(velocity);
        body->SetAngularVelocity(engine::Vector3::zero());
    }

    // The navigation values the flight control reads.
    void Navigate(float altitudeFt, float easKts, KORV::AttitudeDirection attitude) const {
        navigation->AltitudeFt = altitudeFt;
        navigation->mPositionFt.y = altitudeFt;
        navigation->EquivalentAirspeedKts = easKts;
        navigation->mVehicleAttitude = attitude;
    }

    // Latches weight on the main wheels and, with `nose`, on the nose wheel (which
    // latches the main wheels too) through the gear step.
    void Touch(bool main, bool nose) const {
        auto& g = landingGear();
        g.LeftWheelData().weightOnWheel = main;
        g.NoseWheelData().weightOnWheel = nose;
        g.SimulateGear(engine::Vector3{0.0f, 0.0f, -1.0f}, 0.0f, 0.0f);
    }

    // One flight-control step of the vehicle's own system.
    void Step(int n = 1) const {
        for (int i = 0; i < n; ++i) control().ProcessInputs(pilot(), *orbiter, kDt);
    }

    // Runs whole vehicle steps at a held rigid-body state whose velocity falls by
    // `decelerationFtS2` (ft/s^2, along +z) every step, from `speedKts` at the end,
    // so that the vehicle's filtered specific force settles on that deceleration
    // and its last velocity on that speed. Navigation fields set by hand must be
    // set again afterwards (the steps update the navigation).
    void SettleGroundRun(float speedKts, float decelerationFtS2, int steps = 240) const {
        const float decel = decelerationFtS2 * KORV::Units::MetresPerFoot;
        const float vEnd = speedKts * KORV::Units::MetresPerSecondPerKnot;
        for (int i = 0; i < steps; ++i) {
            const float v = vEnd + decel * kDt * static_cast<float>(steps - 1 - i);
            Place(engine::Vector3{0.0f, 500.0f, 0.0f}, engine::Vector3{0.0f, 0.0f, v});
            orbiter->Simulate();
            orbiter->FixedUpdate();
        }
    }

    VehicleScene scene;
    engine::Rigidbody* body = nullptr;
    KORV::OrbiterGear gear;
    KORV::Audio::AudioSourcesBehaviour* audio = nullptr;
    KORV::OrbiterImplementation* orbiter = nullptr;
    std::shared_ptr<KORV::Navigation> navigation;
    std::shared_ptr<KORV::AutoPilotConfiguration> autopilot;
};

}  // namespace vehicle_test
