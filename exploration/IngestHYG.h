// The catalogue import: the catalogue file and its label file become the 38 columns, which are
// then saved as "persistHYG.dat".
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "engine/data/DataError.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "exploration/CSVReader.h"
#include "exploration/persistHYG.h"

namespace ZELT::SpaceVis {

class PersistedDataHYG;

// A value as the null substitution sees it: absent, an int, a float or a text.
struct Absent {
    friend bool operator==(Absent, Absent) = default;
};
using Boxed = std::variant<Absent, int, float, std::string_view>;

// An import that cannot go on; the message names the file, the line, the column and the text.
class ImportError : public engine::DataError {
public:
    using engine::DataError::DataError;
};

class IngestHYG : public engine::Component {
public:
    // The catalogue component the import fills.
    engine::Handle<PersistedDataHYG> persHYG;
    // The two text resources read.
    std::string catalogueResource = "exploration/catalogue/hygdata";
    std::string labelResource = "exploration/catalogue/hygdata_labelsUnicode";

    // Reads both resources, fills persHYG and saves it; an error is logged and nothing is
    // changed or written.
    void Awake() override;

    // `typedobj` is the array's current entry (a boxed 0 for numbers, absent for texts, the
    // empty text for `gl`), `inobj` the value read. An empty text becomes -1 in an int array,
    // -10000 in a float array, the empty text in a text array and absent for `gl`; a number is
    // stored in the array's type (an int array takes only ints: anything else throws
    // std::invalid_argument); a non-empty text is kept.
    static Boxed SubstNull(const Boxed& typedobj, const Boxed& inobj);

    // The 38 columns from the two tables. Cells convert by their column's type (a text column
    // keeps a cell of digits as text). Throws ImportError when a column is missing from a
    // header or a row, a cell does not fit its column, or the label file's row count differs
    // from the catalogue's. Logs one line per row unless `logRows` is false.
    static persistHYG Ingest(const CSVTable& catalogue, const CSVTable& labels, bool logRows = true);
};

}  // namespace ZELT::SpaceVis
