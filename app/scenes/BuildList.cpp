#include "app/scenes/BuildList.h"

namespace app {

GazeDirection MenuButtonDirection(int buildIndex) {
    // Builds 3-10 side by side, 20 degrees apart, from 70 degrees left to 70 degrees right.
    return {0.0f, -70.0f + 20.0f * static_cast<float>(buildIndex - 3)};
}

std::string PlaceholderMessage(const BuildEntry& entry) {
    return std::string("Placeholder: ") + entry.name + " (build " + std::to_string(entry.buildIndex) +
           ") stands in for " + entry.mode + ", which is not built yet";
}

void AddBuildList(engine::SceneManager& scenes) {
    scenes.AddToBuild(0, kBuildList[0].name, [](engine::World& w, engine::Scene) { BuildBoot(w); });
    scenes.AddToBuild(1, kBuildList[1].name, [](engine::World& w, engine::Scene) { BuildLoader(w); });
    scenes.AddToBuild(2, kBuildList[2].name, [](engine::World& w, engine::Scene) { BuildMainMenu(w); });
    for (std::size_t i = 3; i < kBuildList.size(); ++i) {
        const BuildEntry& entry = kBuildList[i];
        scenes.AddToBuild(entry.buildIndex, entry.name,
                          [&entry](engine::World& w, engine::Scene) { BuildPlaceholder(w, entry); });
    }
}

}  // namespace app
