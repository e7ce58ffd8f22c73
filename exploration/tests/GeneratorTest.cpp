// The stand-in catalogue, the sample and the label rule: layout, agreeing values, labels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "exploration/CSVReader.h"
#include "exploration/CatalogueGenerator.h"
#include "exploration/CatalogueLabels.h"
#include "exploration/IngestHYG.h"
#include "exploration/tests/TestCatalogue.h"

namespace {

using namespace ZELT::SpaceVis;

// Checks that a catalogue's derived columns follow from its primary ones; returns the number
// of rows checked.
int CheckDerivedColumns(const persistHYG& c, const std::string& what) {
    int checked = 0;
    // Row 0, which the callers expect to be Sol, is left out.
    for (std::size_t i = 1; i < c.RowCount(); ++i) {
        const double d = c.dist[i];
        // Right ascension is in hours, 12 to a half turn, and declination in degrees: ra 6 gives
        // pi / 2.
        const double ra = c.ra[i] * std::numbers::pi / 12.0, dec = c.dec[i] * std::numbers::pi / 180.0;
        // Distances are written to 4 decimals, positions to 6.
        const double tol = 1e-4 + 1e-5 * d;
        EXPECT_NEAR(c.rarad[i], ra, 1e-6) << what << " row " << i;
        EXPECT_NEAR(c.decrad[i], dec, 1e-6) << what << " row " << i;
        // The tolerance grows with distance because a small error in an angle is scaled up by d in
        // the position: it is 0.0051 at d = 500 and about 1 at d = 100000.
        EXPECT_NEAR(c.x[i], d * std::cos(dec) * std::cos(ra), tol) << what << " row " << i;
        EXPECT_NEAR(c.y[i], d * std::cos(dec) * std::sin(ra), tol) << what << " row " << i;
        EXPECT_NEAR(c.z[i], d * std::sin(dec), tol) << what << " row " << i;
        // Distance modulus: at d = 10 the two magnitudes are equal, at d = 100 the absolute one is
        // 5 lower.
        const double absmag = c.mag[i] - 5.0 * std::log10(d / 10.0);
        EXPECT_NEAR(c.absmag[i], absmag, 2e-3) << what << " row " << i;
        // An absolute magnitude of 4.85 gives luminosity 1, and 5 magnitudes less gives 100. The
        // absmag computed here is used, not the stored column.
        const double lum = std::pow(10.0, 0.4 * (4.85 - absmag));
        EXPECT_NEAR(c.lum[i], lum, 1e-6 + 1e-4 * lum) << what << " row " << i;
        // Converts milliarcseconds to radians: 180 * 3600 * 1000 of them make pi radians.
        EXPECT_NEAR(c.pmrarad[i], c.pmra[i] * std::numbers::pi / (180.0 * 3600.0 * 1000.0), 1e-9)
            << what << " row " << i;
        ++checked;
        // Stops at the first bad row instead of flooding the output. HasFailure also sees
        // expectations that failed earlier in the same test, so then a single row is checked and
        // the returned count falls short.
        if (::testing::Test::HasFailure()) break;
    }
    return checked;
}

// The spectral class a colour index belongs to.
char ClassOf(float ci) {
    // The limits rise, so the first one above ci decides, and each limit itself belongs to the
    // next class: 0.65 is not below 0.58 but is below 0.81, giving G, while 0.81 gives K.
    if (ci < -0.30f) return 'O';
    if (ci < -0.02f) return 'B';
    if (ci < 0.30f) return 'A';
    if (ci < 0.58f) return 'F';
    if (ci < 0.81f) return 'G';
    if (ci < 1.40f) return 'K';
    return 'M';
}

TEST(CatalogueGenerator, SameStartValueSameBytesAndAnotherDiffers) {
    const std::string a = GenerateCatalogue(3000, 7);
    EXPECT_EQ(a, GenerateCatalogue(3000, 7));
    EXPECT_NE(a, GenerateCatalogue(3000, 8));
    EXPECT_THROW(GenerateCatalogue(0, 1), std::invalid_argument);
}

TEST(CatalogueGenerator, RowsHaveTheReleaseLayoutAndAgreeingValues) {
    constexpr int kRows = 20000;
    const CSVTable table = CSVReader::Parse(GenerateCatalogue(kRows, 3), "generated");
    ASSERT_EQ(table.header().size(), 37u);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kRows));
    for (std::size_t i = 0; i < table.size(); ++i) ASSERT_EQ(table.FieldCount(i), 37u) << i;
    const persistHYG c = IngestHYG::Ingest(table, CSVReader::Parse(MakeLabelFile(table), "labels"), false);
    ASSERT_EQ(c.RowCount(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(c.proper[0], "Sol");
    EXPECT_EQ(c.label[0], "Sol");
    EXPECT_EQ(c.hip[0], -1);

    int noParallax = 0, beyond500 = 0, noHip = 0, noHd = 0, withHr = 0, glAbsent = 0, spectEmpty = 0, labelled = 0;
    int classMatches = 0, classed = 0;
    persistHYG withDistance;  // rows with a parallax distance, for the formula check
    for (std::size_t i = 1; i < c.RowCount(); ++i) {
        noParallax += c.dist[i] == 100000.0f;
        beyond500 += c.dist[i] > 500.0f && c.dist[i] < 100000.0f;
        noHip += c.hip[i] == -1;
        noHd += c.hd[i] == -1;
        withHr += c.hr[i] != -1;
        glAbsent += c.gl.IsAbsent(i);
        spectEmpty += c.spect[i].empty();
        labelled += !c.label[i].empty();
        EXPECT_EQ(c.id[i], static_cast<int>(i));
        EXPECT_GE(c.ra[i], 0.0f);
        EXPECT_LT(c.ra[i], 24.0f);
        EXPECT_LE(std::abs(c.dec[i]), 90.0f);
        // Only rows with all three values can be compared: an empty spect, a ci of -10000, which
        // stands for an empty cell, or the 100000 distance leaves the row out.
        if (!c.spect[i].empty() && c.ci[i] != -10000.0f && c.dist[i] < 100000.0f) {
            ++classed;
            classMatches += c.spect[i][0] == ClassOf(c.ci[i]);
        }
        // Bright stars carry their HR number; faint ones never do.
        if (c.hr[i] != -1) {
            EXPECT_LT(c.mag[i], 6.5f);
        }
    }
    // The counters skip row 0, so shares are taken of 19999 rows: noParallax must lie between 160
    // and 399.
    const double n = kRows - 1;
    EXPECT_GT(noParallax / n, 0.008);
    EXPECT_LT(noParallax / n, 0.02);
    EXPECT_GT(beyond500 / n, 0.1) << "a catalogue all within 500 pc is a toy";
    EXPECT_GT(noHip / n, 0.005);
    EXPECT_GT(noHd / n, 0.1);
    EXPECT_GT(withHr, 0);
    EXPECT_GT(glAbsent / n, 0.9);
    EXPECT_GT(spectEmpty, 0);
    EXPECT_GT(labelled / n, 0.99);
    EXPECT_EQ(classMatches, classed);
    EXPECT_GT(CheckDerivedColumns(c, "generated"), kRows - 2);
}

TEST(CatalogueSample, DerivedColumnsFollowTheFormulasAndLabelsMatchTheRule) {
    const CSVTable table = CSVReader::ReadFile(catalogue_test::SampleFolder() / "hygdata.csv");
    const persistHYG c = catalogue_test::Sample();
    ASSERT_GE(c.RowCount(), 41u);
    EXPECT_EQ(c.proper[0], "Sol");
    EXPECT_GT(CheckDerivedColumns(c, "sample"), 40);
    // The stored label file is what the rule gives today.
    const CSVTable labels = CSVReader::Parse(MakeLabelFile(table), "labels");
    for (std::size_t i = 0; i < c.RowCount(); ++i) EXPECT_EQ(labels.Field(i, 0), c.label[i]) << i;
}

TEST(CatalogueLabels, RuleTakesTheFirstDesignationThatApplies) {
    struct Case {
        LabelFields star;
        const char* label;
    };
    // Order shown by the cases: proper name, Greek letter with constellation, number with
    // constellation, Gl, HR, HD, HIP. An unknown constellation such as Xyz rules out both forms
    // that need it, so Gl 1 wins. NN and Wo numbers are passed over, so the star with only Wo 9001
    // gets an empty label.
    const Case cases[] = {
        {{"Vega", "Alp", "3", "Lyr", "Gl 721", "7001", "172167", "91262"}, "Vega"},
        {{"", "Tau", "52", "Cet", "Gl 71", "509", "10700", "8102"}, "Tau Ceti"},
        {{"", "Alp-2", "", "Cen", "Gl 559B", "5460", "128621", "71681"}, "Alpha-2 Cent"},
        {{"", "Eps", "18", "Eri", "", "", "", ""}, "Epsilon Erid"},
        {{"", "Omi", "", "CMa", "", "", "", ""}, "Omicron CMaj"},
        {{"", "", "61", "Cyg", "Gl 820A", "8085", "201091", "104214"}, "61 Cygn"},
        {{"", "Alp", "5", "Xyz", "Gl 1", "", "", ""}, "Gl 1"},
        {{"", "", "", "Leo", "Gl 406", "", "", ""}, "Gl 406"},
        {{"", "", "", "Cen", "NN 3001", "", "", "12"}, "HIP 12"},
        {{"", "", "", "", "", "15", "358", "677"}, "HR 15"},
        {{"", "", "", "", "", "", "224700", "1"}, "HD 224700"},
        {{"", "", "", "", "", "", "", "5"}, "HIP 5"},
        {{"", "", "", "", "Wo 9001", "", "", ""}, ""},
        {{"Say \"hi\"\\", "", "", "", "", "", "", ""}, "Say hi"},
    };
    for (const Case& c : cases) EXPECT_EQ(StarLabel(c.star), c.label) << c.label;
    // Keys are four letters and the lookup minds case: ori finds nothing and gives an empty key.
    EXPECT_EQ(ConstellationKey("TrA"), "TrAu");
    EXPECT_EQ(ConstellationKey("PsA"), "PscA");
    EXPECT_EQ(ConstellationKey("Psc"), "Pisc");
    EXPECT_EQ(ConstellationKey("ori"), "");
}

TEST(CatalogueLabels, LabelFileKeepsOneRowPerCatalogueRowEvenWhenEmpty) {
    const std::string catalogue = GenerateCatalogue(5000, 11);
    const CSVTable table = CSVReader::Parse(catalogue, "generated");
    const std::string labelText = MakeLabelFile(table);
    const CSVTable labels = CSVReader::Parse(labelText, "labels");
    EXPECT_EQ(labels.size(), table.size());
    // An empty label must be written as a quoted pair, since CSVReader adds no row for a line that
    // starts with an unquoted empty field. Finding such a line proves that the size check above
    // covered that case.
    EXPECT_NE(labelText.find("\n\"\"\n"), std::string::npos) << "the corpus should hold an empty label";
    EXPECT_THROW(MakeLabelFile(CSVReader::Parse("id,hip\n1,2\n", "short")), ImportError);
}

}  // namespace
