/*
 * Turns two parsed tables, the catalogue and its labels, into one set of typed columns, joined by
 * row position. Ingest first finds where each column sits in its table and checks the row counts,
 * then goes through the rows, parsing a cell by its column's type and passing it through
 * SubstNull, which replaces empty cells with the column's null value. Awake runs this on the two
 * resources, saves the result and then hands it to the catalogue component; a step that fails
 * throws, and Awake logs it.
 */
#include "exploration/IngestHYG.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Log.h"
#include "exploration/PersistedDataHYG.h"

namespace ZELT::SpaceVis {

namespace {

constexpr float kNoFloat = -10000.0f;
constexpr int kNoInt = -1;

void AppendValue(std::string& line, const CSVValue& v) {
    if (const int* i = std::get_if<int>(&v)) {
        line += std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&v)) {
        char buf[32];
        // Without a format, to_chars writes the shortest text that reads back as the same float,
        // which fits in 32 characters. It adds no terminating zero, so the end comes from r.ptr.
        const auto r = std::to_chars(buf, buf + sizeof buf, *f);
        line.append(buf, r.ptr);
    } else {
        line += std::get<std::string>(v);
    }
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

[[noreturn]] void CellError(const CSVTable& t, std::size_t row, std::string_view column, std::string_view text,
                            std::string_view why) {
    throw ImportError(t.source() + ":" + std::to_string(t.Line(row)) + ": column \"" + std::string(column) +
                      "\": " + Quote(text) + " " + std::string(why));
}

}  // namespace

// The type held by typedobj picks the rule; its value is not looked at. Absent stands for a plain
// text column, while a text, even an empty one, stands for a column whose empty cells become
// absent.
Boxed IngestHYG::SubstNull(const Boxed& typedobj, const Boxed& inobj) {
    const bool typedAbsent = std::holds_alternative<Absent>(typedobj);
    const bool typedInt = std::holds_alternative<int>(typedobj);
    const bool typedFloat = std::holds_alternative<float>(typedobj);
    // Nothing read counts as an empty cell.
    if (std::holds_alternative<Absent>(inobj) ||
        (std::holds_alternative<std::string_view>(inobj) && std::get<std::string_view>(inobj).empty())) {
        if (typedAbsent) return std::string_view{};
        if (typedInt) return kNoInt;
        if (typedFloat) return kNoFloat;
        return Absent{};
    }
    // Text passes through whatever the column type, so a caller with a numeric column must parse
    // the cell first, as Ingest does.
    if (std::holds_alternative<std::string_view>(inobj)) return inobj;
    if (typedAbsent) return inobj;
    if (typedInt) {
        if (const int* i = std::get_if<int>(&inobj)) return *i;
        throw std::invalid_argument("a decimal value in an int column");
    }
    if (typedFloat) {
        if (const int* i = std::get_if<int>(&inobj)) return static_cast<float>(*i);
        // Absent, text and int have been dealt with above, so only a float can be left here.
        return std::get<float>(inobj);
    }
    return Absent{};
}

persistHYG IngestHYG::Ingest(const CSVTable& catalogue, const CSVTable& labels, bool logRows) {
    // Where each column sits in its file.
    std::array<int, kColumnCount> where{};
    // Columns numbered below kCatalogueColumnCount come from the catalogue and the rest from the
    // labels. The position is looked up once here by header name, so the order of columns in a
    // file does not matter.
    for (int k = 0; k < kColumnCount; ++k) {
        const ColumnInfo& c = kColumns[static_cast<std::size_t>(k)];
        const CSVTable& table = k < kCatalogueColumnCount ? catalogue : labels;
        where[static_cast<std::size_t>(k)] = table.Column(c.csv);
        if (where[static_cast<std::size_t>(k)] < 0)
            throw ImportError(table.source() + ":1: no column \"" + std::string(c.csv) + "\" in the header");
    }
    const std::size_t n = catalogue.size();
    // Label i belongs to catalogue row i and nothing else links them, so one lost label row would
    // shift the labels after it.
    if (labels.size() != n)
        throw ImportError(labels.source() + ": " + std::to_string(labels.size()) + " label rows for " +
                          std::to_string(n) + " catalogue rows in " + catalogue.source() +
                          " (an empty label must be written as \"\")");

    persistHYG out;
    out.ForEachColumn([&](const ColumnInfo& info, auto& column) {
        using C = std::decay_t<decltype(column)>;
        if constexpr (std::is_same_v<C, TextColumn>) {
            (void)info;
            column.Reserve(n, n * 4);
        } else {
            column.reserve(n);
        }
    });

    logRows = logRows && engine::Log::Enabled();
    std::string line;
    for (std::size_t i = 0; i < n; ++i) {
        if (logRows) {
            line.clear();
            for (int k = 0; k < kColumnCount; ++k) {
                const ColumnInfo& c = kColumns[static_cast<std::size_t>(k)];
                const CSVTable& table = k < kCatalogueColumnCount ? catalogue : labels;
                const auto j = static_cast<std::size_t>(where[static_cast<std::size_t>(k)]);
                // The first and last columns have no blank before their value: an id of 7 gives
                // "id7", while the others read as name, blank, value.
                if (k == 0) {
                    line += "id";
                } else if (k == kColumnCount - 1) {
                    line += " label";
                } else {
                    line += ' ';
                    line += c.csv;
                    line += ' ';
                }
                // A short row is still logged, with the value left out; the pass below then throws
                // for it.
                if (j < table.FieldCount(i)) AppendValue(line, CSVReader::Convert(table.Field(i, j)));
            }
            engine::Log::Message(line);
        }
        // Each row adds one entry to each column, which keeps the columns equally long. A throw in
        // the middle of a row discards out, so no half-filled catalogue is returned.
        out.ForEachColumn([&](const ColumnInfo& info, auto& column) {
            const CSVTable& table = info.index < kCatalogueColumnCount ? catalogue : labels;
            const auto j = static_cast<std::size_t>(where[static_cast<std::size_t>(info.index)]);
            if (j >= table.FieldCount(i))
                throw ImportError(table.source() + ":" + std::to_string(table.Line(i)) + ": column \"" +
                                  std::string(info.csv) + "\" is missing (the row has " +
                                  std::to_string(table.FieldCount(i)) + " fields)");
            const std::string_view cell = table.Field(i, j);
            using C = std::decay_t<decltype(column)>;
            Boxed in = cell;
            Boxed typed;
            if constexpr (std::is_same_v<C, TextColumn>) {
                typed = info.field == "gl" ? Boxed{std::string_view{}} : Boxed{Absent{}};
            } else if constexpr (std::is_same_v<C, std::vector<std::int32_t>>) {
                typed = 0;
                // An empty cell stays a text here, so that SubstNull sees it and yields -1; the 0
                // in typed only marks the int type.
                if (!cell.empty()) {
                    int v = 0;
                    float f = 0.0f;
                    // The int parse is tried first; the float parse only decides which of the two
                    // messages the error carries.
                    if (CSVReader::ParseInt(cell, v))
                        in = v;
                    else if (CSVReader::ParseFloat(cell, f))
                        CellError(table, i, info.csv, cell, "is a decimal value in an int column");
                    else
                        CellError(table, i, info.csv, cell, "is not an integer");
                }
            } else {
                typed = 0.0f;
                if (!cell.empty()) {
                    float f = 0.0f;
                    if (CSVReader::ParseFloat(cell, f))
                        in = f;
                    else
                        CellError(table, i, info.csv, cell, "is not a number");
                }
            }
            const Boxed value = SubstNull(typed, in);
            if constexpr (std::is_same_v<C, TextColumn>) {
                if (const auto* s = std::get_if<std::string_view>(&value))
                    column.Append(*s);
                else
                    column.AppendAbsent();
            } else if constexpr (std::is_same_v<C, std::vector<std::int32_t>>) {
                column.push_back(std::get<int>(value));
            } else {
                column.push_back(std::get<float>(value));
            }
        });
    }
    return out;
}

void IngestHYG::Awake() {
    PersistedDataHYG* target = persHYG.get();
    if (!target) {
        engine::Log::Error("IngestHYG: no catalogue component to fill");
        return;
    }
    try {
        const CSVTable labelRows = CSVReader::Read(labelResource);
        const CSVTable rows = CSVReader::Read(catalogueResource);
        persistHYG catalogue = Ingest(rows, labelRows);
        // Written first, so that a failed write leaves the component as it was.
        PersistedDataHYG::SaveFile(catalogue, PersistedDataHYG::kFileName);
        target->Assign(std::move(catalogue));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("IngestHYG: ") + e.what());
    }
}

}  // namespace ZELT::SpaceVis
