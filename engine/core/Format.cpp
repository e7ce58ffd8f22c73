/*
 * Turns numbers, dates and composite strings into text under a culture, and reads dates back from
 * text. A number first becomes a Decimal, a string of digits with a movable point, so that scaling
 * and rounding work on decimal digits and not on binary values; the pattern then selects the
 * general, standard or custom writer. Date patterns are split into one token list that both
 * writing and parsing walk. Composite strings parse their placeholders and hand each argument to
 * the same number and date writers. The current culture and the clock source are process-wide,
 * each guarded by its own mutex. Bad patterns throw FormatError, while date text that does not
 * match its pattern gives an empty result.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace engine {

// ---- Culture ----

namespace {
struct CurrentCultureState {
    std::mutex mutex;
    Culture culture = Culture::Invariant();
};

// The state is built on the first call, so static initialisers in other source files can already
// use it.
CurrentCultureState& CurrentState() {
    static CurrentCultureState s;
    return s;
}
}  // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant{};
    return invariant;
}

// Returns a copy made under the lock, so a caller keeps one consistent culture even if another
// thread replaces the current one meanwhile.
Culture Culture::Current() {
    CurrentCultureState& s = CurrentState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.culture;
}

void Culture::SetCurrent(Culture culture) {
    // Checked before the lock and the assignment, so a refused culture leaves the current one as
    // it was.
    if (culture.groupSize < 1) throw FormatError("culture group size must be at least 1");
    CurrentCultureState& s = CurrentState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.culture = std::move(culture);
}

// The old culture is saved before the new one is set. If SetCurrent throws, construction fails,
// the destructor does not run and nothing needs restoring. The change is seen by all threads, and
// nested scopes must end in reverse order to restore the right culture.
ScopedCulture::ScopedCulture(Culture culture) : previous_(Culture::Current()) {
    Culture::SetCurrent(std::move(culture));
}

ScopedCulture::~ScopedCulture() { Culture::SetCurrent(std::move(previous_)); }

// ---- Decimal digits of a value ----

namespace {

// |value| = 0.d1 d2 d3 ... x 10^point, i.e. `point` digits stand before the
// decimal point (leading zeros when negative, trailing zeros when beyond the
// digits). No leading or trailing zero digits are kept; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 1234.5 is digits "12345" with point 4; 0.05 is digits "5" with point -1.
    int point = 0;

    bool IsZero() const { return digits.empty(); }
    // Dropping trailing zeros leaves the value alone, but each leading zero dropped must also
    // lower point: digits "0012" with point 3 (1.2) become "12" with point 1.
    void Trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        digits.erase(0, lead);
        point -= static_cast<int>(lead);
        if (digits.empty()) point = 0;
    }
    // Keeps `decimals` digits after the decimal point, halves away from zero.
    void RoundTo(int decimals) {
        // The number of leading digits that survive. 12.345 to 2 decimals has point 2, so keep is
        // 4 and the fifth digit, 5, rounds the rest up to 12.35. A negative `decimals` rounds to
        // the left of the decimal point, which the "G" format relies on.
        const int keep = point + decimals;
        if (keep >= static_cast<int>(digits.size())) return;
        // The value is then less than a tenth of the last kept unit, so it cannot round up: 0.05
        // to 0 decimals is zero. With keep exactly 0 the first digit still decides, and 0.5
        // becomes 1.
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                // The carry ran through every kept digit, or none was kept. 9.99 to 1 decimal goes
                // from "99" to "00", then to "100" with point 2, which Trim shortens to "1",
                // meaning 10.
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        Trim();
    }
};

Decimal FromUnsigned(uint64_t v, bool negative) {
    Decimal d;
    d.negative = negative;
    if (v == 0) return d;
    d.digits = std::to_string(v);
    // Has to be taken before Trim removes trailing zeros, since they count as places: 1200 becomes
    // "12" with point 4.
    d.point = static_cast<int>(d.digits.size());
    d.Trim();
    return d;
}

// Decimal digits of a finite floating value with `precision` significant digits,
// correctly rounded from its binary value.
template <class T>
Decimal FromFloating(T value, int precision) {
    Decimal d;
    // signbit also catches negative zero, which a comparison with 0 would miss. The writers drop
    // the sign of a zero themselves.
    d.negative = std::signbit(value);
    if (value == T(0)) return d;
    char buf[64];
    // Scientific form has one digit before the point, so precision - 1 decimals give `precision`
    // significant digits. 1234.5f at 7 digits gives "1.234500e+03".
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision - 1);
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    const bool expNegative = !exp.empty() && exp[0] == '-';
    // from_chars does not accept a leading '+', so the sign is taken off here and applied by hand
    // afterwards.
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    if (expNegative) exponent = -exponent;
    // Scientific form counts from d.ddd and Decimal from 0.ddd, hence one more: exponent 3 gives
    // point 4 for 1234.5.
    d.point = exponent + 1;
    d.Trim();
    return d;
}

// Significant digits kept for each type, few enough that 0.1 + 0.2 as a double prints as 0.3. The
// cut happens before a pattern is applied, so extra decimals are filled with zeros: 1.0f / 3 with
// "F10" gives 0.3333333000.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

// General form: up to `precision` significant digits, exponent form when the
// decimal exponent is at least the precision or at most -5.
std::string WriteGeneral(const Decimal& d, int precision, const Culture& c) {
    if (d.IsZero()) return "0";
    std::string out;
    if (d.negative) out += c.negativeSign;
    const int n = static_cast<int>(d.digits.size());
    const int exponent = d.point - 1;
    // With precision 7, 1234567 (exponent 6) is written in full and 12345678 becomes 1.234568E+07.
    // At the small end 0.0001 stays plain and 0.00001 becomes 1E-05, with the exponent padded to
    // two digits.
    if (exponent >= precision || exponent <= -5) {
        out += d.digits[0];
        if (n > 1) {
            out += c.decimalSeparator;
            out.append(d.digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int a = exponent < 0 ? -exponent : exponent;
        if (a < 10) out += '0';
        out += std::to_string(a);
    } else if (d.point <= 0) {
        out += '0';
        out += c.decimalSeparator;
        out.append(static_cast<size_t>(-d.point), '0');
        out += d.digits;
    } else if (d.point >= n) {
        out += d.digits;
        out.append(static_cast<size_t>(d.point - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<size_t>(d.point));
        out += c.decimalSeparator;
        out.append(d.digits, static_cast<size_t>(d.point));
    }
    return out;
}

// ---- Custom numeric patterns ----

struct Token {
    // Only Literal tokens carry text; for the other kinds the token itself is the whole meaning.
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    std::string text;
};

// One ASCII letter followed by at most two digits. "F2" matches, but "F100" is too long and is
// read as a custom pattern.
bool LooksStandard(std::string_view p) {
    if (p.empty() || p.size() > 3) return false;
    const char c = p[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    for (size_t i = 1; i < p.size(); ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

std::vector<Token> TokenizeNumeric(std::string_view p) {
    // WriteStandard runs before this and takes the "F" and "G" forms, so what gets refused here is
    // any other letter, such as "N2".
    if (LooksStandard(p)) throw FormatError("standard numeric format \"" + std::string(p) + "\" is not supported");
    std::vector<Token> tokens;
    // Neighbouring literal characters are joined into one token. Since bytes are added in order, a
    // multi-byte UTF-8 character that arrives one byte at a time comes out whole.
    auto literal = [&](std::string_view s) {
        if (!tokens.empty() && tokens.back().kind == Token::Literal)
            tokens.back().text += s;
        else
            tokens.push_back({Token::Literal, std::string(s)});
    };
    for (size_t i = 0; i < p.size(); ++i) {
        const char ch = p[i];
        switch (ch) {
            case '0': tokens.push_back({Token::Zero, {}}); break;
            case '#': tokens.push_back({Token::Hash, {}}); break;
            case '.': tokens.push_back({Token::Point, {}}); break;
            case ',': tokens.push_back({Token::Comma, {}}); break;
            case '\\':
                if (i + 1 >= p.size()) throw FormatError("numeric pattern ends with an escape");
                literal(p.substr(++i, 1));
                break;
            case '\'':
            case '"': {
                const size_t end = p.find(ch, i + 1);
                if (end == std::string_view::npos) throw FormatError("unterminated quote in numeric pattern");
                literal(p.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            case ';':
            case '%': throw FormatError(std::string("numeric pattern character '") + ch + "' is not supported");
            case 'E':
            case 'e': {
                size_t j = i + 1;
                if (j < p.size() && (p[j] == '+' || p[j] == '-')) ++j;
                // Only an 'E' followed by a zero, with or without a sign between them, means an
                // exponent. Any other 'E' is plain text.
                if (j < p.size() && p[j] == '0') throw FormatError("exponent notation is not supported");
                literal(p.substr(i, 1));
                break;
            }
            default:
                // Per-mille sign (U+2030) in UTF-8.
                if (static_cast<unsigned char>(ch) == 0xE2 && p.substr(i, 3) == "\xE2\x80\xB0")
                    throw FormatError("per-mille sign in numeric pattern is not supported");
                literal(p.substr(i, 1));
                break;
        }
    }
    return tokens;
}

// Walks the tokens twice. The first pass measures the pattern, which fixes scaling, rounding and
// padding; the second writes the digits into the placeholders. The digits must be final before the
// second pass, because the first integer placeholder also writes all digits the pattern has no
// room for.
std::string WriteCustom(Decimal d, const std::vector<Token>& tokens, const Culture& c) {
    // Shape of the pattern.
    int intCount = 0, firstZero = -1, decCount = 0, minDec = 0;
    bool seenPoint = false, grouping = false;
    // lastComma is the number of integer placeholders seen before the latest comma, and commaRun
    // the number of commas at that spot. Commas after the last integer placeholder each divide by
    // 1000; commas between placeholders turn on grouping. "#,##0" groups, "0,," divides by a
    // million, and "#,##0," does both.
    int lastComma = -1, commaRun = 0, scale = 0;
    for (const Token& t : tokens) {
        switch (t.kind) {
            case Token::Zero:
            case Token::Hash:
                if (seenPoint) {
                    ++decCount;
                    // The last '0' sets the minimum, so a '#' before it is padded too: "0.#0"
                    // writes at least two decimals.
                    if (t.kind == Token::Zero) minDec = decCount;
                } else {
                    if (t.kind == Token::Zero && firstZero < 0) firstZero = intCount;
                    ++intCount;
                }
                break;
            case Token::Point: seenPoint = true; break;
            case Token::Comma:
                if (!seenPoint && intCount > 0) {
                    if (lastComma == intCount) {
                        ++commaRun;
                    } else {
                        if (lastComma >= 0) grouping = true;
                        lastComma = intCount;
                        commaRun = 1;
                    }
                }
                break;
            case Token::Literal: break;
        }
    }
    if (lastComma >= 0) {
        if (lastComma == intCount)
            scale = commaRun;
        else
            grouping = true;
    }
    // Every integer placeholder from the first '0' on must show a digit: "#00" gives 2 and "0##"
    // gives 3.
    const int minInt = firstZero >= 0 ? intCount - firstZero : 0;

    // Moving the point divides exactly, with no binary error. It must come before rounding:
    // 1234567 with "0.0,," is not scaled, as commas after the point are ignored, but with "0,,.0"
    // it becomes 1.234567 and then 1.2.
    d.point -= 3 * scale;
    // Zero must keep point 0. Otherwise zero with "0,.###" would reach the fraction step with
    // point -3 and print 0.000 instead of 0.
    if (d.IsZero()) d.point = 0;
    d.RoundTo(decCount);
    // A value that rounds to zero is written without its minus sign.
    if (d.IsZero()) d.negative = false;

    const int n = static_cast<int>(d.digits.size());
    std::string intDigits;
    if (d.point > 0) {
        // Digits end at the last non-zero one, so places up to the point are refilled with zeros:
        // "12" with point 4 is 1200. A value below 1 gives no integer digits, and only a '0'
        // placeholder adds them, so 0.5 with "#.##" is written .5.
        intDigits.assign(d.digits, 0, static_cast<size_t>(std::min(d.point, n)));
        if (d.point > n) intDigits.append(static_cast<size_t>(d.point - n), '0');
    }
    if (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');
    std::string fracDigits;
    if (d.point < n) {
        // Restores the zeros between the point and the first digit: 0.05 has point -1 and gets
        // one.
        if (d.point < 0) fracDigits.append(static_cast<size_t>(-d.point), '0');
        fracDigits.append(d.digits, static_cast<size_t>(std::max(d.point, 0)));
    }
    if (static_cast<int>(fracDigits.size()) < minDec)
        fracDigits.append(static_cast<size_t>(minDec) - fracDigits.size(), '0');

    const int L = static_cast<int>(intDigits.size());
    // Cultures passed in directly do not go through SetCurrent's check, and a group size of 0
    // would divide by zero below.
    const int groupSize = std::max(1, c.groupSize);
    std::string out;
    if (d.negative) out += c.negativeSign;
    // fromRight counts from the units digit, which is 0. With groups of 3, 1234567 gets a
    // separator after positions 6 and 3, giving 1,234,567 if the separator is a comma.
    auto emitIntDigit = [&](int fromRight) {
        out += intDigits[static_cast<size_t>(L - 1 - fromRight)];
        if (grouping && fromRight > 0 && fromRight % groupSize == 0) out += c.groupSeparator;
    };
    int intIndex = 0, decIndex = 0;
    bool inFraction = false, intWritten = intCount > 0;
    for (const Token& t : tokens) {
        switch (t.kind) {
            case Token::Zero:
            case Token::Hash:
                if (inFraction) {
                    if (decIndex < static_cast<int>(fracDigits.size()))
                        out += fracDigits[static_cast<size_t>(decIndex)];
                    ++decIndex;
                } else {
                    // The placeholder's own position from the right. The first placeholder writes
                    // all higher digits before its own, so 12345 with "00" is written in full.
                    // Literals between placeholders stay in place: 1234567 with "000-0000" gives
                    // 123-4567. Where pos is not below L, a '#' has no digit and writes nothing.
                    const int pos = intCount - 1 - intIndex;
                    if (intIndex == 0) {
                        for (int q = L - 1; q > pos; --q) emitIntDigit(q);
                    }
                    if (pos < L) emitIntDigit(pos);
                    ++intIndex;
                }
                break;
            case Token::Point:
                if (inFraction) break;  // only the first point counts
                inFraction = true;
                // A pattern such as ".00" has no integer placeholder, so the integer digits go out
                // here and 12.5 gives 12.50.
                if (!intWritten) {
                    out += intDigits;
                    intWritten = true;
                }
                // The separator appears only when a fraction digit follows: 2 with "0.##" is
                // written 2.
                if (!fracDigits.empty()) out += c.decimalSeparator;
                break;
            case Token::Comma: break;
            case Token::Literal: out += t.text; break;
        }
    }
    return out;
}

// Standard formats "F"/"Fn" (fixed point, n decimals, 2 by default) and
// "G"/"Gn" (general, n significant digits; the value's own precision when n is
// missing or 0). Empty when the pattern is not one of them.
std::optional<std::string> WriteStandard(Decimal d, std::string_view p, const Culture& c, int precision) {
    if (!LooksStandard(p)) return std::nullopt;
    const char kind = p[0];
    const bool hasDigits = p.size() > 1;
    int n = 0;
    if (hasDigits) std::from_chars(p.data() + 1, p.data() + p.size(), n);
    if (kind == 'F' || kind == 'f') {
        const int decimals = hasDigits ? n : 2;
        std::string pattern = "0";
        // Fixed point is turned into a custom pattern ("F2" into "0.00"), so it shares
        // WriteCustom's rounding and its handling of negative zero.
        if (decimals > 0) pattern += "." + std::string(static_cast<size_t>(decimals), '0');
        return WriteCustom(d, TokenizeNumeric(pattern), c);
    }
    if (kind == 'G' || kind == 'g') {
        const int digits = n > 0 ? n : precision;
        // Passing digits - point makes RoundTo keep exactly `digits` significant digits. 123456
        // with "G3" passes -3, keeps "123" and is written 1.23E+05.
        d.RoundTo(digits - d.point);
        if (d.IsZero()) d.negative = false;
        std::string out = WriteGeneral(d, digits, c);
        if (kind == 'g')
            for (char& ch : out)
                if (ch == 'E') ch = 'e';
        return out;
    }
    return std::nullopt;  // TokenizeNumeric refuses it
}

template <class T>
std::string WriteFloating(T value, std::string_view pattern, const Culture& c, int precision) {
    // Values that are not finite have no digits for FromFloating to read, so they leave here and
    // the pattern is ignored.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? c.negativeSign + "Infinity" : "Infinity";
    const Decimal d = FromFloating(value, precision);
    if (pattern.empty()) return WriteGeneral(d, precision, c);
    if (auto s = WriteStandard(d, pattern, c, precision)) return *s;
    return WriteCustom(d, TokenizeNumeric(pattern), c);
}

std::string WriteInteger(const Decimal& d, std::string_view pattern, const Culture& c) {
    // A 64-bit integer has at most 20 digits, so a precision of 1000 means no rounding and no
    // exponent form unless the pattern asks for fewer digits.
    if (pattern.empty()) return WriteGeneral(d, 1000, c);
    if (auto s = WriteStandard(d, pattern, c, 1000)) return *s;
    return WriteCustom(d, TokenizeNumeric(pattern), c);
}

}  // namespace

std::string ToString(double value, std::string_view pattern, const Culture& culture) {
    return WriteFloating(value, pattern, culture, kDoubleDigits);
}

// Floats keep their own digit count. Widened to double and written with 15 digits, 0.1f would show
// as 0.100000001490116.
std::string ToString(float value, std::string_view pattern, const Culture& culture) {
    return WriteFloating(value, pattern, culture, kFloatDigits);
}

std::string FormatSigned(int64_t value, std::string_view pattern, const Culture& culture) {
    // Negating in unsigned arithmetic wraps by definition, so the smallest int64_t works as well,
    // whereas -value would overflow.
    const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return WriteInteger(FromUnsigned(magnitude, value < 0), pattern, culture);
}

std::string FormatUnsigned(uint64_t value, std::string_view pattern, const Culture& culture) {
    return WriteInteger(FromUnsigned(value, false), pattern, culture);
}

// ---- Dates ----

namespace {

struct DateToken {
    char field = 0;  // 'y', 'M', 'd', 'H', 'h', 'm', 's', 't'; 0 for literal text
    int count = 0;
    std::string text;
};

std::vector<DateToken> TokenizeDate(std::string_view p, const Culture& c) {
    // Any other single character is refused, including a lone "d"; "%d" is two characters long and
    // passes.
    if (p.size() == 1 && p[0] != '%')
        throw FormatError("standard date format \"" + std::string(p) + "\" is not supported");
    std::vector<DateToken> tokens;
    auto literal = [&](std::string_view s) {
        if (!tokens.empty() && tokens.back().field == 0)
            tokens.back().text += s;
        else
            tokens.push_back({0, 0, std::string(s)});
    };
    for (size_t i = 0; i < p.size(); ++i) {
        const char ch = p[i];
        switch (ch) {
            case 'y':
            case 'M':
            case 'd':
            case 'H':
            case 'h':
            case 'm':
            case 's':
            case 't': {
                size_t j = i;
                while (j < p.size() && p[j] == ch) ++j;
                const int count = static_cast<int>(j - i);
                if ((ch == 'M' || ch == 'd') && count > 2)
                    throw FormatError("month and day names are not supported in date patterns");
                tokens.push_back({ch, count, {}});
                // A run of the same letter is one field, and the loop's own ++i then moves on to
                // the character after it.
                i = j - 1;
                break;
            }
            case 'f':
            case 'F':
            case 'z':
            case 'K':
            case 'g': throw FormatError(std::string("date pattern specifier '") + ch + "' is not supported");
            // The culture's separators become literal text here, so writing and parsing both use
            // them. A quoted or escaped '/' or ':' stays as it is.
            case '/': literal(c.dateSeparator); break;
            case ':': literal(c.timeSeparator); break;
            case '%': break;  // "%d" is the custom single "d"
            case '\\':
                if (i + 1 >= p.size()) throw FormatError("date pattern ends with an escape");
                literal(p.substr(++i, 1));
                break;
            case '\'':
            case '"': {
                const size_t end = p.find(ch, i + 1);
                if (end == std::string_view::npos) throw FormatError("unterminated quote in date pattern");
                literal(p.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            default: literal(p.substr(i, 1)); break;
        }
    }
    return tokens;
}

// Pads with zeros on the left and never shortens: 7 at width 2 is "07", 2024 at width 2 stays
// "2024".
std::string Padded(int v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return s;
}

}  // namespace

// 2000 and 2024 are leap years, 1900 is not.
bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

namespace {
struct NowSourceState {
    std::mutex mutex;
    std::function<DateTime()> source;
};
NowSourceState& NowSource() {
    static NowSourceState s;
    return s;
}
}  // namespace

// An empty function brings the system clock back.
void DateTime::SetNowSource(std::function<DateTime()> source) {
    NowSourceState& s = NowSource();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.source = std::move(source);
}

DateTime DateTime::Now() {
    {
        NowSourceState& s = NowSource();
        std::function<DateTime()> source;
        {
            // The source is copied under the lock and called after its release, so a source that
            // itself calls SetNowSource does not deadlock on the mutex.
            std::lock_guard<std::mutex> lock(s.mutex);
            source = s.source;
        }
        if (source) return source();
    }
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0. A leap second (60) is lowered to 59, the
    // highest second IsValid accepts.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

std::string DateTime::ToString(std::string_view pattern, const Culture& culture) const {
    std::string out;
    for (const DateToken& t : TokenizeDate(pattern, culture)) {
        const int n = t.count;
        switch (t.field) {
            case 0: out += t.text; break;
            // One or two letters write the year within its century: 2005 is "05" with "yy" and "5"
            // with "y". Longer runs write the whole year, so "yyyy" gives 2005.
            case 'y': out += n <= 2 ? Padded(year % 100, n) : Padded(year, n); break;
            case 'M': out += Padded(month, n); break;
            case 'd': out += Padded(day, n); break;
            case 'H': out += Padded(hour, std::min(n, 2)); break;
            // The 12-hour clock has no hour 0: hours 0 and 12 both show 12, and 13 shows 1.
            case 'h': out += Padded(hour % 12 == 0 ? 12 : hour % 12, std::min(n, 2)); break;
            case 'm': out += Padded(minute, std::min(n, 2)); break;
            case 's': out += Padded(second, std::min(n, 2)); break;
            case 't': out += (hour < 12 ? std::string("AM") : std::string("PM")).substr(0, n == 1 ? 1 : 2); break;
            default: break;
        }
    }
    return out;
}

// Walks the pattern's tokens and the text side by side. Text that does not fit returns nullopt,
// while a pattern that cannot be used throws.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern, const Culture& culture) {
    DateTime r;
    size_t pos = 0;
    // Reads between minDigits and maxDigits decimal digits.
    auto number = [&](int minDigits, int maxDigits, int& out) {
        int count = 0, v = 0;
        // Stopping at maxDigits lets fields touch: with "yyyyMMdd", 20240305 splits into 2024, 03
        // and 05.
        while (count < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            v = v * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        out = v;
        return count >= minDigits;
    };
    // -1 means no 'h' field was read.
    int hour12 = -1;
    for (const DateToken& t : TokenizeDate(pattern, culture)) {
        const int n = t.count;
        bool ok = true;
        switch (t.field) {
            case 0:
                // pos is within the text here, so substr cannot throw. Too short a rest simply
                // compares unequal, and the function returns before the advanced pos is used
                // again.
                ok = text.substr(pos, t.text.size()) == t.text;
                pos += t.text.size();
                break;
            case 'y':
                if (n <= 2) {
                    int yy = 0;
                    ok = number(n, 2, yy);
                    // Two-digit years name 1950..2049.
                    r.year = yy < 50 ? 2000 + yy : 1900 + yy;
                } else {
                    ok = number(n, n, r.year);
                }
                break;
            // A single letter accepts one or two digits, a double letter needs both. The fields
            // below follow the same rule.
            case 'M': ok = number(n, 2, r.month); break;
            case 'd': ok = number(n, 2, r.day); break;
            case 'H': ok = number(std::min(n, 2), 2, r.hour); break;
            case 'h': ok = number(std::min(n, 2), 2, hour12); break;
            case 'm': ok = number(std::min(n, 2), 2, r.minute); break;
            case 's': ok = number(std::min(n, 2), 2, r.second); break;
            case 't': throw FormatError("AM/PM designators cannot be read");
            default: break;
        }
        if (!ok) return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) return std::nullopt;
        // Without an AM/PM mark the hour is taken as morning, so 12 becomes 0. This also replaces
        // an hour read by an 'H' field in the same pattern.
        r.hour = hour12 % 12;
    }
    // Catches values that have the right digits but name no real date, such as 30 February.
    if (!r.IsValid()) return std::nullopt;
    return r;
}

// ---- Composite strings ----

std::string FormatArg::Write(std::string_view pattern, const Culture& culture) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Strings and bools ignore both pattern and culture; only dates and the remaining
            // types use them.
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, DateTime>) {
                return v.ToString(pattern.empty() ? std::string_view("MM/dd/yyyy HH:mm:ss") : pattern, culture);
            } else {
                return ToString(v, pattern, culture);
            }
        },
        value_);
}

std::string FormatArgs(const Culture& culture, std::string_view s, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(s.size() + 8);
    size_t i = 0;
    // Always throws, so the code after each call may rely on the checked condition.
    auto fail = [&](const char* what) {
        throw FormatError(std::string(what) + " in composite format \"" + std::string(s) + "\"");
    };
    auto skipBlanks = [&] {
        while (i < s.size() && s[i] == ' ') ++i;
    };
    while (i < s.size()) {
        const char ch = s[i];
        if (ch == '}') {
            if (i + 1 < s.size() && s[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            fail("unmatched '}'");
        }
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        skipBlanks();
        size_t index = 0;
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            index = index * 10 + static_cast<size_t>(s[i] - '0');
            // Tested after every digit, so a long run of digits fails well before the index could
            // overflow. The alignment below is limited the same way.
            if (index > 1000000) fail("argument index too large");
            ++i;
        }
        if (i == start) fail("missing argument index");
        skipBlanks();
        long alignment = 0;
        if (i < s.size() && s[i] == ',') {
            ++i;
            skipBlanks();
            bool left = false;
            if (i < s.size() && s[i] == '-') {
                left = true;
                ++i;
            }
            const size_t alignStart = i;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                alignment = alignment * 10 + (s[i] - '0');
                if (alignment > 1000000) fail("alignment too large");
                ++i;
            }
            if (i == alignStart) fail("missing alignment");
            if (left) alignment = -alignment;
            skipBlanks();
        }
        std::string_view pattern;
        if (i < s.size() && s[i] == ':') {
            ++i;
            // The pattern ends at the first brace, even one inside quotes, so a pattern cannot
            // contain braces.
            const size_t end = s.find_first_of("{}", i);
            if (end == std::string_view::npos || s[end] == '{') fail("unterminated placeholder");
            pattern = s.substr(i, end - i);
            i = end;
        }
        if (i >= s.size() || s[i] != '}') fail("unterminated placeholder");
        ++i;
        if (index >= args.size()) fail("argument index out of range");
        std::string text = (args.begin() + index)->Write(pattern, culture);
        // Alignment counts characters, not the bytes of their UTF-8 form.
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        size_t length = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter
        // counts once.
        for (const char b : text)
            if ((static_cast<unsigned char>(b) & 0xC0) != 0x80) ++length;
        if (length < width) {
            // A positive alignment puts the blanks in front and so aligns right; a negative one
            // aligns left. Text already as long as the width is never cut.
            if (alignment > 0)
                text.insert(0, width - length, ' ');
            else
                text.append(width - length, ' ');
        }
        out += text;
    }
    return out;
}

}  // namespace engine
