/*
 * Checks the atmosphere from the raw NRLMSISE-00 evaluation up to the AirData that callers
 * receive. Gtd7 and Gtd7d are compared with check values read from a data file and with each
 * other; Sample is then compared with a direct Gtd7d call, with itself and with
 * StandardAtmosphere. The model's coefficients are shared static state, so the model tests run in
 * a fixture that reloads them around each test. The last tests cover StandardAtmosphere and
 * AirData alone and need no data files.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "flight/atmosphere/AirData.h"
#include "flight/atmosphere/AtmosphereModel.h"
#include "flight/atmosphere/Nrlmsise00.h"
#include "flight/atmosphere/StandardAtmosphere.h"

namespace {

const std::filesystem::path DataDir = SHUTTLE_TEST_DATA_DIR;

// Relative agreement to four significant figures.
void ExpectFourFigures(double expected, double actual, const std::string& what) {
    // A relative error has no meaning against zero, so an expected zero must be met exactly.
    if (expected == 0.0) {
        EXPECT_EQ(actual, 0.0) << what;
        return;
    }
    // The limit of 5e-4 is half a unit in the fourth figure of 1.000; for 1.2250 it allows a
    // deviation of about 0.0006.
    EXPECT_LT(std::fabs(actual - expected) / std::fabs(expected), 5e-4) << what << ": " << actual << " vs " << expected;
}

// One line of the check file: height in km, nine densities in the order of MsisOutput::D, then the
// two temperatures in the order of MsisOutput::T.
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
        // A row needs all 12 numbers. A short or garbled line leaves the stream failed and is
        // dropped here without a message, and an unopened file yields no rows, so callers have to
        // check the row count.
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
    // Local time is an input of its own in these cases. The seconds and longitude would give 29000
    // / 3600 - 70 / 15 = 3.39 h, so deriving it instead would change the result.
    in.Lst = 16.0;
    in.F107A = 150.0;
    in.F107 = 150.0;
    in.Ap = 4.0;
    return in;
}

// Seconds count from midnight UTC of the given day. The cast keeps fractions such as 15.5 s down
// to the tick of the system clock.
AtmosphereModel::DateTime Date(int y, unsigned m, unsigned d, double seconds) {
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}} + duration_cast<system_clock::duration>(duration<double>(seconds));
}

class AtmosphereModelTest : public ::testing::Test {
protected:
    // A failed assertion in SetUp makes googletest skip the test body, so no test runs against
    // fallback air by accident.
    void SetUp() override { ASSERT_TRUE(AtmosphereModel::Reload(DataDir)); }
    // Undoes a Reload from another directory, which would otherwise stay in force for later tests.
    void TearDown() override { AtmosphereModel::Reload(DataDir); }
};

}  // namespace

TEST_F(AtmosphereModelTest, CheckValuesInBothUnitSettings) {
    const auto rows = ReadCheckValues();
    // Without this check an empty file would let the loops below pass with nothing compared.
    ASSERT_EQ(rows.size(), 5u);
    for (int metric = 0; metric <= 1; ++metric) {
        MsisFlags flags = AtmosphereModel::Flags;
        // Switch 0 selects the output units. It is set on a local MsisFlags, so the shared default
        // flags stay as they are for the other tests.
        flags.Switches[0] = metric;
        // Per m^3 instead of per cm^3; kg/m^3 instead of g/cm^3.
        const double numberScale = metric ? 1e6 : 1.0;
        const double massScale = metric ? 1e3 : 1.0;
        for (const CheckRow& row : rows) {
            MsisOutput out;
            ASSERT_TRUE(AtmosphereModel::Gtd7(CheckInput(row.alt), flags, out));
            const std::string at = "alt " + std::to_string(row.alt) + " km, switch 0 = " + std::to_string(metric);
            for (int i = 0; i < 9; ++i) {
                // Element 5 is the total mass density; the other eight are number densities and
                // scale with the volume alone.
                const double scale = i == 5 ? massScale : numberScale;
                ExpectFourFigures(row.d[static_cast<std::size_t>(i)] * scale, out.D[static_cast<std::size_t>(i)],
                                  at + " d" + std::to_string(i));
            }
            ExpectFourFigures(row.t[0], out.T[0], at + " t0");
            ExpectFourFigures(row.t[1], out.T[1], at + " t1");
        }
    }
}

// With anomalous oxygen, the variant's total mass density adds 16 amu per
// anomalous O atom; below 72.5 km there is none and the two agree.
TEST_F(AtmosphereModelTest, Gtd7dAddsAnomalousOxygenToTheTotalMass) {
    for (int metric = 0; metric <= 1; ++metric) {
        MsisFlags flags = AtmosphereModel::Flags;
        flags.Switches[0] = metric;
        for (double alt : {0.0, 50.0, 400.0, 800.0}) {
            MsisOutput plain, withO;
            ASSERT_TRUE(AtmosphereModel::Gtd7(CheckInput(alt), flags, plain));
            ASSERT_TRUE(AtmosphereModel::Gtd7d(CheckInput(alt), flags, withO));
            // Index 5 is left out because it is the one output that may differ; the rest must
            // match bit for bit.
            for (int i : {0, 1, 2, 3, 4, 6, 7, 8}) EXPECT_EQ(plain.D[i], withO.D[i]);
            // 1.66e-24 is the grams in one amu. D[8] is already per m^3 in the metric setting, so
            // the volume needs no factor there and dividing by 1000 just turns g into kg.
            const double extra = 1.66e-24 * 16.0 * plain.D[8] / (metric ? 1000.0 : 1.0);
            if (alt < 72.5)
                EXPECT_EQ(plain.D[8], 0.0);
            else
                EXPECT_GT(plain.D[8], 0.0);
            EXPECT_NEAR(withO.D[5], plain.D[5] + extra, 1e-12 * withO.D[5]) << alt;
        }
    }
}

// Sample feeds the model the date, place and height as seconds of the day,
// day of year, local solar time and km, with fixed solar and magnetic indices,
// and derives the pressure from the gas law.
TEST_F(AtmosphereModelTest, SampleEvaluatesTheModelAtTheDateAndPlace) {
    struct Case {
        int y;
        unsigned m, d;
        double sec;
        int doy;
        float lat, lon, h;
    };
    const Case cases[] = {
        {2024, 3, 1, 6 * 3600 + 30 * 60 + 15.5, 61, 28.6f, -80.6f, 3000.0f},  // leap year
        {2023, 3, 1, 0.0, 60, 34.9f, -117.9f, 0.0f},
        {2023, 12, 31, 86399.0, 365, -10.0f, 150.0f, 20000.0f},
        {2000, 6, 21, 43200.0, 173, 60.0f, -70.0f, 95000.0f},  // above the mixing region
    };
    for (const Case& c : cases) {
        // The solar and magnetic indices keep the defaults of MsisInput, so this comparison also
        // ties the fixed indices used by Sample to those defaults.
        MsisInput in;
        in.Year = c.y;
        in.Doy = c.doy;
        in.Sec = c.sec;
        in.Alt = static_cast<double>(c.h) * 0.001;
        in.GLat = c.lat;
        in.GLong = c.lon;
        // Sample has to agree with this formula as it stands, without reduction to 0..24: the
        // third case gives 150 / 15 + 86399 / 3600, almost 34 h.
        in.Lst = static_cast<double>(c.lon) / 15.0 + c.sec / 3600.0;
        MsisOutput out;
        ASSERT_TRUE(AtmosphereModel::Gtd7d(in, AtmosphereModel::Flags, out));
        const AirData air = AtmosphereModel::Sample(Date(c.y, c.m, c.d, c.sec), c.lat, c.lon, c.h);
        const float density = static_cast<float>(out.D[5]);
        const float temperature = static_cast<float>(out.T[1]);
        // Sample interpolates between evaluations on a 25 m grid at whole minutes.
        EXPECT_NEAR(air.Density(), density, 1e-4f * density) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_NEAR(air.Temperature(), temperature, 1e-4f * temperature);
        // The tolerance is twice that of the factors because the permitted errors of density and
        // temperature, 1e-4 each, can add up in the product.
        EXPECT_NEAR(air.Pressure(), density * 287.0f * temperature, 2e-4f * density * 287.0f * temperature);
    }
    // Plausible air near the ground: within 5 % of the standard density.
    const AirData ground = AtmosphereModel::Sample(Date(2024, 6, 21, 54000.0), 28.6f, -80.6f, 0.0f);
    EXPECT_NEAR(ground.Density(), 1.225f, 0.06f);
    EXPECT_NEAR(ground.Pressure(), 101325.0f, 5000.0f);
}

// No state carries from one call to the next, whatever came in between.
TEST_F(AtmosphereModelTest, SampleIsRepeatable) {
    const auto t = Date(2024, 6, 21, 50000.0);
    const AirData first = AtmosphereModel::Sample(t, 28.6f, -80.6f, 12000.0f);
    // A distant date, place and height, followed by a direct model call with different magnetic
    // input, would disturb anything Sample kept from the first call.
    AtmosphereModel::Sample(Date(2001, 1, 5, 100.0), -60.0f, 10.0f, 300000.0f);
    MsisInput other = CheckInput(30.0);
    other.ApArray = MsisApArray{{100, 100, 100, 100, 100, 100, 100}};
    MsisFlags history = AtmosphereModel::Flags;
    // At -1, switch 9 makes the model take its magnetic activity from the ap history array instead
    // of the daily value, a separate path through the code.
    history.Switches[9] = -1;
    MsisOutput out;
    AtmosphereModel::Gtd7(other, history, out);
    const AirData again = AtmosphereModel::Sample(t, 28.6f, -80.6f, 12000.0f);
    // Exact equality is intended: the same arguments must give the same bits, not just close
    // values.
    EXPECT_EQ(first.Density(), again.Density());
    EXPECT_EQ(first.Temperature(), again.Temperature());
    EXPECT_EQ(first.Pressure(), again.Pressure());
}

// Non-finite or out-of-range arguments give usable air, never NaN.
TEST_F(AtmosphereModelTest, SampleSanitisesItsArguments) {
    const auto t = Date(2024, 6, 21, 50000.0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const AirData atZero = AtmosphereModel::Sample(t, 0.0f, 0.0f, 0.0f);
    // Each NaN argument is replaced by 0, hence the exact match with the sample at latitude,
    // longitude and height 0.
    const AirData nanAll = AtmosphereModel::Sample(t, nan, nan, nan);
    EXPECT_EQ(nanAll.Density(), atZero.Density());
    EXPECT_EQ(nanAll.Temperature(), atZero.Temperature());
    struct Case {
        float lat, lon, h;
    };
    // These cover infinities of both signs, a latitude past the pole, two full turns of longitude,
    // heights far outside the model, and the exact limits of latitude and longitude.
    for (const Case& c : {Case{inf, -inf, inf}, Case{-inf, inf, -inf}, Case{95.0f, 720.0f, -1e9f},
                          Case{-90.0f, 180.0f, 2e6f}, Case{90.0f, -180.0f, 86000.0f}}) {
        const AirData air = AtmosphereModel::Sample(t, c.lat, c.lon, c.h);
        for (float v : {air.Density(), air.Pressure(), air.Temperature(), air.SpeedOfSound(), air.DensityRatio()}) {
            EXPECT_TRUE(std::isfinite(v)) << c.lat << " " << c.lon << " " << c.h;
        }
        // Finite is not enough here: even at the greatest heights the density must stay above zero
        // once stored as a float.
        EXPECT_GT(air.Density(), 0.0f);
        EXPECT_GT(air.Temperature(), 0.0f);
    }
}

// Without the coefficient file (missing or malformed) the model reports which
// air it uses, once, and Sample gives the 1976 standard atmosphere.
TEST_F(AtmosphereModelTest, FallsBackToTheStandardAtmosphere) {
    // The process id keeps test programs that run at the same time out of each other's
    // directories.
    const auto temp = std::filesystem::temp_directory_path() / ("atmosphere-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(temp / "atmosphere");
    {
        // A copy with its last block cut short.
        std::ifstream in(DataDir / "atmosphere" / "nrlmsise00-coefficients.txt");
        // The enclosing block matters: the stream's destructor flushes and closes the file before
        // Reload reads it.
        std::ofstream out(temp / "atmosphere" / "nrlmsise00-coefficients.txt");
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(in, line)) lines.push_back(line);
        // Stops one line early to drop the last one. Written as i + 1 < size because size - 1
        // would wrap around if no line had been read.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) out << lines[i] << "\n";
    }
    for (const auto& dir : {temp, std::filesystem::path("/nonexistent/shuttle-data")}) {
        // Created before Reload, and anew for each directory, so that a message given while
        // loading is counted and the count covers one failed load.
        engine::LogCapture log;
        EXPECT_FALSE(AtmosphereModel::Reload(dir));
        EXPECT_FALSE(AtmosphereModel::UsesNrlmsise00());
        MsisOutput out;
        // A leftover value shows that a failed call clears the output instead of leaving old
        // densities in it.
        out.D[0] = 7.0;
        EXPECT_FALSE(AtmosphereModel::Gtd7(CheckInput(0.0), AtmosphereModel::Flags, out));
        EXPECT_EQ(out.D[0], 0.0);
        for (float h : {0.0f, 5000.0f, 25000.0f}) {
            const AirData air = AtmosphereModel::Sample(Date(2024, 6, 21, 0.0), 28.6f, -80.6f, h);
            const AirData standard = StandardAtmosphere::Sample(h);
            // Equality is exact because date and place have no influence in this mode; the result
            // depends on the height alone.
            EXPECT_EQ(air.Density(), standard.Density());
            EXPECT_EQ(air.Pressure(), standard.Pressure());
            EXPECT_EQ(air.Temperature(), standard.Temperature());
        }
        // One message covers the failed load, the refused Gtd7 call and three samples together, so
        // a caller that samples every frame does not flood the log.
        EXPECT_EQ(log.Count("using the 1976 US Standard Atmosphere"), 1) << dir;
    }
    std::filesystem::remove_all(temp);
    engine::LogCapture log;
    // The fallback is not permanent: a later Reload from a good directory brings the full model
    // back and reports it.
    EXPECT_TRUE(AtmosphereModel::Reload(DataDir));
    EXPECT_EQ(log.Count("Atmosphere: NRLMSISE-00"), 1);
}

// Published values of the 1976 standard atmosphere by geometric height.
TEST(StandardAtmosphereTest, MatchesThePublishedTable) {
    struct Row {
        float h;
        double t, p, rho;
    };
    const Row rows[] = {
        {0.0f, 288.15, 101325.0, 1.2250},       {1000.0f, 281.651, 89876.0, 1.1117},
        {10000.0f, 223.252, 26500.0, 0.41351},  {20000.0f, 216.65, 5529.3, 0.088910},
        {30000.0f, 226.509, 1197.0, 0.018410},  {50000.0f, 270.65, 79.779, 1.0269e-3},
        {80000.0f, 198.639, 1.0524, 1.8458e-5},
    };
    for (const Row& r : rows) {
        const AirData air = StandardAtmosphere::Sample(r.h);
        ExpectFourFigures(r.t, air.Temperature(), "T at " + std::to_string(r.h));
        ExpectFourFigures(r.p, air.Pressure(), "p at " + std::to_string(r.h));
        ExpectFourFigures(r.rho, air.Density(), "rho at " + std::to_string(r.h));
    }
    // Continuous through a layer boundary, finite at the clamped ends.
    const AirData below = StandardAtmosphere::Sample(11019.0f);
    const AirData above = StandardAtmosphere::Sample(11020.0f);
    EXPECT_NEAR(below.Temperature(), above.Temperature(), 0.01f);
    for (float h : {-1e9f, 2e6f, std::numeric_limits<float>::quiet_NaN()}) {
        const AirData air = StandardAtmosphere::Sample(h);
        EXPECT_TRUE(std::isfinite(air.Density()) && air.Density() > 0.0f) << h;
        EXPECT_TRUE(std::isfinite(air.Temperature()) && air.Temperature() > 0.0f) << h;
    }
}

TEST(AirDataTest, SeaLevelGivesTheReferenceValues) {
    // A default-constructed AirData must equal one built from the sea-level values, derived fields
    // included.
    for (const AirData& air : {AirData(1.225f, 101325.0f, 288.15f), AirData()}) {
        EXPECT_FLOAT_EQ(air.Density(), 1.225f);
        EXPECT_FLOAT_EQ(air.Pressure(), 101325.0f);
        EXPECT_FLOAT_EQ(air.Temperature(), 288.15f);
        EXPECT_FLOAT_EQ(air.SpeedOfSound(), 340.294f);
        EXPECT_FLOAT_EQ(air.DensityRatio(), 1.0f);
        EXPECT_FLOAT_EQ(air.TemperatureRatio(), 1.0f);
    }
    const AirData cold(0.6125f, 50000.0f, 216.65f);
    EXPECT_FLOAT_EQ(cold.DensityRatio(), 0.5f);
    EXPECT_FLOAT_EQ(cold.TemperatureRatio(), 216.65f / 288.15f);
    // The speed of sound scales with the square root of the temperature ratio, about 295.07 m/s
    // here; density and pressure play no part.
    EXPECT_FLOAT_EQ(cold.SpeedOfSound(), 340.294f * std::sqrt(216.65f / 288.15f));
}

// Non-finite values become the sea-level ones and negative ones 0, so the
// derived fields never hold NaN.
TEST(AirDataTest, ConstructorSanitisesBadValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Negative infinity becomes the sea-level temperature, not 0, so the test for finite values
    // has to come before the clamp of negative ones.
    const AirData a(nan, inf, -inf);
    EXPECT_EQ(a.Density(), 1.225f);
    EXPECT_EQ(a.Pressure(), 101325.0f);
    EXPECT_EQ(a.Temperature(), 288.15f);
    const AirData b(-1.0f, -5.0f, -10.0f);
    EXPECT_EQ(b.Density(), 0.0f);
    EXPECT_EQ(b.Pressure(), 0.0f);
    EXPECT_EQ(b.Temperature(), 0.0f);
    EXPECT_EQ(b.SpeedOfSound(), 0.0f);
    EXPECT_EQ(b.DensityRatio(), 0.0f);
}
