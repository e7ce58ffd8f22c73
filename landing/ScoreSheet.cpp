/*
 * Turns a finished landing's score record into text, colours, stars and a verdict sound on a
 * canvas. BuildScoreCardCanvas creates the widgets and hides the card; DisplayScore later fills
 * them, rates the score and activates the canvas as its last step. The sound is a separate path:
 * SetAudioClip puts a clip on the source, and PlayScoreCardAudio then plays it with a rising
 * volume. Widgets are held by handles that may be empty, and an empty one is skipped. Fades and
 * the volume ramp use unscaled time, so they keep moving while game time is slowed or stopped.
 */
#include "landing/ScoreSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "landing/data/LandingSelector.h"
#include "landing/data/PersistentLandingSettings.h"

namespace {

// An empty handle is skipped, so a card may be built with some of its fields absent.
void Write(const ScoreSheet::TextRef& widget, const std::string& text) {
    if (widget) widget->SetText(text);
}

void Paint(const ScoreSheet::TextRef& widget, engine::Color color) {
    if (widget) widget->SetColor(color);
}

// Two decimals with grouped thousands: 1234.5 reads 1,234.50 where the culture groups with commas.
std::string Measurement(float value) { return engine::Format("{0:#,##0.00}", value); }

// One coloured row: the value and its unit take the colour; the unit text is written only when given.
void Row(const ScoreSheet::TextRef& value, const ScoreSheet::TextRef& unit, float shown, engine::Color color,
         const char* unitText = nullptr) {
    // Without unitText the unit widget keeps the text it already has and changes only its colour.
    Write(value, Measurement(shown));
    Paint(value, color);
    Paint(unit, color);
    if (unitText) Write(unit, unitText);
}

// With no selection settings loaded the answer is false, so a landing started without them cannot
// earn the trophy.
bool SelectionIsExtreme() {
    const auto& selection = VXA::Ground::PersistentLandingSettings::SelectionSettings;
    return selection && selection->difficultyLevel == VXA::Ground::LandingSelector::DifficultyLevel::Extreme;
}

}  // namespace

bool ScoreSheet::ScoreIsShowing() const { return Canvas && Canvas->object().activeInHierarchy(); }

// The parameter type needs the leading colons because the class has a text member of the same
// name. The bonus and penalty amounts come from this sheet's own fields, not from the record, so
// they must be set before the call.
void ScoreSheet::DisplayScore(const ::Score& score) {
    Write(Message, score.Message());
    Write(Score, "Score: " + engine::Format("{0:#,##0}", score.NumericalScore));
    Write(OverspeedPenalty, "Overspeed Penalty: " + std::to_string(OverspeedPenaltyAmount));
    Write(GyroBonus, "Gyro Control Bonus (+10%): " + std::to_string(GyroBonusAmount));
    Write(StabilityBonus, "Stability Bonus (+10%): " + std::to_string(StabilityBonusAmount));
    Write(GlideslopeBonus, "Glideslope Bonus (+10%): " + std::to_string(GlideslopeBonusAmount));
    Write(DisableHUDBonus, "Disable HUD Bonus (+10%): " + std::to_string(DisableHUDBonusAmount));

    const auto& main = score.MaingearTouchdownDetails;
    Row(MainGearVerticalSpeedValue, MainGearVerticalSpeedUnit, main.VerticalSpeed, main.VerticalSpeedColor);
    Row(MainGearAirspeedValue, MainGearAirspeedUnit, main.Airspeed, main.AirspeedColor);
    Row(MainGearGroundspeedValue, MainGearGroundspeedUnit, main.Groundspeed, main.GroundspeedColor);
    // The sign moves into the unit: -120.5 shows as 120.50 "ft short". Exactly zero reads "ft
    // long", and on the centreline "ft right".
    Row(MainGearTouchdownzoneValue, MainGearTouchdownzoneUnit, std::fabs(main.DistanceToTouchdownZone),
        main.DistanceToTouchdownZoneColor, main.DistanceToTouchdownZone < 0.0f ? "ft short" : "ft long");
    Row(MainGearCenterlineValue, MainGearCenterlineUnit, std::fabs(main.DistanceToCenterline),
        main.DistanceToCenterlineColor, main.DistanceToCenterline < 0.0f ? "ft left" : "ft right");

    const auto& nose = score.NosegearTouchdownDetails;
    Row(NoseGearSlapdownPitchRateValue, NoseGearSlapdownPitchRateUnit, nose.SlapdownPitchRate,
        nose.SlapdownPitchRateColor);
    Row(NoseGearAirspeedValue, NoseGearAirspeedUnit, nose.Airsped, nose.AirspedColor);
    Row(NoseGearCenterlineValue, NoseGearCenterlineUnit, nose.MaximumDistanceToCenterline,
        nose.MaximumDistanceToCenterlineColor);

    const auto& load = score.MaximumGearLoad;
    Row(LoadMainLeftValue, LoadMainLeftUnit, load.MainLeft, load.MainLeftColor);
    Row(LoadMainRightValue, LoadMainRightUnit, load.MainRight, load.MainRightColor);
    Row(LoadNoseValue, LoadNoseUnit, load.Nose, load.NoseColor);

    const auto& approach = score.Approach;
    // Without a full approach there are no figures for this part. The units are written in both
    // branches because the card can be filled more than once and would otherwise keep the earlier
    // ones.
    if (approach.fullApproach) {
        Write(HacGroundtrackValue, Measurement(approach.HacGroundtrack));
        Write(HacGlideslopeValue, Measurement(approach.HacGlideslope));
        Write(HacGroundtrackUnit, "%");
        Write(HacGlideslopeUnit, "%");
    } else {
        Write(HacGroundtrackValue, "n/a");
        Write(HacGlideslopeValue, "n/a");
        Write(HacGroundtrackUnit, "");
        Write(HacGlideslopeUnit, "");
    }
    Write(ApproachGroundtrackValue, Measurement(approach.FinalGroundtrack));
    Write(ApproachGlideslopeValue, Measurement(approach.FinalGlideslope));
    Write(PreflareGlideslopeValue, Measurement(approach.Preflare));

    SetStarRating(score.NumericalScore);
    engine::Log::Message("ScoreSheet script Sets the Canvas Object true");
    // Activated last, so the card appears with its contents already in place.
    if (Canvas) Canvas->object().SetActive(true);
}

void ScoreSheet::HideScore() {
    if (Canvas) Canvas->object().SetActive(false);
}

// Upper bounds belong to the lower rating: 100000 earns one star and 100001 two, 700000 earns two
// and 700001 three. Zero and negative scores earn none.
int ScoreSheet::StarsFor(int score) {
    if (score <= 0) return 0;
    if (score <= 100000) return 1;
    if (score <= 700000) return 2;
    return 3;
}

void ScoreSheet::SetStarRating(int score) {
    // Reset first, so that a score without stars leaves a rating of 0 instead of the previous one.
    Rating = 0;
    const int stars = StarsFor(score);
    if (stars == 0) return;
    for (int i = 0; i < stars; ++i) {
        // StarsFor returns at most 3, which matches the array's size; raising that limit means
        // enlarging the array. A missing star object is passed over but still counts in Rating.
        const engine::Handle<engine::Object>& star = starRating[static_cast<size_t>(i)];
        if (!star) continue;
        if (auto* image = star->GetComponent<engine::ui::Image>()) image->SetSprite(activeStarSprite);
    }
    Rating = stars;
    // Three stars alone are not enough: the Extreme difficulty must be selected too. An empty
    // UnlockTrophy is tested first, since calling an empty std::function throws.
    if (stars == 3 && UnlockTrophy && SelectionIsExtreme()) UnlockTrophy(0);
}

void ScoreSheet::SetAudioClip(int score) {
    std::shared_ptr<engine::AudioClip> clip;
    // The higher threshold must be tested first. With the defaults, 30000 picks distinction, 29999
    // pass and 4999 fail. These limits are separate from the star limits, so a distinction at
    // 30000 goes with one star.
    if (score >= distinctionScore) {
        clip = distinctionScoreCardAudio;
    } else if (score >= passScore) {
        clip = passScoreCardAudio;
    } else {
        clip = failScoreCardAudio;
    }
    if (_audioSource) _audioSource->SetClip(clip);
    // The chosen clip may be null, in which case the name is logged as empty.
    engine::Log::Message("Setting Audio Clip: " + (clip ? clip->name() : std::string()));
}

// Plays whatever clip the source holds, so SetAudioClip has to come first. The ramp adds 0.1 per
// second and therefore takes about ten seconds to reach full volume.
engine::Routine ScoreSheet::PlayScoreCardAudio() {
    if (!_audioSource) co_return;
    _audioSource->SetVolume(0.0f);
    engine::Log::Message("Playing Audio Clip");
    _audioSource->Play();
    // The source keeps its volume within 0..1, so the ramp ends once it reaches 1.
    while (_audioSource && _audioSource->volume() < 1.0f) {
        co_await engine::NextFrame{};
        // The source may have gone while the routine was suspended, so the handle is tested again
        // before use.
        if (!_audioSource) co_return;
        _audioSource->SetVolume(_audioSource->volume() + 0.1f * engine::Time::unscaledDeltaTime());
    }
}

void ScoreSheet::FadeUIGroup(float time, float targetAlpha) { StartRoutine(Fade(time, targetAlpha)); }

engine::Routine ScoreSheet::Fade(float time, float targetAlpha) {
    // The starting alpha follows from the target, not from the group's current alpha: a fade to 1
    // begins at 0 and a fade to 0 begins at 1. The group jumps to that value at once.
    const float start = targetAlpha == 1.0f ? 0.0f : 1.0f;
    const float end = targetAlpha == 1.0f ? 1.0f : 0.0f;
    if (canvasGroup) canvasGroup->SetAlpha(start);
    float elapsed = 0.0f;
    // Testing time first also protects the division below.
    while (time > 0.0f && elapsed < time) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
        // Clamped because the last frame usually overshoots. For time 2 and elapsed 0.5, t is
        // 0.25, giving alpha 0.25 when fading in and 0.75 when fading out.
        const float t = std::clamp(elapsed / time, 0.0f, 1.0f);
        if (canvasGroup) canvasGroup->SetAlpha(start + (targetAlpha - start) * t);
    }
    // Sets the exact end value, which is also the sole step after the start value when the time is
    // zero or less.
    if (canvasGroup) canvasGroup->SetAlpha(end);
}

// The clip is dropped as well as stopped, so SetAudioClip must be called again before the next
// playback.
void ScoreSheet::OnDisable() {
    if (_audioSource) {
        _audioSource->Stop();
        _audioSource->SetClip(nullptr);
    }
}

// The pointers lead into the sheet itself and are valid only while it lives. BuildScoreCardCanvas
// creates a text for each entry, so a new field must be listed here or it stays empty and its
// writes are skipped. The values come first, then the units.
std::vector<ScoreSheet::TextRef*> ScoreCardTextFields(ScoreSheet& s) {
    return {&s.Message,
            &s.Score,
            &s.OverspeedPenalty,
            &s.GyroBonus,
            &s.StabilityBonus,
            &s.GlideslopeBonus,
            &s.DisableHUDBonus,
            &s.MainGearVerticalSpeedValue,
            &s.MainGearAirspeedValue,
            &s.MainGearGroundspeedValue,
            &s.MainGearTouchdownzoneValue,
            &s.MainGearCenterlineValue,
            &s.NoseGearSlapdownPitchRateValue,
            &s.NoseGearAirspeedValue,
            &s.NoseGearCenterlineValue,
            &s.LoadMainLeftValue,
            &s.LoadMainRightValue,
            &s.LoadNoseValue,
            &s.HacGroundtrackValue,
            &s.HacGlideslopeValue,
            &s.ApproachGroundtrackValue,
            &s.ApproachGlideslopeValue,
            &s.PreflareGlideslopeValue,
            &s.MainGearVerticalSpeedUnit,
            &s.MainGearAirspeedUnit,
            &s.MainGearGroundspeedUnit,
            &s.MainGearTouchdownzoneUnit,
            &s.MainGearCenterlineUnit,
            &s.NoseGearSlapdownPitchRateUnit,
            &s.NoseGearAirspeedUnit,
            &s.NoseGearCenterlineUnit,
            &s.LoadMainLeftUnit,
            &s.LoadMainRightUnit,
            &s.LoadNoseUnit,
            &s.HacGroundtrackUnit,
            &s.HacGlideslopeUnit};
}

// Fills the sheet's canvas, group, star and text handles, replacing what they held. The audio
// source and clips are not set up here.
engine::Object& BuildScoreCardCanvas(engine::World& world, ScoreSheet& sheet, const std::string& name) {
    engine::Object& card = world.CreateObject(name, &sheet.transform());
    sheet.Canvas = &card.AddComponent<engine::ui::Canvas>();
    sheet.canvasGroup = &card.AddComponent<engine::ui::CanvasGroup>();
    for (size_t i = 0; i < sheet.starRating.size(); ++i) {
        engine::Object& star = world.CreateObject("Star" + std::to_string(i), &card.transform());
        // SetStarRating looks for this image component when it lights a star; without it the star
        // would stay unlit.
        star.AddComponent<engine::ui::Image>();
        sheet.starRating[i] = &star;
    }
    sheet.activeStarSprite = engine::ui::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), "ActiveStar");
    for (ScoreSheet::TextRef* field : ScoreCardTextFields(sheet))
        *field = &world.CreateObject("Field", &card.transform()).AddComponent<engine::ui::Text>();
    // Hidden once everything is attached, so ScoreIsShowing is false until DisplayScore activates
    // the card.
    card.SetActive(false);
    return card;
}
