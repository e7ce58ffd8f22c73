// The main menu's landing panel, to the right of the menu: the landing selector with its six
// location entries and its controls (site and runway, difficulty, HUD, corridor, controls, approach,
// weather, hour of day, start and quick flight), and the board of best landings.
#pragma once

#include <array>

#include "app/scenes/BuildList.h"

namespace engine {
class World;
}
namespace VXA::UI {
class MainMenuSceneLoader;
}

namespace app {

// Where the panel's gaze targets stand (the hour slider is on the pointer's layer).
inline constexpr std::array<const char*, 6> kLandingLocationLabels{
    {"Kennedy 15", "Kennedy 33", "Edwards 22", "Edwards 04", "White Sands 17", "White Sands 35"}};
inline constexpr std::array<const char*, 5> kLandingDifficultyLabels{
    {"Beginner", "Novice", "Intermediate", "Expert", "Extreme"}};
// Location i at (kLandingLocationPitch, kLandingFirstYaw + i * kLandingYawStep), difficulty i one row down.
inline constexpr float kLandingFirstYaw = 65.0f;
inline constexpr float kLandingYawStep = 15.0f;
inline constexpr float kLandingLocationPitch = -20.0f;
inline constexpr float kLandingDifficultyPitch = -8.0f;
inline constexpr GazeDirection kLandingHudOffDirection{4.0f, 65.0f};
inline constexpr GazeDirection kLandingHudOnDirection{4.0f, 80.0f};
inline constexpr GazeDirection kLandingCorridorOffDirection{4.0f, 100.0f};
inline constexpr GazeDirection kLandingCorridorOnDirection{4.0f, 115.0f};
inline constexpr GazeDirection kLandingGyroDirection{4.0f, 135.0f};
inline constexpr GazeDirection kLandingStickDirection{4.0f, 150.0f};
inline constexpr GazeDirection kLandingFullApproachDirection{16.0f, 65.0f};
inline constexpr GazeDirection kLandingFinalApproachDirection{16.0f, 80.0f};
inline constexpr GazeDirection kLandingCloudyDirection{16.0f, 100.0f};
inline constexpr GazeDirection kLandingClearDirection{16.0f, 115.0f};
inline constexpr GazeDirection kLandingHourSliderDirection{28.0f, 70.0f};
inline constexpr GazeDirection kLandingStartDirection{28.0f, 100.0f};
inline constexpr GazeDirection kLandingQuickFlightDirection{28.0f, 120.0f};
// The best-score board stands behind the user's right shoulder, out of the gaze rows.
inline constexpr GazeDirection kBestScoreBoardDirection{0.0f, 170.0f};

inline constexpr GazeDirection LandingLocationDirection(int i) {
    return {kLandingLocationPitch, kLandingFirstYaw + static_cast<float>(i) * kLandingYawStep};
}
inline constexpr GazeDirection LandingDifficultyDirection(int i) {
    return {kLandingDifficultyPitch, kLandingFirstYaw + static_cast<float>(i) * kLandingYawStep};
}

// Builds the panel into the main menu; its start buttons go through `menu`. The hour slider is
// on `pointerLayer`, which the menu's pointer reaches.
void BuildLandingPanel(engine::World& world, VXA::UI::MainMenuSceneLoader& menu, int pointerLayer);

}  // namespace app
