#include "app/RunCommand.h"
#include "app/scenes/BuildList.h"
#include "app/scenes/SceneParts.h"
#include "engine/runtime/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "input/HoldToLeave.h"
#include "shell/S_SceneLoader.h"

namespace app {

namespace {

// Says, when the scene starts, which mode the scene stands in for.
class PlaceholderNotice : public engine::Component {
public:
    std::string message;
    void Awake() override { Checkpoint(message, true); }
};

}  // namespace

// An experience scene whose mode is not built yet: a rig, a placard with the notice, the audio pool
// and ambience, and "Continue", which ends the scene as the mode would (back to the main menu).
void BuildPlaceholder(engine::World& world, const BuildEntry& entry) {
    BuildRig(world, entry.name);
    BuildAudioPool(world, entry.name);
    BuildAmbience(world, entry.name);

    const std::string message = PlaceholderMessage(entry);
    engine::Object& placard = world.CreateObject("Placard");
    placard.transform().SetPosition(engine::Vector3{0.0f, 0.5f, kGazeTargetDistance});
    AddPanel(placard, engine::Vector3{1.2f, 0.5f, 0.0f}, engine::Color{0.8f, 0.8f, 0.75f, 1.0f});
    engine::Object& canvas = world.CreateObject("Notice Canvas", &placard.transform());
    canvas.AddComponent<engine::ui::Canvas>();
    world.CreateObject("Notice", &canvas.transform()).AddComponent<engine::ui::Text>().SetText(message);
    placard.AddComponent<PlaceholderNotice>().message = message;
    // The video scene's way out: holding Button1 for more than 2 s returns to the main menu.
    if (entry.buildIndex == 5) world.CreateObject("Video Exit").AddComponent<ExitToMainMenuVideoScene>();

    BuildGazeButton(world, "Continue", kContinueDirection, [] {
        if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance())
            loader->LoadNewSceneWithFade(ZELT::SceneManagement::S_SceneLoader::kMainMenuIndex);
    });
}

}  // namespace app
