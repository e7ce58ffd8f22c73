// A development pause on the keyboard's P key: time scale 0 and every sound held, or back to 1.
// The key is read through `pauseKeyDown`, set by whoever wires the keyboard.
#pragma once

#include <functional>

#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"

class GamePause : public engine::Component {
public:
    // The state of the keyboard toggle.
    bool pause = false;
    // True in the frame the P key went down.
    std::function<bool()> pauseKeyDown;

    void Update() override;

    // Time scale 0 and the global audio pause when pausing, 1 and no audio pause when resuming; logs it.
    void Pause(bool pause);
    // After `delay` seconds of real time, set the time scale to 0 (respectively 1); nothing else.
    void DelayPause(float delay);
    void DelayResume(float delay);

private:
    engine::Routine SetTimeScaleAfter(float delay, float scale);
};
