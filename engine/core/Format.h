// Text formatting of numbers and dates with culture-dependent separators:
// custom numeric patterns ("0", "0.0", "000", "#,##0.00", "0.##"), custom date
// patterns ("MM/dd/yyyy HH:mm") and composite strings ("{0:0.0}g", "{0:00}:{1:00}").
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// Thrown for a malformed composite string or pattern (unbalanced braces, an
// argument index without argument, a pattern feature this engine does not know).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The separators a culture writes numbers and dates with. Separators are UTF-8
// text, so a culture may group with a (narrow) no-break space.
struct Culture {
    std::string name = "";
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    int groupSize = 3;
    std::string negativeSign = "-";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";

    // Decimal point, comma groups of three, "/" between date parts, ":" between time parts.
    static const Culture& Invariant();
    // The culture of the user's device. It starts as the invariant culture's
    // separators; the application (or a test) sets another one.
    static Culture Current();
    static void SetCurrent(Culture culture);
};

// Sets the current culture for the lifetime of the object and restores the
// previous one afterwards (for tests).
class ScopedCulture {
public:
    explicit ScopedCulture(Culture culture);
    ~ScopedCulture();
    ScopedCulture(const ScopedCulture&) = delete;
    ScopedCulture& operator=(const ScopedCulture&) = delete;

private:
    Culture previous_;
};

// A calendar date and time of day (no time zone).
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The local date and time of the machine, or of the source set below.
    static DateTime Now();
    // Replaces the local-time source (tests, replays); nullptr restores the clock.
    static void SetNowSource(std::function<DateTime()> source);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    // Year 1..9999, a real calendar day, 0..23 h, 0..59 min, 0..59 s.
    bool IsValid() const;

    // Custom date pattern: yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, tt;
    // "/" and ":" are the culture's date and time separators; '...' or "..." quote
    // literal text and \ escapes one character; any other character is copied.
    std::string ToString(std::string_view pattern, const Culture& culture) const;
    std::string ToString(std::string_view pattern) const { return ToString(pattern, Culture::Current()); }
    // Reads text written exactly in the pattern (numeric fields only; no "tt").
    // Empty when the text does not match or is not a valid date and time.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern, const Culture& culture);

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// Numbers written with a custom pattern.
//
// Pattern characters: '0' a digit always written (leading or trailing zeros),
// '#' a digit written only when significant, '.' the culture's decimal
// separator, ',' between digit placeholders of the integer part turns on the
// culture's digit grouping and right after the last integer placeholder divides
// the value by 1000 per comma; '...' or "..." quote literal text, \ escapes one
// character, any other character is copied. The digits that do not fit the
// integer placeholders are all written at the first one. An empty pattern writes
// the general form (at most 7 significant digits for a float, 15 for a double,
// exponent form for very large or small values).
//
// Rounding: the value is first written as decimal digits (all of them for an
// integer, 7 significant digits for a float, 15 for a double, so that the
// binary noise of a value like 0.125 or 2.675 does not move a half), then
// rounded to the pattern's decimal places with halves away from zero:
// 2.5 -> "3", -2.5 -> "-3", 0.125 with "0.00" -> "0.13".
//
// Negative values that round to zero: no minus sign is written, so -0.4 with "0"
// is "0" and -0.004 with "0.00" is "0.00" (the minus sign appears only when a
// written digit is not zero). Negative zero is "0" as well.
//
// Standard formats: "F" and "Fn" write fixed point with n decimals (2 when n
// is missing), rounded as above (so -0.004 with "F2" is "0.00"); "G" and "Gn"
// write the general form with n significant digits (7 for a float, 15 for a
// double when n is missing or 0), e.g. 0.1f -> "0.1", 1e7f -> "1E+07".
//
// Not interpreted: section separators (';'), percent and per-mille signs and
// exponent notation; a pattern using them, or another standard format such as
// "N0" or "E3", is rejected with FormatError rather than written differently.
std::string ToString(double value, std::string_view pattern, const Culture& culture);
std::string ToString(float value, std::string_view pattern, const Culture& culture);
std::string FormatSigned(int64_t value, std::string_view pattern, const Culture& culture);
std::string FormatUnsigned(uint64_t value, std::string_view pattern, const Culture& culture);
template <std::integral T>
requires(!std::same_as<T, bool>) std::string ToString(T value, std::string_view pattern, const Culture& culture) {
    if constexpr (std::is_signed_v<T>) {
        return FormatSigned(static_cast<int64_t>(value), pattern, culture);
    } else {
        return FormatUnsigned(static_cast<uint64_t>(value), pattern, culture);
    }
}
// With the current culture.
template <class T>
requires(std::same_as<T, float> || std::same_as<T, double> || (std::integral<T> && !std::same_as<T, bool>)) std::string
    ToString(T value, std::string_view pattern = {}) {
    return ToString(value, pattern, Culture::Current());
}

// One argument of a composite string.
class FormatArg {
public:
    FormatArg(int v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(long v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(long long v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(unsigned v) : value_(static_cast<uint64_t>(v)) {}
    FormatArg(unsigned long v) : value_(static_cast<uint64_t>(v)) {}
    FormatArg(unsigned long long v) : value_(static_cast<uint64_t>(v)) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(bool v) : value_(v) {}
    FormatArg(char v) : value_(std::string(1, v)) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}
    FormatArg(const DateTime& v) : value_(v) {}

    // Written with the pattern after the colon of its placeholder: numbers as by
    // ToString, dates by DateTime::ToString (an empty pattern there writes
    // "MM/dd/yyyy HH:mm:ss"), booleans as "True"/"False", text as it is.
    std::string Write(std::string_view pattern, const Culture& culture) const;

private:
    std::variant<int64_t, uint64_t, float, double, bool, std::string, DateTime> value_;
};

// Composite formatting: "{index[,alignment][:pattern]}" placeholders are
// replaced by the written argument, padded with blanks to |alignment| (right
// aligned when positive, left aligned when negative); "{{" and "}}" write one
// brace. Throws FormatError for a malformed string or a missing argument.
std::string FormatArgs(const Culture& culture, std::string_view composite, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(const Culture& culture, std::string_view composite, const Args&... args) {
    return FormatArgs(culture, composite, {FormatArg(args)...});
}
// With the current culture.
template <class... Args>
std::string Format(std::string_view composite, const Args&... args) {
    return FormatArgs(Culture::Current(), composite, {FormatArg(args)...});
}

}  // namespace engine
