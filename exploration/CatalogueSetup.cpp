/*
 * Fills the catalogue from the saved file in the streaming-assets folder and, when that file is
 * absent or throws while being read, imports the sample text resources instead. The reason for
 * falling back is kept in one string, which goes into the warning or, if the import fails too,
 * into the error.
 */
#include "exploration/CatalogueSetup.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "exploration/CSVReader.h"
#include "exploration/CatalogueFile.h"
#include "exploration/IngestHYG.h"

namespace ZELT::SpaceVis {

bool FillCatalogue(PersistedDataHYG& catalogue) {
    const std::filesystem::path file = engine::DataFolders::StreamingAssetsPath() / PersistedDataHYG::kFileName;
    std::error_code ec;
    std::string why = "no " + file.string();
    // The error-code overload makes a failed query count as a missing file instead of throwing
    // past this function.
    if (std::filesystem::exists(file, ec)) {
        try {
            catalogue.Assign(ReadCatalogueFile(file.string()));
            return true;
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    try {
        // The import's line per row is an edit-time aid; a scene start keeps quiet.
        persistHYG sample = IngestHYG::Ingest(CSVReader::Read(kSampleCatalogue), CSVReader::Read(kSampleLabels), false);
        const std::size_t rows = sample.RowCount();
        catalogue.Assign(std::move(sample));
        engine::Log::Warning("Star catalogue: " + why + "; imported the sample catalogue (" + std::to_string(rows) +
                             " stars)");
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("Star catalogue: " + why + "; the sample catalogue cannot be imported either: " + e.what());
        return false;
    }
}

}  // namespace ZELT::SpaceVis
