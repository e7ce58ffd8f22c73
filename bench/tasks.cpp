// Round trip of handing a tiny job to the task pool and waiting for its result.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/core/Tasks.h"

using engine::Task;

namespace {

// Run, then Wait at once: the waiting thread usually runs the job itself
// unless a spinning worker takes it first.
void BM_TaskRunWait(benchmark::State& state) {
    int x = 0;
    for (auto _ : state) {
        x = Task<int>::Run([x] { return x + 1; }).Result();
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_TaskRunWait);

// Run, then poll until a worker has finished it: the hand-over to a spinning worker.
void BM_TaskRunPollWorker(benchmark::State& state) {
    int x = 0;
    for (auto _ : state) {
        const auto t = Task<int>::Run([x] { return x + 1; });
        while (!t.IsCompleted()) {
        }
        x = t.Result();
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_TaskRunPollWorker);

// A physics step's shape: start the job, do about a microsecond of other work
// on the calling thread, then wait.
void BM_TaskRunWorkWait(benchmark::State& state) {
    int x = 0;
    for (auto _ : state) {
        const auto t = Task<int>::Run([x] { return x + 1; });
        float acc = 0.0f;
        for (int i = 0; i < 300; ++i) {
            acc += static_cast<float>(i) * 0.5f;
            benchmark::DoNotOptimize(acc);
        }
        x = t.Result();
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_TaskRunWorkWait);

// After the workers have parked (idle for longer than their spin): the hand-over
// pays for a wake-up, and the waiting thread usually runs the job itself.
void BM_TaskRunWaitAfterIdle(benchmark::State& state) {
    int x = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        const auto start = std::chrono::steady_clock::now();
        x = Task<int>::Run([x] { return x + 1; }).Result();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(x);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_TaskRunWaitAfterIdle)->UseManualTime()->Iterations(3000);

// The calling-thread work of BM_TaskRunWorkWait alone, to subtract.
void BM_WorkAlone(benchmark::State& state) {
    for (auto _ : state) {
        float acc = 0.0f;
        for (int i = 0; i < 300; ++i) {
            acc += static_cast<float>(i) * 0.5f;
            benchmark::DoNotOptimize(acc);
        }
    }
}
BENCHMARK(BM_WorkAlone);

}  // namespace

BENCHMARK_MAIN();
