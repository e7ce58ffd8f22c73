/*
 * Turns the constant tables of the header into scene manager registrations, and looks up menu
 * entries by label.
 */
#include "app/scenes/BuildList.h"

#include <stdexcept>

#include "app/scenes/LandingScenes.h"

namespace app {

const MenuEntry& MenuEntryNamed(std::string_view label) {
    for (const MenuEntry& entry : kMenuEntries)
        if (label == entry.label) return entry;
    // An unknown label throws, since the returned reference has no empty value.
    throw std::out_of_range("no main-menu entry \"" + std::string(label) + "\"");
}

std::string PlaceholderMessage(const BuildEntry& entry) {
    return std::string("Placeholder: ") + entry.name + " (build " + std::to_string(entry.buildIndex) +
           ") stands in for " + entry.mode + ", which is not built yet";
}

void AddBuildList(engine::SceneManager& scenes, unsigned startValue) {
    scenes.AddToBuild(0, kBuildList[0].name, [](engine::World& w, engine::Scene) { BuildBoot(w); });
    scenes.AddToBuild(1, kBuildList[1].name, [](engine::World& w, engine::Scene) { BuildLoader(w); });
    scenes.AddToBuild(2, kBuildList[2].name, [](engine::World& w, engine::Scene) { BuildMainMenu(w); });
    for (std::size_t i = 3; i < kBuildList.size(); ++i) {
        const BuildEntry& entry = kBuildList[i];
        // The two landing builds are left to AddLandingScenesToBuild below, which also needs the
        // start value.
        if (entry.buildIndex == kLandingDayBuildIndex || entry.buildIndex == kLandingNightBuildIndex) continue;
        // The builder runs later and keeps only a reference to the entry, which holds because
        // kBuildList has static storage; a local copy of the list would dangle.
        scenes.AddToBuild(entry.buildIndex, entry.name,
                          [&entry](engine::World& w, engine::Scene) { BuildPlaceholder(w, entry); });
    }
    AddLandingScenesToBuild(scenes, startValue);
}

}  // namespace app
