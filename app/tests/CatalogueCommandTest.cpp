// `shuttle catalogue`: generate, labels, import and check joined, and bad input refused with
// exit code 2 and nothing written.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CatalogueCommand.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "exploration/CSVReader.h"
#include "exploration/CatalogueFile.h"
#include "exploration/IngestHYG.h"

namespace {

namespace fs = std::filesystem;
using namespace ZELT::SpaceVis;

// Runs `shuttle <args>` with the catalogue command; the exit code.
int RunShuttle(const std::vector<std::string>& args) {
    CLI::App cli{"shuttle"};
    // Naming no subcommand is a parse error, so it ends in the catch below like other bad input.
    cli.require_subcommand(1);
    app::AddCatalogueCommand(cli);
    // CLI11's vector overload of parse takes arguments from the back, so they go in reversed:
    // {"catalogue", "check", file} is passed as {file, "check", "catalogue"}.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // Silences the log while the command runs, since many cases fail on purpose. It is switched on
    // again after the catch, so a ParseError does not leave it off.
    engine::Log::SetStderr(false);
    int code = 0;
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // The exception carries the exit code. CLI11's RuntimeError, which a command's callback
        // can throw, is a ParseError as well, so failures during the run can arrive here too. A
        // normal return leaves code at 0.
        code = e.get_exit_code();
    }
    engine::Log::SetStderr(true);
    return code;
}

// Gives each test an empty temporary folder of its own and deletes it afterwards.
class CatalogueCommand : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test processes running side by side apart, and the counter
        // separates tests within one process, as in "catalogue-cmd-4711-0".
        dir_ = fs::temp_directory_path() /
               ("catalogue-cmd-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a folder left by an earlier run is cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code, a failed deletion is ignored instead of throwing during teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(CatalogueCommand, GenerateLabelsImportAndCheckJoinUp) {
    ASSERT_EQ(RunShuttle({"catalogue", "generate", "--rows", "2500", "--random-start", "4", "--out", P("gen")}), 0);
    const std::string csv = P("gen/hygdata.csv");
    const std::string labels = P("gen/hygdata_labelsUnicode.csv");
    // The labels command writes the same label file the generator did.
    ASSERT_EQ(RunShuttle({"catalogue", "labels", "--csv", csv, "--out", P("labels.csv")}), 0);
    EXPECT_EQ(engine::ReadTextFile(P("labels.csv")), engine::ReadTextFile(labels));
    ASSERT_EQ(RunShuttle({"catalogue", "import", "--csv", csv, "--labels", labels, "--out", P("persistHYG.dat")}), 0);
    const persistHYG imported = ReadCatalogueFile(P("persistHYG.dat"));
    EXPECT_EQ(imported.RowCount(), 2500u);
    // Compares the file read back with an ingest done in memory from the same inputs, so a value
    // lost in writing or reading would show.
    EXPECT_TRUE(imported == IngestHYG::Ingest(CSVReader::ReadFile(csv), CSVReader::ReadFile(labels), false));
    EXPECT_EQ(RunShuttle({"catalogue", "check", P("persistHYG.dat")}), 0);

    // The same start value writes the same bytes.
    ASSERT_EQ(RunShuttle({"catalogue", "generate", "--rows", "2500", "--random-start", "4", "--out", P("again")}), 0);
    // Compared as bytes, not text, so a difference in line endings would count too.
    EXPECT_EQ(engine::ReadFileBytes(P("again/hygdata.csv")), engine::ReadFileBytes(csv));
}

TEST_F(CatalogueCommand, BadInputExitsTwoWithNothingWritten) {
    ASSERT_EQ(RunShuttle({"catalogue", "generate", "--rows", "50", "--out", P("gen")}), 0);
    // Serves two roles below: a catalogue without the needed columns, and a label file that does
    // not belong to the catalogue.
    engine::WriteFileAtomically(P("bad.csv"), std::string_view("id,hip\n1,x\n"));
    std::string broken = engine::ReadTextFile(P("gen/hygdata.csv"));
    // Finds the row with id 1 and skips the three characters of "\n1,", landing on the start of
    // its second column.
    const std::size_t hipAt = broken.find("\n1,") + 3;
    // Replaces that field up to the next comma, so "1,88,..." becomes "1,one,..." and the rest of
    // the file stays valid.
    broken.replace(hipAt, broken.find(',', hipAt) - hipAt, "one");
    engine::WriteFileAtomically(P("broken.csv"), broken);
    engine::WriteFileAtomically(P("damaged.dat"), std::string_view("HYGCAT\r\n\x01\x00\x00\x00"));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Empty when the case names no output path; the existence check is then skipped.
        std::string mustNotExist;
    };
    const std::vector<Case> cases = {
        {"rows not a number", {"catalogue", "generate", "--rows", "many", "--out", P("g1")}, P("g1")},
        {"rows zero", {"catalogue", "generate", "--rows", "0", "--out", P("g2")}, P("g2")},
        {"start value negative", {"catalogue", "generate", "--random-start", "-1", "--out", P("g3")}, P("g3")},
        {"no output folder", {"catalogue", "generate", "--rows", "5"}, ""},
        {"catalogue missing a column",
         {"catalogue", "import", "--csv", P("bad.csv"), "--labels", P("gen/hygdata_labelsUnicode.csv"), "--out",
          P("o1.dat")},
         P("o1.dat")},
        {"text in the hip column",
         {"catalogue", "import", "--csv", P("broken.csv"), "--labels", P("gen/hygdata_labelsUnicode.csv"), "--out",
          P("o2.dat")},
         P("o2.dat")},
        {"labels of another catalogue",
         {"catalogue", "import", "--csv", P("gen/hygdata.csv"), "--labels", P("bad.csv"), "--out", P("o3.dat")},
         P("o3.dat")},
        {"missing input file",
         {"catalogue", "import", "--csv", P("none.csv"), "--labels", P("none.csv"), "--out", P("o4.dat")},
         P("o4.dat")},
        {"import without --out",
         {"catalogue", "import", "--csv", P("gen/hygdata.csv"), "--labels", P("gen/hygdata_labelsUnicode.csv")},
         ""},
        {"labels of a file without the columns",
         {"catalogue", "labels", "--csv", P("bad.csv"), "--out", P("l.csv")},
         P("l.csv")},
        {"check of a damaged file", {"catalogue", "check", P("damaged.dat")}, ""},
        {"check of a missing file", {"catalogue", "check", P("none.dat")}, ""},
    };
    for (const Case& c : cases) {
        // The case name is printed on failure, since all cases share this line.
        EXPECT_EQ(RunShuttle(c.args), 2) << c.name;
        if (!c.mustNotExist.empty()) {
            // Covers files and folders alike: g1 to g3 would be folders, the others files.
            EXPECT_FALSE(fs::exists(c.mustNotExist)) << c.name;
        }
    }
    // Only the inputs are in the folder.
    int files = 0;
    // The iterator does not descend, so the files inside gen are not counted. The three left are
    // bad.csv, broken.csv and damaged.dat; a temporary file left by a failed write would make
    // four.
    for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_EQ(files, 3);
}

}  // namespace
