// JSON and gzip of a replay-sized record: 10,000 frames of about 40 numbers each.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "engine/data/Gzip.h"
#include "engine/data/Json.h"

namespace benchrec {

// One frame holds 1 + 3 + 3 + 4 + 24 + 1 = 36 numbers and a flag.
struct Frame {
    float time = 0.0f;
    engine::Vector3 position;
    engine::Vector3 velocity;
    engine::Quaternion rotation;
    std::array<float, 24> values{};
    int phase = 0;
    bool onGround = false;
};
// Names every member of Frame. Keep the list in step with the struct, or the JSON measured here no
// longer stands for the whole record.
SHUTTLE_JSON_RECORD(Frame, time, position, velocity, rotation, values, phase, onGround)

struct Recording {
    std::string name;
    std::vector<Frame> frames;
};
SHUTTLE_JSON_RECORD(Recording, name, frames)

Recording Make() {
    Recording r;
    r.name = "bench";
    r.frames.resize(10000);
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        Frame& f = r.frames[i];
        // Thirty frames a second: frame 9000 is at 300 s and the last, 9999, at 333.3 s.
        const float t = static_cast<float>(i) / 30.0f;
        f.time = t;
        f.position = {t * 3.1f, 1000.0f - t * 7.3f, t * 91.7f};
        f.velocity = {0.25f * t, -7.3f, 91.7f};
        f.rotation = {0.01f * t, 0.2f, 0.03f, 0.97f};
        // Sevenths give long decimals, so the text is heavy in digits. At t = 1 the values run
        // from 1/7 = 0.142857 to 24/7 = 3.428571.
        for (std::size_t k = 0; k < f.values.size(); ++k) f.values[k] = t * static_cast<float>(k + 1) / 7.0f;
        // Ten phases, 0 to 9, of 1,000 frames each.
        f.phase = static_cast<int>(i / 1000);
        // True for the last 999 frames, 9001 to 9999.
        f.onGround = i > 9000;
    }
    return r;
}

}  // namespace benchrec

static void BM_WriteJson(benchmark::State& state) {
    const benchrec::Recording r = benchrec::Make();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The string is created and freed inside the loop, so its memory is part of the time.
        std::string text = engine::WriteJson(r);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteJson)->Unit(benchmark::kMillisecond);

static void BM_ReadJson(benchmark::State& state) {
    // Written once by WriteJson, so the reader is timed on the writer's own output.
    const std::string text = engine::WriteJson(benchrec::Make());
    for (auto _ : state) {
        auto r = engine::ReadJson<benchrec::Recording>(text);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ReadJson)->Unit(benchmark::kMillisecond);

static void BM_GzipCompress(benchmark::State& state) {
    const std::string text = engine::WriteJson(benchrec::Make());
    std::size_t packed = 0;
    for (auto _ : state) {
        auto bytes = engine::GzipCompress(text, static_cast<int>(state.range(0)));
        packed = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    // The same text as in BM_WriteJson, so its "bytes" divided by this figure is the compression
    // ratio.
    state.counters["packed"] = static_cast<double>(packed);
}
// The levels are gzip's fastest, its usual default and its smallest output.
BENCHMARK(BM_GzipCompress)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

static void BM_GzipDecompress(benchmark::State& state) {
    const auto packed = engine::GzipCompress(engine::WriteJson(benchrec::Make()), 6);
    for (auto _ : state) {
        auto text = engine::GzipDecompressToString(packed);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GzipDecompress)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
