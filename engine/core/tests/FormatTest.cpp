/*
 * Pins down the exact text that number, date and composite formatting must produce, and the input
 * they must reject. Most tests walk a table of value, pattern and expected string and compare each
 * row, so a new rule usually means a new row. Nearly all calls pass a culture explicitly, which
 * keeps them independent of the current one. Tests that do change shared state, the current
 * culture or the clock behind DateTime::Now, put it back before they end, because later tests in
 * the same process rely on the defaults.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

using namespace engine;

namespace {
const Culture& Inv() { return Culture::Invariant(); }

// A culture with a decimal comma, dots between groups and dots in dates.
Culture CommaCulture() {
    // Fields not set here, such as the group size, keep the defaults of Culture.
    Culture c;
    c.name = "comma";
    c.decimalSeparator = ",";
    c.groupSeparator = ".";
    c.dateSeparator = ".";
    c.timeSeparator = ":";
    return c;
}
}  // namespace

TEST(Format, CustomPatternsOfDoubles) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // Rows worth tracing: in "0,,.0" each comma before the point divides by 1000, so 1234567
    // becomes 1.234567 and prints 1.2. In "0-0" digits fill placeholders from the right and the
    // first one takes the excess, so 123456 gives 12345-6. The minus sign goes ahead of leading
    // literals, so -12.5 with "~0" gives -~13. A '#' prints nothing for a zero, so 0 with "#" is
    // an empty string.
    const Case cases[] = {
        // Integers, halves away from zero.
        {0.0, "0", "0"},
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {0.5, "0", "1"},
        {1.4999, "0", "1"},
        {12.6, "0", "13"},
        // The decimal form decides halves, not the binary value below them.
        {0.125, "0.00", "0.13"},
        {2.675, "0.00", "2.68"},
        {1.235, "0.##", "1.24"},
        {12.35, "0.0", "12.4"},
        // One decimal.
        {12.34, "0.0", "12.3"},
        {0.05, "0.0", "0.1"},
        {9.96, "0.0", "10.0"},
        {-1.25, "0.0", "-1.3"},
        // Leading zeros.
        {5, "000", "005"},
        {7.5, "000", "008"},
        {1234, "000", "1234"},
        {-5, "000", "-005"},
        {0, "000", "000"},
        {359.6, "000", "360"},
        // Groups.
        {0, "#,##0", "0"},
        {999, "#,##0", "999"},
        {1000, "#,##0", "1,000"},
        {1234567, "#,##0", "1,234,567"},
        {-1234.5, "#,##0", "-1,235"},
        {999999.5, "#,##0", "1,000,000"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.005, "#,##0.00", "0.01"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        // Optional decimals.
        {1.0, "0.##", "1"},
        {1.5, "0.##", "1.5"},
        {1.234, "0.##", "1.23"},
        {0.999, "0.##", "1"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {0, "#.##", ""},
        // Scaling commas, literal text, excess digits at the first placeholder.
        {1234567, "0,,.0", "1.2"},
        {1234567, "#,##0,", "1,235"},
        {5, "0 'ft'", "5 ft"},
        {5, "\\#0", "#5"},
        {5, "0k", "5k"},
        {123456, "0-0", "12345-6"},
        {12.5, ".00", "12.50"},
        {-12.5, "~0", "-~13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToString(c.value, c.pattern, Inv()), c.expected) << c.value << " with \"" << c.pattern << "\"";
}

// Negative values that round to zero print without a minus sign ("0", never "-0");
// the sign shows only when a written digit is not zero.
TEST(Format, NegativeValuesRoundingToZeroHaveNoMinusSign) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // The sign is decided after rounding: -0.004 at two decimals is 0.00 and loses it, while
    // -0.005 rounds away from zero to -0.01 and keeps it. The -0.049 row also catches rounding in
    // two steps, which would go through 0.05 to 0.1.
    const Case cases[] = {
        {-0.4, "0", "0"},      {-0.0, "0", "0"},          {-0.004, "0.00", "0.00"},
        {-0.001, "0.##", "0"}, {-0.049, "0.0", "0.0"},    {-0.001, "#,##0.00", "0.00"},
        {-0.4, "000", "000"},  {-0.005, "0.00", "-0.01"}, {-0.5, "0", "-1"},
        {-0.0, "", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToString(c.value, c.pattern, Inv()), c.expected) << c.value << " with \"" << c.pattern << "\"";
    // The table holds doubles only, so this covers the same rule for a float argument.
    EXPECT_EQ(ToString(-0.3f, "0", Inv()), "0");
}

TEST(Format, FloatsUseSevenSignificantDigits) {
    struct Case {
        float value;
        const char* pattern;
        const char* expected;
    };
    // The value is cut to seven significant digits before the pattern applies. 1.005f is stored
    // slightly below 1.005, but seven digits give 1.005, which then rounds to 1.01. 12345678
    // becomes 1234568 followed by a zero, hence 12345680.
    const Case cases[] = {
        {2.675f, "0.00", "2.68"},
        {1.005f, "0.00", "1.01"},
        {0.1f, "0.##", "0.1"},
        {-0.75f, "0.##", "-0.75"},
        {123456.7f, "0.0", "123456.7"},
        // Beyond seven digits a float has no more to say.
        {12345678.0f, "0", "12345680"},
        {0.1f + 0.2f, "", "0.3"},
        {123456.7f, "", "123456.7"},
        {1e7f, "", "1E+07"},
        {1.5e-6f, "", "1.5E-06"},
        {3.0f, "", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToString(c.value, c.pattern, Inv()), c.expected) << c.value << " with \"" << c.pattern << "\"";
}

TEST(Format, GeneralFormOfDoublesAndIntegers) {
    // A double gets fifteen significant digits in the general form, against seven for a float.
    EXPECT_EQ(ToString(1.0 / 3.0, "", Inv()), "0.333333333333333");
    EXPECT_EQ(ToString(0.0001, "", Inv()), "0.0001");
    EXPECT_EQ(ToString(0.00001, "", Inv()), "1E-05");
    // 1e15 needs sixteen digits, one more than the general form writes out, so it switches to an
    // exponent of at least two digits.
    EXPECT_EQ(ToString(1e15, "", Inv()), "1E+15");
    EXPECT_EQ(ToString(-250.0, "", Inv()), "-250");
    // NaN ignores the pattern and prints as a word.
    EXPECT_EQ(ToString(std::nan(""), "0", Inv()), "NaN");
    EXPECT_EQ(ToString(-std::numeric_limits<double>::infinity(), "", Inv()), "-Infinity");
    EXPECT_EQ(ToString(42, "", Inv()), "42");
    // The magnitude of this value does not fit in int64_t, so code that negates it first would
    // overflow.
    EXPECT_EQ(ToString(std::numeric_limits<int64_t>::min(), "", Inv()), "-9223372036854775808");
    // A double cannot hold all twenty digits, so this fails if integers are ever formatted by way
    // of one.
    EXPECT_EQ(ToString(std::numeric_limits<uint64_t>::max(), "#,##0", Inv()), "18,446,744,073,709,551,615");
    // The sign does not use up a zero placeholder: three digits are written after it.
    EXPECT_EQ(ToString(-7, "000", Inv()), "-007");
}

TEST(Format, CompositeStrings) {
    struct Case {
        std::string got;
        const char* expected;
    };
    const DateTime when{2024, 3, 5, 7, 9, 30};
    // Every Format call runs while this array is built, so an exception in one row ends the test
    // before any row is compared. In "{{{0}}}" the outer pairs are escaped braces around a plain
    // {0}. A positive width pads on the left and a negative one on the right: 1.25 becomes 1.3,
    // then three spaces fill it to six.
    const Case cases[] = {
        {Format(Inv(), "{0:0}", 179.5f), "180"},
        {Format(Inv(), "{0:0.0}g", 1.04f), "1.0g"},
        {Format(Inv(), "R {0:000}", 7.0f), "R 007"},
        {Format(Inv(), "{0:0}k", 12.6), "13k"},
        {Format(Inv(), "Score: {0:#,##0}", 12345), "Score: 12,345"},
        {Format(Inv(), "{0:00}:{1:00}", 3, 7), "03:07"},
        {Format(Inv(), "{1} {0}", "LEFT", 30), "30 LEFT"},
        {Format(Inv(), "Difficulty index is {0}", 2), "Difficulty index is 2"},
        {Format(Inv(), "{0}", 2.5f), "2.5"},
        {Format(Inv(), "{0} {1}", true, 'x'), "True x"},
        {Format(Inv(), "{{{0}}}", 1), "{1}"},
        {Format(Inv(), "[{0,5}]", 42), "[   42]"},
        {Format(Inv(), "[{0,-6:0.0}]", 1.25), "[1.3   ]"},
        {Format(Inv(), "{0:MM/dd/yyyy HH:mm}", when), "03/05/2024 07:09"},
        {Format(Inv(), "{0:HH:mm}", when), "07:09"},
        {Format(Inv(), "{ 0 }", "x"), "x"},
        {Format(Inv(), "no placeholders"), "no placeholders"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Format, MalformedCompositesAndUnsupportedPatternsThrow) {
    // Each string is formatted with a single argument, so "{1}" is well formed but fails because
    // its index is out of range.
    const char* composites[] = {"{0", "{0:0", "{1}", "}", "{a}", "{}", "{0,}", "{0:0{1}}", "x{"};
    for (const char* s : composites) EXPECT_THROW(Format(Inv(), s, 1.0), FormatError) << s;
    const char* patterns[] = {"E2", "N0", "X4", "P", "0;-0", "0%", "0.0e+0", "0.00E0", "'open", "0\\"};
    for (const char* p : patterns) EXPECT_THROW(ToString(1.0, p, Inv()), FormatError) << p;
    // An 'E' that does not start an exponent is literal text.
    EXPECT_EQ(ToString(5.0, "0 E", Inv()), "5 E");
}

TEST(Format, CurrentCultureChangesSeparatorsInvariantDoesNot) {
    // The guard needs a name: an unnamed temporary would restore the old culture at the end of
    // this statement.
    const ScopedCulture scoped(CommaCulture());
    EXPECT_EQ(Culture::Current().name, "comma");
    EXPECT_EQ(Format("{0:0.0}", 12.34), "12,3");
    EXPECT_EQ(Format("{0:#,##0.00}", 1234567.891), "1.234.567,89");
    EXPECT_EQ(Format("{0}", 1.5), "1,5");
    EXPECT_EQ(ToString(0.25f, "0.##"), "0,25");
    EXPECT_EQ(Format(Inv(), "{0:0.0}", 12.34), "12.3");
    EXPECT_EQ(Format(Inv(), "{0:#,##0.00}", 1234567.891), "1,234,567.89");

    Culture spaced = CommaCulture();
    spaced.groupSeparator = "\u202F";  // narrow no-break space, three bytes in UTF-8
    EXPECT_EQ(ToString(1234567, "#,##0", spaced), "1\u202F234\u202F567");
    // Width counts characters, not bytes. Seven digits and two separators make nine characters, so
    // one space is added; counted as thirteen bytes, the text would get none.
    EXPECT_EQ(Format(spaced, "[{0,10:#,##0}]", 1234567), "[ 1\u202F234\u202F567]");
}

TEST(Format, ScopedCultureRestoresThePreviousCulture) {
    {
        const ScopedCulture scoped(CommaCulture());
        EXPECT_EQ(Culture::Current().decimalSeparator, ",");
    }
    // Holds only if the culture in force before the block used a decimal point.
    EXPECT_EQ(Culture::Current().decimalSeparator, ".");
    Culture bad;
    bad.groupSize = 0;
    EXPECT_THROW(Culture::SetCurrent(bad), FormatError);
}

TEST(Format, DatesInInvariantAndCurrentCulture) {
    const DateTime t{2024, 3, 5, 7, 9, 30};
    EXPECT_EQ(t.ToString("MM/dd/yyyy HH:mm", Inv()), "03/05/2024 07:09");
    EXPECT_EQ(t.ToString("MM/dd/yyyy", Inv()), "03/05/2024");
    EXPECT_EQ(t.ToString("HH:mm", Inv()), "07:09");
    // Single-letter fields are written without padding, and yy keeps the last two digits of the
    // year.
    EXPECT_EQ(DateTime({1999, 12, 31, 23, 59, 5}).ToString("M/d/yy H:m:ss", Inv()), "12/31/99 23:59:05");
    // Hour 0 is written as 12 on the twelve-hour clock.
    EXPECT_EQ(DateTime({2024, 1, 1, 0, 5, 0}).ToString("h:mm tt", Inv()), "12:05 AM");
    EXPECT_EQ(DateTime({2024, 1, 1, 13, 5, 0}).ToString("hh:mm t", Inv()), "01:05 P");
    EXPECT_EQ(t.ToString("yyyy'-MM'", Inv()), "2024-MM");

    Culture c = CommaCulture();
    c.timeSeparator = ".";
    const ScopedCulture scoped(c);
    // The '/' and ':' in a date pattern stand for the culture's separators rather than for
    // themselves, so both turn into dots here.
    EXPECT_EQ(t.ToString("MM/dd/yyyy"), "03.05.2024");
    EXPECT_EQ(t.ToString("HH:mm"), "07.09");
    EXPECT_EQ(t.ToString("MM/dd/yyyy HH:mm", Inv()), "03/05/2024 07:09");
    EXPECT_THROW(t.ToString("MMMM", Inv()), FormatError);
    EXPECT_THROW(t.ToString("d", Inv()), FormatError);
}

TEST(Format, ParseExactReadsOnlyTheExactForm) {
    const auto ok = DateTime::ParseExact("03/05/2024 07:09", "MM/dd/yyyy HH:mm", Inv());
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(ok.has_value());
    // Seconds are not in the pattern, so they come back as 0.
    EXPECT_EQ(*ok, (DateTime{2024, 3, 5, 7, 9, 0}));
    const auto leap = DateTime::ParseExact("02/29/2024 23:59", "MM/dd/yyyy HH:mm", Inv());
    ASSERT_TRUE(leap.has_value());
    EXPECT_EQ(leap->day, 29);

    // Each string breaks one rule: digit counts, days that don't exist (2023 is no leap year),
    // month 13, hour 24, a trailing space, wrong separators, empty text or a non-digit.
    const char* bad[] = {"3/05/2024 07:09",   "03/05/24 07:09",   "02/30/2024 10:00",
                         "02/29/2023 10:00",  "13/01/2024 10:00", "03/05/2024 24:00",
                         "03/05/2024 07:09 ", "03-05-2024 07:09", "",
                         "03/05/2024 07:6x"};
    for (const char* s : bad) EXPECT_FALSE(DateTime::ParseExact(s, "MM/dd/yyyy HH:mm", Inv()).has_value()) << s;

    // Written and read back through the same pattern and culture.
    const DateTime t{2031, 11, 30, 18, 45, 0};
    const Culture comma = CommaCulture();
    // The round trip is exact only because t has zero seconds, which this pattern does not write.
    EXPECT_EQ(DateTime::ParseExact(t.ToString("MM/dd/yyyy HH:mm", comma), "MM/dd/yyyy HH:mm", comma), t);
    EXPECT_EQ(DateTime::ParseExact("7/4/99", "M/d/yy", Inv()), (DateTime{1999, 7, 4, 0, 0, 0}));
}

TEST(Format, NowIsAValidDate) { EXPECT_TRUE(DateTime::Now().IsValid()); }

namespace engine {
namespace {

TEST(Format, StandardFixedAndGeneralInTwoCultures) {
    Culture comma;
    comma.name = "comma";
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    // The auto parameter keeps the argument's own type, so int, float and double rows each reach
    // ToString as such. The pair holds the invariant text first, then the comma one.
    auto both = [&](auto value, const char* pattern) {
        return std::pair{ToString(value, pattern, Culture::Invariant()), ToString(value, pattern, comma)};
    };
    // "F" alone means two decimals. The type matters for "G": 1e7f turns to an exponent while the
    // double 1e7 is written out. A number after G sets the significant digits, so 12345 with "G2"
    // is 1.2E+04, and a lower-case g gives a lower-case e.
    const std::tuple<std::pair<std::string, std::string>, const char*, const char*> cases[] = {
        {both(12.345, "F"), "12.35", "12,35"},
        {both(12.345, "F2"), "12.35", "12,35"},
        {both(12.345f, "F2"), "12.35", "12,35"},
        {both(12.345, "F0"), "12", "12"},
        {both(12.345, "F4"), "12.3450", "12,3450"},
        {both(-0.004, "F2"), "0.00", "0,00"},
        {both(-0.006, "F2"), "-0.01", "-0,01"},
        {both(1234567.5, "F1"), "1234567.5", "1234567,5"},
        {both(7, "F2"), "7.00", "7,00"},
        {both(0.1f, "G"), "0.1", "0,1"},
        {both(1e7f, "G"), "1E+07", "1E+07"},
        {both(1234567.0f, "G"), "1234567", "1234567"},
        {both(0.1, "G"), "0.1", "0,1"},
        {both(1e7, "G"), "10000000", "10000000"},
        {both(123.456, "G4"), "123.5", "123,5"},
        {both(0.00001234f, "G"), "1.234E-05", "1,234E-05"},
        {both(1.0f / 3.0f, "G"), "0.3333333", "0,3333333"},
        {both(1.0f / 3.0f, "G3"), "0.333", "0,333"},
        {both(12345, "G"), "12345", "12345"},
        {both(12345, "G2"), "1.2E+04", "1,2E+04"},
        {both(1e7f, "g"), "1e+07", "1e+07"},
    };
    for (const auto& [got, inv, com] : cases) {
        EXPECT_EQ(got.first, inv);
        EXPECT_EQ(got.second, com);
    }
    // Composite strings use them too.
    EXPECT_EQ(Format(Culture::Invariant(), "{0:F2}s", 3.14159), "3.14s");
    EXPECT_EQ(Format(comma, "{0:G}", 0.5f), "0,5");
}

TEST(DateTime, LocalTimeSourceCanBeReplaced) {
    DateTime::SetNowSource([] { return DateTime{2030, 5, 6, 7, 8, 9}; });
    EXPECT_EQ(DateTime::Now(), (DateTime{2030, 5, 6, 7, 8, 9}));
    // Passing nullptr brings back the real clock. EXPECT does not stop the test, so this runs even
    // when the check above fails.
    DateTime::SetNowSource(nullptr);
    EXPECT_NE(DateTime::Now(), (DateTime{2030, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(DateTime::Now().IsValid());
}

}  // namespace
}  // namespace engine
