// A world with a ground plane and the orbiter on its gear, for the gear tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "flight/gear/OrbiterGearSetup.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/records/Airframe.h"
#include "flight/records/StepOrder.h"
#include "flight/records/VehicleRecords.h"

namespace gear_test {

constexpr float kDt = KORV::StepOrder::FixedDeltaTime;
constexpr float kVehicleMass = KORV::Airframe::Mass;
constexpr int kOrbiterLayer = KORV::Airframe::Layer;

// Stands in for the vehicle's physics step: sets the simulated time and runs the
// gear step with the given air data.
class GearDriver : public engine::Component {
public:
    explicit GearDriver(KORV::UniversalWheelLandingGear& gear) : mGear(&gear) {}
    void FixedUpdate() override {
        KORV::KorvTime::SetSimulatedTime(static_cast<float>(engine::Time::fixedTime()));
        if (enabledGear) mGear->Simulate(airflowDirection, dynamicPressure, airspeed);
    }

    engine::Vector3 airflowDirection{0.0f, 0.0f, -1.0f};
    float dynamicPressure = 0.0f;
    float airspeed = 0.0f;
    bool enabledGear = true;

private:
    KORV::UniversalWheelLandingGear* mGear;
};

// One physics step per frame at 180 Hz; the world steps itself after every
// component's physics step.
struct GearWorld {
    explicit GearWorld(bool withGround = true) {
        KORV::KorvTime::SetSimulatedTime(0.0f);
        KORV::KorvTime::SetInReplay(false);
        EXPECT_TRUE(engine::Time::SetFixedDeltaTime(kDt));
        EXPECT_TRUE(world.SetFrameDelta(kDt));
        if (withGround) {
            // The runway: two triangles in the plane y = 0.
            constexpr float s = 5000.0f;
            ground = &world.CreateObject("Runway");
            ground->AddComponent<engine::MeshCollider>().SetMesh(
                {{-s, 0.0f, -s}, {-s, 0.0f, s}, {s, 0.0f, s}, {s, 0.0f, -s}}, {0, 1, 2, 0, 2, 3});
        }
        {
            engine::ActivationBatch batch(world);
            orbiter = &world.CreateObject("Orbiter");
            orbiter->SetLayer(kOrbiterLayer);
            orbiter->transform().SetPosition({0.0f, 20.0f, 0.0f});
            body = &orbiter->AddComponent<engine::Rigidbody>();
            body->SetMass(kVehicleMass);
            body->SetInertiaTensor(engine::Vector3{102.5f, 106.5f, 13.1f} * kVehicleMass);
            parts = KORV::BuildOrbiterGear(*orbiter, *body);
            driver = &orbiter->AddComponent<GearDriver>(*parts.gear);
        }
        // One step so that every component has started (the gear starts afresh).
        Steps(1);
    }

    KORV::UniversalWheelLandingGear& gear() const { return *parts.gear; }

    // Legs out at once: no delays, no durations.
    void SnapLegs() const {
        auto& g = gear();
        g.NoseDelay = g.LeftDelay = g.RightDelay = 0.0f;
        g.NoseDuration = g.LeftDuration = g.RightDuration = 0.0f;
    }
    void ArmAndDeployGear() const {
        gear().ArmGear();
        gear().DeployGear();
    }
    // Places the orbiter (level unless rotated) with its centre of mass at height y.
    void Place(float y, engine::Quaternion rotation = engine::Quaternion::identity(),
               engine::Vector3 velocity = engine::Vector3::zero()) const {
        body->SetPosition({0.0f, y, 0.0f});
        body->SetRotation(rotation);
        body->SetVelocity(velocity);
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    void Steps(int n) { world.RunFrames(n); }

    engine::World world;
    engine::Object* ground = nullptr;
    engine::Object* orbiter = nullptr;
    engine::Rigidbody* body = nullptr;
    KORV::OrbiterGear parts;
    GearDriver* driver = nullptr;
};

// Counts raises of the three gear events and the physics step of each.
struct EventLog {
    explicit EventLog(KORV::ILandingGear& gear, const engine::World& w) : world(&w) {
        gear.MainGearTouchdown().Add([this](KORV::ILandingGear*) { main.push_back(world->physicsStepCount()); });
        gear.NoseGearTouchdown().Add([this](KORV::ILandingGear*) { nose.push_back(world->physicsStepCount()); });
        gear.WheelsStop().Add([this](KORV::ILandingGear*) { stop.push_back(world->physicsStepCount()); });
    }
    const engine::World* world;
    std::vector<int64_t> main;
    std::vector<int64_t> nose;
    std::vector<int64_t> stop;
};

}  // namespace gear_test
