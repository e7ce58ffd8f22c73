// A small application for the in-game menu: the loader world's build list (boot, loading, main
// menu, two mode scenes), the input hub and the start-up manager on persistent objects, and the
// menu beside the overlay renderer, with its panels, buttons, controller models and events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "input/S_InputManager.h"
#include "shell/EventListener.h"
#include "shell/ScriptableEvent.h"
#include "shell/interaction/IngameMenuBehaviour.h"
#include "shell/interaction/PSVRManager.h"
#include "shell/tests/LoaderWorld.h"

namespace menutest {

struct MenuWorld : shelltest::LoaderWorld {
    engine::InputSystem input{world};
    std::shared_ptr<engine::InputTimeline> timeline = std::make_shared<engine::InputTimeline>();
    VXA::UI::IngameMenuBehaviour* menu = nullptr;
    engine::ui::EventSystem* events = nullptr;
    engine::Object* mainPanel = nullptr;
    engine::Object* quitPanel = nullptr;
    engine::ui::Button* resume = nullptr;
    engine::ui::Button* quitYes = nullptr;
    engine::Object* left = nullptr;
    engine::Object* right = nullptr;
    engine::ui::Image* controls = nullptr;
    // Names of the menu's events in the order they were raised.
    std::vector<std::string> raised;
    std::vector<std::shared_ptr<VXA::Events::ScriptableEvent>> assets;
    double origin = 0.0;

    explicit MenuWorld(bool halfwayEvents = true) {
        engine::Time::SetTimeScale(1.0f);
        input.AddSource(timeline);
        origin = engine::Time::unscaledTimeAsDouble();
        engine::Object& hubObject = world.CreateObject("Hub");
        world.MarkPersistent(hubObject);
        hubObject.AddComponent<ZELT::Input::S_InputManager>();
        engine::Object& startUp = world.CreateObject("PSVRManager");
        world.MarkPersistent(startUp);
        startUp.AddComponent<ZELT::PSVR::PSVRManager>();

        engine::Object& system = world.CreateObject("EventSystem");
        world.MarkPersistent(system);
        events = &system.AddComponent<engine::ui::EventSystem>();

        auto batch = world.DeferActivation();
        engine::Object& root = overlay->object();
        mainPanel = &world.CreateObject("Main", &root.transform());
        quitPanel = &world.CreateObject("QuitConfirm", &root.transform());
        resume = &world.CreateObject("Resume", &mainPanel->transform()).AddComponent<engine::ui::Button>();
        quitYes = &world.CreateObject("Yes", &quitPanel->transform()).AddComponent<engine::ui::Button>();
        left = &world.CreateObject("LeftModel", &root.transform());
        right = &world.CreateObject("RightModel", &root.transform());
        controls = &world.CreateObject("Controls", &root.transform()).AddComponent<engine::ui::Image>();
        menu = &root.AddComponent<VXA::UI::IngameMenuBehaviour>();
        menu->canUseInGameMenu = menuFlag;
        menu->mainStateParent = mainPanel;
        menu->quitConfirmParent = quitPanel;
        menu->highlightedButton = resume;
        menu->quitConfirmButton = quitYes;
        menu->leftController = left;
        menu->rightController = right;
        menu->controlsImage = controls;
        menu->ShowInGameControllers = Asset(root, "ShowInGameControllers");
        menu->HideInGameControllers = Asset(root, "HideInGameControllers");
        menu->ShowMenuControllers = Asset(root, "ShowMenuControllers");
        menu->HideMenuControllers = Asset(root, "HideMenuControllers");
        if (halfwayEvents) {
            menu->OnEnableExitMenu = Asset(root, "MenuOpened");
            menu->OnDisableExitMenu = Asset(root, "MenuClosed");
        }
    }
    ~MenuWorld() { engine::Time::SetTimeScale(1.0f); }

    std::shared_ptr<VXA::Events::ScriptableEvent> Asset(engine::Object& root, const std::string& name) {
        auto asset = std::make_shared<VXA::Events::ScriptableEvent>(name);
        auto& listener =
            world.CreateObject(name + " Listener", &root.transform()).AddComponent<VXA::Events::EventListener>();
        listener._event = asset;
        listener.response.Add(engine::Delegate<>([this, name] { raised.push_back(name); }));
        assets.push_back(asset);
        return asset;
    }

    // Loads a scene through the loader and runs the change to its end.
    bool Enter(int buildIndex) {
        loader->LoadNewScene(buildIndex);
        const bool arrived = RunChange();
        // The overlay's fade to clear runs on after the change.
        RunSeconds(3.1);
        return arrived;
    }
    void RunSeconds(double s) { world.RunFrames(static_cast<int>(s * 90.0 + 0.5)); }
    // The options button (left.start) pressed `from` seconds from now and held `hold` seconds.
    void Options(double from, double hold) {
        const double now = engine::Time::unscaledTimeAsDouble() - origin;
        timeline->Press(now + from, "left.start").Release(now + from + hold, "left.start");
    }
};

}  // namespace menutest
