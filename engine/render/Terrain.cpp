/*
 * Checks values before they enter the terrain state: a bad one is logged and the old value stays.
 */
#include "engine/render/Terrain.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void TerrainData::SetSize(Vector3 size) {
    // One bad component refuses the whole vector, so the size is never half updated; zero is
    // accepted.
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

void Terrain::SetBasemapDistance(float metres) {
    if (!std::isfinite(metres) || metres < 0.0f) {
        Log::Warning("Terrain: refused a base-map distance that is negative or not finite");
        return;
    }
    basemapDistance_ = metres;
}

}  // namespace engine
