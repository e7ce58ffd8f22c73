// The landing's score card: a world-space canvas filled from the landing's Score record once the
// landing is over. It shows the verdict, the numerical score with bonuses and penalty, every
// touchdown and approach measurement in the record's colours, and up to three stars; it picks and
// fades in a spoken verdict clip and unlocks the Extreme trophy.
//
// Numbers are written in the current culture: the score as "{0:#,##0}", measurements as
// "{0:#,##0.00}", the bonus and penalty amounts as plain integers. Stars are only ever switched
// on, so a card filled again after a replay keeps what earlier fillings lit.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "flight/guidance/Score.h"
#include "shell/MaterialFader.h"
#include "shell/TrophyManager.h"

class ScoreSheet : public engine::Component {
public:
    using TextRef = engine::Handle<engine::ui::Text>;

    // Trophy unlocking: the live trophy manager's, which skips the unlock while there is none
    // (normal outside the full application). Tests put their own in its place.
    inline static std::function<void(int)> UnlockTrophy = &ZELT::PSVR::TrophyManager::TryUnlock;

    engine::Handle<engine::ui::Canvas> Canvas;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;
    engine::Handle<MaterialFader> cameraFader;
    engine::Handle<engine::AudioSource> _audioSource;
    std::shared_ptr<engine::AudioClip> distinctionScoreCardAudio;
    std::shared_ptr<engine::AudioClip> passScoreCardAudio;
    std::shared_ptr<engine::AudioClip> failScoreCardAudio;
    int distinctionScore = 30000;
    int passScore = 5000;
    std::array<engine::Handle<engine::Object>, 3> starRating;
    int Rating = 0;
    std::shared_ptr<engine::ui::Sprite> activeStarSprite;

    TextRef Message, Score;
    TextRef OverspeedPenalty, GyroBonus, StabilityBonus, GlideslopeBonus, DisableHUDBonus;
    int OverspeedPenaltyAmount = 0;
    int GyroBonusAmount = 0;
    int StabilityBonusAmount = 0;
    int GlideslopeBonusAmount = 0;
    int DisableHUDBonusAmount = 0;
    int PerOverspeedPenalty = 0;

    TextRef MainGearVerticalSpeedValue, MainGearAirspeedValue, MainGearGroundspeedValue, MainGearTouchdownzoneValue,
        MainGearCenterlineValue, NoseGearSlapdownPitchRateValue, NoseGearAirspeedValue, NoseGearCenterlineValue,
        LoadMainLeftValue, LoadMainRightValue, LoadNoseValue, HacGroundtrackValue, HacGlideslopeValue,
        ApproachGroundtrackValue, ApproachGlideslopeValue, PreflareGlideslopeValue;
    TextRef MainGearVerticalSpeedUnit, MainGearAirspeedUnit, MainGearGroundspeedUnit, MainGearTouchdownzoneUnit,
        MainGearCenterlineUnit, NoseGearSlapdownPitchRateUnit, NoseGearAirspeedUnit, NoseGearCenterlineUnit,
        LoadMainLeftUnit, LoadMainRightUnit, LoadNoseUnit, HacGroundtrackUnit, HacGlideslopeUnit;

    // The canvas's object is active in the hierarchy.
    bool ScoreIsShowing() const;
    // Fills the card from `score` and shows it.
    void DisplayScore(const ::Score& score);
    void HideScore();
    // Starts a fade of the canvas group towards `targetAlpha` over `time` seconds of unscaled time.
    // A time of 0 or less sets the end alpha at once.
    void FadeUIGroup(float time, float targetAlpha);
    // Chooses the verdict clip for `score` and logs "Setting Audio Clip: <name>".
    void SetAudioClip(int score);
    // Plays the chosen clip, its volume rising from 0 by 0.1 per second of unscaled time.
    engine::Routine PlayScoreCardAudio();

    // The number of stars a final score earns (0 to 3).
    static int StarsFor(int score);

    void OnDisable() override;

private:
    void SetStarRating(int score);
    engine::Routine Fade(float time, float targetAlpha);
};

// Builds the card's canvas under the sheet's object: the canvas and its group, the three stars
// (with a plain active-star sprite), one text for each of the card's fields, the whole left
// hidden until the score shows. Returns the canvas object.
engine::Object& BuildScoreCardCanvas(engine::World& world, ScoreSheet& sheet, const std::string& name);

// Every text field of the card, in the order of the card's rows.
std::vector<ScoreSheet::TextRef*> ScoreCardTextFields(ScoreSheet& sheet);
