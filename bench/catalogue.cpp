// The star catalogue at full size (119,631 generated rows): import, save, load with its checks,
// the main-thread swap of the columns, and the memory the columns take.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/runtime/World.h"
#include "exploration/CSVReader.h"
#include "exploration/CatalogueFile.h"
#include "exploration/CatalogueGenerator.h"
#include "exploration/CatalogueLabels.h"
#include "exploration/IngestHYG.h"
#include "exploration/PersistedDataHYG.h"

namespace {

namespace fs = std::filesystem;
using namespace ZELT::SpaceVis;

constexpr int kRows = kGeneratedRowsDefault;

// The generated catalogue, its labels and its persisted file, made once.
struct Files {
    fs::path dir;
    fs::path csv, labels, dat;
    persistHYG catalogue;
    Files() {
        dir = fs::temp_directory_path() / ("bench-catalogue-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        csv = dir / "hygdata.csv";
        labels = dir / "hygdata_labelsUnicode.csv";
        dat = dir / "persistHYG.dat";
        const std::string text = GenerateCatalogue(kRows, 1);
        engine::WriteFileAtomically(csv, text);
        engine::WriteFileAtomically(labels, MakeLabelFile(CSVReader::Parse(text, "generated")));
        catalogue = IngestHYG::Ingest(CSVReader::ReadFile(csv), CSVReader::ReadFile(labels), false);
        PersistedDataHYG::SaveFile(catalogue, dat);
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Files& Data() {
    static Files files;
    return files;
}

void PerRow(benchmark::State& state) {
    state.counters["ns_per_row"] = benchmark::Counter(
        static_cast<double>(kRows) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Both files read and parsed, every cell converted into the 38 columns; per-row log muted.
void BM_CatalogueImport(benchmark::State& state) {
    Files& f = Data();
    for (auto _ : state) {
        persistHYG c = IngestHYG::Ingest(CSVReader::ReadFile(f.csv), CSVReader::ReadFile(f.labels), false);
        benchmark::DoNotOptimize(c.id.data());
    }
    PerRow(state);
}
BENCHMARK(BM_CatalogueImport)->Unit(benchmark::kMillisecond);

// Encoding with its CRC and the atomic write (flushed to disk).
void BM_CatalogueSave(benchmark::State& state) {
    Files& f = Data();
    const fs::path out = f.dir / "save.dat";
    for (auto _ : state) PersistedDataHYG::SaveFile(f.catalogue, out);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
    PerRow(state);
}
BENCHMARK(BM_CatalogueSave)->Unit(benchmark::kMillisecond);

// What the background load does off the main thread: read, check (structure and CRC), decode,
// and index the rows by HIP number.
void BM_CatalogueLoadAndCheck(benchmark::State& state) {
    Files& f = Data();
    for (auto _ : state) {
        persistHYG c = ReadCatalogueFile(f.dat.string());
        HipIndex index(c);
        benchmark::DoNotOptimize(index.RowOf(677));
    }
    PerRow(state);
}
BENCHMARK(BM_CatalogueLoadAndCheck)->Unit(benchmark::kMillisecond);

// The main-thread step of a load: all 38 columns replaced at once (the old ones are released on
// a worker in the next frame, outside this step).
void BM_CatalogueSwapOnMainThread(benchmark::State& state) {
    Files& f = Data();
    engine::World world;
    auto& hyg = world.CreateObject("HYG").AddComponent<PersistedDataHYG>();
    hyg.Assign(persistHYG(f.catalogue));
    for (auto _ : state) {
        persistHYG next = f.catalogue;
        HipIndex index(next);
        const auto t0 = std::chrono::steady_clock::now();
        PersistedDataHYG::Retired old = hyg.Exchange(std::move(next), std::move(index));
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        PersistedDataHYG::ReleaseOnWorker(std::move(old));
    }
}
BENCHMARK(BM_CatalogueSwapOnMainThread)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(50);

// The whole background route in a running world: start, worker, swap, log line.
void BM_CatalogueBackgroundLoadInWorld(benchmark::State& state) {
    Files& f = Data();
    engine::DataFolders::SetAssetsRoot(f.dir);
    fs::create_directories(f.dir / "streaming");
    fs::copy_file(f.dat, f.dir / "streaming" / "persistHYG.dat", fs::copy_options::overwrite_existing);
    engine::World world;
    auto& hyg = world.CreateObject("HYG").AddComponent<PersistedDataHYG>();
    engine::Log::SetEnabled(false);
    for (auto _ : state) {
        const engine::RoutineHandle load = hyg.Load();
        while (load.IsRunning()) world.RunFrame();
    }
    engine::Log::SetEnabled(true);
    engine::DataFolders::SetAssetsRoot({});
    PerRow(state);
}
BENCHMARK(BM_CatalogueBackgroundLoadInWorld)->Unit(benchmark::kMillisecond);

// Heap bytes of the 38 columns.
void BM_CatalogueMemory(benchmark::State& state) {
    Files& f = Data();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = f.catalogue.MemoryBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["columns_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["bytes_per_row"] = static_cast<double>(bytes) / kRows;
}
BENCHMARK(BM_CatalogueMemory)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
