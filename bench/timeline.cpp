// Cost of one frame of a timeline player (20 tracks, 100 clips) and of raising an event of
// 100 calls written as data.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/events/PersistentEvent.h"
#include "engine/runtime/World.h"
#include "engine/timeline/PlayableDirector.h"

namespace {

// 10 activation and 10 transform tracks, 5 clips each (1 s on, 1 s off), over 1000 s.
std::shared_ptr<engine::TimelineAsset> MakeTimeline() {
    std::string text = R"({"duration": 1000.0, "tracks": [)";
    for (int t = 0; t < 20; ++t) {
        const bool activation = t < 10;
        text += t ? "," : "";
        text += R"({"kind": ")" + std::string(activation ? "activation" : "transform") + R"(", "object": "Rig/O)" +
                std::to_string(t) + R"(", "clips": [)";
        for (int c = 0; c < 5; ++c) {
            text += c ? "," : "";
            text += R"({"start": )" + std::to_string(2 * c) + R"(.0, "duration": 1.0)";
            if (!activation) {
                text +=
                    R"(, "data": {"position": {"x": {"keys": [{"time": 0.0, "value": 0.0}, {"time": 1.0, "value": 5.0}]},
                                                   "y": {"keys": [{"time": 0.0, "value": 1.0}, {"time": 1.0, "value": 2.0}]}},
                                      "euler": {"z": {"keys": [{"time": 0.0, "value": 0.0}, {"time": 1.0, "value": 90.0}]}}})";
            }
            text += "}";
        }
        text += "]}";
    }
    text += "]}";
    return engine::TimelineAsset::Parse(text, "bench");
}

struct Scene {
    engine::World world;
    engine::PlayableDirector* director = nullptr;
    Scene() {
        engine::Object& rig = world.CreateObject("Rig");
        for (int t = 0; t < 20; ++t) world.CreateObject("O" + std::to_string(t), &rig.transform());
        auto& d = world.CreateObject("Player").AddComponent<engine::PlayableDirector>();
        d.playOnAwake = false;
        d.extrapolationMode = engine::DirectorWrapMode::Hold;
        d.SetPlayableAsset(MakeTimeline());
        director = &d;
    }
};

// One evaluation at a time that moves through the clips (a scrub frame).
void BM_DirectorEvaluate(benchmark::State& state) {
    Scene s;
    double t = 0.0;
    for (auto _ : state) {
        t += 1.0 / 90.0;
        if (t >= 10.0) t = 0.0;
        s.director->SetTime(t);
        s.director->Evaluate();
    }
}
BENCHMARK(BM_DirectorEvaluate);

// A whole headless frame of a world whose only work is a playing director.
void BM_DirectorPlaybackFrame(benchmark::State& state) {
    Scene s;
    s.director->Play();
    for (auto _ : state) {
        s.world.RunFrame();
        if (s.director->time() >= 10.0) s.director->SetTime(0.0);
    }
}
BENCHMARK(BM_DirectorPlaybackFrame);

// The same frame without a director, to read the director's share.
void BM_EmptyFrame(benchmark::State& state) {
    engine::World world;
    engine::Object& rig = world.CreateObject("Rig");
    for (int t = 0; t < 21; ++t) world.CreateObject("O" + std::to_string(t), &rig.transform());
    for (auto _ : state) world.RunFrame();
}
BENCHMARK(BM_EmptyFrame);

struct Counter : engine::Component {
    long total = 0;
    void Add(int n) { total += n; }
};

// 100 calls, each to its own target object found by path at the raise.
void BM_PersistentEvent100(benchmark::State& state) {
    engine::Bindables::Register<Counter>("Bench.Counter", "Add", &Counter::Add);
    engine::World world;
    engine::Object& rig = world.CreateObject("Rig");
    std::vector<engine::PersistentCall> calls;
    for (int i = 0; i < 100; ++i) {
        const std::string name = "T" + std::to_string(i);
        world.CreateObject(name, &rig.transform()).AddComponent<Counter>();
        calls.emplace_back("Rig/" + name, "Bench.Counter", "Add", 1);
    }
    engine::PersistentEvent<> event(std::move(calls));
    event.SetRaiser(&rig);
    for (auto _ : state) event.Invoke();
    benchmark::DoNotOptimize(rig.transform().GetChild(0).object().GetComponent<Counter>()->total);
}
BENCHMARK(BM_PersistentEvent100);

// The same with every target a root object of the scene.
void BM_PersistentEvent100Roots(benchmark::State& state) {
    engine::Bindables::Register<Counter>("Bench.Counter", "Add", &Counter::Add);
    engine::World world;
    std::vector<engine::PersistentCall> calls;
    for (int i = 0; i < 100; ++i) {
        const std::string name = "T" + std::to_string(i);
        world.CreateObject(name).AddComponent<Counter>();
        calls.emplace_back(name, "Bench.Counter", "Add", 1);
    }
    engine::PersistentEvent<> event(std::move(calls));
    for (auto _ : state) event.Invoke();
}
BENCHMARK(BM_PersistentEvent100Roots);

}  // namespace

BENCHMARK_MAIN();
