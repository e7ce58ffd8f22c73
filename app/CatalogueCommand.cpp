/*
 * Registers four catalogue tools on the command line and runs the one that was chosen. All four
 * read their options from a single CatalogueArgs, which the parser fills before it calls that
 * tool's callback. Each run function checks its options first, then builds or reads its data in
 * memory, and the writing ones touch the disk last. Failures that they detect leave through Fail,
 * which prints the reason and throws the exit code up through the parser.
 */
#include "app/CatalogueCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/data/DataError.h"
#include "engine/data/Files.h"
#include "exploration/CSVReader.h"
#include "exploration/CatalogueFile.h"
#include "exploration/CatalogueGenerator.h"
#include "exploration/CatalogueLabels.h"
#include "exploration/IngestHYG.h"
#include "exploration/PersistedDataHYG.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using namespace ZELT::SpaceVis;

// The numbers are kept as text so that ParseWhole, not the parser, judges them and words the
// message. Several tools share fields such as csv and out, which works because one run accepts a
// single tool.
struct CatalogueArgs {
    std::string rows = std::to_string(kGeneratedRowsDefault);
    std::string randomStart = "1";
    std::string out;
    std::string csv;
    std::string labels;
    std::string file;
};

// Prints before throwing, because the exception carries only the code. Being noreturn, it lets
// callers go on after a catch block without a return of their own.
[[noreturn]] void Fail(const char* sub, int code, const std::string& message) {
    std::fprintf(stderr, "shuttle catalogue %s: %s\n", sub, message.c_str());
    throw CLI::RuntimeError(code);
}

// Accepts text only if the whole of it was read as a number within lo to hi. For "12x" std::stoll
// stops after 2 of 3 characters, so the value is refused instead of being taken as 12.
long long ParseWhole(const char* sub, const char* option, const std::string& text, long long lo, long long hi) {
    std::size_t used = 0;
    long long v = 0;
    try {
        v = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The empty test matters where lo is 0: empty text leaves used and v at 0, which would pass
    // the other three tests.
    if (used != text.size() || text.empty() || v < lo || v > hi)
        Fail(sub, 2,
             std::string(option) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                 ", not \"" + text + "\"");
    return v;
}

// The options are not marked as required in the parser, so a missing one shows up here as an empty
// string and ends with code 2.
void Need(const char* sub, const char* option, const std::string& value) {
    if (value.empty()) Fail(sub, 2, std::string(option) + " is required");
}

// Writes one output file atomically; a failure ends the command with exit code 1.
void WriteOutput(const char* sub, const fs::path& file, std::string_view text) {
    try {
        engine::WriteFileAtomically(file, text);
    } catch (const std::exception& e) {
        Fail(sub, 1, std::string("cannot write the output: ") + e.what());
    }
}

void RunGenerate(const CatalogueArgs& a) {
    const auto rows = ParseWhole("generate", "--rows", a.rows, 1, 1'000'000);
    // The upper limit is the largest 32-bit unsigned value, so the cast below loses nothing.
    const auto start = ParseWhole("generate", "--random-start", a.randomStart, 0, 0xFFFFFFFFll);
    Need("generate", "--out", a.out);
    const std::string catalogue = GenerateCatalogue(static_cast<int>(rows), static_cast<std::uint32_t>(start));
    // The labels come from parsing the generated text, the same path that a catalogue read from
    // disk takes in RunLabels.
    const std::string labels = MakeLabelFile(CSVReader::Parse(catalogue, "generated catalogue"));
    std::error_code ec;
    fs::create_directories(a.out, ec);
    if (ec) Fail("generate", 1, "cannot create " + a.out + ": " + ec.message());
    // Each file is replaced atomically, but not the two as a pair: if the labels fail, the new
    // catalogue is already in place.
    WriteOutput("generate", fs::path(a.out) / "hygdata.csv", catalogue);
    WriteOutput("generate", fs::path(a.out) / "hygdata_labelsUnicode.csv", labels);
    std::printf("wrote %lld rows to %s (hygdata.csv, hygdata_labelsUnicode.csv)\n", rows, a.out.c_str());
}

void RunLabels(const CatalogueArgs& a) {
    Need("labels", "--csv", a.csv);
    Need("labels", "--out", a.out);
    std::string text;
    std::size_t rows = 0;
    try {
        const CSVTable table = CSVReader::ReadFile(a.csv);
        text = MakeLabelFile(table);
        rows = table.size();
    } catch (const std::exception& e) {
        Fail("labels", 2, e.what());
    }
    // Stays outside the try block above: CLI::RuntimeError is itself a std::exception, so that
    // handler would turn exit code 1 into 2.
    WriteOutput("labels", a.out, text);
    std::printf("wrote %zu labels to %s\n", rows, a.out.c_str());
}

void RunImport(const CatalogueArgs& a) {
    Need("import", "--csv", a.csv);
    Need("import", "--labels", a.labels);
    Need("import", "--out", a.out);
    // Declared outside both try blocks, which are separate so that unreadable input gives code 2
    // and a failed save gives code 1.
    persistHYG catalogue;
    try {
        const CSVTable labels = CSVReader::ReadFile(a.labels);
        const CSVTable rows = CSVReader::ReadFile(a.csv);
        catalogue = IngestHYG::Ingest(rows, labels);
    } catch (const std::exception& e) {
        Fail("import", 2, e.what());
    }
    try {
        PersistedDataHYG::SaveFile(catalogue, a.out);
    } catch (const std::exception& e) {
        Fail("import", 1, std::string("cannot write the output: ") + e.what());
    }
    std::printf("imported %zu rows into %s\n", catalogue.RowCount(), a.out.c_str());
}

void RunCheck(const CatalogueArgs& a) {
    Need("check", "FILE", a.file);
    try {
        // The success line is reached only if the read returns without throwing.
        const persistHYG catalogue = ReadCatalogueFile(a.file);
        std::printf("%s: %zu rows, %d columns, CRC correct\n", a.file.c_str(), catalogue.RowCount(), kColumnCount);
    } catch (const std::exception& e) {
        Fail("check", 2, e.what());
    }
}

}  // namespace

void AddCatalogueCommand(CLI::App& cli) {
    // The callbacks run during parsing, after this function has returned. Their copies of the
    // shared pointer keep the values alive until then.
    auto args = std::make_shared<CatalogueArgs>();
    auto* cat = cli.add_subcommand("catalogue", "Star catalogue tools: generate, labels, import, check");
    cat->require_subcommand(1);

    auto* gen = cat->add_subcommand("generate", "Writes a stand-in catalogue and its labels in the release 3 layout");
    gen->add_option("--rows", args->rows, "rows including the Sun at row 0")->capture_default_str();
    gen->add_option("--random-start", args->randomStart,
                    "start value of the random generator: the same value writes the same bytes")
        ->capture_default_str();
    gen->add_option("--out", args->out, "output folder (hygdata.csv, hygdata_labelsUnicode.csv)");
    gen->callback([args] { RunGenerate(*args); });

    auto* labels = cat->add_subcommand("labels", "Writes one display label per catalogue row");
    labels->add_option("--csv", args->csv, "catalogue file");
    labels->add_option("--out", args->out, "label file to write");
    labels->callback([args] { RunLabels(*args); });

    auto* import = cat->add_subcommand("import", "Imports a catalogue and its labels into a persisted catalogue");
    import->add_option("--csv", args->csv, "catalogue file");
    import->add_option("--labels", args->labels, "label file");
    import->add_option("--out", args->out, "persisted catalogue to write (persistHYG.dat)");
    import->callback([args] { RunImport(*args);
});

auto* check = cat->add_subcommand("check", "Checks a persisted catalogue");
// A name without dashes makes this a positional argument.
check->add_option("FILE", args->file, "persisted catalogue");
check->callback([args] { RunCheck(*args); });
}  // namespace app

}  // namespace app
