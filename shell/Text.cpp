#include "shell/Text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace ZELT::Helpers {

std::string Text::GetWrappedText(std::string_view fullString, int charsPerLine) {
    if (charsPerLine >= 0 && static_cast<std::size_t>(charsPerLine) >= fullString.size()) {
        return std::string(fullString);
    }
    // A candidate always holds at least its space, so a negative limit acts as 0.
    const std::size_t limit = charsPerLine < 0 ? 0 : static_cast<std::size_t>(charsPerLine);
    std::string finished;
    std::string line;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = fullString.find(' ', start);
        const std::string_view word =
            fullString.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        std::string candidate = line + " " + std::string(word);
        if (candidate.size() > limit) {
            finished += line;
            finished += '\n';
            candidate = std::string(word);
        }
        line = std::move(candidate);
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    std::string result = finished + line;
    // The space in front of the first word, or the break before a first word that was too long.
    if (!result.empty()) result.erase(0, 1);
    return result;
}

int Text::GetLineCount(std::string_view fullString) {
    return 1 + static_cast<int>(std::count(fullString.begin(), fullString.end(), '\n'));
}

}  // namespace ZELT::Helpers
