// A device that a task can switch: its `activated` flag, flipped by Toggle. Kinds of device
// derive from it and add what switching them does.
#pragma once

#include "engine/runtime/Component.h"

namespace VXA::Orbital {

class Activator : public engine::Component {
public:
    bool activated = false;

    virtual void Toggle() { activated = !activated; }
};

}  // namespace VXA::Orbital
