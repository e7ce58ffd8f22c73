// The best-scores file: its exact form, the merge rule, and damaged files kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"
#include "engine/runtime/World.h"
#include "landing/data/BestScoreData.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the test, so that tests do not see each other's
// files. The helpers merge results through the real code, but can also write and read the file
// directly, which lets a test check the stored form without relying on the class's own reader.
class BestScoresTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(testing::TempDir()) / (std::string("best-scores-") + info->name());
        // Files left by an interrupted run would otherwise count as stored scores.
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "BestScoresJSON.json";
    }
    void TearDown() override {
        // One test takes the write permission from the folder; its contents could not be deleted
        // without giving it back.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    // A clock one minute later at every call, from 03/04/2027 09:05.
    BestScoreData::Clock Clock() {
        // The count lives in the fixture, so clocks from separate Clock() calls continue one
        // sequence: 09:05, 09:06 and so on. Nothing carries minutes into hours, so a test can take
        // at most 55 readings, the last being 09:59.
        return [this] {
            engine::DateTime t{2027, 3, 4, 9, 5 + minutes, 0};
            ++minutes;
            return t;
        };
    }
    std::vector<BestScoreData> Merge(int score) {
        return BestScoreData::MergeNewResult(folder, score, 0, 1, "Kennedy SC", "Nice", 1, 1, 0, 1, Clock());
    }
    std::vector<int> Scores() const {
        std::vector<int> out;
        for (const auto& node : engine::ParseJson(engine::ReadTextFile(file)))
            out.push_back(node.at("score").get<int>());
        return out;
    }
    std::string Text() const { return engine::ReadTextFile(file); }
    // Binary mode keeps the bytes untranslated, and the temporary stream closes at the end of the
    // statement, so the next read finds them all.
    void WriteRaw(const std::string& bytes) const { std::ofstream(file, std::ios::binary) << bytes; }

    int minutes = 0;
    fs::path folder;
    fs::path file;
};

int CountLog(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    // Counts entries, not occurrences: an entry that holds the text twice still adds one.
    for (const auto& e : log.Entries()) n += e.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TEST_F(BestScoresTest, FirstLandingWritesOneObjectInTheExactForm) {
    engine::LogCapture log;
    // The four flags alternate 1, 0, 1, 0, so swapping two neighbours would show in the text and
    // in the getters below.
    BestScoreData::MergeNewResult(folder, 8700, 300, 2, "Edwards AFB", "Good \"landing\"", 1, 0, 1, 0, Clock());
    EXPECT_EQ(Text(),
              R"([{"score":8700,"penalty":300,"rating":2,"location":"Edwards AFB","information":"Good \"landing\"",)"
              R"("usedgyro":1,"stability":0,"glideslope":1,"hud":0,"datetime":"03/04/2027 09:05"}])"
              "\n");
    EXPECT_EQ(CountLog(log, "FILE DOES NOT EXIST: BestScoresJSON.json"), 1);
    EXPECT_EQ(CountLog(log, "FILE EXISTS"), 0);

    Merge(100);
    EXPECT_EQ(CountLog(log, "FILE EXISTS: Reading BestScores JSON file: BestScoresJSON.json"), 1);
    // The capture covers both merges, so a count of one also means that the merge that created the
    // file did not log this line.
    EXPECT_EQ(CountLog(log, "Writing BestScores JSON file: BestScoresJSON.json"), 1);
    const auto content = BestScoreData::ReadBestScores(folder);
    ASSERT_EQ(content.records.size(), 2u);
    EXPECT_FALSE(content.damaged);
    const BestScoreData& first = content.records[0];
    EXPECT_EQ(first.GetScore(), 8700);
    EXPECT_EQ(first.GetPenalty(), 300);
    EXPECT_EQ(first.GetRating(), 2);
    EXPECT_EQ(first.GetLocation(), "Edwards AFB");
    EXPECT_EQ(first.GetInformation(), "Good \"landing\"");
    EXPECT_EQ(first.GetUsedGyro(), 1);
    EXPECT_EQ(first.GetUsedStability(), 0);
    EXPECT_EQ(first.GetGlideslope(), 1);
    EXPECT_EQ(first.GetHUD(), 0);
    EXPECT_EQ(first.GetDateTime(), "03/04/2027 09:05");
}

TEST_F(BestScoresTest, MergeKeepsTheTenBestHighestFirstOlderFirstAmongEquals) {
    struct Case {
        const char* name;
        std::vector<int> stored;  // merged in this order first
        int added;
        std::vector<int> expected;
        int addedAt;  // index of the new result in the file, -1 when dropped
    };
    // In the middle case the new 5 goes behind the stored one, at index 6, and the 1 falls off as
    // the eleventh. In the tie with the lowest, the new 1 ranks behind the older 1, is itself the
    // eleventh and is dropped.
    const std::vector<Case> cases = {
        {"first landing", {}, 500, {500}, 0},
        {"eleventh drops the lowest", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 11, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}, 0},
        {"eleventh in the middle", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 5, {10, 9, 8, 7, 6, 5, 5, 4, 3, 2}, 6},
        {"tie with the lowest drops the new one",
         {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
         1,
         {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
         -1},
        {"equals: the older first", {7, 7, 3}, 7, {7, 7, 7, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, while the minute count runs on: the 38 merges of all
        // cases stay within the hour.
        fs::remove(file);
        for (int s : c.stored) Merge(s);
        // The location marks the added result, since Merge stores another one; the score alone
        // could not tell it from its equals.
        const auto result = BestScoreData::MergeNewResult(folder, c.added, 0, 0, "New", "New one", 0, 0, 0, 0, Clock());
        EXPECT_EQ(Scores(), c.expected);
        ASSERT_EQ(result.size(), c.expected.size());
        int found = -1;
        for (std::size_t i = 0; i < result.size(); ++i) {
            if (result[i].GetLocation() == "New") found = static_cast<int>(i);
        }
        EXPECT_EQ(found, c.addedAt);
        // Among equal scores the dates rise.
        for (std::size_t i = 1; i < result.size(); ++i) {
            if (result[i].GetScore() == result[i - 1].GetScore()) {
                // The dates compare as text, which gives time order here because they differ only
                // in their two-digit minutes. With the month written first, it would not hold
                // across years.
                EXPECT_LT(result[i - 1].GetDateTime(), result[i].GetDateTime());
            }
        }
    }
}

TEST_F(BestScoresTest, DatesAreStoredInvariantWhateverTheCulture) {
    engine::Culture dotted;
    dotted.name = "dotted";
    dotted.dateSeparator = ".";
    dotted.timeSeparator = ".";
    // The culture holds until the test ends, so the read-back below must also accept the stored
    // slashes and colon while dots are in force.
    engine::ScopedCulture scoped(dotted);
    const auto result = BestScoreData::MergeNewResult(folder, 42, 0, 0, "White Sands", "", 0, 0, 0, 0,
                                                      [] { return engine::DateTime{2026, 12, 31, 23, 59, 30}; });
    // The 30 seconds are cut off, not rounded up into the next day.
    EXPECT_NE(Text().find(R"("datetime":"12/31/2026 23:59")"), std::string::npos) << Text();
    EXPECT_EQ(result[0].GetDateOnly(), "12.31.2026");
    EXPECT_EQ(result[0].GetTimeOnly(), "23.59");
    const auto back = BestScoreData::ReadBestScores(folder);
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_FALSE(back.damaged);
    EXPECT_EQ(back.records[0].GetDateTime(), "12/31/2026 23:59");
}

TEST_F(BestScoresTest, DamagedFilesAreKeptAsideByteForByteAndTheGoodRowsKept) {
    const std::string good =
        R"({"score":900,"penalty":0,"rating":3,"location":"Kennedy SC","information":"a","usedgyro":0,)"
        R"("stability":1,"glideslope":0,"hud":1,"datetime":"01/02/2026 10:00"})";
    // Changes one member of the good row, so the rejection can only come from that member. The
    // value is JSON text: 3.5 gives a number, while a string needs its own quotes inside.
    auto with = [&](const std::string& key, const std::string& value) {
        engine::Json j = engine::ParseJson(good);
        j[key] = engine::ParseJson(value);
        return engine::DumpJson(j);
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> expected;  // after merging 50
        std::string logged;
    };
    // Damage inside one row costs that row only, while a file that cannot be taken as an array
    // loses all its rows and leaves just the merged 50. A score of 3.0 is rejected although it is
    // whole, because it is written as a float. The oversized case is valid JSON padded with
    // spaces, so only its length can make it fail.
    const std::vector<Case> cases = {
        {"not JSON", "[{\"score\": 12", {50}, "unreadable"},
        {"an object", good, {50}, "does not hold a JSON array"},
        {"3.5 as score", "[" + with("score", "3.5") + "," + good + "]", {900, 50}, "element 0 rejected"},
        {"3.0 as score", "[" + good + "," + with("score", "3.0") + "]", {900, 50}, "element 1 rejected"},
        {"score as text", "[" + with("score", "\"900\"") + "]", {50}, "element 0 rejected"},
        {"bad date", "[" + with("datetime", "\"1/2/2026 10:00\"") + "," + good + "]", {900, 50}, "datetime"},
        {"date with seconds", "[" + with("datetime", "\"01/02/2026 10:00:00\"") + "]", {50}, "datetime"},
        {"impossible date", "[" + with("datetime", "\"02/30/2026 10:00\"") + "]", {50}, "datetime"},
        {"one bad row", "[" + good + ",17," + good + "]", {900, 900, 50}, "element 1 rejected: not an object"},
        {"missing member", "[" + good + ",{\"score\":1}]", {900, 50}, "\"penalty\" is missing"},
        {"oversized", "[" + good + "," + std::string(BestScoreData::MaxFileSize, ' ') + "]", {50}, "unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the whole folder also removes the copy kept by the previous case, so that
        // numbering starts at 1 again.
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteRaw(c.bytes);
        engine::LogCapture log;
        Merge(50);
        EXPECT_EQ(Scores(), c.expected);
        EXPECT_EQ(CountLog(log, c.logged), 1);
        const fs::path aside = folder / "BestScoresJSON.json.corrupt-1";
        ASSERT_TRUE(fs::exists(aside));
        // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, one of which is
        // longer than MaxFileSize.
        EXPECT_TRUE(engine::ReadTextFile(aside) == c.bytes) << "kept aside byte for byte";
        // The next merge reads the repaired file and keeps nothing more aside.
        Merge(40);
        EXPECT_FALSE(fs::exists(folder / "BestScoresJSON.json.corrupt-2"));
    }

    // A second damage goes beside the first.
    WriteRaw("not json");
    // The folder still holds the copy from the last case, hence the number 2.
    Merge(1);
    EXPECT_EQ(engine::ReadTextFile(folder / "BestScoresJSON.json.corrupt-2"), "not json");
}

TEST_F(BestScoresTest, AFailedWriteIsLoggedAndTheCallerGoesOn) {
    // A folder that is a file: nothing can be written there.
    WriteRaw("x");
    {
        engine::LogCapture log;
        // The file's path is passed as the folder. The result still holds the new record, since
        // the caller gets the merged list even when nothing could be stored.
        const auto result = BestScoreData::MergeNewResult(file, 300, 0, 0, "Kennedy SC", "", 0, 0, 0, 0, Clock());
        EXPECT_EQ(result.size(), 1u);
        EXPECT_EQ(CountLog(log, "the old file is kept"), 1);
    }
    // A file that can be neither read nor kept aside (a folder in its place) is left alone.
    fs::remove(file);
    // The inner folder makes this directory non-empty, so neither a plain remove nor renaming a
    // file over it can succeed.
    fs::create_directories(file / "inner");
    {
        engine::LogCapture log;
        EXPECT_EQ(Merge(10).size(), 1u);
        EXPECT_EQ(CountLog(log, "cannot keep the damaged file"), 1);
        EXPECT_TRUE(fs::is_directory(file / "inner"));
    }
    fs::remove_all(file);

    // A folder that cannot be written: the old file stays as it was.
    Merge(300);
    const std::string before = Text();
    // Without write permission on the folder no file can be created or renamed in it, yet the old
    // one can still be read.
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Root ignores permission bits, so the probe tries a real write; if it succeeds, the rest of
    // the test would prove nothing and is skipped.
    if (std::ofstream(folder / "probe").good()) GTEST_SKIP() << "the folder stays writable (running as root)";
    engine::LogCapture log;
    // The returned list holds both 300 and 400, while the file keeps only the 300.
    EXPECT_EQ(Merge(400).size(), 2u);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(CountLog(log, "the old file is kept"), 1);
}

TEST_F(BestScoresTest, DeveloperComponentMergesItsSampleIntoThePersistentFolder) {
    // This path is global to the process, so it is set before the world runs and reset after the
    // world is gone, lest later tests use a deleted folder.
    engine::DataFolders::SetPersistentDataPath(folder);
    {
        engine::World world;
        world.CreateObject("Sample").AddComponent<NoltBestScoresWorking>();
        world.RunFrame();
    }
    engine::DataFolders::SetPersistentDataPath({});
    const auto content = BestScoreData::ReadBestScores(folder);
    ASSERT_EQ(content.records.size(), 1u);
    const BestScoreData& r = content.records[0];
    EXPECT_EQ(r.GetScore(), 12100);
    EXPECT_EQ(r.GetPenalty(), 1000);
    EXPECT_EQ(r.GetRating(), 5);
    EXPECT_EQ(r.GetLocation(), "White Sands");
    EXPECT_EQ(r.GetInformation(), "You landed too hard!");
    // Packs the four flags into one number, a decimal digit each: gyro 1, stability 0, glideslope
    // 1 and HUD 0 give 1000 + 0 + 10 + 0 = 1010.
    EXPECT_EQ(r.GetUsedGyro() * 1000 + r.GetUsedStability() * 100 + r.GetGlideslope() * 10 + r.GetHUD(), 1010);
}

}  // namespace
