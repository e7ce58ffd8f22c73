/*
 * Checks a key-value settings store against real files: values are set in memory, reach the disk
 * on Save, and are read again through a new SavedSettings on the same path. Each test works in its
 * own TempFolder, so files neither clash nor stay behind. Besides the normal path, the tests cover
 * a file that cannot be used, which is moved aside and logged, and a write that fails part way.
 * Two tests change process-wide state, a file-size limit with a signal handler and an environment
 * variable, so they must not run beside others in one process.
 */
#include "engine/data/SavedSettings.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using engine::SavedSettings;
using engine::testing::TempFolder;

int CountEntries(const fs::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

TEST(SavedSettings, KeepsIntsAndFloatsApartAndSavesOnlyWhenAsked) {
    const TempFolder temp;
    const fs::path file = temp.path() / "settings.json";
    {
        // Has its own scope so that the checks further down read from a second store on the file,
        // not from the memory of this one.
        SavedSettings s(file);
        EXPECT_FALSE(s.HasKey("HourOfDay"));
        EXPECT_EQ(s.GetInt("HourOfDay", 7), 7);
        s.SetInt("s_ShowSubtitles", 1);
        s.SetInt("HourOfDay", 22);
        s.SetFloat("f_BaseRot", 90.0f);
        s.SetFloat("f_Gain", 0.1f);
        s.SetInt("temporary", 5);
        s.DeleteKey("temporary");
        s.DeleteKey("never-set");
        EXPECT_FALSE(fs::exists(file));  // nothing written before Save
        ASSERT_TRUE(s.Save());
    }
    // Keys are sorted by byte value, not by the order they were set, so the capital H comes before
    // f. The fraction in 90.0 is what tells the next load that the value is a float.
    EXPECT_EQ(engine::ReadTextFile(file),
              "{\"HourOfDay\":22,\"f_BaseRot\":90.0,\"f_Gain\":0.1,\"s_ShowSubtitles\":1}\n");

    SavedSettings s(file);
    EXPECT_EQ(s.GetInt("HourOfDay"), 22);
    EXPECT_EQ(s.GetFloat("f_BaseRot"), 90.0f);  // a whole float stays a float
    EXPECT_EQ(s.GetFloat("f_Gain"), 0.1f);
    EXPECT_FALSE(s.HasKey("temporary"));
    // A key read as the other type gives the default.
    EXPECT_EQ(s.GetInt("f_BaseRot", -1), -1);
    EXPECT_EQ(s.GetFloat("HourOfDay", -1.0f), -1.0f);
    // Setting the other type replaces the value.
    s.SetFloat("HourOfDay", 6.5f);
    EXPECT_EQ(s.GetFloat("HourOfDay"), 6.5f);
    EXPECT_EQ(s.GetInt("HourOfDay", 3), 3);
    s.SetFloat("f_Broken", std::nanf(""));
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(std::isnan(SavedSettings(file).GetFloat("f_Broken")));
}

TEST(SavedSettings, CorruptFileIsLoggedAndKeptAside) {
    const TempFolder temp;
    const fs::path file = temp.path() / "settings.json";
    // In turn: a cut-off object, a root that is no object, a string and a bool where numbers
    // belong, an integer too large for 32 bits, and bytes that are not JSON at all.
    const std::string corrupt[] = {"{\"HourOfDay\":7",          "[1,2]",
                                   "{\"HourOfDay\":\"seven\"}", "{\"s_GyroRotate\":true}",
                                   "{\"big\":99999999999}",     "\x1f\x8b garbage"};
    int n = 0;
    for (const std::string& text : corrupt) {
        ++n;
        engine::WriteFileAtomically(file, text);
        // Starts after the file is written and before the store is built, so the single entry
        // expected below comes from the load.
        const engine::LogCapture log;
        SavedSettings s(file);
        EXPECT_FALSE(s.HasKey("HourOfDay")) << text;
        // The folder is shared by all the texts, so the second bad file must become corrupt-2 and
        // leave corrupt-1 alone.
        const fs::path aside = temp.path() / ("settings.json.corrupt-" + std::to_string(n));
        ASSERT_TRUE(fs::exists(aside)) << text;
        EXPECT_EQ(engine::ReadTextFile(aside), text);
        EXPECT_FALSE(fs::exists(file));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(log.Contains(aside.string())) << log.Entries()[0].text;
    }
    // The store works on after the file was put aside.
    SavedSettings s(file);
    s.SetInt("HourOfDay", 9);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(SavedSettings(file).GetInt("HourOfDay"), 9);
}

TEST(SavedSettings, FailedWriteLeavesTheOldFileIntact) {
    const TempFolder temp;
    const fs::path file = temp.path() / "settings.json";
    SavedSettings s(file);
    s.SetInt("HourOfDay", 7);
    ASSERT_TRUE(s.Save());
    const std::string before = engine::ReadTextFile(file);

    // The new content does not fit under a file-size limit, so the write of the temporary file
    // fails part way (EFBIG), as on a full disk.
    for (int i = 0; i < 200; ++i) s.SetFloat("key_number_" + std::to_string(i), static_cast<float>(i) / 7.0f);
    const engine::LogCapture log;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write returns an error that Save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, since an unprivileged process could not raise a lowered hard
    // limit again.
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = s.Save();
    // Lifted before the checks, because the limit holds for the whole process and would also
    // strike the test's own file output.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(engine::ReadTextFile(file), before);
    EXPECT_EQ(CountEntries(temp.path()), 1);  // the temporary file is gone
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_EQ(SavedSettings(file).GetInt("HourOfDay"), 7);
    // Once writing works again, the new values are saved.
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(SavedSettings(file).GetFloat("key_number_7"), 1.0f);
}

TEST(SavedSettings, DefaultStoreLivesInThePersistentFolder) {
    const TempFolder temp;
    ::setenv("SHUTTLE_PERSISTENT_DIR", temp.path().c_str(), 1);
    // Drops a default store made earlier, so that the next Default() takes its folder from the
    // variable just set.
    SavedSettings::ResetDefault();
    SavedSettings::Default().SetInt("ViewedInfobeacons", 1);
    EXPECT_TRUE(SavedSettings::Default().Save());
    EXPECT_EQ(SavedSettings::Default().File(), temp.path() / SavedSettings::kFileName);
    // Dropped again so that the value below comes from the file and not from memory.
    SavedSettings::ResetDefault();
    EXPECT_EQ(SavedSettings::Default().GetInt("ViewedInfobeacons"), 1);
    SavedSettings::ResetDefault();
    ::unsetenv("SHUTTLE_PERSISTENT_DIR");
}

}  // namespace
