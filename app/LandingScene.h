// The landing scene's objects, built in code: the runway and the ground at the
// site, the orbiter (BuildOrbiterVehicle) with its airframe colliders and the
// touchdown effects of the runway's surface, and the landing driver wired to
// them. Everything wakes when the caller's world runs.
#pragma once

#include "app/LandingDriver.h"
#include "app/LandingOptions.h"
#include "app/LandingRunner.h"
#include "app/OrbiterVehicle.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace app {

struct LandingScene {
    engine::Transform* runway = nullptr;
    KORV::OrbiterVehicle vehicle;
    LandingDriver* driver = nullptr;
};

// The driver writes into `result`, which must outlive the world.
LandingScene BuildLandingScene(engine::World& world, const LandingOptions& options, LandingResult& result);

}  // namespace app
