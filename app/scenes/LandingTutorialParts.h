// The landing scene's parts around the flight: the instruction panel shown before the landing
// (its player objects, among them the application controller that opens the in-game menu, are
// switched on when it closes), the picker's preset list, the in-game menu's pause handler and
// the replay control that pauses and resumes the flight with the menu.
#pragma once

namespace engine {
class World;
}
class PresetChooser;

namespace app {

// Where the picker's list of preset assets is read from.
inline constexpr const char* kPickerListAsset = "presets/PickerList.json";

void AddLandingTutorialParts(engine::World& world, PresetChooser& chooser, bool night);

}  // namespace app
