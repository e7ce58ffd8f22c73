// The camera sets of a landing scene: the pilot's view, the chase view and the nine replay views,
// the crash camera, the replay's camera label and video screen, and the landing pivots and tower
// pivot placed along the chosen runway once the landing has started.
#pragma once

#include "landing/CycleCamerasBehaviour.h"

namespace engine {
class World;
}  // namespace engine
namespace KORV {
struct OrbiterVehicle;
}  // namespace KORV
class OrbiterBehaviour;

namespace app {

// Builds the sets around the orbiter of `vehicle` and hands them to `controller` (its `cameraSets`
// and `cameraController`). Call inside the scene's activation batch.
CycleCamerasBehaviour& BuildLandingCameras(engine::World& world, OrbiterBehaviour& controller,
                                           const KORV::OrbiterVehicle& vehicle);

}  // namespace app
