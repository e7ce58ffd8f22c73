/*
 * Turns comma-separated text into a table of cleaned cells that are looked up by row and column
 * name and converted to int, float or string on request. Read finds the file under the asset root
 * and passes it to ReadFile, which loads it for Parse. Parse cuts the text into lines before it
 * looks at quotes, so a quoted field cannot span lines. The cells lie one after another in a
 * single byte buffer, with offset lists marking where cells and rows begin.
 */
#include "exploration/CSVReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/data/Files.h"

namespace {

// Length of the line end at text[i], 0 when there is none.
std::size_t LineEndAt(std::string_view text, std::size_t i) {
    // A pair of different characters, in either order, is one line end. Two equal ones are two, so
    // "\n\n" has an empty line between them.
    const char c = text[i];
    if (c != '\r' && c != '\n') return 0;
    if (i + 1 < text.size()) {
        const char d = text[i + 1];
        if ((c == '\r' && d == '\n') || (c == '\n' && d == '\r')) return 2;
    }
    return 1;
}

// Splits one line at the commas that have an even number of quotes after them. `out` gets
// [begin, end) pairs relative to the line.
void SplitFields(std::string_view line, std::vector<std::pair<std::size_t, std::size_t>>& out) {
    // Counts all quotes first and then counts down, so one pass knows how many remain. In
    // a,"b,c",d the commas have 2, 1 and 0 quotes after them; the middle one does not split,
    // giving [0,1), [2,7) and [8,9). An empty line gives one empty field.
    out.clear();
    std::size_t quotesAfter = 0;
    for (char c : line) quotesAfter += c == '"';
    std::size_t begin = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            --quotesAfter;
        } else if (c == ',' && quotesAfter % 2 == 0) {
            out.emplace_back(begin, i);
            begin = i + 1;
        }
    }
    out.emplace_back(begin, line.size());
}

std::string_view TrimQuotes(std::string_view s) {
    while (!s.empty() && s.front() == CSVReader::TRIM_CHARS) s.remove_prefix(1);
    while (!s.empty() && s.back() == CSVReader::TRIM_CHARS) s.remove_suffix(1);
    return s;
}

// Strips blanks and quotes in any mixture from both ends, then drops backslashes, so lookups can
// use the bare name.
std::string CleanHeaderName(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (bool changed = true; changed;) {
        changed = false;
        while (!s.empty() && (blank(s.front()) || s.front() == '"')) s.remove_prefix(1), changed = true;
        while (!s.empty() && (blank(s.back()) || s.back() == '"')) s.remove_suffix(1), changed = true;
    }
    std::string name;
    for (char c : s)
        if (c != '\\') name += c;
    return name;
}

}  // namespace

// With duplicate names the leftmost column wins.
int CSVTable::Column(std::string_view name) const {
    for (std::size_t j = 0; j < header_.size(); ++j)
        if (header_[j] == name) return static_cast<int>(j);
    return -1;
}

// An unknown column or a row too short to reach it gives nullopt, whereas an empty cell gives an
// empty string.
std::optional<CSVValue> CSVTable::Value(std::size_t row, std::string_view name) const {
    const int j = Column(name);
    if (j < 0 || static_cast<std::size_t>(j) >= FieldCount(row)) return std::nullopt;
    return CSVReader::Convert(Field(row, static_cast<std::size_t>(j)));
}

// std::from_chars accepts no leading plus, so one is removed here. The whole text must be used up:
// "12abc" returns false although out may already hold 12, so read out only after true.
bool CSVReader::ParseInt(std::string_view text, int& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool CSVReader::ParseFloat(std::string_view text, float& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    // Only decimal forms: no "inf", "nan" or hexadecimal.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) return false;
    // Parsed into a local so that out stays untouched on failure. A value beyond float's range,
    // such as 1e40, is refused.
    float v = 0.0f;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The order matters, since a whole number would also parse as a float: "7" becomes an int, "7.0" a
// float. "3000000000" overflows int and becomes a float; what neither parser accepts stays text.
CSVValue CSVReader::Convert(std::string_view cell) {
    int i = 0;
    if (ParseInt(cell, i)) return i;
    float f = 0.0f;
    if (ParseFloat(cell, f)) return f;
    return std::string(cell);
}

CSVTable CSVReader::Parse(std::string_view text, std::string source) {
    CSVTable table;
    table.source_ = std::move(source);
    // A UTF-8 byte order mark would otherwise become part of the first column's name and defeat
    // lookups.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::vector<std::pair<std::size_t, std::size_t>> fields;
    std::size_t pos = 0;
    int lineNumber = 0;
    bool headerDone = false;
    // Cleaning only removes characters, so the cells never need more room than the text.
    table.bytes_.reserve(text.size());
    while (pos <= text.size()) {
        std::size_t end = pos;
        std::size_t sep = 0;
        while (end < text.size() && (sep = LineEndAt(text, end)) == 0) ++end;
        const std::string_view line = text.substr(pos, end - pos);
        ++lineNumber;
        const bool last = end >= text.size();
        if (!headerDone) {
            // With one line or none there are no rows.
            if (last) break;
            SplitFields(line, fields);
            for (const auto& [b, e] : fields) table.header_.push_back(CleanHeaderName(line.substr(b, e - b)));
            headerDone = true;
        } else {
            SplitFields(line, fields);
            // A line whose first field is empty is skipped, which covers blank lines. The test
            // comes before trimming, so a first field of "" in quotes still counts as a row.
            if (!fields.empty() && fields.front().second > fields.front().first) {
                // Fields beyond the header's columns are dropped; a shorter row just keeps fewer
                // cells.
                const std::size_t count = std::min(fields.size(), table.header_.size());
                for (std::size_t j = 0; j < count; ++j) {
                    const std::string_view raw =
                        TrimQuotes(line.substr(fields[j].first, fields[j].second - fields[j].first));
                    if (raw.find('\\') == std::string_view::npos) {
                        table.bytes_.append(raw);
                    } else {
                        for (char c : raw)
                            if (c != '\\') table.bytes_ += c;
                    }
                    if (table.bytes_.size() > std::numeric_limits<std::uint32_t>::max())
                        throw engine::DataError(table.source_ + ": larger than 4 GiB");
                    // The end of this cell is also the start of the next, which is why the size is
                    // checked before it is narrowed to 32 bits.
                    table.cellStart_.push_back(static_cast<std::uint32_t>(table.bytes_.size()));
                }
                table.rowStart_.push_back(table.cellStart_.size() - 1);
                // Skipped lines are counted too, so this is the line's position in the source,
                // with the header as 1.
                table.lines_.push_back(lineNumber);
            }
        }
        if (last) break;
        pos = end + sep;
    }
    return table;
}

CSVTable CSVReader::ReadFile(const std::filesystem::path& file) {
    return Parse(engine::ReadTextFile(file, kMaxFileBytes), file.string());
}

CSVTable CSVReader::Read(std::string_view file) {
    const std::filesystem::path root = engine::AssetStore::Default().Root();
    std::filesystem::path found;
    try {
        // The name as given is tried first, then with each extension; the first regular file wins.
        // A folder of that name, or a failed file check, just moves on to the next candidate.
        for (const char* ext : {"", ".txt", ".csv"}) {
            const std::filesystem::path candidate = engine::ResolveInside(root, std::string(file) + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) {
                found = candidate;
                break;
            }
        }
    } catch (const engine::DataError& e) {
        // Adds the requested name to errors from the path lookup; those from ReadFile below pass
        // through unchanged.
        throw engine::DataError("text resource \"" + std::string(file) + "\": " + e.what());
    }
    if (found.empty())
        throw engine::DataError("text resource \"" + std::string(file) + "\" not found under " + root.string() +
                                " (tried the name and .txt, .csv)");
    return ReadFile(found);
}
