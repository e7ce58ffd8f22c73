// Reads refuse what is not a regular file or is over the cap before reading it;
// writes clear the temporary files a killed writer left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/data/Files.h"
#include "engine/data/tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using engine::testing::TempFolder;

// Returns the message of the refusal, or an empty string when the read succeeds, which then fails
// the search for the expected reason.
std::string ReadError(const fs::path& file, std::size_t cap) {
    try {
        engine::ReadTextFile(file, cap);
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(FileLimits, NonRegularFilesAndOversizedFilesAreRefusedWithTheirName) {
    TempFolder dir;
    const fs::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = dir.path() / "big.json";
    // The unnamed stream is closed at the end of this statement, so all 5000 bytes are in the file
    // before it is read.
    std::ofstream(big) << std::string(5000, 'x');

    struct Case {
        fs::path file;
        std::size_t cap;
        const char* why;
    };
    const Case cases[] = {
        {"/dev/zero", 1u << 20, "not a regular file"},  // would never end
        {fifo, 1u << 20, "not a regular file"},         // would block on open
        {dir.path(), 1u << 20, "folder"},
        {big, 4999, "larger than the limit of 4999 bytes"},
    };
    for (const Case& c : cases) {
        const std::string e = ReadError(c.file, c.cap);
        EXPECT_NE(e.find(c.why), std::string::npos) << c.file << ": " << e;
        EXPECT_NE(e.find(c.file.string()), std::string::npos) << e;
    }
    // The cap is inclusive: the same 5000 bytes pass at 5000 and were refused at 4999.
    EXPECT_EQ(engine::ReadTextFile(big, 5000).size(), 5000u);
}

TEST(FileLimits, TemporariesOfADeadWriterGoAtTheNextWriteOfTheSameFile) {
    TempFolder dir;
    const pid_t child = ::fork();
    // _exit skips destructors and exit handlers, so the child does not touch the folder or the
    // test state it shares a copy of.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has been waited for by now. Until then its id would still belong to a zombie
    // process and could count as alive.
    const std::string dead = std::to_string(child);
    // The parent of the test process serves as a writer that is still running.
    const std::string live = std::to_string(::getppid());
    // A temporary's name is the target's name, ".tmp-", the writer's process id and a number. The
    // first name should go at the next write; each of the others differs from it in one respect
    // that should keep it.
    for (const std::string& name : {"trace.csv.tmp-" + dead + "-0", "trace.csv.tmp-" + live + "-3",
                                    "other.csv.tmp-" + dead + "-0", std::string("trace.csv.tmp-notes")})
        std::ofstream(dir.path() / name) << "cut";

    engine::WriteFileAtomically(dir.path() / "trace.csv", std::string_view("whole"));
    EXPECT_FALSE(fs::exists(dir.path() / ("trace.csv.tmp-" + dead + "-0")));
    EXPECT_TRUE(fs::exists(dir.path() / ("trace.csv.tmp-" + live + "-3")));  // its writer still runs
    EXPECT_TRUE(fs::exists(dir.path() / ("other.csv.tmp-" + dead + "-0")));  // another file's
    EXPECT_TRUE(fs::exists(dir.path() / "trace.csv.tmp-notes"));             // not a temporary's name
    EXPECT_EQ(engine::ReadTextFile(dir.path() / "trace.csv"), "whole");
}

}  // namespace
