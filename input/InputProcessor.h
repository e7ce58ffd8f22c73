// The per-device processor of the input hub: once per frame it reads its device layer, latches
// the hub's per-button state flags and raises the hub's Down, Up and Pressed events; on demand it
// returns the value of one axis. The hub owns one, created when the hub starts.
#pragma once

#include "input/InputTypes.h"

class InputProcessor {
public:
    virtual ~InputProcessor() = default;
    // One device read; called by the hub once per frame.
    virtual void UpdateInput() = 0;
    // Read at the moment of the call.
    virtual float GetAxis(InputAxisType axisType) = 0;
};
