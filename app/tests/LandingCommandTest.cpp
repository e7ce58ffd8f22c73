// `shuttle land` flown through the landing scene, end to end: the checkpoints of the scene in order,
// the best scores of the persistent folder (one row a landing, none for its replay), the stored
// replay read back and played again on every pose, and a scripted dive that ends on the crash card.
// (An object hit, the CRASH grade with no played landing, is flown in LandingOutcomeSceneTest.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/LandingOptions.h"
#include "app/LandingRunner.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "landing/AllLandingsTrophyManager.h"
#include "landing/ScoreSheet.h"
#include "landing/data/BestScoreData.h"
#include "landing/data/SerializableReplay.h"
#include "shell/TrophyManager.h"

using namespace app;

namespace {

class LandingCommand : public ::testing::Test {
protected:
    std::filesystem::path folder, previous;

    void SetUp() override {
        previous = engine::DataFolders::PersistentDataPath();
        folder =
            std::filesystem::temp_directory_path() / ("landing-command-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::SavedSettings::ResetDefault();
        ScoreSheet::UnlockTrophy = [](int) {};
        VXA::Ground::AllLandingsTrophyManager::UnlockTrophy = [](int) {};
    }
    void TearDown() override {
        ScoreSheet::UnlockTrophy = &ZELT::PSVR::TrophyManager::TryUnlock;
        VXA::Ground::AllLandingsTrophyManager::UnlockTrophy = &ZELT::PSVR::TrophyManager::TryUnlock;
        engine::DataFolders::SetPersistentDataPath(previous);
        engine::SavedSettings::ResetDefault();
        std::filesystem::remove_all(folder);
    }
    LandingOptions Options(unsigned start) const {
        LandingOptions o;
        o.randomStart = start;
        o.persistentDir = (folder / "persistent").string();
        o.quiet = true;
        return o;
    }
    size_t Rows() const { return BestScoreData::ReadBestScores(folder / "persistent").records.size(); }
    static int IndexOf(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
        for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(LandingCommand, LandingsMergeOnceTheirReplayIsStoredAndPlaysBackOnEveryPose) {
    engine::LogCapture log;
    std::vector<std::string> printed;
    LandingOptions o = Options(3);
    o.outputDir = (folder / "out").string();
    o.writeReplay = true;
    const LandingResult first = FlyLanding(o, [&](const std::string& l) { printed.push_back(l); });
    ASSERT_TRUE(first.finished);
    EXPECT_TRUE(first.replayReproduced);
    EXPECT_TRUE(first.replayError.empty()) << first.replayError;

    // The scene's checkpoints, in order, then the replay's end.
    std::vector<std::string> lines;
    for (const auto& e : log.Entries()) lines.push_back(e.text);
    const int wheelStop = IndexOf(lines, "Playing Wheel Stop Audio Clip: ");
    const int card = IndexOf(lines, "ScoreSheet script Sets the Canvas Object true");
    const int merge = IndexOf(lines, "FILE DOES NOT EXIST: BestScoresJSON.json");
    const int replay = IndexOf(lines, "Current Replay frame: ");
    ASSERT_GE(wheelStop, 0);
    EXPECT_GT(card, wheelStop);
    EXPECT_GT(merge, card);
    EXPECT_GT(replay, merge);
    EXPECT_GT(IndexOf(lines, "ScoreSheet script Sets the Canvas Object true", replay), replay);  // the card again
    EXPECT_GE(IndexOf(printed, "replay: "), 0);

    // The printed score is the card's final one, the base beside it; the row holds the final one.
    const std::string grade = printed[static_cast<size_t>(IndexOf(printed, "grade "))];
    EXPECT_NE(grade.find(" base "), std::string::npos) << grade;
    auto rows = BestScoreData::ReadBestScores(folder / "persistent").records;
    ASSERT_EQ(rows.size(), 1u);  // the replay after the card added none
    EXPECT_EQ(rows[0].GetScore(), first.score.NumericalScore);
    EXPECT_NE(first.score.NumericalScore, first.baseScore);  // the bonuses count

    // The stored replay is in Replays/, reads back equal to the frames flown, and plays again on
    // every pose without adding a row.
    ASSERT_FALSE(first.savedReplay.empty());
    EXPECT_EQ(std::filesystem::path(first.savedReplay).parent_path(), folder / "persistent" / "Replays");
    std::ifstream in(first.savedReplay, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const SerializableReplay back = SerializableReplay::DeserializeFromGZippedJson(bytes);
    ASSERT_EQ(back.replayData.size(), first.replayFrames.size());
    size_t same = 0;
    for (size_t i = 0; i < back.replayData.size(); ++i) {
        const auto& a = back.replayData[i].vehicleConfig;
        const auto& b = first.replayFrames[i].vehicleConfig;
        same += a.VehiclePosition == b.VehiclePosition && a.VehicleRotation == b.VehicleRotation;
    }
    EXPECT_EQ(same, back.replayData.size());
    const ReplayFileResult played = PlayReplayFile(first.savedReplay, 1, {});
    EXPECT_EQ(played.exitCode, 0);
    EXPECT_EQ(played.mismatch, -1);
    EXPECT_EQ(played.frames, first.replayFrames.size());
    EXPECT_EQ(Rows(), 1u);

    // The same landing again: a second row, and its replay stored beside the first, not over it.
    const LandingResult second = FlyLanding(o, {});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(Rows(), 2u);
    EXPECT_NE(second.savedReplay, first.savedReplay);
    EXPECT_TRUE(std::filesystem::exists(first.savedReplay));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "persistent" / "Replays"), {}), 2);
}

TEST_F(LandingCommand, AScriptedDiveEndsOnTheCrashCardWithOneRow) {
    // Full stick forward from the start: the script's stick is a thumbstick, not the hand's attitude.
    LandingOptions o = Options(5);
    o.script = ParseInputScript(R"([{"time": 0, "stickY": 1.0}])");
    o.maxSeconds = 400.0;
    std::vector<std::string> printed;
    const LandingResult r = FlyLanding(o, [&](const std::string& l) { printed.push_back(l); });
    // The dive meets the ground: the card shows a crash grade (the ground, not an object: a crash
    // landing) and the landing is one row.
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.score.Data->groundCollision);
    EXPECT_LE(static_cast<int>(r.score.Grading), static_cast<int>(Score::Grade::CRASH_LANDING));
    EXPECT_GE(IndexOf(printed, "Crash"), 0);
    EXPECT_LT(r.endTime, 200.0f);  // dived, not glided to the runway
    EXPECT_EQ(Rows(), 1u);

    // The stick flies: ten seconds in, the dive is well below the pitch of hands-off flight.
    LandingOptions hands = Options(5);
    hands.script = ParseInputScript(R"([{"time": 0}])");
    hands.maxSeconds = 12.0;
    const LandingResult level = FlyLanding(hands, {});
    auto pitchAt = [](const LandingResult& flight, float t) {
        for (const TraceRow& row : flight.trace)
            if (row.time >= t) return row.pitch;
        return 1e9f;
    };
    EXPECT_LT(pitchAt(r, 10.0f), pitchAt(level, 10.0f) - 10.0f);
}

}  // namespace
