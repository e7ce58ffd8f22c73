// Word wrap and line counting for the text displays.
#pragma once

#include <string>
#include <string_view>

namespace ZELT::Helpers {

class Text {
public:
    // Wraps at single spaces so that no line is longer than charsPerLine where the words allow
    // (the first line holds at most charsPerLine − 1 characters); a longer word stands whole on
    // a line of its own. A string no longer than charsPerLine comes back unchanged.
    static std::string GetWrappedText(std::string_view fullString, int charsPerLine);
    // Pieces when split at every "\n": 1 for a string without line breaks (the empty one too).
    static int GetLineCount(std::string_view fullString);
};

}  // namespace ZELT::Helpers
