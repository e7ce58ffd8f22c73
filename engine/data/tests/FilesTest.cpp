/*
 * Checks the file layer from three sides: resolving names so that they stay inside a root folder,
 * reading and atomically replacing files, and choosing the data folders. The folder tests work on
 * state shared by the whole process, namely environment variables and the path set as an option.
 * They change variables through scoped objects that put the old values back, so nested blocks can
 * override a setting and fall back to the outer one when they end.
 */
#include "engine/data/Files.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/DataFolders.h"
#include "engine/data/tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using engine::testing::TempFolder;

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied before Apply runs, because setenv and unsetenv may invalidate the
    // text that getenv points to.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }
    // A copy would restore the variable a second time, possibly after another object had changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& v) {
        if (v) {
            ::setenv(name_, v->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set, and the destructor then unsets it. A variable set to an
    // empty text is a different state and is restored as such.
    std::optional<std::string> old_;
};

TEST(ResolveInside, AcceptsNamesInsideAndRejectsEveryWayOut) {
    const TempFolder temp;
    const fs::path root = temp.path() / "data";
    fs::create_directories(root / "Replays");
    fs::create_directories(temp.path() / "outside");
    fs::create_symlink(temp.path() / "outside", root / "escape");               // a folder link out
    fs::create_symlink(root / "Replays", root / "inner");                       // a link that stays inside
    fs::create_symlink(temp.path() / "outside" / "new.gz", root / "dangling");  // a write would land outside
    // A relative target is followed from the link's own folder. From data/Replays, "../.." is the
    // temporary folder, so the link ends in its "outside".
    fs::create_symlink("../../outside", root / "Replays" / "up");               // relative link out

    EXPECT_EQ(engine::ResolveInside(root, "BestScoresJSON.json"), root / "BestScoresJSON.json");
    EXPECT_EQ(engine::ResolveInside(root, "Replays/flight 1.gz"), root / "Replays" / "flight 1.gz");
    // Parts that are just "." are dropped from the result.
    EXPECT_EQ(engine::ResolveInside(root, "./Replays/./a.gz"), root / "Replays" / "a.gz");
    // The link stays in the returned path as written and is not replaced by its target.
    EXPECT_EQ(engine::ResolveInside(root, "inner/a.gz"), root / "inner" / "a.gz");
    // None of these folders exist: a name can be resolved before anything is made for it.
    EXPECT_EQ(engine::ResolveInside(root, "not/yet/made.gz"), root / "not" / "yet" / "made.gz");
    EXPECT_EQ(engine::ResolveInside(root, "..name"), root / "..name");  // only a whole ".." part is a way up

    struct Case {
        // A std::string because one row contains a NUL: built with an explicit length of 3 it
        // keeps all of "a\0b", where a C string would end after the "a".
        std::string name;
        const char* why;
    };
    const Case rejected[] = {
        {"", "empty"},
        {"/etc/passwd", "absolute"},
        {"../secret", "\"..\""},
        {"Replays/../../secret", "\"..\""},
        {"..", "\"..\""},
        {"escape/file", "symbolic link"},
        {"dangling", "symbolic link"},
        {"Replays/up/x", "symbolic link"},
        {std::string("a\0b", 3), "NUL"},
        {".", "folder itself"},
    };
    for (const Case& c : rejected) {
        try {
            (void)engine::ResolveInside(root, c.name);
            ADD_FAILURE() << "accepted \"" << c.name << "\"";
        } catch (const engine::DataError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.why), std::string::npos) << m;
            // The message must name the root as well as the reason.
            EXPECT_NE(m.find(root.string()), std::string::npos) << m;
        }
    }
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    const TempFolder temp;
    const fs::path file = temp.path() / "scores.json";
    engine::WriteFileAtomically(file, std::string_view("first version, rather long\n"));
    // Shorter than the first text, so bytes left over from the old file would show in the next
    // read.
    engine::WriteFileAtomically(file, std::string_view("second\n"));
    EXPECT_EQ(engine::ReadTextFile(file), "second\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(temp.path())) ++entries;
    // The single entry is scores.json itself, after two writes.
    EXPECT_EQ(entries, 1);

    // A missing folder is an error naming the file, not a crash.
    try {
        engine::WriteFileAtomically(temp.path() / "no" / "such.json", std::string_view("x"));
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("such.json"), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)engine::ReadTextFile(temp.path() / "absent"), engine::DataError);
    EXPECT_THROW((void)engine::ReadTextFile(temp.path()), engine::DataError);  // a folder
    // The file holds the 7 bytes of "second\n", more than the 3 allowed.
    EXPECT_THROW((void)engine::ReadFileBytes(file, 3), engine::DataError);     // over the limit
}

TEST(DataFolders, PersistentFolderFollowsOptionThenVariableThenXdgThenHome) {
    const TempFolder temp;
    const ScopedEnv noDir("SHUTTLE_PERSISTENT_DIR", std::nullopt);
    const ScopedEnv xdg("XDG_DATA_HOME", (temp.path() / "xdg").string());
    const ScopedEnv home("HOME", (temp.path() / "home").string());
    // The option outranks the variables, so a path left from earlier would hide everything tested
    // below. An empty path clears it.
    engine::DataFolders::SetPersistentDataPath({});

    EXPECT_EQ(engine::DataFolders::PersistentDataPath(), temp.path() / "xdg" / "shuttle");
    EXPECT_TRUE(fs::is_directory(temp.path() / "xdg" / "shuttle"));  // made when asked for
    {
        // A relative XDG_DATA_HOME is passed over and the search goes on to HOME. The outer value
        // returns at the end of the block.
        const ScopedEnv relativeXdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(engine::DataFolders::PersistentDataPath(), temp.path() / "home" / ".local" / "share" / "shuttle");
    }
    {
        const ScopedEnv dir("SHUTTLE_PERSISTENT_DIR", (temp.path() / "tests").string());
        EXPECT_EQ(engine::DataFolders::PersistentDataPath(), temp.path() / "tests");
        // The variable is still set here, so this shows that the option wins over it.
        engine::DataFolders::SetPersistentDataPath(temp.path() / "option");
        EXPECT_EQ(engine::DataFolders::PersistentDataPath(), temp.path() / "option");
        engine::DataFolders::SetPersistentDataPath({});
        EXPECT_EQ(engine::DataFolders::PersistentDataPath(), temp.path() / "tests");
    }
    {
        const ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
        const ScopedEnv noHome("HOME", std::nullopt);
        // With the option cleared and the three variables unset there is nothing left to choose
        // from, which is an error and not a fallback to some other folder.
        EXPECT_THROW((void)engine::DataFolders::PersistentDataPath(), engine::DataError);
    }
}

TEST(DataFolders, AssetsStreamingAndExternalFolders) {
    {
        const ScopedEnv assets("SHUTTLE_ASSETS_DIR", std::nullopt);
        // Without the variable, the assets come from the source tree whose path is compiled in.
        EXPECT_EQ(engine::DataFolders::AssetsRoot(), fs::path(SHUTTLE_SOURCE_DIR) / "assets");
    }
    const ScopedEnv assets("SHUTTLE_ASSETS_DIR", "/opt/shuttle/assets");
    EXPECT_EQ(engine::DataFolders::AssetsRoot(), "/opt/shuttle/assets");
    EXPECT_EQ(engine::DataFolders::StreamingAssetsPath(), "/opt/shuttle/assets/streaming");
    {
        const ScopedEnv data("SHUTTLE_DATA_DIR", "/srv/published");
        EXPECT_EQ(engine::DataFolders::ExternalDataPath(), fs::path("/srv/published"));
    }
    const ScopedEnv noData("SHUTTLE_DATA_DIR", std::nullopt);
    // The external folder has no default: when the variable is unset the result is empty, so
    // callers have to check it.
    EXPECT_FALSE(engine::DataFolders::ExternalDataPath().has_value());
}

}  // namespace
