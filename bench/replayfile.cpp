// A landing's replay file: 10,000 frames of a recorded autoland written at Optimal (JSON, gzip,
// atomic file) and read back (file, gunzip, JSON, checks); and the steps on their own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/LandingRunner.h"
#include "engine/data/Files.h"
#include "engine/data/Gzip.h"
#include "engine/data/Json.h"
#include "landing/data/SerializableReplay.h"

namespace {

namespace fs = std::filesystem;

// The frames of a full autoland, repeated (times running on) up to `frames`.
SerializableReplay MakeRecord(std::size_t frames) {
    app::LandingOptions options;
    options.writeReplay = true;
    options.quiet = true;
    const app::LandingResult flight = app::FlyLanding(options, {});
    // An empty flight would break the code below: back() needs an element, and i % n would divide
    // by zero.
    if (flight.replayFrames.empty()) throw std::runtime_error("the landing recorded no replay frames");
    SerializableReplay r;
    r.approachData.SceneryName = "KennedySpaceCenter Day";
    r.approachData.HacTurnAngle = options.turnAngle;
    r.replayMetadata = flight.replayMetadata;
    // The extra second keeps the first frame of a repeat later than the last frame of the one
    // before.
    const float span = flight.replayFrames.back().time + 1.0f;
    r.replayData.reserve(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t n = flight.replayFrames.size();
        KORV::Replay::ReplayFrame f = flight.replayFrames[i % n];
        // i / n is the number of finished repeats. With 4,000 recorded frames ending at 300 s,
        // span is 301: frame 4,001 is a copy of frame 1 moved by 301 s, and frame 8,000 is frame 0
        // moved by 602 s.
        f.time += span * static_cast<float>(i / n);
        r.replayData.push_back(std::move(f));
    }
    return r;
}

// The landing is flown on the first call and the record kept until the process ends, so all
// benchmarks here work on the same 10,000 frames. It is const because a change by one would show
// in the others.
const SerializableReplay& Record() {
    static const SerializableReplay record = MakeRecord(10000);
    return record;
}

// May be called repeatedly: create_directories accepts a folder that already exists.
fs::path Folder() {
    const fs::path folder = fs::temp_directory_path() / "shuttle-bench-replayfile";
    fs::create_directories(folder);
    return folder;
}

void BM_ReplayFileWriteOptimal(benchmark::State& state) {
    // Fetched before the loop, so that a first call does not put the landing itself into the
    // timing.
    const SerializableReplay& record = Record();
    const fs::path folder = Folder();
    for (auto _ : state) {
        // The name stays the same, so every iteration after the first replaces an existing file.
        const fs::path file = WriteReplayFile(folder, "bench.gz", record, CompressionLevel::Optimal);
        benchmark::DoNotOptimize(file);
    }
    // The two counters give the compression ratio; the extra serialization happens after timing
    // has ended.
    state.counters["json_bytes"] = static_cast<double>(record.SerializeToJson().size());
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder / "bench.gz"));
}
BENCHMARK(BM_ReplayFileWriteOptimal)->Unit(benchmark::kMillisecond);

void BM_ReplayFileRead(benchmark::State& state) {
    const fs::path folder = Folder();
    // Writes its own file, so this benchmark also works when run alone through a filter.
    const fs::path file = WriteReplayFile(folder, "bench-read.gz", Record(), CompressionLevel::Optimal);
    std::size_t frames = 0;
    for (auto _ : state) {
        // Reading from disk is inside the loop, so the result covers file, gunzip and JSON
        // together.
        const SerializableReplay back = SerializableReplay::DeserializeFromGZippedJson(engine::ReadFileBytes(file));
        frames = back.replayData.size();
        benchmark::DoNotOptimize(back);
    }
    // Shows that the whole record came back: 10000 is expected.
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ReplayFileRead)->Unit(benchmark::kMillisecond);

void BM_ReplayJsonText(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Record().SerializeToJson());
}
BENCHMARK(BM_ReplayJsonText)->Unit(benchmark::kMillisecond);

void BM_ReplayGzipOptimal(benchmark::State& state) {
    // The text is made once outside the loop, leaving only compression in the timing, at the same
    // level as the file benchmark.
    const std::string text = Record().SerializeToJson();
    for (auto _ : state) benchmark::DoNotOptimize(engine::GzipCompress(text, ZlibLevel(CompressionLevel::Optimal)));
}
BENCHMARK(BM_ReplayGzipOptimal)->Unit(benchmark::kMillisecond);

void BM_ReplayGunzip(benchmark::State& state) {
    // Prepared untimed; the loop unpacks to text and does not parse it.
    const auto bytes = Record().SerializeToGZippedJson(CompressionLevel::Optimal);
    for (auto _ : state) benchmark::DoNotOptimize(engine::GzipDecompressToString(bytes));
}
BENCHMARK(BM_ReplayGunzip)->Unit(benchmark::kMillisecond);

void BM_ReplayJsonRead(benchmark::State& state) {
    // Plain text as input keeps gzip and the file system out of the parsing time.
    const std::string text = Record().SerializeToJson();
    for (auto _ : state) benchmark::DoNotOptimize(SerializableReplay::DeserializeFromJson(text));
}
BENCHMARK(BM_ReplayJsonRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
