// A height-field terrain as state: its data block (the extent it spans) and the
// thickness its collision surface is given below the surface, its base-map distance and
// whether it connects to its neighbours. Nothing draws or
// collides with it here; scene components size it.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"

namespace engine {

class TerrainData {
public:
    // Width (x), height range (y) and length (z) in metres; all not negative.
    Vector3 size() const { return size_; }
    // Negative or non-finite components are refused with a warning.
    void SetSize(Vector3 size);
    // Depth below the surface that still counts as inside, in metres; 1 at start.
    float thickness() const { return thickness_; }
    void SetThickness(float thickness);

private:
    Vector3 size_{1000.0f, 600.0f, 1000.0f};
    float thickness_ = 1.0f;
};

class Terrain : public Component {
public:
    Terrain() : terrainData(std::make_shared<TerrainData>()) {}
    Terrain(const Terrain&) = default;

    // Shared with copies, as a terrain asset is.
    std::shared_ptr<TerrainData> terrainData;

    // Width (x extent) of the terrain's data, 0 without data.
    float width() const { return terrainData ? terrainData->size().x : 0.0f; }
    // Distance in metres beyond which the terrain would draw its low-detail base map (1000 at
    // start; negative or non-finite values are refused with a warning).
    float basemapDistance() const { return basemapDistance_; }
    void SetBasemapDistance(float metres);
    // Whether the terrain joins the edges of neighbouring tiles of the same grid on its own.
    bool allowAutoConnect = false;

private:
    float basemapDistance_ = 1000.0f;
};

}  // namespace engine
