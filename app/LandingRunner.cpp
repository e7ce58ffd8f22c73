// The headless landing: the scene (LandingScene.cpp), flown by the driver
// (LandingDriver.cpp) while the report (LandingReport.cpp) prints, traces and
// takes pictures; then the replay check and the outcome.
#include "app/LandingRunner.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string>

#include "app/LandingDriver.h"
#include "app/LandingReport.h"
#include "app/LandingScene.h"
#include "app/scenes/LandingScenes.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "flight/records/StepOrder.h"
#include "flight/records/VehicleRecords.h"
#include "input/S_InputManager.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/PresetChooser.h"
#include "orbiter/OrbiterImplementation.h"

namespace app {

LandingResult FlyLanding(const LandingOptions& options, const std::function<void(const std::string&)>& print) {
    const auto wallStart = std::chrono::steady_clock::now();
    LandingResult result;
    engine::Random::InitState(static_cast<int>(options.randomStart));

    engine::World world;
    engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    const LandingScene scene = BuildLandingScene(world, options, result);
    if (!world.awakeFailures().empty()) {
        result.setupError = world.awakeFailures().front();
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        return result;
    }
    LandingDriver* driver = scene.driver;
    LandingReport report(options, *scene.vehicle.orbiter, *scene.runway, scene.vehicle.hud, result, print);
    driver->report = &report;

    const double limit = options.maxSeconds;
    world.RunUntil([&] { return driver->ended() || engine::Time::fixedTime() > limit; }, 1 << 30);
    // The flight alone: the replay check and the pictures are not part of it.
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.timedOut = !driver->ended();
    if (!result.finished) result.endTime = KORV::KorvTime::SimulatedTime();

    if (options.writeReplay && (!driver->ended() || result.nonFinite)) {
        result.replayError = "the flight did not finish: no replay written";
        if (print) print("no replay: the flight did not finish");
    } else if (options.writeReplay) {
        driver->PlayReplay(world);
        result.replayFrames = driver->orbiter->ReplayFrames();
        result.replayMetadata = driver->orbiter->ReplayMetadata();
        if (!options.outputDir.empty()) {
            try {
                WriteReplay(options.outputDir, options, result.replayMetadata, result.replayFrames);
            } catch (const std::exception& e) {
                result.replayError = e.what();
                if (print) print(std::string("cannot write the replay: ") + e.what());
            }
        }
    }

    report.PrintOutcome();
    return result;
}

namespace {

// Checks, before each physics step, the pose the replay put the orbiter on in the step before.
class ReplayPoseCheck : public engine::Component {
public:
    int executionOrder() const override { return KORV::StepOrder::Driver; }
    KORV::OrbiterImplementation* orbiter = nullptr;
    ReplayFileResult* result = nullptr;
    int last = -1;

    void FixedUpdate() override {
        if (orbiter->state() != KORV::OrbiterImplementation::State::REPLAY_RUNNING &&
            orbiter->state() != KORV::OrbiterImplementation::State::REPLAY_PAUSED)
            return;
        const int position = orbiter->ReplayFrame();
        if (position % orbiter->ReplayInterval() != 0 || position == last) return;
        const auto& frames = orbiter->ReplayFrames();
        const size_t index = static_cast<size_t>(position / orbiter->ReplayInterval());
        if (position < 0 || index >= frames.size()) return;
        last = position;
        ++result->checked;
        const auto& v = frames[index].vehicleConfig;
        const bool same = orbiter->Rigidbody()->position() == v.VehiclePosition &&
                          engine::Quaternion::Angle(orbiter->transform().rotation(), v.VehicleRotation) < 0.01f;
        if (!same && result->mismatch < 0) result->mismatch = static_cast<int>(index);
    }
};

}  // namespace

ReplayFileResult PlayReplayFile(const std::string& file, unsigned startValue,
                                const std::function<void(const std::string&)>& print) {
    ReplayFileResult result;
    auto say = [&](const std::string& line) {
        if (print) print(line);
    };
    engine::World world;
    engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    engine::InputSystem input{world};
    engine::SceneManager scenes{world};
    engine::Object& hubObject = world.CreateObject("InputManager");
    hubObject.AddComponent<ZELT::Input::S_InputManager>();
    world.MarkPersistent(hubObject);
    AddLandingScenesToBuild(scenes, startValue);

    // The file is read and checked before the scene: a file that cannot be played stops here.
    {
        engine::Object& probe = world.CreateObject("ReplayProbe");
        PresetChooser& chooser = probe.AddComponent<PresetChooser>();
        std::string error;
        if (!chooser.ReadReplay(std::nullopt, file, error)) {
            result.exitCode = 2;
            result.error = error;
            return result;
        }
        world.Destroy(probe);
    }

    SetLandingSceneStart({false, file});
    scenes.LoadScene(kLandingDayBuildIndex);
    auto orbiterOf = [&]() -> KORV::OrbiterImplementation* {
        engine::Object* o = world.Find("Orbiter");
        OrbiterBehaviour* c = o ? o->GetComponent<OrbiterBehaviour>() : nullptr;
        return c && c->Scenery() ? c->Orbiter() : nullptr;
    };
    const bool started = world.RunUntil([&] { return orbiterOf() != nullptr; }, 20);
    SetLandingSceneStart({});
    KORV::OrbiterImplementation* orbiter = started ? orbiterOf() : nullptr;
    if (!orbiter || orbiter->state() != KORV::OrbiterImplementation::State::REPLAY_RUNNING) {
        result.exitCode = 2;
        result.error = "replay file " + file + ": the landing scene did not start the replay";
        return result;
    }
    ReplayPoseCheck& check = world.Find("Orbiter")->AddComponent<ReplayPoseCheck>();
    check.orbiter = orbiter;
    check.result = &result;
    result.frames = orbiter->ReplayFrames().size();
    // From its first frame: the scene's start has already run a few steps of it.
    orbiter->SetReplayFrame(0);
    check.FixedUpdate();
    const int maxFrames = static_cast<int>(result.frames) * orbiter->ReplayInterval() + 1000;
    world.RunUntil([&] { return orbiter->state() == KORV::OrbiterImplementation::State::REPLAY_PAUSED; }, maxFrames);
    const size_t playable = result.frames < 2 ? 0 : result.frames - 1;
    const bool reproduced = result.mismatch < 0 && result.checked >= playable &&
                            orbiter->state() == KORV::OrbiterImplementation::State::REPLAY_PAUSED;
    result.exitCode = reproduced ? 0 : 1;
    if (result.mismatch >= 0)
        say(engine::Format(engine::Culture::Invariant(), "the replay does not reproduce the recorded pose of frame {0}",
                           result.mismatch));
    else if (reproduced)
        say(engine::Format(engine::Culture::Invariant(), "replay: {0} frames played back on their recorded poses",
                           static_cast<int>(result.frames)));
    else
        say(engine::Format(engine::Culture::Invariant(),
                           "the replay did not play to its end: {0} of {1} frames checked",
                           static_cast<int>(result.checked), static_cast<int>(result.frames)));
    world.Shutdown();
    return result;
}

}  // namespace app
