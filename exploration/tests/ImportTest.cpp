// Reading comma-separated catalogue files and importing them into the 38 columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "exploration/CSVReader.h"
#include "exploration/IngestHYG.h"

namespace {

using namespace ZELT::SpaceVis;

// The 37 catalogue columns in table order, without label, which comes from its own file. The
// header name is base, while the field is base_.
const std::string kHeader =
    "id,hip,hd,hr,gl,bf,proper,ra,dec,dist,pmra,pmdec,rv,mag,absmag,spect,ci,x,y,z,vx,vy,vz,"
    "rarad,decrad,pmrarad,pmdecrad,bayer,flam,con,comp,comp_primary,base,lum,var,var_min,var_max";

// A catalogue row with every cell given, then cells replaced by column name.
std::string Row(std::vector<std::pair<std::string, std::string>> replace = {}) {
    // Cells are matched to names by position, so their order must follow kHeader.
    std::vector<std::string> cells = {
        "7",         "677",          "358",         "15",      "Gl 1",  "21Alp And", "Alpheratz", "0.139791",
        "29.090432", "29.7442",      "135.68",      "-162.95", "-12.0", "2.07",      "-0.297",    "B9p",
        "-0.038",    "25.97",        "0.95",        "14.46",   "0.1",   "0.2",       "0.3",       "0.0366",
        "0.5077",    "0.0000006578", "-0.00000079", "Alp",     "21",    "And",       "1",         "7",
        "base",      "114.5",        "Alp",         "2.07",    "2.06"};
    const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        std::string cur;
        // The added comma ends the last name; without it var_max would never be pushed and could
        // not be replaced.
        for (char c : kHeader + ",") {
            if (c == ',')
                n.push_back(cur), cur.clear();
            else
                cur += c;
        }
        return n;
    }();
    // A name that is not in the header changes nothing, silently. Values go in unquoted, so one
    // with a comma would split into two cells.
    for (const auto& [name, value] : replace)
        for (std::size_t j = 0; j < names.size(); ++j)
            if (names[j] == name) cells[j] = value;
    std::string line;
    for (std::size_t j = 0; j < cells.size(); ++j) line += (j ? "," : "") + cells[j];
    return line;
}

persistHYG Import(const std::string& catalogue, const std::string& labels) {
    return IngestHYG::Ingest(CSVReader::Parse(catalogue, "hygdata.csv"), CSVReader::Parse(labels, "labels.csv"), false);
}

TEST(CSVReader, SplitsLinesAndFieldsAsTheImportExpects) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<std::string>> rows;
    };
    // A pair of CR and LF in either order ends one line, and so does each alone. A line that
    // starts with an unquoted empty field adds no row, even with text after it, while a quoted
    // empty field does. In the backslash case an escaped quote stays in the text without its
    // backslash, and a doubled backslash vanishes entirely, leaving x.
    const std::vector<Case> cases = {
        {"LF", "a,b\n1,2\n3,4", {{"1", "2"}, {"3", "4"}}},
        {"CR LF and trailing empty line", "a,b\r\n1,2\r\n3,4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"LF CR is one line end", "a,b\n\r1,2\n\r3,4", {{"1", "2"}, {"3", "4"}}},
        {"CR alone", "a,b\r1,2\r3,4", {{"1", "2"}, {"3", "4"}}},
        {"quoted commas stay one field", "a,b\n\"x, y, z\",2", {{"x, y, z", "2"}}},
        {"quotes stripped, backslashes removed", "a,b\n\"q\\\"uote\",\"\\\\x\"", {{"q\"uote", "x"}}},
        {"line starting with an empty field adds no row", "a,b\n,2\n1,2", {{"1", "2"}}},
        {"a quoted empty first field keeps its row", "a\n\"\"\n1", {{""}, {"1"}}},
        {"fields beyond the header are dropped", "a,b\n1,2,3", {{"1", "2"}}},
        {"short line keeps what it has", "a,b,c\n1,2", {{"1", "2"}}},
        {"one line is no rows", "a,b", {}},
        {"no line is no rows", "", {}},
    };
    for (const Case& c : cases) {
        const CSVTable t = CSVReader::Parse(c.text, "t.csv");
        ASSERT_EQ(t.size(), c.rows.size()) << c.name;
        for (std::size_t i = 0; i < t.size(); ++i) {
            ASSERT_EQ(t.FieldCount(i), c.rows[i].size()) << c.name;
            for (std::size_t j = 0; j < t.FieldCount(i); ++j) EXPECT_EQ(t.Field(i, j), c.rows[i][j]) << c.name;
        }
    }
}

TEST(CSVReader, TypesCellsAndCleansHeaderNames) {
    // The first three bytes are a UTF-8 byte order mark, which must not become part of the name
    // id; quotes and surrounding spaces go too.
    const CSVTable t = CSVReader::Parse("\xEF\xBB\xBF\"id\", hip ,\"spect\"\n12,1.5,K5III\n-3,1e3,7\n", "t.csv");
    ASSERT_EQ(t.header(), (std::vector<std::string>{"id", "hip", "spect"}));
    EXPECT_EQ(t.Line(1), 3);
    EXPECT_EQ(t.Value(0, "id"), CSVValue(12));
    EXPECT_EQ(t.Value(0, "hip"), CSVValue(1.5f));
    EXPECT_EQ(t.Value(0, "spect"), CSVValue(std::string("K5III")));
    EXPECT_EQ(t.Value(1, "id"), CSVValue(-3));
    EXPECT_EQ(t.Value(1, "hip"), CSVValue(1000.0f));
    // Value types each cell by its own text, so spect holds a string in one row and an int in the
    // next.
    EXPECT_EQ(t.Value(1, "spect"), CSVValue(7));
    EXPECT_FALSE(t.Value(0, "nothing").has_value());
    for (const char* text : {"nan", "inf", "0x10", "1.5.2", "", "+", "12abc"})
        EXPECT_TRUE(std::holds_alternative<std::string>(CSVReader::Convert(text))) << text;
    EXPECT_EQ(CSVReader::Convert("+4"), CSVValue(4));
    // 2147483648 is one more than the largest 32-bit int, so it turns into a float instead of
    // overflowing.
    EXPECT_EQ(CSVReader::Convert("2147483648"), CSVValue(2147483648.0f));
}

TEST(IngestHYG, SubstNullFollowsTheArrayType) {
    // The first argument stands for the column, and its kind decides what an empty cell becomes.
    // The two text kinds act crosswise: with Absent an empty cell stays an empty text, with an
    // empty text it becomes Absent, as gl needs.
    const Boxed kInt = 0, kFloat = 0.0f, kText = Absent{}, kGl = std::string_view{};
    struct Case {
        Boxed typed, in, out;
    };
    const Case cases[] = {
        {kInt, std::string_view{}, -1},
        {kFloat, std::string_view{}, -10000.0f},
        {kText, std::string_view{}, std::string_view{}},
        {kGl, std::string_view{}, Absent{}},
        {kInt, 12, 12},
        {kFloat, 12, 12.0f},
        {kFloat, 1.5f, 1.5f},
        {kText, 12, 12},
        {kGl, 12, Absent{}},
        {kText, std::string_view{"K5"}, std::string_view{"K5"}},
        {kGl, std::string_view{"Gl 1"}, std::string_view{"Gl 1"}},
        {kInt, std::string_view{"x"}, std::string_view{"x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(IngestHYG::SubstNull(c.typed, c.in), c.out);
    // An int widens to a float column, but a float is refused for an int column instead of being
    // cut to 1.
    EXPECT_THROW(IngestHYG::SubstNull(kInt, 1.5f), std::invalid_argument);
}

TEST(IngestHYG, EmptyCellsBecomeTheirColumnsNullValues) {
    const std::string empties = Row({{"hip", ""}, {"ra", ""}, {"spect", ""}, {"gl", ""}, {"flam", ""}, {"var", ""}});
    // The second label is quoted; a bare empty line would add no row and leave one label for two
    // rows.
    const persistHYG c = Import(kHeader + "\n" + Row() + "\n" + empties + "\n", "label\n\"Alpheratz\"\n\"\"\n");
    ASSERT_EQ(c.RowCount(), 2u);
    ASSERT_TRUE(c.ColumnsAgree());
    EXPECT_EQ(c.hip[1], -1);
    EXPECT_EQ(c.flam[1], -1);
    EXPECT_EQ(c.ra[1], -10000.0f);
    EXPECT_FALSE(c.spect.IsAbsent(1));
    EXPECT_EQ(c.spect[1], "");
    EXPECT_FALSE(c.var.IsAbsent(1));
    EXPECT_TRUE(c.gl.IsAbsent(1));
    EXPECT_FALSE(c.label.IsAbsent(1));
    EXPECT_EQ(c.label[1], "");
    // The full row, as read.
    EXPECT_EQ(c.id[0], 7);
    EXPECT_EQ(c.hip[0], 677);
    EXPECT_EQ(c.gl[0], "Gl 1");
    EXPECT_EQ(c.ra[0], 0.139791f);
    EXPECT_EQ(c.rv[0], -12.0f);
    EXPECT_EQ(c.pmrarad[0], 0.0000006578f);
    EXPECT_EQ(c.base_[0], "base");
    EXPECT_EQ(c.label[0], "Alpheratz");
}

TEST(IngestHYG, CellsConvertByTheirColumnsType) {
    // Digits in text columns stay text; an int in a float column is that value as a float.
    const persistHYG c =
        Import(kHeader + "\n" + Row({{"spect", "5"}, {"var", "0012"}, {"gl", "551"}, {"dist", "3"}}), "label\n1234\n");
    ASSERT_EQ(c.RowCount(), 1u);
    EXPECT_EQ(c.spect[0], "5");
    // Read as a number this would become 12 and lose its zeros.
    EXPECT_EQ(c.var[0], "0012");
    // SubstNull answers an int for gl with Absent, so the digits must reach it as text to survive.
    EXPECT_EQ(c.gl[0], "551");
    EXPECT_EQ(c.label[0], "1234");
    EXPECT_EQ(c.dist[0], 3.0f);
}

TEST(IngestHYG, BadInputStopsTheImportNamingFileLineColumnAndText) {
    struct Case {
        const char* name;
        std::string catalogue, labels;
        std::vector<std::string> says;
    };
    const std::string ok = kHeader + "\n" + Row() + "\n";
    const std::vector<Case> cases = {
        {"text in an int column",
         kHeader + "\n" + Row() + "\n" + Row({{"hd", "HD12"}}),
         "label\na\nb\n",
         {"hygdata.csv:3", "\"hd\"", "\"HD12\"", "not an integer"}},
        {"decimal in an int column",
         kHeader + "\n" + Row({{"comp", "1.5"}}),
         "label\na\n",
         {"hygdata.csv:2", "\"comp\"", "\"1.5\"", "decimal"}},
        {"text in a float column",
         kHeader + "\n" + Row({{"mag", "bright"}}),
         "label\na\n",
         {"hygdata.csv:2", "\"mag\"", "\"bright\"", "not a number"}},
        {"a row shorter than the header", kHeader + "\n1,2,3\n", "label\na\n", {"hygdata.csv:2", "\"hr\"", "missing"}},
        {"fewer labels than rows", ok + Row() + "\n", "label\na\n", {"labels.csv", "1 label rows for 2"}},
        {"more labels than rows", ok, "label\na\nb\n", {"labels.csv", "2 label rows for 1"}},
        {"an empty label that is not quoted shifts the rows",
         ok + Row() + "\n",
         "label\n\nb\n",
         {"1 label rows for 2"}},
        {"a column missing from the header", "id,hip\n1,2\n", "label\na\n", {"hygdata.csv:1", "\"hd\""}},
        {"no label column", ok, "name\na\n", {"labels.csv:1", "\"label\""}},
    };
    for (const Case& c : cases) {
        try {
            Import(c.catalogue, c.labels);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.name << ": imported";
        } catch (const ImportError& e) {
            for (const std::string& s : c.says)
                EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(IngestHYG, LogsOneLinePerRowAsWritten) {
    engine::LogCapture log;
    const std::string text = kHeader + "\n" + Row({{"hip", ""}}) + "\n";
    IngestHYG::Ingest(CSVReader::Parse(text, "c"), CSVReader::Parse("label\n\"Alpheratz\"\n", "l"));
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& line = log.Entries()[0].text;
    // The row is logged as read, not as stored: the empty hip leaves two spaces, not -1. The first
    // and last names, id and label, stand directly before their values with no space.
    EXPECT_EQ(line.rfind("id7 hip  hd 358 hr 15 gl Gl 1 bf 21Alp And proper Alpheratz ra 0.139791 ", 0), 0u) << line;
    EXPECT_NE(line.find(" var_min 2.07 var_max 2.06 labelAlpheratz"), std::string::npos) << line;
    log.Clear();
    IngestHYG::Ingest(CSVReader::Parse(text, "c"), CSVReader::Parse("label\n\"Alpheratz\"\n", "l"), false);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
