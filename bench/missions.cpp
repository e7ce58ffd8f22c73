// Reading a mission file with every task kind, and one poll of all its tasks in a small scene
// (the mission controller polls the current task once a second; this is the cost of the worst
// case, every task at once).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClipList.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Files.h"
#include "missions/data/OrbitalMissionVariables.h"
#include "missions/data/tests/MissionScene.h"

namespace {

struct Content {
    engine::AssetStore store{std::filesystem::path(SHUTTLE_SOURCE_DIR) / "assets"};
    engine::AudioClipSet clips = engine::LoadAudioClipList("missions/TestMissionClips", {}, store);
    std::map<std::string, std::shared_ptr<engine::ui::Sprite>, std::less<>> pictures{
        {"TestPicture", engine::ui::Sprite::Create(nullptr, "TestPicture")}};
    VXA::Data::MissionContent content{&clips, &pictures};
    std::string text = engine::ReadTextFile(store.Root() / "missions" / "TestMission.json");
};

void BM_ReadTestMission(benchmark::State& state) {
    Content c;
    for (auto _ : state) {
        auto mission = VXA::Data::ReadMission(c.text, "TestMission.json", c.content);
        benchmark::DoNotOptimize(mission.get());
    }
}
BENCHMARK(BM_ReadTestMission);

void BM_EvaluateEveryTask(benchmark::State& state) {
    Content c;
    auto mission = VXA::Data::ReadMission(c.text, "TestMission.json", c.content);
    mission_test::MissionScene scene;
    for (VXA::Data::Task* t : mission->AllTasks()) t->OnSceneLoad();
    for (auto _ : state) {
        int done = 0;
        for (const auto& t : mission->missionTasks) done += t->Evaluate() ? 1 : 0;
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(BM_EvaluateEveryTask);

}  // namespace

BENCHMARK_MAIN();
