// The tapes of absurd values: bounded, with labels of the right sign, and no
// integer arithmetic that overflows on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "cockpit/HudSymbology.h"

namespace {

using KORV::HudSymbology;

// Reads the leading number of a label, so "10k" gives 10. Dashes and blanks give 0, the same as a
// real "0" label, and the caller skips them because they carry no sign to compare.
long long LabelValue(const HudSymbology::Text& t) {
    const std::string s(t.view());
    return s.empty() || s.find_first_of("0123456789") == std::string::npos ? 0 : std::stoll(s);
}

TEST(HudTapeLimits, HugeValuesDrawABoundedTapeWithTheirSign) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int sign;  // of every numeric label
    };
    // 2.2e9 and 3e9 lie just beyond the 32-bit integer range, 1e30 beyond the 64-bit one, and
    // infinity has no integer value at all.
    for (const Case c : {Case{1e30f, 1}, Case{inf, 1}, Case{3e9f, 1}, Case{2.2e9f, 1}, Case{-1e30f, -1}, Case{-inf, -1},
                         Case{-3e9f, -1}}) {
        HudSymbology::TapeEntry out[HudSymbology::MaxTapeEntries];
        for (const bool altitude : {true, false}) {
            const int n =
                altitude ? HudSymbology::AltitudeTape(c.value, out) : HudSymbology::AirspeedTape(c.value, out);
            EXPECT_GT(n, 0) << c.value;
            EXPECT_LE(n, HudSymbology::MaxTapeEntries);
            for (int i = 0; i < n; ++i) {
                const long long v = LabelValue(out[i].text);
                if (v != 0) {
                    EXPECT_EQ(v > 0 ? 1 : -1, c.sign) << c.value << " label " << std::string(out[i].text.view());
                }
                // Subtracting infinity from a label value would give an infinite or NaN height, so
                // this fails if an unbounded value reaches the layout.
                EXPECT_TRUE(std::isfinite(out[i].y));
            }
        }
    }
    HudSymbology::TapeEntry out[HudSymbology::MaxTapeEntries];
    // NaN gives an empty tape, unlike infinity, which must still draw entries.
    EXPECT_EQ(HudSymbology::AltitudeTape(std::nanf(""), out), 0);
    EXPECT_EQ(HudSymbology::AirspeedTape(std::nanf(""), out), 0);
}

}  // namespace
