// The build list of the application and the builders of its scenes. Build 0 boots, build 1 is
// the loading scene, build 2 the main menu; builds 3-10 are the experiences: builds 6 and 9 the
// landings, the others placeholders until their modes exist.
#pragma once

#include <array>
#include <string>
#include <string_view>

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
// them from the rig's origin: the main menu's entries and the placeholders' "Continue".
struct GazeDirection {
    float pitch;
    float yaw;
};

// The main menu's entries: what each loads, and where it stands.
enum class MenuAction {
    FullExperience,  // the main-menu loader's first scene (the launch)
    Landing,         // build 6 through the main-menu loader (build 9 at night)
    GameScene,       // a logical scene through the product loader
    BuildScene,      // a build index through the main-menu loader
    Settings,        // opens or closes the settings panel
    Credits,         // opens or closes the credits
    Quit,
};
struct MenuEntry {
    const char* label;
    MenuAction action;
    int index;  // the logical scene (GameScene) or build index (BuildScene)
    GazeDirection direction;
};
inline constexpr std::array<MenuEntry, 13> kMenuEntries{{
    {"Full experience", MenuAction::FullExperience, 0, {-15.0f, -30.0f}},
    {"Landing", MenuAction::Landing, 6, {-15.0f, -10.0f}},
    {"Explore", MenuAction::BuildScene, 5, {-15.0f, 10.0f}},
    {"Photos", MenuAction::BuildScene, 8, {-15.0f, 30.0f}},
    {"Deploy", MenuAction::GameScene, 4, {0.0f, -50.0f}},
    {"Service mission 1", MenuAction::GameScene, 6, {0.0f, -30.0f}},
    {"Service mission 3B", MenuAction::GameScene, 9, {0.0f, -10.0f}},
    {"Shuttle tour", MenuAction::GameScene, 17, {0.0f, 10.0f}},
    {"Service mission 4", MenuAction::GameScene, 12, {0.0f, 30.0f}},
    {"Scale of stars", MenuAction::GameScene, 10, {0.0f, 50.0f}},
    {"Settings", MenuAction::Settings, 0, {15.0f, -15.0f}},
    {"Credits", MenuAction::Credits, 0, {15.0f, 15.0f}},
    {"Quit", MenuAction::Quit, 0, {30.0f, 0.0f}},
}};
// The entry of that label; throws std::out_of_range for another.
const MenuEntry& MenuEntryNamed(std::string_view label);
inline constexpr GazeDirection kQuitDirection{30.0f, 0.0f};
inline constexpr GazeDirection kContinueDirection{0.0f, 0.0f};
// The settings panel's subtitle options.
inline constexpr GazeDirection kSubtitlesOffDirection{30.0f, -30.0f};
inline constexpr GazeDirection kSubtitlesOnDirection{30.0f, -50.0f};

// "Placeholder: <scene> (build <b>) stands in for <mode>, which is not built yet"
std::string PlaceholderMessage(const BuildEntry& entry);

// Adds builds 0-10 to the scene manager; `startValue` starts the landings' random generator.
void AddBuildList(engine::SceneManager& scenes, unsigned startValue = 0);

void BuildBoot(engine::World& world);
void BuildLoader(engine::World& world);
void BuildMainMenu(engine::World& world);
void BuildPlaceholder(engine::World& world, const BuildEntry& entry);

}  // namespace app
