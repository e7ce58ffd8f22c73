// The score card on a small card of its own: a canvas with the text widgets, three star images,
// an audio source and the three verdict clips.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "flight/guidance/Score.h"
#include "landing/ScoreSheet.h"
#include "landing/data/LandingSelector.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/TrophyManager.h"

namespace {

using engine::ui::Text;
using Difficulty = VXA::Ground::LandingSelector::DifficultyLevel;

// The trophy hook, the held selection and the time scale are static and shared by the whole
// process. The constructor points the first two at this fixture's own data, and the destructor has
// to put them back.
class ScoreSheetTest : public testing::Test {
protected:
    engine::World world;
    engine::Object* card = nullptr;
    ScoreSheet* sheet = nullptr;
    engine::AudioSource* source = nullptr;
    // The trophy numbers passed to the hook, in order of the calls; it stays empty as long as
    // nothing is unlocked.
    std::vector<int> unlocked;

    ScoreSheetTest() {
        engine::Time::Reset();
        engine::Object& root = world.CreateObject("ScoreSheet");
        sheet = &root.AddComponent<ScoreSheet>();
        source = &root.AddComponent<engine::AudioSource>();
        sheet->_audioSource = source;
        sheet->distinctionScoreCardAudio = engine::AudioClip::WithLength("Distinction", 3.0);
        sheet->passScoreCardAudio = engine::AudioClip::WithLength("Pass", 3.0);
        sheet->failScoreCardAudio = engine::AudioClip::WithLength("Fail", 3.0);

        card = &BuildScoreCardCanvas(world, *sheet, "Card");
        // The lambda holds a pointer to this fixture, so it must not stay installed after the
        // fixture is gone; the destructor replaces it with the real function.
        ScoreSheet::UnlockTrophy = [this](int n) { unlocked.push_back(n); };
        VXA::Ground::PersistentLandingSettings::SelectionSettings =
            std::make_shared<VXA::Ground::LandingSelector::SelectionSettings>();
    }
    ~ScoreSheetTest() override {
        ScoreSheet::UnlockTrophy = &ZELT::PSVR::TrophyManager::TryUnlock;
        VXA::Ground::PersistentLandingSettings::SelectionSettings.reset();
        // Some tests pause the game by setting the scale to zero, which would otherwise carry over
        // into the next test.
        engine::Time::SetTimeScale(1.0f);
    }

    std::vector<ScoreSheet::TextRef*> AllWidgets() { return ScoreCardTextFields(*sheet); }
    static std::string TextOf(const ScoreSheet::TextRef& t) { return t->text(); }
    // Counts the stars by the sprite they show and not by Rating, because the two can differ once
    // a card is filled again. Each star object must carry an Image.
    int LitStars() const {
        int n = 0;
        for (const auto& star : sheet->starRating)
            if (star->GetComponent<engine::ui::Image>()->sprite() == sheet->activeStarSprite) ++n;
        return n;
    }
    static Score WithScore(int value) {
        Score s;
        s.Grading = Score::Grade::GOOD_LANDING;
        s.NumericalScore = value;
        return s;
    }
    // Writes through the held selection without a null check, so it has to be called before a test
    // drops that selection.
    void SetDifficulty(Difficulty d) { VXA::Ground::PersistentLandingSettings::SelectionSettings->difficultyLevel = d; }
};

struct StarCase {
    int score;
    int stars;
    const char* clip;
};

// The cases sit on both sides of each limit. The clip limits include their value: 5000 is already
// a pass and 30000 a distinction. The star limits do not: 100000 still gives one star and 100001
// two, 700000 two and 700001 three. Zero and negative scores give no star.
TEST_F(ScoreSheetTest, StarsAndVerdictClipFollowTheScore) {
    const StarCase cases[] = {
        {0, 0, "Fail"},
        {-5, 0, "Fail"},
        {4999, 1, "Fail"},
        {5000, 1, "Pass"},
        {29999, 1, "Pass"},
        {30000, 1, "Distinction"},
        {100000, 1, "Distinction"},
        {100001, 2, "Distinction"},
        {700000, 2, "Distinction"},
        {700001, 3, "Distinction"},
    };
    // Set to Extreme so that the one case with three stars also reaches the trophy hook, which is
    // checked after the loop.
    SetDifficulty(Difficulty::Extreme);
    for (const StarCase& c : cases) {
        // A fresh card for each score: the stars of a card are only ever switched on.
        for (const auto& star : sheet->starRating) star->GetComponent<engine::ui::Image>()->SetSprite(nullptr);
        engine::LogCapture log;
        sheet->DisplayScore(WithScore(c.score));
        sheet->SetAudioClip(c.score);
        EXPECT_EQ(sheet->Rating, c.stars) << c.score;
        EXPECT_EQ(LitStars(), c.stars) << c.score;
        EXPECT_EQ(source->clip()->name(), c.clip) << c.score;
        EXPECT_TRUE(log.Contains(std::string("Setting Audio Clip: ") + c.clip)) << c.score;
        EXPECT_TRUE(log.Contains("ScoreSheet script Sets the Canvas Object true"));
        EXPECT_TRUE(sheet->ScoreIsShowing());
    }
    // Only 700001 earned three stars on Extreme.
    EXPECT_EQ(unlocked, std::vector<int>{0});
}

TEST_F(ScoreSheetTest, TrophyOnlyOnExtremeAndOnlyWithAManager) {
    SetDifficulty(Difficulty::Expert);
    sheet->DisplayScore(WithScore(900000));
    // Confirms the three stars, so that the empty list after it is due to the difficulty and not
    // to a low score.
    EXPECT_EQ(sheet->Rating, 3);
    EXPECT_TRUE(unlocked.empty());

    SetDifficulty(Difficulty::Extreme);
    ScoreSheet::UnlockTrophy = nullptr;  // no trophy manager: normal, nothing happens
    sheet->DisplayScore(WithScore(900000));
    EXPECT_TRUE(unlocked.empty());

    VXA::Ground::PersistentLandingSettings::SelectionSettings.reset();  // no selection held
    // The recording hook is put back first; with the null one still in place, the empty list would
    // say nothing about the missing selection.
    ScoreSheet::UnlockTrophy = [this](int n) { unlocked.push_back(n); };
    sheet->DisplayScore(WithScore(900000));
    EXPECT_TRUE(unlocked.empty());
}

TEST_F(ScoreSheetTest, ThreeStarsOnExtremeUnlockThroughTheLiveTrophyManager) {
    ScoreSheet::UnlockTrophy = &ZELT::PSVR::TrophyManager::TryUnlock;
    SetDifficulty(Difficulty::Extreme);
    {
        engine::LogCapture log;  // no manager yet: skipped quietly
        sheet->DisplayScore(WithScore(900000));
        EXPECT_FALSE(log.Contains("TrophyID Unlocked"));
    }
    world.CreateObject("Trophies").AddComponent<ZELT::PSVR::TrophyManager>();
    // One frame lets the new manager start before the score is shown again.
    world.RunFrames(1);
    // A new capture, so that only the second display of the score can satisfy the check.
    engine::LogCapture log;
    sheet->DisplayScore(WithScore(900000));
    EXPECT_TRUE(log.Contains("TrophyID Unlocked: 0"));
}

// Rating is worked out anew for each score, while a lit star is not switched off: 800000 lights
// three, and 50 then gives a rating of 1 with three still lit. A card meant for another score
// needs its star sprites cleared first.
TEST_F(ScoreSheetTest, StarsStayLitWhenTheCardIsFilledAgain) {
    sheet->DisplayScore(WithScore(800000));
    sheet->DisplayScore(WithScore(50));
    EXPECT_EQ(sheet->Rating, 1);
    EXPECT_EQ(LitStars(), 3);
    sheet->DisplayScore(WithScore(0));
    EXPECT_EQ(sheet->Rating, 0);
    EXPECT_EQ(LitStars(), 3);
}

// Distances are shown without their sign, which goes into the unit instead: -120.5 becomes
// "120.50" and "ft short", -3.25 becomes "3.25" and "ft left". The row's colour is applied to
// value and unit alike.
TEST_F(ScoreSheetTest, MeasurementRowsTextUnitAndColour) {
    Score s = WithScore(1234567);
    s.MaingearTouchdownDetails.DistanceToTouchdownZone = -120.5f;
    s.MaingearTouchdownDetails.DistanceToTouchdownZoneColor = Score::Orange;
    s.MaingearTouchdownDetails.DistanceToCenterline = -3.25f;
    s.MaingearTouchdownDetails.DistanceToCenterlineColor = Score::Red;
    s.MaingearTouchdownDetails.VerticalSpeed = 2.345f;
    s.MaingearTouchdownDetails.VerticalSpeedColor = Score::Green;
    // Expected as "123,456.80" because the float is first rounded to seven significant digits,
    // 123456.8, and then padded to two decimals.
    s.MaximumGearLoad.MainLeft = 123456.78f;
    s.Approach.fullApproach = true;
    s.Approach.HacGroundtrack = 87.5f;
    s.Approach.HacGlideslope = 91.0f;
    s.Approach.Preflare = 12.0f;
    sheet->OverspeedPenaltyAmount = 12000;
    sheet->GyroBonusAmount = 2500;
    // Filled in beforehand to show that displaying a score recolours this unit but does not
    // overwrite its text.
    sheet->MainGearVerticalSpeedUnit->SetText("ft/s");
    sheet->DisplayScore(s);

    EXPECT_EQ(TextOf(sheet->Message), s.Message());
    EXPECT_EQ(TextOf(sheet->Score), "Score: 1,234,567");
    EXPECT_EQ(TextOf(sheet->OverspeedPenalty), "Overspeed Penalty: 12000");
    EXPECT_EQ(TextOf(sheet->GyroBonus), "Gyro Control Bonus (+10%): 2500");
    // This amount was never set, and its row is still written, with a plain 0.
    EXPECT_EQ(TextOf(sheet->DisableHUDBonus), "Disable HUD Bonus (+10%): 0");
    EXPECT_EQ(TextOf(sheet->MainGearTouchdownzoneValue), "120.50");
    EXPECT_EQ(TextOf(sheet->MainGearTouchdownzoneUnit), "ft short");
    EXPECT_EQ(sheet->MainGearTouchdownzoneValue->color(), Score::Orange);
    EXPECT_EQ(sheet->MainGearTouchdownzoneUnit->color(), Score::Orange);
    EXPECT_EQ(TextOf(sheet->MainGearCenterlineValue), "3.25");
    EXPECT_EQ(TextOf(sheet->MainGearCenterlineUnit), "ft left");
    EXPECT_EQ(sheet->MainGearCenterlineUnit->color(), Score::Red);
    EXPECT_EQ(TextOf(sheet->MainGearVerticalSpeedValue), "2.35");
    EXPECT_EQ(TextOf(sheet->MainGearVerticalSpeedUnit), "ft/s");  // unit text left as authored
    EXPECT_EQ(sheet->MainGearVerticalSpeedUnit->color(), Score::Green);
    EXPECT_EQ(TextOf(sheet->LoadMainLeftValue), "123,456.80");
    EXPECT_EQ(TextOf(sheet->HacGroundtrackValue), "87.50");
    EXPECT_EQ(TextOf(sheet->HacGroundtrackUnit), "%");
    EXPECT_EQ(TextOf(sheet->HacGlideslopeUnit), "%");
    EXPECT_EQ(TextOf(sheet->PreflareGlideslopeValue), "12.00");

    // Exactly at the zone and on the centreline: long and right.
    s.MaingearTouchdownDetails.DistanceToTouchdownZone = 0.0f;
    s.MaingearTouchdownDetails.DistanceToCenterline = 0.0f;
    // Without a full approach the two HAC rows turn to "n/a" and lose their percent sign, which
    // must not linger from the first display. The approach glideslope row keeps showing a number.
    s.Approach.fullApproach = false;
    sheet->DisplayScore(s);
    EXPECT_EQ(TextOf(sheet->MainGearTouchdownzoneValue), "0.00");
    EXPECT_EQ(TextOf(sheet->MainGearTouchdownzoneUnit), "ft long");
    EXPECT_EQ(TextOf(sheet->MainGearCenterlineUnit), "ft right");
    EXPECT_EQ(TextOf(sheet->HacGroundtrackValue), "n/a");
    EXPECT_EQ(TextOf(sheet->HacGlideslopeValue), "n/a");
    EXPECT_EQ(TextOf(sheet->HacGroundtrackUnit), "");
    EXPECT_EQ(TextOf(sheet->HacGlideslopeUnit), "");
    EXPECT_EQ(TextOf(sheet->ApproachGlideslopeValue), "0.00");
}

// The score and the measured values take their separators from the current culture, while the
// penalty is written without grouping in either one: 12000 here as in the test above.
TEST_F(ScoreSheetTest, NumbersFollowTheCurrentCultureButAmountsArePlain) {
    engine::Culture german;
    german.name = "de-DE";
    german.decimalSeparator = ",";
    german.groupSeparator = ".";
    // Holds the culture only until the end of this test, so the others keep their usual
    // separators.
    engine::ScopedCulture scoped(german);
    Score s = WithScore(1234567);
    s.MaximumGearLoad.Nose = 98765.432f;
    sheet->OverspeedPenaltyAmount = 12000;
    sheet->DisplayScore(s);
    EXPECT_EQ(TextOf(sheet->Score), "Score: 1.234.567");
    EXPECT_EQ(TextOf(sheet->LoadNoseValue), "98.765,43");
    EXPECT_EQ(TextOf(sheet->OverspeedPenalty), "Overspeed Penalty: 12000");
}

TEST_F(ScoreSheetTest, HideScoreHidesTheCanvas) {
    sheet->DisplayScore(WithScore(10));
    ASSERT_TRUE(sheet->ScoreIsShowing());
    sheet->HideScore();
    EXPECT_FALSE(sheet->ScoreIsShowing());
    // The canvas object itself has to be inactive, so the answer of ScoreIsShowing is checked
    // against what is really on screen.
    EXPECT_FALSE(card->activeSelf());
}

// The frame counts rest on 90 frames to the second: a one-second fade is half done after 45 frames
// and over after 95. The time scale is zero throughout, so a fade on scaled time would never leave
// its start value.
TEST_F(ScoreSheetTest, GroupFadesRunOnUnscaledTime) {
    sheet->DisplayScore(WithScore(10));
    engine::ui::CanvasGroup& group = *sheet->canvasGroup;
    engine::Time::SetTimeScale(0.0f);  // the card fades in while the game is paused
    sheet->FadeUIGroup(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);  // start alpha applied at once
    world.RunFrames(45);
    EXPECT_NEAR(group.alpha(), 0.5f, 0.02f);
    world.RunFrames(50);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);

    // A zero time sets the end alpha at once instead of dividing by zero.
    sheet->FadeUIGroup(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    sheet->FadeUIGroup(-1.0f, 1.0f);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);

    // Two fades at once: nothing stops the earlier one.
    sheet->FadeUIGroup(4.0f, 1.0f);  // 360 frames
    world.RunFrames(45);
    sheet->FadeUIGroup(0.5f, 0.0f);  // 45 frames, starting from alpha 1
    // A fade starts from the opposite of its end value and not from the present alpha. The long
    // fade had only reached about 45 / 360 = 0.125, yet the new one jumps to 1 before running down
    // to 0.
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    world.RunFrames(48);  // the short fade has ended; the long one goes on writing
    // By now the long fade has run 45 + 48 = 93 of its 360 frames, so the alpha is near 0.26 and
    // not the 0 at which the short fade ended.
    EXPECT_NEAR(group.alpha(), 93.0f / 360.0f, 0.02f);
    world.RunFrames(300);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
}

// At 90 frames a second the ten-second ramp takes 900 frames: 450 give half volume and 910 full
// volume. The clip lasts only 3 s, so the ramp goes on past its end, and the later checks look at
// the volume alone.
TEST_F(ScoreSheetTest, VerdictPlaybackRampsOverTenSecondsOfRealTime) {
    sheet->SetAudioClip(50000);
    engine::Time::SetTimeScale(0.0f);
    engine::LogCapture log;
    // The routine runs up to its first wait as soon as it is started, so the log line, the
    // playback and the zero volume can be checked before a frame has run.
    sheet->StartRoutine(sheet->PlayScoreCardAudio());
    EXPECT_TRUE(log.Contains("Playing Audio Clip"));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    world.RunFrames(450);  // 5 s
    EXPECT_NEAR(source->volume(), 0.5f, 0.01f);
    world.RunFrames(460);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(ScoreSheetTest, DisablingStopsTheSourceAndForgetsTheClip) {
    sheet->SetAudioClip(0);
    // Started first, so that disabling has both a playing source and a chosen clip to undo.
    source->Play();
    sheet->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);
}

}  // namespace
