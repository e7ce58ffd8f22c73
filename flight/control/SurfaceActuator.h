// Rate-limited hydraulic actuators of the control surfaces.
#pragma once

#include <array>

// Moves toward its command at a rate that depends on the number of working
// hydraulic systems (none: it holds its position).
class SurfaceActuator {
public:
    SurfaceActuator(float start, float min, float max, std::array<float, 3> upRates, std::array<float, 3> downRates);
    SurfaceActuator(float start, float min, float max, std::array<float, 3> rates);

    // Sets the command and moves toward it by at most one step of travel, never
    // past the command or the limits. Systems outside 0..3 are clamped; a command
    // that is not a number holds the position.
    void Drive(float command, int activeHydraulicSystems, float dt);

    float mMin;
    float mMax;
    std::array<float, 4> mUpRates;
    std::array<float, 4> mDownRates;
    float Position;
    float Command;

    float NormalizedPosition() const { return (Position - mMin) / (mMax - mMin); }
    float NormalizedCommand() const { return (Command - mMin) / (mMax - mMin); }
};

// The orbiter's five actuators.
class ActuatorSet {
public:
    ActuatorSet();

    SurfaceActuator Rudder;
    SurfaceActuator Speedbrake;
    SurfaceActuator LeftElevon;
    SurfaceActuator RightElevon;
    SurfaceActuator NosewheelSteering;
};
