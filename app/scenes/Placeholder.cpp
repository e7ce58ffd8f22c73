#include "app/RunCommand.h"
#include "app/scenes/BuildList.h"
#include "app/scenes/InGameMenu.h"
#include "app/scenes/SceneParts.h"
#include "engine/runtime/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/HoldToLeave.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/S_SceneLoader.h"
#include "shell/interaction/MenuWidgets.h"
#include "shell/interaction/SceneLoader.h"

namespace app {

namespace {

// Says, when the scene starts, which mode the scene stands in for.
class PlaceholderNotice : public engine::Component {
public:
    std::string message;
    void Awake() override { Checkpoint(message, true); }
};

// The scene after this one: a landing's held next scene, else the next in story order.
void ContinueStory(int buildIndex) {
    VXA::SceneLoader* product = VXA::SceneLoader::Instance();
    if (product == nullptr) {
        if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance())
            loader->LoadNewSceneWithFade(ZELT::SceneManagement::S_SceneLoader::kMainMenuIndex);
        return;
    }
    const auto& held = VXA::Ground::PersistentLandingSettings::SelectionSettings;
    const bool landing =
        buildIndex == VXA::SceneLoader::kDayLandingBuild || buildIndex == VXA::SceneLoader::kNightLandingBuild;
    product->LoadScene(landing && held ? held->nextSceneIndex
                                       : VXA::SceneLoader::NextInStory(product->currentSceneIndex));
}

// The launch's skip: Button1 held for 2 s once the prompt has shown, with the prompt's circle.
void BuildLaunchSkip(engine::World& world) {
    engine::Object& prompt = world.CreateObject("Skip Prompt");
    prompt.transform().SetPosition(engine::Vector3{0.0f, -0.4f, kGazeTargetDistance});
    prompt.AddComponent<engine::ui::Canvas>();
    auto graphic = [&](const char* name) -> engine::Object& { return world.CreateObject(name, &prompt.transform()); };
    auto& fill = graphic("Skip Circle").AddComponent<engine::ui::Image>();
    fill.SetType(engine::ui::Image::Type::Filled);
    fill.SetFillMethod(engine::ui::Image::FillMethod::Radial360);
    auto& skipImage = graphic("Skip Image").AddComponent<engine::ui::Image>();
    auto& skipText = graphic("Skip Text").AddComponent<engine::ui::Text>();
    skipText.SetText("Hold B to skip the launch");
    auto& subtitleImage = graphic("Subtitle Image").AddComponent<engine::ui::Image>();
    auto& subtitleText = graphic("Subtitle Text").AddComponent<engine::ui::Text>();
    subtitleText.SetText("Subtitles can be switched off in the main menu's settings");

    auto& skip = world.CreateObject("Skip Launch").AddComponent<VXA::Ground::SkipLaunch>();
    if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance())
        skip.canUseInGameMenu = loader->canUseInGameMenu;
    prompt.AddComponent<engine::ui::CanvasRenderer>();
    auto& visualiser = prompt.AddComponent<VXA::UI::LaunchSkipVisualiser>();
    visualiser.m_fillImage = &fill;
    visualiser.skipButtonImage = &skipImage;
    visualiser.skipButtonText = &skipText;
    visualiser.subtitleButtonImage = &subtitleImage;
    visualiser.subtitleButtonText = &subtitleText;
    visualiser.SkipLaunchRef = &skip;
}

}  // namespace

// An experience scene whose mode is not built yet: a rig, a placard with the notice, the audio pool
// and ambience, and "Continue", which ends the scene as the mode would: on to the next logical
// scene (a landing's held next scene, else the story's next). The launch also has its skip.
void BuildPlaceholder(engine::World& world, const BuildEntry& entry) {
    BuildRig(world, entry.name);
    BuildAudioPool(world, entry.name);
    BuildAmbience(world, entry.name);
    BuildScenePause(world, entry.buildIndex);

    const std::string message = PlaceholderMessage(entry);
    engine::Object& placard = world.CreateObject("Placard");
    placard.transform().SetPosition(engine::Vector3{0.0f, 0.5f, kGazeTargetDistance});
    AddPanel(placard, engine::Vector3{1.2f, 0.5f, 0.0f}, engine::Color{0.8f, 0.8f, 0.75f, 1.0f});
    engine::Object& canvas = world.CreateObject("Notice Canvas", &placard.transform());
    // Canvas units as small as the menus' (the notice is one long line across the placard).
    canvas.AddComponent<engine::ui::Canvas>().SetMetresPerUnit(kTextMetresPerUnit);
    world.CreateObject("Notice", &canvas.transform()).AddComponent<engine::ui::Text>().SetText(message);
    placard.AddComponent<PlaceholderNotice>().message = message;
    // The video scene's way out: holding Button1 for more than 2 s returns to the main menu.
    if (entry.buildIndex == 5) world.CreateObject("Video Exit").AddComponent<ExitToMainMenuVideoScene>();

    const int build = entry.buildIndex;
    BuildGazeButton(world, "Continue", kContinueDirection, [build] { ContinueStory(build); });
    if (build == VXA::SceneLoader::kLaunchBuild) BuildLaunchSkip(world);
}

}  // namespace app
