/*
 * Builds the loading scene as two displays under one root: the load canvas, active from the start,
 * and the CRT card, which starts inactive. The LoaderHandle on the root is given both, together
 * with the card's TypeFX, so the switch between them has all it needs in one component. Nothing is
 * looked up later by name; each component gets its pointers here.
 */
#include "app/scenes/BuildList.h"
#include "app/scenes/SceneParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/LoaderHandle.h"
#include "shell/LoadingSceneAnimation.h"
#include "shell/LoadingText.h"
#include "shell/TypeFX.h"

namespace app {

// The loading scene: a rig, the loader graphic (the loading dots and the sliding cubes) and the
// card display with its typewriter, switched by the loader handle.
void BuildLoader(engine::World& world) {
    // The entry at index 1 of the build list is this scene, and its name goes to both the rig and
    // the audio pool.
    const std::string scene = kBuildList[1].name;
    BuildRig(world, scene);
    BuildAudioPool(world, scene);

    engine::Object& root = world.CreateObject("LoaderHandle");
    root.transform().SetPosition(engine::Vector3{0.0f, 0.0f, kGazeTargetDistance});
    auto& handle = root.AddComponent<VXA::UI::LoaderHandle>();

    engine::Object& canvas = world.CreateObject("Load Canvas", &root.transform());
    canvas.AddComponent<engine::ui::Canvas>().SetMetresPerUnit(kTextMetresPerUnit);
    auto& dotsText = world.CreateObject("Loading Text", &canvas.transform()).AddComponent<engine::ui::Text>();
    auto& dots = canvas.AddComponent<ZELT::UI::LoadingText>();
    dots.loadingText = &dotsText;
    dots.startText = "Loading";
    auto& cubes =
        world.CreateObject("Cubes", &canvas.transform()).AddComponent<ZELT::SceneManagement::LoadingSceneAnimation>();
    // Four corners of a square with sides of 0.1: i = 0 to 3 gives (0, 0), (0.1, 0), (0, 0.1) and
    // (0.1, 0.1). The integer division i / 2 picks the row.
    for (int i = 0; i < 4; ++i)
        cubes.animPositions.push_back(
            engine::Vector3{0.1f * static_cast<float>(i % 2), 0.1f * static_cast<float>(i / 2), 0.0f});
    // One cube fewer than there are places, so the corner (0.1, 0.1) is free at the start. The
    // places must be filled in first, since each cube takes its own from the list.
    for (int i = 0; i < 3; ++i) {
        engine::Object& cube = world.CreateObject("Cube " + std::to_string(i), &cubes.transform());
        cube.transform().SetLocalPosition(cubes.animPositions[static_cast<std::size_t>(i)]);
        cubes.cubes.emplace_back(&cube.transform());
    }
    cubes.showLoadingAnimation = true;

    engine::Object& crt = world.CreateObject("CRT", &root.transform());
    crt.SetActive(false);
    crt.AddComponent<engine::ui::Canvas>().SetMetresPerUnit(kTextMetresPerUnit);
    auto& fx = crt.AddComponent<VXA::UI::TypeFX>();
    fx.titlePro = &world.CreateObject("Title", &crt.transform()).AddComponent<engine::ui::Text>();
    engine::Object& picture = world.CreateObject("Picture", &crt.transform());
    fx.image = &picture.AddComponent<engine::ui::Image>();
    picture.SetActive(false);
    auto& click = world.CreateObject("Click", &crt.transform()).AddComponent<engine::AudioSource>();
    // Keeps the click from sounding by itself when the CRT object is switched on; the banter
    // source is set the same way.
    click.SetPlayOnAwake(false);
    click.SetClip(engine::AudioClip::WithLength("type click", 0.05));
    auto& banter = world.CreateObject("Banter", &crt.transform()).AddComponent<engine::AudioSource>();
    banter.SetPlayOnAwake(false);
    fx.clickSource = &click;
    fx.banterSource = &banter;

    handle.loadCanvas = &canvas;
    handle.crtObject = &crt;
    handle.typist = &fx;
}

}  // namespace app
