// Conversions between engine value types.
#pragma once

#include "engine/core/Math.h"

class VectorUtil {
public:
    // (x, y, width, height).
    static engine::Vector4 ToVector(const engine::Rect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }
};
