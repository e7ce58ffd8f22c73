/*
 * Keeps the line's points in a vector and guards each index: writes outside it are dropped, reads
 * outside it give a zero vector, and a negative count empties it.
 */
#include "engine/render/LineRenderer.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) { positions_.resize(count < 0 ? 0u : static_cast<std::size_t>(count)); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

}  // namespace engine
