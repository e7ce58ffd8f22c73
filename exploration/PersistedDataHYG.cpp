/*
 * Holds the star columns together with an index from HIP number to row, and replaces both as a
 * pair. A replacement, whether from Assign or from the background load, goes through Exchange,
 * which swaps the new data in and returns the old for a worker to free. LoadAsync reads the file
 * and builds the index on a worker, then resumes to do the swap. Lookups by number, by fixed name
 * and by checked list refer to the catalogue now in place, so row indices kept from before a
 * replacement may mean other stars.
 */
#include "exploration/PersistedDataHYG.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/data/Assets.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "exploration/CatalogueFile.h"

namespace ZELT::SpaceVis {

struct FixedRowEntry {
    std::string name;
    int hip = 0;
};
SHUTTLE_JSON_RECORD(FixedRowEntry, name, hip)

struct FixedRowsAsset {
    std::vector<FixedRowEntry> rows;
};
SHUTTLE_JSON_RECORD(FixedRowsAsset, rows)

engine::Handle<PersistedDataHYG> PersistedDataHYG::persHYG;

// Rows with a negative number, such as the -1 the import gives an empty cell, are left out. Pairs
// are added in row order and the sort is stable, so equal numbers stay in row order: numbers 5,
// -1, 3, 5 give (3,2), (5,0), (5,3), and RowOf(5) returns 0.
HipIndex::HipIndex(const persistHYG& catalogue) {
    byHip_.reserve(catalogue.hip.size());
    for (std::size_t i = 0; i < catalogue.hip.size(); ++i)
        if (catalogue.hip[i] >= 0) byHip_.emplace_back(catalogue.hip[i], static_cast<std::int32_t>(i));
    // The catalogue lists its Hipparcos stars in HIP order, so the sort is mostly skipped.
    const auto byNumber = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(byHip_.begin(), byHip_.end(), byNumber))
        std::stable_sort(byHip_.begin(), byHip_.end(), byNumber);
}

int HipIndex::RowOf(int hip) const {
    const auto it =
        std::lower_bound(byHip_.begin(), byHip_.end(), hip, [](const auto& e, int h) { return e.first < h; });
    return it != byHip_.end() && it->first == hip ? it->second : -1;
}

void PersistedDataHYG::Awake() {
    if (!persHYG) {
        persHYG = this;
        world().MarkPersistent(object());
    } else if (persHYG.get() != this) {
        world().Destroy(object());
    }
}

void PersistedDataHYG::SaveFile(const persistHYG& catalogue, const std::filesystem::path& file) {
    engine::WriteFileAtomically(file, EncodeCatalogue(catalogue));
}

void PersistedDataHYG::Save() const { Save(std::filesystem::path(kFileName)); }

void PersistedDataHYG::Save(const std::filesystem::path& file) const { SaveFile(columns(), file); }

void PersistedDataHYG::Assign(persistHYG&& catalogue) {
    // Built before the move, while the argument still holds the columns to be indexed.
    HipIndex index(catalogue);
    Assign(std::move(catalogue), std::move(index));
}

PersistedDataHYG::Retired PersistedDataHYG::Exchange(persistHYG&& catalogue, HipIndex&& index) {
    // After the two swaps the parameters hold the old data. Columns and index must change
    // together, or HIP lookups would return rows of the other catalogue.
    std::swap(static_cast<persistHYG&>(*this), catalogue);
    std::swap(hipIndex_, index);
    return Retired{std::move(catalogue), std::move(index)};
}

void PersistedDataHYG::ReleaseOnWorker(Retired&& retired) {
    // The shared pointer keeps the task's capture cheap to copy, and the explicit reset frees the
    // arrays inside the task.
    auto old = std::make_shared<Retired>(std::move(retired));
    engine::TaskPool::Global().Run([old = std::move(old)]() mutable { old.reset(); });
}

void PersistedDataHYG::Assign(persistHYG&& catalogue, HipIndex&& index) {
    ReleaseOnWorker(Exchange(std::move(catalogue), std::move(index)));
}

engine::RoutineHandle PersistedDataHYG::Load() { return StartRoutine(LoadAsync()); }

engine::Routine PersistedDataHYG::LoadAsync() {
    // Carries the worker's result. The flag present tells a missing file from one that could not
    // be read, and error holds the text of the exception, which is caught on the worker.
    struct Loaded {
        bool present = false;
        std::optional<persistHYG> columns;
        HipIndex index;
        std::string error;
    };
    const std::filesystem::path folder = engine::DataFolders::StreamingAssetsPath();
    engine::Log::Message(folder.string());
    const double started = engine::Time::realtimeSinceStartupAsDouble();
    const std::string file = (folder / kFileName).string();
    // The worker uses only the captured path, not this component, so the columns stay readable
    // during the load.
    const engine::Task<std::shared_ptr<Loaded>> task = engine::Task<std::shared_ptr<Loaded>>::Run([file] {
        auto loaded = std::make_shared<Loaded>();
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return loaded;
        loaded->present = true;
        try {
            persistHYG columns = ReadCatalogueFile(file);
            loaded->index = HipIndex(columns);
            loaded->columns.emplace(std::move(columns));
        } catch (const std::exception& e) {
            loaded->error = e.what();
        }
        return loaded;
    });
    // The wait refers to the task through a plain pointer: GCC 12 destroys a non-trivial
    // capture of a temporary in a co_await expression twice.
    const auto* pending = &task;
    co_await engine::WaitUntil{[pending] { return pending->IsCompleted(); }};

    std::shared_ptr<Loaded> loaded = task.Result();
    std::optional<Retired> old;
    if (loaded->columns) {
        // The one main-thread step that readers can observe: every column changes at once.
        old.emplace(Exchange(std::move(*loaded->columns), std::move(loaded->index)));
    } else if (loaded->present) {
        engine::Log::Error("Star catalogue not loaded, the columns are kept: " + loaded->error);
    } else {
        engine::Log::Warning("Star catalogue: no " + file + "; the columns are kept");
    }
    loaded.reset();
    loadprogress = 1.0f;
    const double seconds = engine::Time::realtimeSinceStartupAsDouble() - started;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(seconds));
    engine::Log::Message("HYG loaded in:" + std::string(buf, r.ptr) + " seconds.");
    // The old arrays are kept until the next frame, and only then go to a worker to be freed.
    co_await engine::NextFrame{};
    if (old) ReleaseOnWorker(std::move(*old));
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The UTF-16 unit of an escape at value[i] ("\uXXXX" with hexadecimal digits), or -1.
long EscapeAt(std::string_view value, std::size_t i) {
    // The length test comes first, so the reads below stay inside the text, also when i is already
    // at its end.
    if (i + 6 > value.size() || value[i] != '\\' || value[i + 1] != 'u') return -1;
    long unit = 0;
    for (std::size_t k = 2; k < 6; ++k) {
        const int d = HexDigit(value[i + k]);
        if (d < 0) return -1;
        unit = unit * 16 + d;
    }
    return unit;
}

// Code points from 0x80 up take a lead byte and then continuation bytes of six bits each: 0xE9
// becomes C3 A9.
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// A character that starts no valid escape is copied alone and the scan goes on at the next one.
// The output is at most as long as the input, since the six characters of an escape become at most
// three bytes and a surrogate pair four.
std::string PersistedDataHYG::DecodeEncodedNonAsciiCharacters(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        const long unit = EscapeAt(value, i);
        if (unit < 0) {
            out += value[i++];
            continue;
        }
        i += 6;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const long low = EscapeAt(value, i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 6;
                AppendUtf8(out, 0x10000ul + ((static_cast<unsigned long>(unit) - 0xD800ul) << 10) +
                                    (static_cast<unsigned long>(low) - 0xDC00ul));
            } else {
                AppendUtf8(out, 0xFFFD);
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, static_cast<unsigned long>(unit));
        }
    }
    return out;
}

int PersistedDataHYG::FixedRow(std::string_view name) {
    if (!fixedRowsRead_) {
        // Set before the load, so a failed read is logged once and not tried again.
        fixedRowsRead_ = true;
        try {
            const auto asset = engine::AssetStore::Default().Load<FixedRowsAsset>(kFixedRowsAsset);
            for (const FixedRowEntry& e : asset->rows) fixedRows_[e.name] = e.hip;
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Star catalogue: no fixed rows: ") + e.what());
        }
    }
    const auto it = fixedRows_.find(name);
    // The map keeps HIP numbers, not rows, so after a replacement the name resolves in the new
    // catalogue without another read.
    const int row = it == fixedRows_.end() ? -1 : RowOfHip(it->second);
    if (row < 0 && reported_.emplace(name).second) {
        if (it == fixedRows_.end())
            engine::Log::Error("Star catalogue: no fixed row named \"" + std::string(name) + "\"");
        else
            engine::Log::Error("Star catalogue: fixed row \"" + std::string(name) + "\" (HIP " +
                               std::to_string(it->second) + ") is not in the catalogue");
    }
    return row;
}

// With five rows in the catalogue, the list 3, -1, 9 gives back just 3 and one log line: two
// skipped, the first being -1. Repeated indices are kept.
std::vector<int> PersistedDataHYG::CheckedRows(std::span<const int> rows, std::string_view what) const {
    std::vector<int> out;
    out.reserve(rows.size());
    int skipped = 0;
    int first = 0;
    for (int r : rows) {
        if (IsRow(r)) {
            out.push_back(r);
        } else if (skipped++ == 0) {
            first = r;
        }
    }
    if (skipped > 0)
        engine::Log::Error(std::string(what) + ": " + std::to_string(skipped) +
                           " row indices outside the catalogue's " + std::to_string(RowCount()) +
                           " rows skipped (first: " + std::to_string(first) + ")");
    return out;
}

}  // namespace ZELT::SpaceVis
