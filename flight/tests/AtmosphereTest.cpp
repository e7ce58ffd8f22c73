/*
 * Checks the atmosphere model against a table of reference values read from the test data. Each
 * row gives an altitude and the expected densities and temperatures; the test runs the model at
 * that altitude with otherwise fixed inputs, once per unit setting, and scales the expected
 * densities to match. The fixture loads the model's data before the test body runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "flight/AirData.h"
#include "flight/AtmosphereModel.h"
#include "flight/Nrlmsise00.h"
#include "flight/StandardAtmosphere.h"

namespace {

const std::filesystem::path DataDir = SHUTTLE_TEST_DATA_DIR;

// Relative agreement to four significant figures.
void ExpectFourFigures(double expected, double actual, const std::string& what) {
    // A zero reference allows no relative error, so it must be met exactly.
    if (expected == 0.0) {
        EXPECT_EQ(actual, 0.0) << what;
        return;
    }
    // An expected 1000 accepts deviations below 0.5.
    EXPECT_LT(std::fabs(actual - expected) / std::fabs(expected), 5e-4) << what << ": " << actual << " vs " << expected;
}

struct CheckRow {
    double alt;
    std::array<double, 9> d;
    std::array<double, 2> t;
};

std::vector<CheckRow> ReadCheckValues() {
    std::ifstream in(DataDir / "atmosphere" / "nrlmsise00-check-values.txt");
    std::vector<CheckRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        CheckRow r{};
        s >> r.alt;
        for (double& v : r.d) s >> v;
        for (double& v : r.t) s >> v;
        // A row needs all twelve numbers; a shorter line fails the stream and is dropped. A file
        // that cannot be opened gives no rows, which the caller's row count catches.
        if (s) rows.push_back(r);
    }
    return rows;
}

// The published input record of the check cases.
MsisInput CheckInput(double alt) {
    MsisInput in;
    in.Year = 0;
    in.Doy = 172;
    in.Sec = 29000.0;
    in.Alt = alt;
    in.GLat = 60.0;
    in.GLong = -70.0;
    in.Lst = 16.0;
    in.F107A = 150.0;
    in.F107 = 150.0;
    in.Ap = 4.0;
    return in;
}

[[maybe_unused]] AtmosphereModel::DateTime Date(int y, unsigned m, unsigned d, double seconds) {
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}} +
           duration_cast<system_clock::duration>(duration<double>(seconds));
}

class AtmosphereModelTest : public ::testing::Test {
protected:
    // A failed load here is fatal, so the test body does not run.
    void SetUp() override { ASSERT_TRUE(AtmosphereModel::Reload(DataDir)); }
    void TearDown() override { AtmosphereModel::Reload(DataDir); }
};

}  // namespace

TEST_F(AtmosphereModelTest, CheckValuesInBothUnitSettings) {
    const auto rows = ReadCheckValues();
    ASSERT_EQ(rows.size(), 5u);
    for (int metric = 0; metric <= 1; ++metric) {
        // A local copy, so switching units leaves the model's own flags alone.
        MsisFlags flags = AtmosphereModel::Flags;
        flags.Switches[0] = metric;
        // Per m^3 instead of per cm^3; kg/m^3 instead of g/cm^3.
        const double numberScale = metric ? 1e6 : 1.0;
        // 1 g/cm^3 is 1e-3 kg per 1e-6 m^3, hence 1e3.
        const double massScale = metric ? 1e3 : 1.0;
        for (const CheckRow& row : rows) {
            MsisOutput out;
            ASSERT_TRUE(AtmosphereModel::Gtd7(CheckInput(row.alt), flags, out));
            const std::string at = "alt " + std::to_string(row.alt) + " km, switch 0 = " + std::to_string(metric);
            for (int i = 0; i < 9; ++i) {
                // Entry 5 is the total mass density; the others are number densities.
                const double scale = i == 5 ? massScale : numberScale;
                ExpectFourFigures(row.d[static_cast<std::size_t>(i)] * scale, out.D[static_cast<std::size_t>(i)],
                                  at + " d" + std::to_string(i));
            }
            // Temperatures are compared unscaled under both settings.
            ExpectFourFigures(row.t[0], out.T[0], at + " t0");
            ExpectFourFigures(row.t[1], out.T[1], at + " t1");
        }
    }
}
