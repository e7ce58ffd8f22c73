// A world with the orbiter (rigid body, landing gear, silent audio sources, vehicle
// component) and a navigation whose fields the flight-control tests set by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "cockpit/AudioSourcesBehaviour.h"
#include "cockpit/tests/AudioTestSupport.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "flight/control/FlightControlSystem.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Navigation.h"
#include "flight/gear/OrbiterGearSetup.h"
#include "orbiter/OrbiterImplementation.h"
#include "flight/control/SurfaceActuator.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/records/VehicleRecords.h"
#include "flight/records/StepOrder.h"
#include "flight/records/Airframe.h"

namespace fcs_test {

constexpr float kDt = KORV::StepOrder::FixedDeltaTime;
constexpr float kMsPerKnot = 1.0f / 1.9438444f;
constexpr float kMs2PerFtS2 = 1.0f / 3.28084f;

struct FlightControlWorld {
    FlightControlWorld() {
        setenv("SHUTTLE_ASSETS_DIR", SHUTTLE_SOURCE_DIR "/assets", 1);
        KORV::KorvTime::SetSimulatedTime(0.0f);
        KORV::KorvTime::SetInReplay(false);
        mFixedDelta = engine::Time::fixedDeltaTime();
        EXPECT_TRUE(engine::Time::SetFixedDeltaTime(kDt));
        EXPECT_TRUE(world.SetFrameDelta(kDt));
        {
            engine::ActivationBatch batch(world);
            object = &world.CreateObject("Orbiter");
            object->SetLayer(KORV::Airframe::Layer);
            body = &object->AddComponent<engine::Rigidbody>();
            gear = KORV::BuildOrbiterGear(*object, *body);
            audio = &object->AddComponent<KORV::Audio::AudioSourcesBehaviour>();
            KORV::Audio::testing::GiveSilentClips(*audio);
            orbiter = &object->AddComponent<KORV::OrbiterImplementation>();
            orbiter->Audio = audio;
        }
        // Every component starts; the vehicle has no flight yet and does nothing.
        world.RunFrames(1);

        navigation = std::make_shared<KORV::Navigation>(KORV::HAC::NominalLeft, 270.0f, nullptr,
                                                        engine::Matrix4x4::identity(), AtmosphereModel::DateTime{},
                                                        34.9f, -117.9f, nullptr);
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

    ~FlightControlWorld() {
        engine::Time::SetFixedDeltaTime(mFixedDelta);
        KORV::Audio::AudioReplayFrame::Collect();  // sound entries of the vehicle steps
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
        const float decel = decelerationFtS2 * kMs2PerFtS2;
        const float vEnd = speedKts * kMsPerKnot;
        for (int i = 0; i < steps; ++i) {
            const float v = vEnd + decel * kDt * static_cast<float>(steps - 1 - i);
            Place(engine::Vector3{0.0f, 500.0f, 0.0f}, engine::Vector3{0.0f, 0.0f, v});
            orbiter->Simulate();
            orbiter->FixedUpdate();
        }
    }

    engine::World world;
    engine::Object* object = nullptr;
    engine::Rigidbody* body = nullptr;
    KORV::OrbiterGear gear;
    KORV::Audio::AudioSourcesBehaviour* audio = nullptr;
    KORV::OrbiterImplementation* orbiter = nullptr;
    std::shared_ptr<KORV::Navigation> navigation;
    std::shared_ptr<KORV::AutoPilotConfiguration> autopilot;

private:
    float mFixedDelta = 0.02f;
};

}  // namespace fcs_test
