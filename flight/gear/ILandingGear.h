// The orbiter's landing gear and drag chute as the vehicle, the flight control,
// the cockpit and the landing scene see it.
#pragma once

#include "engine/core/Math.h"
#include "engine/runtime/Event.h"

namespace engine {
class Transform;
}

namespace KORV {

class ILandingGear {
public:
    // Touchdown and wheels-stopped events: the gear is the sender; each is raised
    // at most once per gear. Subscribe with Add/Register, unsubscribe with Remove.
    using GearEvent = engine::Event<ILandingGear*>;

    virtual ~ILandingGear() = default;

    // Arming, deployment and jettison. Deploy does nothing until armed; each
    // happens once and its simulated time never changes afterwards.
    virtual void ArmGear() = 0;
    // Also shows the three visible wheel objects.
    virtual void DeployGear() = 0;
    virtual void ArmChute() = 0;
    virtual void DeployChute() = 0;
    // Only after the chute has been deployed.
    virtual void JettisonChute() = 0;

    // Weight on the main wheels / on the nose wheel, latched at first contact.
    virtual bool WOW() const = 0;
    virtual bool WONG() const = 0;
    // Simulated time at or past the gear's deployment time.
    virtual bool GearDeployed() const = 0;
    // True once all three legs have reached full extension.
    virtual bool GearDownAndLocked() const = 0;
    // Ground contact of the left main, right main and nose wheel in the last
    // gear step (false while the gear is up).
    virtual bool GearContactML() const = 0;
    virtual bool GearContactMR() const = 0;
    virtual bool GearContactN() const = 0;
    // Largest lateral distance of any wheel from the runway centre line, metres.
    virtual float MaxDistanceToCenterline() const = 0;
    // Largest smoothed load of each wheel, newtons.
    virtual void GetMaxGearLoad(float& mainLeft, float& mainRight, float& nose) const = 0;
    virtual bool ChuteDeployed() const = 0;
    virtual bool ChuteJettisoned() const = 0;

    // Brake commands 0..1 of the left and right main wheels.
    virtual void SetWheelBrakes(float left, float right) = 0;
    // The runway centre line frame (x lateral, y height, z along the runway).
    virtual void SetRunwayCenterline(engine::Transform* centerline) = 0;

    virtual GearEvent& MainGearTouchdown() = 0;
    virtual GearEvent& NoseGearTouchdown() = 0;
    virtual GearEvent& WheelsStop() = 0;

    // The gear step of one physics step: airflow direction (world, unit),
    // dynamic pressure (Pa) and airspeed (m/s).
    virtual void Simulate(engine::Vector3 airflowDirection, float dynamicPressure, float airspeed) = 0;

    virtual engine::Transform* RunwayCenterline() const = 0;
    // Nosewheel steering command -1..1.
    virtual void SetNosewheelSteering(float value) = 0;
};

}  // namespace KORV
