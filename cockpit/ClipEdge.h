// The four edges of an axis-aligned clip rectangle, in the order in which
// triangles are clipped against them; NONE ends the clipping.
#pragma once

#include <cstdint>

enum class ClipEdge : int32_t { X_MIN = 0, X_MAX = 1, Y_MIN = 2, Y_MAX = 3, NONE = 4 };
