// The landing site as a scene has it: its name, time of day and runway surface, the corridor
// mesh, the runway frames, the site's position on the globe and its sun, sky and stars.
// FlightdeckConfiguration names the turning parts of a cockpit's two seats.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace engine {
class Light;
class MeshFilter;
class RemapTable;
class Transform;
}  // namespace engine

namespace KORV {

class SceneryDescriptor : public engine::Component {
public:
    enum class TIME_OF_DAY : int { DAY = 0, NIGHT = 1 };
    enum class RUNWAY_TYPE : int { CONCRETE = 0, LAKEBED = 1 };

    std::string SceneryName;
    TIME_OF_DAY TimeOfDay = TIME_OF_DAY::DAY;
    RUNWAY_TYPE RunwayType = RUNWAY_TYPE::CONCRETE;
    engine::Handle<engine::MeshFilter> Glideslope;
    std::vector<engine::Handle<engine::Transform>> Runways;
    std::vector<engine::Vector4> XenonLocations;
    float Latitude = 0.0f;   // degrees
    float Longitude = 0.0f;  // degrees
    float MagneticDeviation = 0.0f;
    engine::Handle<engine::Light> Sun;
    engine::Handle<engine::Transform> Sky;
    engine::Handle<engine::Transform> Stars;

    // Tilts the sky by the latitude and turns the stars to a random yaw.
    void Start() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

struct FlightdeckSide {
    engine::Handle<engine::Transform> controlStick;
    engine::Handle<engine::Transform> speedbrakeLever;
    engine::Handle<engine::Transform> attitudeDirectionIndicator;
};

class FlightdeckConfiguration : public engine::Component {
public:
    FlightdeckSide leftSide;
    FlightdeckSide rightSide;

    void RemapReferences(const engine::RemapTable& table) override;
};

}  // namespace KORV
