// The landing scenes built in code: build 6 (day) and build 9 (night), and the six landing-site
// templates "KennedySpaceCenter Day" to "WhiteSandsSpaceHarbor Night" they start from.
//
// A landing scene holds the orbiter (inactive until the preset chooser has its approach), its
// controller, the cockpit's prompts and lamps, the analog instruments, the music mixer and the
// chooser, which starts at once from the held landing selection (or the quick-start preset).
#pragma once

#include <string>

#include "engine/scene/SceneManager.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace app {

inline constexpr int kLandingDayBuildIndex = 6;
inline constexpr int kLandingNightBuildIndex = 9;
inline constexpr const char* kLandingDaySceneName = "LandingDay";
inline constexpr const char* kLandingNightSceneName = "LandingNight";

// The layer of the terrain; the wheels' rays cast against it only.
int SceneryLayer();

// Registers the six site templates (again is harmless).
void RegisterLandingSceneryTemplates();

// Builds the day or night landing scene; `startValue` starts the engine's random generator.
void BuildLandingSceneObjects(engine::World& world, bool night, unsigned startValue);

// How the landing scenes built from now on start: the chooser's short approach, and a replay file
// to play instead of flying (empty: fly). `shuttle land` sets them before loading the scene.
struct LandingSceneStart {
    bool shortApproach = false;
    std::string replayFile;
};
void SetLandingSceneStart(LandingSceneStart start);
const LandingSceneStart& CurrentLandingSceneStart();

// Adds builds 6 and 9 to the build list (and registers the site templates).
void AddLandingScenesToBuild(engine::SceneManager& scenes, unsigned startValue);

}  // namespace app
