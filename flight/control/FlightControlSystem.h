// Flight control: turns the pilot's channels into the commanded channels the
// vehicle acts on. It can fly the whole approach and landing (autoland), sequence
// gear, chute, speedbrake and wheel brakes, and either augments stability with a
// rate-command law or shapes the stick directly.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "flight/records/VehicleRecords.h"

namespace KORV {
class OrbiterImplementation;
class Navigation;

// Everything one flight-control step reads of the vehicle, gathered by the vehicle.
struct FlightControlInput {
    const KORV::Navigation* Navigation = nullptr;  // nullptr before the flight starts
    bool WOW = false;                              // weight on the main wheels
    bool WONG = false;                             // weight on the nose wheel
    engine::Vector3 LastVelocity;                  // world, m/s
    engine::Vector3 SpecificForce;                 // body frame, m/s^2
    engine::Vector3 BodyVelocity;                  // the rigid body's, world, m/s; zero without one
};
}  // namespace KORV

class FlightControlSystem {
public:
    // Pitch trim by speedbrake position (0 closed .. 100 fully open).
    static const std::array<float, 101> PitchTrimTable;
    // Floor of the horizontal speed in the coordinated-turn term, m/s, so that a
    // vehicle at rest never divides by zero.
    static constexpr float MIN_TURN_SPEED = 1.0f;

    FlightControlSystem();

    const KORV::InputChannels& Commands() const { return mCommands; }
    KORV::InputChannels& Commands() { return mCommands; }

    // Automation and control laws for one step. Writes Commands, and writes the
    // automatic gear commands and, under autoland, Roll, Pitch and Yaw back into
    // the pilot's channels.
    // The vehicle's form gathers its input and runs the step on it (the vehicle's
    // library defines it, so that this one need not know the vehicle).
    void ProcessInputs(KORV::InputChannels& pilot, const KORV::OrbiterImplementation& orbiter, float dt);
    void ProcessInputs(KORV::InputChannels& pilot, const KORV::FlightControlInput& vehicle, float dt);
    void ApplyControlLaws(KORV::InputChannels& pilot, const KORV::FlightControlInput& vehicle,
                          const KORV::Navigation& navigation, float dt);

    // Per axis: the difference wrapped into -180..180, divided by dt.
    static engine::Vector3 AngleRates(engine::Vector3 angles, engine::Vector3 previous, float dt);
    // sign(x) * |x|^p with sign(0) = +1.
    static float ShapeInput(float x, float p);

    engine::Vector3 mLastAttitude;
    engine::Vector3 mLastRates;
    bool mFirstStep = true;
    float mAuthority = 0.0f;
    float mSpeedErrorRate = 0.0f;
    float mLastSpeedError = 0.0f;
    float mBrakeCommand = 0.0f;

private:
    KORV::InputChannels mCommands;
};
