// A pilot made of device inputs: the landing panel's menu path (Kennedy, Beginner, HUD on, stick
// control, start), the tutorial closed with two right-trigger releases, then the approach flown
// with the left stick and the left controller's buttons (two arms the gear, one deploys it),
// closed loop after the flight's own guidance (its bank and vertical commands turned into stick
// positions through the thumbstick mapping: left stick x rolls, y pitches, inverted when the
// invert-Y setting is on). On the runway the stick keeps the guidance's roll command (the nose
// wheel follows it) and the Beginner level's automatic wheel brakes bring the vehicle to a stop.
//
// It only writes controls. What it reads of the flight steers the stick; it never changes the
// scene. The stick is set at 10 Hz to values on a 0.01 grid, so the device state it makes can be
// stored as a short trace and replayed open loop: the same reads, the same landing.
//
// `shuttle run --record-pilot FILE` runs the application with this pilot and writes the device
// state as read, the trace, to FILE.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/input/DeviceState.h"
#include "engine/input/InputTimeline.h"
#include "engine/runtime/Handle.h"

namespace KORV {
class OrbiterImplementation;
}

namespace app {

class LandingPilot : public engine::InputSource {
public:
    // The menu path and the tutorial's releases, as timed control events.
    static engine::InputTimeline MenuPath();
    // Seconds the recording runs: the landing, the roll-out and the score card.
    static constexpr double kRecordSeconds = 146.0;
    // The thumbstick dead zone the stick mapping applies; smaller commands are pulsed.
    static constexpr float kDeadzone = 0.1f;
    // Reads between two stick settings (10 Hz at 90 reads a second).
    static constexpr int kReadsPerStep = 9;

    void Feed(engine::DeviceState& state, double clock) override;

    // The stick position for one axis command: on the 0.01 grid, and a command inside the dead
    // zone given as pulses of the smallest live value, so that its average stays (the
    // accumulator carries what the pulses have not delivered yet).
    static float StickValue(float command, float& accumulator);

    bool gearArmed() const { return armed_; }
    bool gearDeployed() const { return deployed_; }

private:
    void Fly(engine::DeviceState& state, KORV::OrbiterImplementation& orbiter);

    engine::InputTimeline menu_ = MenuPath();
    engine::Handle<KORV::OrbiterImplementation> orbiter_;
    int64_t reads_ = 0;
    float rollAccumulator_ = 0.0f;
    float pitchAccumulator_ = 0.0f;
    bool armed_ = false;
    bool deployed_ = false;
    int buttonReads_ = 0;
};

// The trace text of a recorded landing: one event a line, times on a 0.1 ms grid (never after
// the read that made them), values in their shortest exact form.
std::string CompactTraceText(const engine::InputTimeline& trace);

}  // namespace app
