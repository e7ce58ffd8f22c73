// The small components around the star catalogue: the run-time load starter, the developer
// check and the editor-set list of rows the galaxy renderer draws.
#pragma once

#include <span>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "exploration/PersistedDataHYG.h"

namespace ZELT::SpaceVis {

// Starts the background load of its catalogue when created.
class LoadtestHYG : public engine::Component {
public:
    engine::Handle<PersistedDataHYG> persHYG;
    void Awake() override;
};

// Developer check: logs the last right ascension in radians and the proper name of a fixed row.
class Test_HYGprefab : public engine::Component {
public:
    static constexpr const char* kMarker = " /\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\ ";
    // The fixed row (named in the catalogue's data) whose proper name is logged.
    static constexpr const char* kFixedRow = "Test_HYGprefab";
    engine::Handle<PersistedDataHYG> hygdata;
    void Awake() override;
};

// Catalogue rows drawn when the galaxy renderer uses precomputed indices.
class StarIndicesHYG : public engine::Component {
public:
    // Declared for the renderer; nothing sets it.
    static engine::Handle<StarIndicesHYG> indHYG;
    std::vector<int> id;
    // The rows of `id` that the catalogue holds; the others are logged once and skipped.
    std::vector<int> RowsIn(const PersistedDataHYG& catalogue) const {
        return catalogue.CheckedRows(std::span<const int>(id), "StarIndicesHYG");
    }
};

}  // namespace ZELT::SpaceVis
