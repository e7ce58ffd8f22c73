// Cost of head gaze in a frame: the gaze ray against a panel of twenty gaze buttons, plus the
// twenty buttons' late steps (aim: under 5 us a frame), in both ray modes; and a whole frame of
// that world for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/World.h"
#include "input/CameraGazeBehaviour.h"
#include "input/S_InputManager.h"
#include "input/TriggerEventOnGaze.h"

namespace {

using ZELT::Input::Gaze::CameraGazeBehaviour;
using ZELT::Input::Gaze::GazeRayCastMode;
using ZELT::Input::Gaze::TriggerEventOnGaze;

struct GazeWorld {
    engine::World world;
    engine::InputSystem input{world};
    CameraGazeBehaviour* gaze = nullptr;
    std::vector<TriggerEventOnGaze*> receivers;

    explicit GazeWorld(GazeRayCastMode mode) {
        world.CreateObject("InputManager").AddComponent<ZELT::Input::S_InputManager>();
        engine::Object& head = world.CreateObject("Head Camera");
        gaze = &head.AddComponent<CameraGazeBehaviour>();
        gaze->SetCrossHair(&world.CreateObject("CrossHair", &head.transform()).transform());
        gaze->uiInteractionLayer = engine::LayerMask::LayerBit(5);
        gaze->raycastDistance = 10.0f;
        gaze->raycastMode = mode;
        // A 5 x 4 panel 2 m ahead; the ray rests on one button.
        for (int i = 0; i < 20; ++i) {
            engine::Object& o = world.CreateObject("Button");
            o.SetLayer(5);
            o.transform().SetPosition(engine::Vector3{0.25f * static_cast<float>(i % 5 - 2),
                                                      0.25f * static_cast<float>(i / 5) - 0.25f, 2.0f});
            o.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.2f, 0.2f, 0.02f});
            receivers.push_back(&o.AddComponent<TriggerEventOnGaze>());
        }
        world.RunFrame();
    }
};

void BM_GazeRayAndTwentyLateSteps(benchmark::State& state) {
    GazeWorld w(static_cast<GazeRayCastMode>(state.range(0)));
    for (auto _ : state) {
        w.gaze->Update();
        for (TriggerEventOnGaze* r : w.receivers) r->LateUpdate();
    }
    int gazed = 0;
    for (TriggerEventOnGaze* r : w.receivers) gazed += r->gazedLastFrame ? 1 : 0;
    state.counters["gazed"] = gazed;
}
BENCHMARK(BM_GazeRayAndTwentyLateSteps)->Arg(0)->Arg(1)->ArgName("ALL");

void BM_GazeWorldFrame(benchmark::State& state) {
    GazeWorld w(GazeRayCastMode::SINGLE);
    for (auto _ : state) w.world.RunFrame();
}
BENCHMARK(BM_GazeWorldFrame);

}  // namespace

BENCHMARK_MAIN();
