// The star catalogue component: the 38 column arrays every exploration component reads by row
// index, the one registered instance, and the background load of "persistHYG.dat".
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "exploration/persistHYG.h"

namespace ZELT::SpaceVis {

// Rows by Hipparcos number, built with the catalogue it indexes.
class HipIndex {
public:
    HipIndex() = default;
    explicit HipIndex(const persistHYG& catalogue);
    // The first row with that number, or -1.
    int RowOf(int hip) const;

private:
    std::vector<std::pair<std::int32_t, std::int32_t>> byHip_;  // (hip, row), sorted
};

class PersistedDataHYG : public engine::Component, public persistHYG {
public:
    static constexpr std::string_view kFileName = "persistHYG.dat";
    // The fixed rows (named by HIP number) that travel with the catalogue.
    static constexpr std::string_view kFixedRowsAsset = "exploration/catalogue/FixedRows";

    // The one registered catalogue component.
    static engine::Handle<PersistedDataHYG> persHYG;

    // 0 until a background load has finished its main-thread step, then 1.
    float loadprogress = 0.0f;

    // Registers this component and keeps its object across scene loads; a second one
    // destroys its own object.
    void Awake() override;

    // Writes "persistHYG.dat" in the working folder; Save(file) writes the named file. Both
    // write atomically and throw engine::DataError on failure.
    void Save() const;
    void Save(const std::filesystem::path& file) const;
    static void SaveFile(const persistHYG& catalogue, const std::filesystem::path& file);

    // Starts LoadAsync on this component.
    engine::RoutineHandle Load();
    // Reads "persistHYG.dat" from the streaming-assets folder on a worker, then replaces every
    // column in one main-thread step. A missing or bad file leaves the columns as they were
    // (a bad one is logged with its fault); either way loadprogress becomes 1 and the time
    // is logged.
    engine::Routine LoadAsync();

    // Every "\uXXXX" (four hexadecimal digits) replaced by that UTF-16 unit, written as UTF-8;
    // a pair of surrogate escapes makes one character, a lone surrogate becomes U+FFFD, and an
    // escape that is not hexadecimal is kept as it stands.
    static std::string DecodeEncodedNonAsciiCharacters(std::string_view value);

    // What a replacement leaves behind.
    struct Retired {
        persistHYG columns;
        HipIndex index;
    };
    // Replaces all 38 columns (and the HIP index) in one step and hands back the old ones; it
    // only moves array references, so it costs the same at any size.
    Retired Exchange(persistHYG&& catalogue, HipIndex&& index);
    // Replaces all 38 columns at once; the old arrays are released on a worker.
    void Assign(persistHYG&& catalogue);
    void Assign(persistHYG&& catalogue, HipIndex&& index);
    // Frees retired columns on a worker: some tens of megabytes take a while to give back.
    static void ReleaseOnWorker(Retired&& retired);

    const persistHYG& columns() const { return *this; }
    bool IsRow(long long row) const { return row >= 0 && static_cast<std::size_t>(row) < RowCount(); }
    // The row of a Hipparcos number, or -1.
    int RowOfHip(int hip) const { return hipIndex_.RowOf(hip); }
    // A fixed row named in the catalogue's data by HIP number, resolved in this catalogue;
    // -1 (logged once per name) when the name or the star is unknown.
    int FixedRow(std::string_view name);
    // The rows in range, in order; the ones out of range are logged once (with `what`) and
    // skipped.
    std::vector<int> CheckedRows(std::span<const int> rows, std::string_view what) const;

private:
    HipIndex hipIndex_;
    std::map<std::string, int, std::less<>> fixedRows_;  // name -> HIP, read on first use
    std::set<std::string, std::less<>> reported_;        // fixed rows already logged as unknown
    bool fixedRowsRead_ = false;
};

}  // namespace ZELT::SpaceVis
