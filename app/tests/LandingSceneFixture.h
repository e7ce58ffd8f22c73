// A world with the scene list's landing builds, the input hub on a scripted input timeline, and a
// held landing selection; the scene is loaded by build index and flown headless.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/LandingScenes.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "flight/gear/ILandingGear.h"
#include "input/S_InputManager.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/data/PersistentLandingSettings.h"
#include "orbiter/OrbiterImplementation.h"

namespace app::testing {

using Selection = VXA::Ground::LandingSelector::SelectionSettings;

// Counts contacts of the orbiter's structure with anything.
class StructureContactCounter : public engine::Component {
public:
    int contacts = 0;
    // Name of the first object touched; it stays empty while contacts is 0.
    std::string first;
    // The post-increment compares the old count with 0, so only the first contact stores a name. A
    // collision that carries no object is stored as "?".
    void OnCollisionEnter(const engine::Collision& c) override {
        if (contacts++ == 0) first = c.object() ? c.object()->name() : std::string("?");
    }
};

// Returns a fresh selection on each call, so a test can change the wind, weather or autopilot
// flags before handing it to the world.
inline std::shared_ptr<Selection> AutolandSelection(const std::string& scenery, int runway, float turn = 180.0f) {
    auto s = std::make_shared<Selection>();
    s->sceneryObject = scenery;
    s->runwayIndex = runway;
    s->turnAngle = turn;
    s->showCorridor = true;
    s->showHUD = true;
    s->windParams = std::make_shared<KORV::WindParameters>();
    s->autoPilotConfig = std::make_shared<KORV::AutoPilotConfiguration>();
    s->autoPilotConfig->FullAutoland = true;
    s->nextSceneIndex = VXA::SceneLoaderBase::SceneIndex::MainMenu;
    return s;
}

// The world is declared first because the input system and the scene manager are constructed from
// it; members are destroyed in reverse order, so it also outlives both.
struct LandingSceneWorld {
    engine::World world;
    engine::InputSystem input{world};
    std::shared_ptr<engine::InputTimeline> timeline = std::make_shared<engine::InputTimeline>();
    engine::SceneManager scenes{world};
    ZELT::Input::S_InputManager* hub = nullptr;
    std::vector<std::string> log;
    int sink = 0;
    bool wheelsStopped = false;
    // Size of the log when the wheels stopped, which is the index the next line will get, so it
    // can be compared with LineOf. It is -1 until then.
    int wheelsStopLine = -1;

    // The selection and the build list must be in place before Load, so everything except the
    // scene itself is set up here.
    explicit LandingSceneWorld(std::shared_ptr<Selection> selection, unsigned startValue = 7) {
        engine::Log::SetStderr(false);
        // The callback holds this object's address, so the object has to stay where it was built
        // until the sink is removed.
        sink = engine::Log::AddSink([this](const engine::LogEntry& e) { log.push_back(e.text); });
        input.AddSource(timeline);
        timeline->At(0, "left.tracking", 2).At(0, "right.tracking", 2);
        engine::Object& hubObject = world.CreateObject("InputManager");
        hub = &hubObject.AddComponent<ZELT::Input::S_InputManager>();
        // The hub is made before the landing scene and must survive the scene load, since tests
        // raise its events afterwards.
        world.MarkPersistent(hubObject);
        VXA::Ground::PersistentLandingSettings::SetLandingSettings(std::move(selection));
        AddLandingScenesToBuild(scenes, startValue);
    }
    // The world shuts down first, while the selection and the log sink still exist. The selection
    // is a process-wide setting, so it is cleared to keep it out of the next test.
    ~LandingSceneWorld() {
        world.Shutdown();
        VXA::Ground::PersistentLandingSettings::SetLandingSettings(nullptr);
        engine::Log::RemoveSink(sink);
        engine::Log::SetStderr(true);
    }

    // Looks the object up by name on each call, so it gives null before the scene is loaded.
    OrbiterBehaviour* controller() const {
        engine::Object* o = world.Find("Orbiter");
        return o ? o->GetComponent<OrbiterBehaviour>() : nullptr;
    }
    KORV::OrbiterImplementation* orbiter() const {
        OrbiterBehaviour* c = controller();
        return c ? c->Orbiter() : nullptr;
    }
    // Null until Load succeeds; the component belongs to the orbiter object.
    StructureContactCounter* contacts = nullptr;

    // Loads the build and runs until the controller has started.
    bool Load(int buildIndex) {
        scenes.LoadScene(buildIndex);
        // A non-null orbiter() implies a non-null controller(), so the second call needs no check
        // of its own.
        const bool started = world.RunUntil([this] { return orbiter() && controller()->Scenery(); }, 20);
        if (!started) return false;
        // Added only after the start, so contacts made while the scene was starting are not
        // counted.
        contacts = &world.Find("Orbiter")->AddComponent<StructureContactCounter>();
        orbiter()->LandingGear()->WheelsStop().Add([this](KORV::ILandingGear*) {
            wheelsStopped = true;
            wheelsStopLine = static_cast<int>(log.size());
        });
        return true;
    }

    // Index of the first line equal to the whole text, or -1; a line that merely contains the text
    // does not match.
    int LineOf(const std::string& text) const {
        auto it = std::find(log.begin(), log.end(), text);
        return it == log.end() ? -1 : static_cast<int>(it - log.begin());
    }
    int CountOf(const std::string& text) const { return static_cast<int>(std::count(log.begin(), log.end(), text)); }
};

}  // namespace app::testing
