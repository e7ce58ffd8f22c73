#include "app/scenes/BuildList.h"
#include "app/scenes/SceneParts.h"
#include "shell/S_SceneLoader.h"

namespace app {

// A first cut of the main menu: a gaze button for each experience (builds 3-10), which fades to
// black and loads it, and "Quit".
void BuildMainMenu(engine::World& world) {
    const std::string scene = kBuildList[2].name;
    BuildRig(world, scene);
    BuildAudioPool(world, scene);
    BuildAmbience(world, scene);
    for (std::size_t i = 3; i < kBuildList.size(); ++i) {
        const int build = kBuildList[i].buildIndex;
        BuildGazeButton(world, kBuildList[i].label, MenuButtonDirection(build), [build] {
            if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance()) loader->LoadNewSceneWithFade(build);
        });
    }
    BuildGazeButton(world, "Quit", kQuitDirection, [] {
        if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance()) loader->Quit();
    });
}

}  // namespace app
