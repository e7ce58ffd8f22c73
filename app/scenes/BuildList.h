// The build list of the application and the builders of its scenes. Build 0 boots, build 1 is
// the loading scene, build 2 the main menu; builds 3-10 are the experiences, which stand as
// placeholders until their modes exist.
#pragma once

#include <array>
#include <string>

#include "engine/scene/SceneManager.h"

namespace app {

struct BuildEntry {
    int buildIndex;
    const char* name;
    // The main menu's label of the scene (empty for builds 0-2).
    const char* label;
    // What the placeholder stands in for (empty for builds 0-2).
    const char* mode;
};

inline constexpr std::array<BuildEntry, 11> kBuildList{{
    {0, "Boot", "", ""},
    {1, "Loader", "", ""},
    {2, "MainMenu", "", ""},
    {3, "Launch", "Launch", "the launch mission"},
    {4, "Orbital", "Orbital mission", "the orbital mission"},
    {5, "SpaceVisualization", "Space visualization", "the space visualization"},
    {6, "LandingDay", "Landing by day", "the day landing"},
    {7, "ScaleOfStars", "Scale of stars", "the scale of stars"},
    {8, "PhotoViewer", "Photo viewer", "the photo viewer"},
    {9, "LandingNight", "Landing by night", "the night landing"},
    {10, "ExploreShuttle", "Explore the shuttle", "the shuttle exploration"},
}};

// Where the gaze targets stand, as the head's pitch and yaw (degrees) that look straight at
// them from the rig's origin: the main menu's button of builds 3-10 and its "Quit", and the
// placeholders' "Continue".
struct GazeDirection {
    float pitch;
    float yaw;
};
GazeDirection MenuButtonDirection(int buildIndex);
inline constexpr GazeDirection kQuitDirection{30.0f, 0.0f};
inline constexpr GazeDirection kContinueDirection{0.0f, 0.0f};

// "Placeholder: <scene> (build <b>) stands in for <mode>, which is not built yet"
std::string PlaceholderMessage(const BuildEntry& entry);

// Adds builds 0-10 to the scene manager.
void AddBuildList(engine::SceneManager& scenes);

void BuildBoot(engine::World& world);
void BuildLoader(engine::World& world);
void BuildMainMenu(engine::World& world);
void BuildPlaceholder(engine::World& world, const BuildEntry& entry);

}  // namespace app
