// A text shown on a cockpit display, or no text at all.
//
// Display records are copied every physics step and into every replay frame, so a
// text is a view of characters that never change and never go away: the system's
// own texts are string literals, and a text that comes from elsewhere (a replay
// file) is kept once, process-wide, by Intern. Copying a text copies a view and
// allocates nothing.
//
// JSON: no text is null, a text is a string.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/data/Json.h"

namespace KORV {

class DisplayText {
public:
    // No text.
    constexpr DisplayText() noexcept = default;

    // A string literal ("AUTO"). Only constants are accepted, so the characters
    // outlive every copy.
    template <std::size_t N>
    consteval DisplayText(const char (&literal)[N]) noexcept  // NOLINT: implicit like a literal
        : mText(literal, N - 1) {}

    // The same characters kept for the life of the process; equal texts share one copy.
    static DisplayText Intern(std::string_view text);

    // False for no text (an empty text is a text).
    constexpr bool HasValue() const noexcept { return mText.data() != nullptr; }
    // The characters; empty for no text.
    constexpr std::string_view view() const noexcept { return mText; }

    // Equal when both are no text, or both are texts with the same characters.
    friend constexpr bool operator==(const DisplayText& a, const DisplayText& b) noexcept {
        return a.HasValue() == b.HasValue() && a.mText == b.mText;
    }

private:
    constexpr explicit DisplayText(std::string_view kept) noexcept : mText(kept) {}

    std::string_view mText{};
};

void to_json(engine::Json& j, const DisplayText& text);
// Accepts null or a string; anything else throws (the JSON reader names the place).
void from_json(const engine::Json& j, DisplayText& text);

}  // namespace KORV
