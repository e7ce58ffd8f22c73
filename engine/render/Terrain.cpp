#include "engine/render/Terrain.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void TerrainData::SetSize(Vector3 size) {
    if (!size.IsFinite() || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        Log::Warning("TerrainData: refused a size that is negative or not finite");
        return;
    }
    size_ = size;
}

void TerrainData::SetThickness(float thickness) {
    if (!std::isfinite(thickness) || thickness < 0.0f) {
        Log::Warning("TerrainData: refused a thickness that is negative or not finite");
        return;
    }
    thickness_ = thickness;
}

}  // namespace engine
