/*
 * Starts the catalogue's load and logs a sample of its contents from the components' Awake calls;
 * each takes the pointer from its handle once and logs an error when it is null.
 */
#include "exploration/CatalogueComponents.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"

namespace ZELT::SpaceVis {

engine::Handle<StarIndicesHYG> StarIndicesHYG::indHYG;

void LoadtestHYG::Awake() {
    if (PersistedDataHYG* catalogue = persHYG.get()) {
        catalogue->Load();
    } else {
        engine::Log::Error("LoadtestHYG: no catalogue component to load");
    }
}

void Test_HYGprefab::Awake() {
    PersistedDataHYG* catalogue = hygdata.get();
    if (!catalogue) {
        engine::Log::Error("Test_HYGprefab: no catalogue component");
        return;
    }
    // back() on an empty column is undefined behaviour, so a catalogue without rows has to end the
    // check here.
    if (catalogue->rarad.empty()) {
        engine::Log::Error("Test_HYGprefab: the catalogue has no rows");
        return;
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, catalogue->rarad.back());
    engine::Log::Message(std::string(kMarker) + std::string(buf, r.ptr));
    const int row = catalogue->FixedRow(kFixedRow);
    if (catalogue->IsRow(row))
        engine::Log::Message(std::string(kMarker) + std::string(catalogue->proper[static_cast<std::size_t>(row)]));
}

}  // namespace ZELT::SpaceVis
