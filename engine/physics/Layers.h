// Internal: the project's layer table and collision matrix.
#pragma once

#include <cstdint>

namespace engine::detail {

// Row of the collision matrix: the layers that collide with `layer`.
uint32_t LayerCollisionRow(int layer);
// Changes each time the matrix changes.
uint64_t LayerMatrixVersion();
inline bool LayersCollide(int a, int b) { return b >= 0 && b < 32 && (LayerCollisionRow(a) >> b & 1u) != 0; }

}  // namespace engine::detail
