// Comma-separated text resources as the star catalogue's import reads them.
//
// Lines end at CR LF, LF CR, LF or CR (a two-character end is taken before a single one).
// Line 0 names the columns; a name loses a leading byte-order mark, surrounding blanks and
// double quotes. Every later line splits at each comma followed by an even number of double
// quotes up to the end of the line, so a comma inside a quoted field does not split. A line
// whose first field is empty as split (before quotes are stripped) is no row: a trailing empty
// line adds nothing, and an empty label must be written as "" to keep its row. A field loses
// the double quotes at both of its ends and every backslash; fields beyond the header's count
// are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A cell read as the reader types it: an int when the text is a 32-bit integer, else a float
// when it is a finite floating-point number, else the text.
using CSVValue = std::variant<int, float, std::string>;

// The rows of one file: each row maps header names to cells (the cells a row lacks are absent).
class CSVTable {
public:
    CSVTable() = default;

    const std::string& source() const { return source_; }
    const std::vector<std::string>& header() const { return header_; }
    // Position of a header name, or -1.
    int Column(std::string_view name) const;

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    // 1-based line number of the row in its file.
    int Line(std::size_t row) const { return lines_[row]; }
    std::size_t FieldCount(std::size_t row) const { return rowStart_[row + 1] - rowStart_[row]; }
    // Field j of the row, quotes and backslashes stripped.
    std::string_view Field(std::size_t row, std::size_t j) const {
        const std::size_t cell = rowStart_[row] + j;
        return std::string_view(bytes_).substr(cellStart_[cell], cellStart_[cell + 1] - cellStart_[cell]);
    }
    // The row's cell under a header name, typed; nothing when the row lacks that column.
    std::optional<CSVValue> Value(std::size_t row, std::string_view name) const;

private:
    friend class CSVReader;
    std::string source_;
    std::vector<std::string> header_;
    std::string bytes_;
    std::vector<std::uint32_t> cellStart_{0};
    std::vector<std::size_t> rowStart_{0};
    std::vector<int> lines_;
};

class CSVReader {
public:
    // The field separator: a comma followed by an even number of double quotes to the end.
    static constexpr std::string_view SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
    // The line separator.
    static constexpr std::string_view LINE_SPLIT_RE = "\\r\\n|\\n\\r|\\n|\\r";
    // What a field loses at both ends.
    static constexpr char TRIM_CHARS = '"';
    // Largest file read.
    static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

    // The text resource of that name under the assets root (the exact file, else the name
    // with ".txt" or ".csv"). Throws engine::DataError naming the resource and the file.
    static CSVTable Read(std::string_view file);
    static CSVTable ReadFile(const std::filesystem::path& file);
    // `source` names the text in messages.
    static CSVTable Parse(std::string_view text, std::string source);

    // The reader's typing of one cell.
    static CSVValue Convert(std::string_view cell);
    static bool ParseInt(std::string_view text, int& out);
    static bool ParseFloat(std::string_view text, float& out);
};
