// A navigation source of the UI event module: a two-axis value and whether a navigation
// direction went down this frame.
#pragma once

#include "engine/core/Math.h"

class AxisProvider {
public:
    virtual ~AxisProvider() = default;
    virtual bool Pressed() const = 0;
    virtual engine::Vector2 GetAxis() = 0;
};
