// The outcome rules of the landing controller that stand on their own: the score schedule, the
// flying-aid bonuses and the overspeed penalty, the overshoot message, file names for replays, and
// the record of played landings behind trophy 11.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"
#include "flight/records/VehicleRecords.h"
#include "landing/AllLandingsTrophyManager.h"
#include "landing/OrbiterBehaviour.h"

namespace {

using VXA::Ground::AllLandingsTrophyManager;
using VXA::Ground::LandingLocation;
using VXA::Ground::LandingTime;

// A request is due at the current simulated time plus its delay, and the smaller due time is kept.
// At 100 s a delay of 2.0 gives 102.0, then 0.5 gives 100.5. At 100.4 s a delay of 2.0 would be
// due at 102.4 and loses.
TEST(LandingOutcome, AnEarlierScheduleIsNeverMovedLater) {
    engine::World world;
    auto& c = world.CreateObject("Orbiter").AddComponent<OrbiterBehaviour>();
    EXPECT_EQ(c.showScoreTime(), OrbiterBehaviour::kNotScheduled);
    KORV::KorvTime::SetSimulatedTime(100.0f);
    c.ShowScoreIn(2.0f, true);  // terrain
    EXPECT_FLOAT_EQ(c.showScoreTime(), 102.0f);
    c.ShowScoreIn(0.5f, true);  // runway end, later in the same step
    EXPECT_FLOAT_EQ(c.showScoreTime(), 100.5f);
    KORV::KorvTime::SetSimulatedTime(100.4f);
    c.ShowScoreIn(2.0f, false);  // a later due time loses, the flag is recorded
    EXPECT_FLOAT_EQ(c.showScoreTime(), 100.5f);
    // The flag is not tied to the time that won: the last call's false replaces the earlier true
    // although its due time was dropped.
    EXPECT_FALSE(c.stopOnShowScore());
    // The simulated time is set through a static call and outlives this world, so it goes back to
    // 0 before another test reads it.
    KORV::KorvTime::SetSimulatedTime(0.0f);
}

TEST(LandingOutcome, ATerrainContactAwayFromTheStructureStillEndsTheLanding) {
    engine::World world;
    auto& c = world.CreateObject("Orbiter").AddComponent<OrbiterBehaviour>();
    engine::Object& ground = world.CreateObject("Ground");
    ground.SetTag("Terrain");
    engine::Collision contact;
    contact.collider = &ground.AddComponent<engine::BoxCollider>();
    // The clock has to be set before the contact, because the due time is worked out inside
    // OnCollisionEnter: 50 + 2 = 52.
    KORV::KorvTime::SetSimulatedTime(50.0f);
    c.OnCollisionEnter(contact);
    EXPECT_TRUE(c.mScore.Data->groundCollision);
    EXPECT_FLOAT_EQ(c.showScoreTime(), 52.0f);
    EXPECT_TRUE(c.stopOnShowScore());
    // A second contact changes nothing: the landing is already over.
    KORV::KorvTime::SetSimulatedTime(51.0f);
    c.OnCollisionEnter(contact);
    EXPECT_FLOAT_EQ(c.showScoreTime(), 52.0f);
    KORV::KorvTime::SetSimulatedTime(0.0f);
}

// Each bonus is a tenth of the base in whole numbers, the penalty is overspeeds times perPenalty,
// and the sum is held at 0 from below. The gyro bonus is paid when its flag is true, the other
// three when theirs is false.
TEST(LandingOutcome, BonusesAreTenPercentEachAndThePenaltyNeverMakesTheScoreNegative) {
    struct Row {
        const char* name;
        int base;
        bool gyro, stability, glideslopeDisabled, hud;
        int overspeeds, perPenalty;
        int bonus;  // each bonus earned
        // Expected results: how many of the four bonuses are non-zero, the full penalty before any
        // clamping, and the clamped score.
        int bonuses, penalty, final;
    };
    // Three overspeeds cost 3 * 500 = 1500 against 1000 + 4 * 100 = 1400, so the final score is 0
    // and not -100. A base of 1239 gives 123, not 123.9, and ends at 1362.
    const Row rows[] = {
        {"all four", 1000, true, false, false, false, 0, 500, 100, 4, 0, 1400},
        {"two overspeeds", 1000, true, false, false, false, 2, 500, 100, 4, 1000, 400},
        {"larger penalty", 1000, true, false, false, false, 3, 500, 100, 4, 1500, 0},
        {"no aid given up", 1000, false, true, true, true, 0, 500, 100, 0, 0, 1000},
        {"truncated tenth", 1239, true, true, true, true, 0, 500, 123, 1, 0, 1362},
        {"zero base", 0, true, false, false, false, 1, 500, 0, 0, 500, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto a = OrbiterBehaviour::AdjustScore(r.base, r.gyro, r.stability, r.glideslopeDisabled, r.hud,
                                                     r.overspeeds, r.perPenalty);
        const std::vector<int> each{a.GyroBonus, a.StabilityBonus, a.GlideslopeBonus, a.HUDBonus};
        int earned = 0;
        for (int b : each) {
            EXPECT_TRUE(b == 0 || b == r.bonus) << b;
            // Only non-zero bonuses are counted. A base of 0 therefore expects none, although its
            // flags qualify for all four.
            earned += b == 0 ? 0 : 1;
        }
        EXPECT_EQ(earned, r.bonuses);
        EXPECT_EQ(a.Penalty, r.penalty);
        EXPECT_EQ(a.Final, r.final);
    }
    // The rows above only count bonuses. These four calls tie each bonus to its own flag, since in
    // each call just one flag has the value that pays.
    EXPECT_EQ(OrbiterBehaviour::AdjustScore(1000, true, true, true, true, 0, 0).GyroBonus, 100);
    EXPECT_EQ(OrbiterBehaviour::AdjustScore(1000, false, false, true, true, 0, 0).StabilityBonus, 100);
    EXPECT_EQ(OrbiterBehaviour::AdjustScore(1000, false, true, false, true, 0, 0).GlideslopeBonus, 100);
    EXPECT_EQ(OrbiterBehaviour::AdjustScore(1000, false, true, true, false, 0, 0).HUDBonus, 100);
}

// The first flag decides alone: false gives the gear message, and with true the second flag makes
// no difference to the text.
TEST(LandingOutcome, AnOvershootWithoutTheGearSaysTheGearWasNotDeployed) {
    EXPECT_EQ(OrbiterBehaviour::OvershootMessage(false, false), "You have not deployed the gear.");
    EXPECT_EQ(OrbiterBehaviour::OvershootMessage(true, false), "You have overshot the runway.");
    EXPECT_EQ(OrbiterBehaviour::OvershootMessage(true, true), "You have overshot the runway.");
}

TEST(LandingOutcome, FormattedFileNamesLoseSeparatorsColonsAndBlanks) {
    std::vector<std::string> log;
    engine::Log::SetStderr(false);
    // The sink writes to the local vector by reference, so it has to be removed before the vector
    // goes out of scope.
    const int sink = engine::Log::AddSink([&](const engine::LogEntry& e) { log.push_back(e.text); });
    EXPECT_EQ(OrbiterBehaviour::ReturnFormattedFilename("Kennedy SC 07/21/2011 12:00"), "KennedySC072120111200");
    // Dots are kept and both kinds of slash are dropped, so the two parent steps collapse into one
    // plain name with four leading dots.
    EXPECT_EQ(OrbiterBehaviour::ReturnFormattedFilename("..\\..\\etc/passwd"), "....etcpasswd");
    // Text made up only of dropped characters gives an empty name, not a placeholder.
    EXPECT_EQ(OrbiterBehaviour::ReturnFormattedFilename(" : / \\"), "");
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderr(true);
    // A fatal check, because front() on an empty vector is undefined. The first entry belongs to
    // the first of the three calls.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "FORMATTED TEXT: KennedySC072120111200");
}

// Gives each test its own settings folder and a trophy hook that only collects numbers. The data
// path, the default store and the hook are all static, so the destructor has to put them back.
class PlayedLandings : public testing::Test {
protected:
    std::filesystem::path folder;
    std::filesystem::path previous;
    std::vector<int> unlocked;

    PlayedLandings() {
        // Read before the path is replaced below, as the destructor needs the old value.
        previous = engine::DataFolders::PersistentDataPath();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("played-landings-" + std::to_string(::getpid()) + "-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        // Comes after the path change, so that the default store is set up again for the new
        // folder and does not carry on with the old one.
        engine::SavedSettings::ResetDefault();
        AllLandingsTrophyManager::UnlockTrophy = [this](int t) { unlocked.push_back(t); };
    }
    ~PlayedLandings() override {
        // The hook captures this fixture, so it is cleared before the fixture is gone.
        AllLandingsTrophyManager::UnlockTrophy = nullptr;
        engine::DataFolders::SetPersistentDataPath(previous);
        engine::SavedSettings::ResetDefault();
        std::filesystem::remove_all(folder);
    }
};

TEST_F(PlayedLandings, TheSixthNewSiteAndTimeUnlocksTrophyElevenOnceAndIsSaved) {
    const std::pair<LandingLocation, LandingTime> six[] = {
        {LandingLocation::Kennedy, LandingTime::Day},    {LandingLocation::Kennedy, LandingTime::Night},
        {LandingLocation::Edwards, LandingTime::Day},    {LandingLocation::Edwards, LandingTime::Night},
        {LandingLocation::WhiteSands, LandingTime::Day}, {LandingLocation::WhiteSands, LandingTime::Night}};
    // Ten calls but only five different pairs. If repeats counted, the trophy would already have
    // come with the sixth call.
    for (int i = 0; i < 5; ++i) {
        AllLandingsTrophyManager::RegisterLandingPlayed(six[i].first, six[i].second);
        AllLandingsTrophyManager::RegisterLandingPlayed(six[i].first, six[i].second);  // a repeat counts once
    }
    EXPECT_TRUE(unlocked.empty());
    EXPECT_FALSE(AllLandingsTrophyManager::CheckTrophyRequirements());
    AllLandingsTrophyManager::RegisterLandingPlayed(six[5].first, six[5].second);
    EXPECT_EQ(unlocked, std::vector<int>{11});
    // The set is complete by now, so another landing must not report the trophy a second time.
    AllLandingsTrophyManager::RegisterLandingPlayed(six[0].first, six[0].second);
    EXPECT_EQ(unlocked, std::vector<int>{11});

    // Saved at once: a fresh store read from the file knows all six.
    engine::SavedSettings store(folder / engine::SavedSettings::kFileName);
    // A key is the site and the time joined by an underscore, and 1 marks the pair as played.
    EXPECT_EQ(store.GetInt("Kennedy_Day"), 1);
    EXPECT_EQ(store.GetInt("WhiteSands_Night"), 1);
}

}  // namespace
