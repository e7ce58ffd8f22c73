// A test world with the build list of a small application: boot (0), loading (1), main menu (2)
// and two mode scenes (3, 4). The loading scene carries the loader handle with its graphic and
// card display; every scene but the boot scene carries a player rig and an audio pool, as the
// real scenes do. The overlay and the loader live on persistent objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "shell/AudioPool.h"
#include "shell/LoaderHandle.h"
#include "shell/OverlayCameraRenderer.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/S_SceneLoader.h"
#include "shell/TypeFX.h"

namespace shelltest {

// A rig (pivot and head camera), a pool with its source template, named after the scene.
inline void BuildRigAndPool(engine::World& world, const std::string& scene) {
    engine::Object& pivot = world.CreateObject(scene + " Rig");
    engine::Object& head = world.CreateObject(scene + " Head", &pivot.transform());
    auto& holder = pivot.AddComponent<ZELT::PlayerReferenceHolder>();
    holder.playerPivot = &pivot.transform();
    holder.m_camera = &head.transform();
    engine::Object& templ = world.CreateObject(scene + " Pooled", engine::kTemplateScene);
    templ.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    engine::Object& poolObject = world.CreateObject(scene + " Pool");
    poolObject.AddComponent<ZELT::Audio::AudioPool>().sourceTemplate = &templ;
}

struct LoaderWorld {
    engine::World world;
    engine::SceneManager scenes{world};
    engine::AudioSystem audio{world};
    std::shared_ptr<BoolVariable> menuFlag = std::make_shared<BoolVariable>();
    ZELT::SceneManagement::S_SceneLoader* loader = nullptr;
    VXA::UI::OverlayCameraRenderer* overlay = nullptr;
    bool withLoaderHandle = true;

    explicit LoaderWorld(bool loaderHandle = true) : withLoaderHandle(loaderHandle) {
        scenes.AddToBuild(0, "Boot", [](engine::World&, engine::Scene) {});
        scenes.AddToBuild(1, "Loading", [this](engine::World& w, engine::Scene) {
            BuildRigAndPool(w, "Loading");
            if (!withLoaderHandle) return;
            engine::Object& root = w.CreateObject("LoaderHandle");
            auto& handle = root.AddComponent<VXA::UI::LoaderHandle>();
            engine::Object& canvas = w.CreateObject("LoadCanvas", &root.transform());
            engine::Object& crt = w.CreateObject("CRT", &root.transform());
            crt.SetActive(false);
            auto& fx = crt.AddComponent<VXA::UI::TypeFX>();
            handle.loadCanvas = &canvas;
            handle.crtObject = &crt;
            handle.typist = &fx;
        });
        for (auto [index, name] : {std::pair{2, "MainMenu"}, {3, "Launch"}, {4, "Orbit"}}) {
            const std::string sceneName = name;
            scenes.AddToBuild(index, sceneName,
                              [sceneName](engine::World& w, engine::Scene) { BuildRigAndPool(w, sceneName); });
        }
        scenes.LoadScene(0);
        world.RunFrame();

        {
            // Every reference is set before the overlay wakes.
            auto batch = world.DeferActivation();
            engine::Object& overlayObject = world.CreateObject("Overlay");
            engine::Object& cameraObject = world.CreateObject("OverlayCamera", &overlayObject.transform());
            cameraObject.AddComponent<engine::Camera>();
            engine::Object& sphere = world.CreateObject("Backdrop", &overlayObject.transform());
            sphere.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
                std::make_shared<engine::Material>("Unlit/Texture"));
            world.MarkPersistent(overlayObject);
            auto& renderer = overlayObject.AddComponent<VXA::UI::OverlayCameraRenderer>();
            renderer.overlayCamera = &cameraObject;
            renderer.m_skybox = &sphere;
            overlay = &renderer;
        }

        engine::Object& loaderObject = world.CreateObject("Loader");
        world.MarkPersistent(loaderObject);
        loader = &loaderObject.AddComponent<ZELT::SceneManagement::S_SceneLoader>();
        loader->m_overlayRenderer = overlay;
        loader->canUseInGameMenu = menuFlag;
    }

    // Build indices of the loaded scenes, in load order.
    std::vector<int> Loaded() const {
        std::vector<int> out;
        for (const auto& s : scenes.LoadedScenes()) out.push_back(s.buildIndex());
        return out;
    }
    int Active() const { return scenes.GetActiveScene().buildIndex(); }
    // Runs frames until the change has ended (or the limit of frames); false when it never did.
    bool RunChange(int maxFrames = 90 * 60) {
        return world.RunUntil([this] { return !loader->BeginNewSceneLoadCoroutine.IsRunning(); }, maxFrames);
    }
};

}  // namespace shelltest
