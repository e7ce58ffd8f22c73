/*
 * Looks up tools by name, checks that a loaded tool asset lists the required ones, and turns
 * subtitle text into timed rows. Both readers report bad input by throwing engine::DataError with
 * the source name. ParseRows walks a view over the text, consuming one row per pass, and collects
 * rows in a local list that replaces the old one only after the last row is accepted.
 */
#include "missions/data/MissionData.h"

#include <charconv>
#include <cmath>

#include "engine/data/DataError.h"

namespace VXA::Data {

// The pointer refers into allTools, so adding or removing tools can invalidate it.
Tool* ToolData::GetTool(std::string_view name) {
    for (Tool& t : allTools)
        if (t.name == name) return &t;
    return nullptr;
}

const Tool* ToolData::GetTool(std::string_view name) const {
    for (const Tool& t : allTools)
        if (t.name == name) return &t;
    return nullptr;
}

ToolData ReadToolData(std::string_view text, std::string_view source) {
    ToolData data = engine::ReadJsonStrict<ToolData>(text, source);
    for (std::string_view required : kRequiredToolNames) {
        if (data.GetTool(required) == nullptr)
            throw engine::DataError(std::string(source) + ": the tool \"" + std::string(required) + "\" is not listed");
    }
    return data;
}

namespace {

[[noreturn]] void RowFail(std::string_view source, int row, std::string_view what) {
    throw engine::DataError(std::string(source) + ": row " + std::to_string(row) + ": " + std::string(what));
}

}  // namespace

void SubtitleDatabase::ParseRows(std::string_view source) {
    if (textCSV.size() > kMaxSubtitleSourceBytes) {
        throw engine::DataError(std::string(source) + ": the subtitle source is larger than " +
                                std::to_string(kMaxSubtitleSourceBytes) + " bytes");
    }
    std::vector<SubtitleData> rows;
    std::string_view rest = textCSV;
    int row = 0;
    while (!rest.empty()) {
        // Counted before blank rows are skipped, so they count too; a quoted text spanning several
        // lines counts as one row.
        ++row;
        // A row ends at a line break outside quotes.
        std::size_t comma = rest.find(',');
        std::size_t lineEnd = rest.find('\n');
        if (lineEnd == std::string_view::npos) lineEnd = rest.size();
        std::string_view line = rest.substr(0, lineEnd);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            // The last row may lack a line break; lineEnd + 1 would then exceed the view, hence
            // the min.
            rest.remove_prefix(std::min(rest.size(), lineEnd + 1));
            continue;
        }
        // The comma was searched in all the remaining text, so it may belong to a later row: in
        // "5", a line break, then "7,Go" it sits at 3, past the break at 1.
        if (comma == std::string_view::npos || comma > lineEnd) RowFail(source, row, "no comma after the time");
        std::string_view timeText = rest.substr(0, comma);
        while (!timeText.empty() && (timeText.front() == ' ' || timeText.front() == '\t')) timeText.remove_prefix(1);
        while (!timeText.empty() && (timeText.back() == ' ' || timeText.back() == '\t')) timeText.remove_suffix(1);
        float time = 0.0f;
        const auto [end, ec] = std::from_chars(timeText.data(), timeText.data() + timeText.size(), time);
        // "1.5s" fails because parsing stops before the end, and "inf" because it parses but is
        // not finite.
        if (timeText.empty() || ec != std::errc() || end != timeText.data() + timeText.size() || !std::isfinite(time))
            RowFail(source, row, "the time \"" + std::string(timeText) + "\" is not a number");
        if (time < 0.0f) RowFail(source, row, "the time is negative");
        // Equal times pass; only a step backwards is refused.
        if (!rows.empty() && time < rows.back().time) RowFail(source, row, "the time is earlier than the row before");
        std::string text;
        std::size_t at = comma + 1;
        if (at < rest.size() && rest[at] == '"') {
            ++at;
            bool closed = false;
            while (at < rest.size()) {
                const char c = rest[at++];
                if (c == '"') {
                    // A doubled quote yields one quote and reading goes on; a single one closes
                    // the text. So "say ""hi""" gives say "hi".
                    if (at < rest.size() && rest[at] == '"') {
                        text.push_back('"');
                        ++at;
                    } else {
                        closed = true;
                        break;
                    }
                } else {
                    text.push_back(c);
                }
            }
            if (!closed) RowFail(source, row, "the quoted text is not closed");
            // Searched again from the closing quote, since lineEnd may be a break inside the
            // quoted text.
            std::size_t next = rest.find('\n', at);
            std::string_view tail = rest.substr(at, (next == std::string_view::npos ? rest.size() : next) - at);
            if (!tail.empty() && tail.back() == '\r') tail.remove_suffix(1);
            if (!tail.empty()) RowFail(source, row, "text after the closing quote");
            rest.remove_prefix(next == std::string_view::npos ? rest.size() : next + 1);
        } else {
            // Only the first comma separates: 5,a,b gives the text a,b.
            text = std::string(line.substr(comma + 1));
            rest.remove_prefix(std::min(rest.size(), lineEnd + 1));
        }
        rows.push_back({time, std::move(text)});
    }
    m_allSubtitles = std::move(rows);
}

}  // namespace VXA::Data
