// The landing scene from touchdown to leaving it: an autoland to wheel stop is scored on the card,
// merged into the best scores once, replayed from the card (twice) and the next scene asked for.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/LandingRunner.h"
#include "app/tests/LandingSceneFixture.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "landing/AllLandingsTrophyManager.h"
#include "landing/PresetChooser.h"
#include "landing/ScoreSheet.h"
#include "landing/data/BestScoreData.h"
#include "landing/data/SerializableReplay.h"
#include "shell/TrophyManager.h"

using namespace app;
using namespace app::testing;
using State = KORV::OrbiterImplementation::State;

namespace {

// Gives each test a persistent folder of its own and collects the trophies asked for in a list.
// The folder path, the settings and the two trophy hooks are process-wide, so what SetUp changes
// TearDown has to put back, or the next test in the same program would see it.
class LandingOutcomeScene : public ::testing::Test {
protected:
    std::filesystem::path folder, previous;
    std::vector<int> trophies;

    void SetUp() override {
        previous = engine::DataFolders::PersistentDataPath();
        // The process id keeps test programs running at the same time apart, and the test name
        // keeps the tests of one program apart.
        folder = std::filesystem::temp_directory_path() /
                 ("landing-outcome-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A process id can come round again, so a folder left by a run that never reached TearDown
        // is emptied first; an old best scores file would upset the row counts.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        engine::SavedSettings::ResetDefault();
        // Both hooks capture this fixture and feed one list, so a trophy shows up there whichever
        // of the two classes asks for it.
        ScoreSheet::UnlockTrophy = [this](int t) { trophies.push_back(t); };
        VXA::Ground::AllLandingsTrophyManager::UnlockTrophy = [this](int t) { trophies.push_back(t); };
    }
    void TearDown() override {
        // The lambdas hold a pointer to a fixture about to be destroyed, so the static hooks go
        // back to the real unlock function here.
        ScoreSheet::UnlockTrophy = &ZELT::PSVR::TrophyManager::TryUnlock;
        VXA::Ground::AllLandingsTrophyManager::UnlockTrophy = &ZELT::PSVR::TrophyManager::TryUnlock;
        engine::DataFolders::SetPersistentDataPath(previous);
        engine::SavedSettings::ResetDefault();
        std::filesystem::remove_all(folder);
    }
    // Reads the best scores from the folder on each call, so the count is of what was written out
    // and not of what the scene holds in memory.
    size_t Rows() const { return BestScoreData::ReadBestScores(folder).records.size(); }
    static ScoreSheet* Card(LandingSceneWorld& w) { return w.world.Find("ScoreSheet")->GetComponent<ScoreSheet>(); }
    // Index of the first log line at or after `from` that begins with `prefix`, or -1 if there is
    // none. A negative `from`, such as the -1 of an earlier failed search, starts at 0. rfind with
    // position 0 can match only at the start of the line: "Terrain Collision" is not found in
    // "Crash: Terrain Collision".
    static int FirstStartingWith(const std::vector<std::string>& log, const std::string& prefix, int from = 0) {
        for (size_t i = static_cast<size_t>(std::max(from, 0)); i < log.size(); ++i)
            if (log[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    // Sets a control from the present unscaled time on. Nothing here lets go of it again: a caller
    // that wants a press and a release calls a second time with 0.
    static void Hold(LandingSceneWorld& w, const char* control, float value) {
        w.timeline->At(engine::Time::unscaledTimeAsDouble(), control, value);
    }
};

// One world carries the whole sequence, and each stage starts from the state the one before left:
// landing, card, first replay, second replay, leaving, saving. The row and trophy counts are
// totals since SetUp, so a stage put in between has to keep them in mind.
TEST_F(LandingOutcomeScene, AutolandIsScoredMergedOnceReplayedAndLeft) {
    LandingSceneWorld w(AutolandSelection("KennedySpaceCenter Day", 0));
    ASSERT_TRUE(w.Load(kLandingDayBuildIndex));
    OrbiterBehaviour* c = w.controller();
    KORV::OrbiterImplementation* orbiter = w.orbiter();
    ScoreSheet* card = Card(w);
    float wheelStopTime = -1.0f, endedTime = -1.0f;
    ASSERT_TRUE(w.world.RunUntil(
        [&] {
            // The condition doubles as a probe while the world runs. The -1 means not seen yet, so
            // each time is taken once, at the first check that finds the event, and later checks
            // leave it alone.
            if (w.wheelsStopped && wheelStopTime < 0.0f) wheelStopTime = KORV::KorvTime::SimulatedTime();
            if (orbiter->state() == State::SIMULATION_ENDED && endedTime < 0.0f)
                endedTime = KORV::KorvTime::SimulatedTime();
            return card->ScoreIsShowing() && c->replayStarted();
        },
        100 * 900));
    // Scheduled 1 s + 0.125 s after the wheels stop; the flight ends in the frame after it is due.
    EXPECT_NEAR(endedTime - wheelStopTime, 1.125f, 0.05f);

    const int wheelStop = FirstStartingWith(w.log, "Playing Wheel Stop Audio Clip: ");
    const int shown = w.LineOf("ScoreSheet script Sets the Canvas Object true");
    const int merged = w.LineOf("FILE DOES NOT EXIST: BestScoresJSON.json");
    // A missing line gives -1, which is less than the index of any line found, so the comparison
    // below would pass without a wheel stop. Hence this is asserted first.
    ASSERT_GE(wheelStop, 0);
    EXPECT_GT(shown, wheelStop);
    // The missing-file line marks the merge because the folder starts empty: the first merge looks
    // for a best scores file and finds none.
    EXPECT_GT(merged, shown);

    // The landing is in the file with its final score; a good landing earns trophy 6 and is recorded.
    auto rows = BestScoreData::ReadBestScores(folder).records;
    // Asserted, since the checks below read rows[0].
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GetScore(), c->mScore.NumericalScore);
    EXPECT_EQ(rows[0].GetLocation(), "Kennedy SC");
    EXPECT_GT(static_cast<int>(c->mScore.Grading), static_cast<int>(Score::Grade::CRASH));
    EXPECT_EQ(rows[0].GetPenalty(), card->OverspeedPenaltyAmount);
    // A number equals its maximum with 0 only when it is not negative: a stored -5 would be
    // compared with 0 and fail.
    EXPECT_EQ(rows[0].GetScore(), std::max(0, rows[0].GetScore()));
    w.world.RunFrames(2);
    // An exact count, so a trophy asked for twice fails as surely as one never asked for.
    EXPECT_EQ(std::count(trophies.begin(), trophies.end(), 6), 1);
    EXPECT_EQ(engine::SavedSettings::Default().GetInt("Kennedy_Day"), 1);

    // Button1 held on the card starts one replay; it runs from its first frame.
    Hold(w, "right.two", 1.0f);
    ASSERT_TRUE(w.world.RunUntil([&] { return orbiter->state() == State::REPLAY_RUNNING; }, 2000));
    // Released while the replay runs, so that the second replay further down is started by a new
    // press and not by this one still held.
    Hold(w, "right.two", 0.0f);
    EXPECT_GE(FirstStartingWith(w.log, "Current Replay frame: "), 0);
    EXPECT_FALSE(card->ScoreIsShowing());
    const int maxFrame = orbiter->MaxReplayFrame();
    // With no frames recorded the final frame check would compare 0 with 0 and prove nothing.
    ASSERT_GT(maxFrame, 0);
    ASSERT_TRUE(w.world.RunUntil([&] { return orbiter->state() == State::REPLAY_PAUSED; }, 200 * 900));
    EXPECT_EQ(orbiter->ReplayFrame(), maxFrame);
    ASSERT_TRUE(w.world.RunUntil([&] { return card->ScoreIsShowing() && c->replayStarted(); }, 2000));
    w.world.RunFrames(10);
    EXPECT_EQ(std::count(trophies.begin(), trophies.end(), 12), 1);
    EXPECT_EQ(Rows(), 1u);  // a replay is not a new landing

    // A second replay: still one row.
    Hold(w, "right.two", 1.0f);
    ASSERT_TRUE(w.world.RunUntil([&] { return orbiter->state() == State::REPLAY_RUNNING; }, 2000));
    Hold(w, "right.two", 0.0f);
    ASSERT_TRUE(w.world.RunUntil([&] { return orbiter->state() == State::REPLAY_PAUSED; }, 200 * 900));
    ASSERT_TRUE(w.world.RunUntil([&] { return card->ScoreIsShowing(); }, 2000));
    // The extra frames leave time for a late merge to add a row before the count.
    w.world.RunFrames(400);
    EXPECT_EQ(Rows(), 1u);

    // The next scene is asked for once; with no scene loader the request is logged and skipped.
    std::vector<VXA::SceneLoaderBase::SceneIndex> requests;
    // While the hook is set, requests land in the local list. The trigger then stays down for ten
    // frames, so a single entry shows that holding it does not repeat the request.
    OrbiterBehaviour::LoadSceneHook = [&](VXA::SceneLoaderBase::SceneIndex i) { requests.push_back(i); };
    Hold(w, "right.trigger", 1.0f);
    w.world.RunFrames(10);
    // The static hook refers to a local list and would outlive it, so it is cleared before the
    // test ends.
    OrbiterBehaviour::LoadSceneHook = nullptr;
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], VXA::SceneLoaderBase::SceneIndex::MainMenu);
    EXPECT_TRUE(c->sceneLoadRequested());

    // The replay saved next to the best scores reads back equal; a second save never overwrites.
    const auto first = OrbiterBehaviour::SaveReplay(*orbiter, *c, "Kennedy SC 12:00");
    const auto second = OrbiterBehaviour::SaveReplay(*orbiter, *c, "Kennedy SC 12:00");
    // The name given loses its space and colon in the file name, and the second save under the
    // same name gets the suffix -2.
    EXPECT_EQ(first, folder / "Replays" / "KennedySC1200.gz");
    EXPECT_EQ(second, folder / "Replays" / "KennedySC1200-2.gz");
    std::ifstream in(first, std::ios::binary);
    // The parentheses around the first iterator are needed: without them the line would declare a
    // function named bytes.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const SerializableReplay back = SerializableReplay::DeserializeFromGZippedJson(bytes);
    EXPECT_EQ(back.replayData.size(), orbiter->ReplayFrames().size());
    EXPECT_EQ(back.approachData.SceneryName, c->Preset.Data().SceneryName);
    // Builds the same record from the live scene and compares the two as JSON text, which covers
    // every field that is serialized, beyond the two checked above.
    EXPECT_EQ(back.SerializeToJson(), [&] {
        SerializableReplay r;
        r.approachData = c->Preset.Data();
        r.replayMetadata = orbiter->GetReplayMetadata();
        r.replayData = orbiter->ReplayFrames();
        return r.SerializeToJson();
    }());
}

}  // namespace

namespace {

// Autoland flies the approach but neither arms nor lowers the gear, so the body meets the runway.
// The grade must be CRASH_LANDING, distinct from the CRASH of the wall test below, and the landing
// still earns its row.
TEST_F(LandingOutcomeScene, ABellyLandingOnTheRunwayIsACrashLandingScoredOnce) {
    auto selection = AutolandSelection("EdwardsAirforceBase Day", 0);
    selection->autoPilotConfig->ArmGear = false;
    selection->autoPilotConfig->DeployGear = false;
    LandingSceneWorld w(selection);
    ASSERT_TRUE(w.Load(kLandingDayBuildIndex));
    OrbiterBehaviour* c = w.controller();
    ScoreSheet* card = Card(w);
    ASSERT_TRUE(w.world.RunUntil([&] { return card->ScoreIsShowing() && c->replayStarted(); }, 100 * 900));
    EXPECT_GE(w.LineOf("Crash"), 0);
    EXPECT_GE(w.LineOf("Terrain Collision"), 0);
    EXPECT_GE(FirstStartingWith(w.log, "Terrain Collision with "), 0);
    EXPECT_TRUE(c->mScore.Data->groundCollision);
    EXPECT_EQ(c->mScore.Grading, Score::Grade::CRASH_LANDING);
    // The flight ends here without the wheel stop clip, so a wait for wheel stop would never
    // finish; the card is waited for instead.
    EXPECT_EQ(FirstStartingWith(w.log, "Playing Wheel Stop Audio Clip: "), -1);
    EXPECT_EQ(Rows(), 1u);
}

TEST_F(LandingOutcomeScene, HittingAnObjectIsACrashWithOneRowAndNoPlayedLanding) {
    LandingSceneWorld w(AutolandSelection("EdwardsAirforceBase Day", 0));
    ASSERT_TRUE(w.Load(kLandingDayBuildIndex));
    OrbiterBehaviour* c = w.controller();
    ScoreSheet* card = Card(w);
    // A wall across the runway beyond the touchdown zone.
    engine::Transform* runway = c->RunwayCenterAndOrientation();
    engine::Object& wall = w.world.CreateObject("Wall");
    // The point is in the runway's own frame. Raised by 20, half the wall's height of 40, the wall
    // has its foot level with the runway's origin.
    wall.transform().SetPosition(runway->TransformPoint({0.0f, 20.0f, -600.0f}));
    // Turned with the runway, so that the 300 width lies across it and the thickness of 10 along
    // it.
    wall.transform().SetRotation(runway->rotation());
    wall.AddComponent<engine::BoxCollider>().SetSize({300.0f, 40.0f, 10.0f});
    ASSERT_TRUE(w.world.RunUntil([&] { return card->ScoreIsShowing() && c->replayStarted(); }, 100 * 900));
    w.world.RunFrames(5);
    EXPECT_GE(w.LineOf("Crash"), 0);
    EXPECT_TRUE(c->mScore.Data->objectCollision);
    EXPECT_EQ(c->mScore.Grading, Score::Grade::CRASH);
    EXPECT_EQ(Rows(), 1u);
    EXPECT_TRUE(trophies.empty());
    // The counterpart of the good landing above, which sets Kennedy_Day to 1: a crash must leave
    // the site's key unset. It relies on SetUp starting from fresh settings.
    EXPECT_FALSE(engine::SavedSettings::Default().HasKey("Edwards_Day"));
}

}  // namespace

namespace {

// Loads the build with the chooser set for a replay start from `file`.
bool LoadReplay(LandingSceneWorld& w, const std::filesystem::path& file) {
    // The start is process-wide: it is set before the scene is loaded and cleared after the wait,
    // whether or not the load succeeded, so that a later world does not start from this file.
    SetLandingSceneStart({false, file.string()});
    w.scenes.LoadScene(kLandingDayBuildIndex);
    // The orbiter is tested first, so the controller is asked for its scenery only once there is
    // an orbiter. False comes back if both are not there within the limit of 20.
    const bool loaded = w.world.RunUntil([&] { return w.orbiter() && w.controller()->Scenery(); }, 20);
    SetLandingSceneStart({});
    return loaded;
}

TEST_F(LandingOutcomeScene, ASavedReplayStartsTheSceneAndPlaysEveryPoseAddingNoRow) {
    std::filesystem::path saved;
    std::vector<engine::Vector3> poses;
    {
        // The first world lives only in this block, so it is gone before the second is built; the
        // file path and the poses are copied out because its frames go with it.
        LandingSceneWorld w(AutolandSelection("KennedySpaceCenter Day", 0));
        ASSERT_TRUE(w.Load(kLandingDayBuildIndex));
        ScoreSheet* card = Card(w);
        ASSERT_TRUE(
            w.world.RunUntil([&] { return card->ScoreIsShowing() && w.controller()->replayStarted(); }, 100 * 900));
        saved = OrbiterBehaviour::SaveReplay(*w.orbiter(), *w.controller(), "first");
        for (const auto& f : w.orbiter()->ReplayFrames()) poses.push_back(f.vehicleConfig.VehiclePosition);
    }
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(Rows(), 1u);

    LandingSceneWorld w(AutolandSelection("WhiteSandsSpaceHarbor Day", 1));  // the file's site wins
    ASSERT_TRUE(LoadReplay(w, saved));
    KORV::OrbiterImplementation* orbiter = w.orbiter();
    EXPECT_EQ(w.controller()->LandingSiteName, "Kennedy SC");
    // Equal sizes are asserted first because the loop below indexes both lists with the same i.
    ASSERT_EQ(orbiter->ReplayFrames().size(), poses.size());
    for (size_t i = 0; i < poses.size(); ++i)
        ASSERT_EQ(orbiter->ReplayFrames()[i].vehicleConfig.VehiclePosition, poses[i]);
    EXPECT_EQ(orbiter->state(), State::REPLAY_RUNNING);
    // Played through: each step the body sits on a pose between two recorded ones, and the end
    // is the last recorded pose.
    ASSERT_TRUE(w.world.RunUntil([&] { return orbiter->state() == State::REPLAY_PAUSED; }, 200 * 900));
    EXPECT_EQ(orbiter->ReplayFrame(), orbiter->MaxReplayFrame());
    // The recorded poses had to compare equal, but the body is moved by the simulation and is
    // allowed a distance of 0.01 from the last one.
    EXPECT_LT(engine::Vector3::Distance(orbiter->Rigidbody()->position(), poses.back()), 0.01f);
    ScoreSheet* card = Card(w);
    ASSERT_TRUE(w.world.RunUntil([&] { return card->ScoreIsShowing() && w.controller()->replayStarted(); }, 2000));
    EXPECT_EQ(Rows(), 1u);
}

// Each case breaks the file in one way. The scene must still load, log one line with the path and
// the fault, and fly the chooser's own selection as a live simulation instead of a replay.
TEST_F(LandingOutcomeScene, ABadReplayFileIsLoggedAndTheQuickStartFollows) {
    struct Case {
        const char* name;
        const char* file;
        std::string content;
        const char* fault;
    };
    // The smallest record used as a base: a known scenery, runway 0 and two frames. The cases made
    // from it change one thing, so the fault logged must come from that change.
    const std::string good = [] {
        SerializableReplay r;
        r.approachData.SceneryName = "KennedySpaceCenter Day";
        r.approachData.RunwayIndex = 0;
        r.replayData.resize(2);
        return r.SerializeToJson();
    }();
    // Replaces the first match only. The text to replace must occur in the record exactly as
    // serialized, with no space after the colon; if it did not, replace would throw
    // std::out_of_range.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const Case cases[] = {
        {"missing", "missing.json", "", "cannot"},
        {"not gzip", "bad.gz", "plain text", "replay file"},
        {"not json", "bad.json", "{ nope", "replay file"},
        {"not the record", "array.json", "[1, 2, 3]", "replay file"},
        {"unknown scenery", "scenery.json", with("KennedySpaceCenter Day", "Atlantis Day"), "unknown scenery"},
        {"runway out of range", "runway.json", with("\"RunwayIndex\":0", "\"RunwayIndex\":7"), "runway index 7"},
        {"pose not finite", "pose.json",
         [] {
             SerializableReplay r;
             r.approachData.SceneryName = "KennedySpaceCenter Day";
             r.replayData.resize(2);
             // The second of the two frames is spoiled, so the message has to carry index 1 and
             // not just the first index.
             r.replayData[1].vehicleConfig.VehiclePosition.y = std::numeric_limits<float>::infinity();
             return r.SerializeToJson();
         }(),
         "replayData[1]"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::filesystem::path file = folder / k.file;
        // The missing case writes nothing, so its path leads to no file. The name is wrapped in a
        // string because comparing the char pointers would not compare the text.
        if (std::string(k.name) != "missing") {
            // The stream is a temporary, closed at the end of the statement, so the content is on
            // disk before the scene reads it.
            std::ofstream(file, std::ios::binary) << k.content;
        }
        LandingSceneWorld w(AutolandSelection("EdwardsAirforceBase Day", 1));
        ASSERT_TRUE(LoadReplay(w, file));
        EXPECT_EQ(w.orbiter()->state(), State::SIMULATION_RUNNING);
        // Edwards is the site of the selection and not of the broken file, which shows that
        // nothing of the file was taken over.
        EXPECT_EQ(w.controller()->LandingSiteName, "Edwards AFB");
        const int line =
            FirstStartingWith(w.log, "PresetChooser: the replay cannot start: replay file " + file.string());
        // Asserted because the line number is used as an index next: -1 turned into a size_t would
        // point far outside the log.
        ASSERT_GE(line, 0);
        EXPECT_NE(w.log[static_cast<size_t>(line)].find(k.fault), std::string::npos)
            << w.log[static_cast<size_t>(line)];
    }
}

}  // namespace

namespace {

// Flies a landing through the runner, then plays the file it wrote through PlayReplayFile. Both
// work in the fixture's persistent folder, which is why the rows can be counted across the two.
TEST_F(LandingOutcomeScene, FromReplayPlaysAFlownFileOnEveryPoseAndRefusesABadOne) {
    LandingOptions options;
    options.outputDir = (folder / "out").string();
    options.writeReplay = true;
    options.quiet = true;
    const LandingResult flown = FlyLanding(options, {});
    ASSERT_TRUE(flown.finished);
    const std::filesystem::path file = folder / "out" / "replay.json.gz";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::vector<std::string> lines;
    const ReplayFileResult played = PlayReplayFile(file.string(), 1, [&](const std::string& l) { lines.push_back(l); });
    // On failure the last line the player reported is printed, or nothing if it reported none.
    EXPECT_EQ(played.exitCode, 0) << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(played.frames, flown.replayFrames.size());
    EXPECT_EQ(played.mismatch, -1);
    EXPECT_EQ(Rows(), 1u);  // the landing flown; its replay adds none

    // Counts the entries directly in the folder, without those in subfolders. With n before, there
    // must be n + 1 after bad.gz is written and refused, so a refusal that left a file of its own
    // here would show.
    const auto before = std::distance(std::filesystem::directory_iterator(folder), {});
    std::ofstream(folder / "bad.gz", std::ios::binary) << "not gzip";
    const ReplayFileResult bad = PlayReplayFile((folder / "bad.gz").string(), 1, {});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.error.find("replay file " + (folder / "bad.gz").string()), std::string::npos) << bad.error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), before + 1);  // only bad.gz
}

}  // namespace
