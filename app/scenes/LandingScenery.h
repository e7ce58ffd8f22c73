// The weather, air and scenery effects of a landing scene: the cloud object (removed again on a
// clear landing), the haze on the pilot's and the chase camera, the drag chute's blob shadow,
// the turbulence of the wingtip-vortex template, a square of terrain tiles and a contact
// event for each wheel.
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace KORV {
struct OrbiterVehicle;
}  // namespace KORV

class OrbiterBehaviour;

namespace VXA::Events {
class ScriptableEvent;
}  // namespace VXA::Events

namespace app {

// Adds them to the scene being built; the controller's cameras and effects are set already and
// the caller's activation batch is still open.
void AddLandingScenery(engine::World& world, OrbiterBehaviour& controller, const KORV::OrbiterVehicle& vehicle);

// The event raised when a wheel first touches terrain or water: 0 the nose wheel, 1 the left
// main wheel, 2 the right main wheel (others read as the nose wheel's).
VXA::Events::ScriptableEvent& WheelContactEvent(int wheel);

}  // namespace app
