// The landing selector's menu operations: each edits the menu's own selection; the location
// index, cloudy and clear also reach the held selection at once, and the flying-aid flags the
// holder's statics. The rest reaches the held settings when the selector is destroyed.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "landing/data/LandingSelector.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/GlobalSettings.h"
#include "shell/interaction/SceneLoader.h"

namespace VXA::Ground {

namespace {

using Selection = LandingSelector::SelectionSettings;
using Difficulty = LandingSelector::DifficultyLevel;

// One row of settings per difficulty. The angle field is used twice, as the approach's turn angle
// and as the wind direction.
struct DifficultyPreset {
    Difficulty level;
    bool showCorridor;
    float turnAngleAndDirection;
    float speed;
    float gust;
    float turbulence;
    bool armChute;
    bool armGear;
    bool deployGear;
    bool jettisonChute;
    bool wheelbrakes;
    bool speedbrake;
};

// SetDifficulty uses the menu's level number as the index into this table, so the order of the
// rows matters: 0 is Beginner and 4 is Extreme.
constexpr DifficultyPreset kDifficultyPresets[] = {
    {Difficulty::Beginner, true, 0.0f, 0.0f, 0.0f, 0.0f, true, false, false, false, true, true},
    {Difficulty::Novice, true, 90.0f, 3.0f, 3.0f, 0.2f, true, false, false, false, true, true},
    {Difficulty::Intermediate, true, 180.0f, 7.5f, 5.0f, 0.5f, true, false, false, false, true, true},
    {Difficulty::Expert, true, 300.0f, 10.0f, 8.0f, 0.8f, false, false, false, false, true, true},
    {Difficulty::Extreme, false, 360.0f, 15.0f, 10.0f, 1.0f, true, false, false, true, false, false},
};

// Can be null when no selection is held, so callers test it before writing.
Selection* Held() { return PersistentLandingSettings::SelectionSettings.get(); }

// The menu's wind and automation records, made when an editor left them out.
KORV::WindParameters& Wind(Selection& s) {
    // Created on first use, so callers can write through the reference without a null test.
    if (!s.windParams) s.windParams = std::make_shared<KORV::WindParameters>();
    return *s.windParams;
}
KORV::AutoPilotConfiguration& Automation(Selection& s) {
    if (!s.autoPilotConfig) {
        // Full autoland is switched off explicitly in a new record, whatever the record's own
        // default is.
        s.autoPilotConfig = std::make_shared<KORV::AutoPilotConfiguration>();
        s.autoPilotConfig->FullAutoland = false;
    }
    return *s.autoPilotConfig;
}

// The toggles' pattern: the field gets the memory as it was, then the memory flips.
void WriteThenInvert(bool& field, bool& memory) {
    // The memory holds the value that the next call will write. Starting from true, the first call
    // writes true and leaves false, and the second writes false and leaves true.
    field = memory;
    memory = !memory;
}

}  // namespace

void LandingSelector::NightTime(bool night) {
    // The flag must be set before PickScenery, which reads it to choose between the day and night
    // scenery.
    nightTime = night;
    _currentSettings->nighttime = night;
    PickScenery();
}

void LandingSelector::PickScenery() {
    if (possibleLandingSelections.empty()) return;
    const int last = static_cast<int>(possibleLandingSelections.size()) - 1;
    // The stored index is clamped for this lookup and is not itself changed: with three entries,
    // an index of 7 reads entry 2.
    const LandingLocation& entry =
        possibleLandingSelections[static_cast<size_t>(std::clamp(landingLocationIndex, 0, last))];
    _currentSettings->sceneryObject = nightTime ? entry.sceneryNight : entry.sceneryDay;
}

// Splits a signed angle into a side and a size: -90 becomes LEFT with a turn angle of 90, while
// the member keeps -90. Zero counts as RIGHT.
void LandingSelector::Angle(float value) {
    _currentSettings->side =
        value >= 0.0f ? KORV::ApproachPreset::HAC_SIDE::RIGHT : KORV::ApproachPreset::HAC_SIDE::LEFT;
    _currentSettings->turnAngle = std::fabs(value);
    angle = value;
}

void LandingSelector::TurnAngleSlider(engine::ui::Image* image) {
    if (image != nullptr) Angle(image->fillAmount());
}

void LandingSelector::LandingLocationIndex(int value) {
    // An empty list has no entry to clamp to: nothing changes.
    if (possibleLandingSelections.empty()) return;
    // Out-of-range values move to the nearest entry instead of being refused: with four entries, 9
    // becomes 3 and -1 becomes 0. The clamped index is what gets stored, in the menu and in the
    // held selection.
    const int index = std::clamp(value, 0, static_cast<int>(possibleLandingSelections.size()) - 1);
    const LandingLocation& entry = possibleLandingSelections[static_cast<size_t>(index)];
    _currentSettings->sceneryObject = nightTime ? entry.sceneryNight : entry.sceneryDay;
    _currentSettings->runwayIndex = entry.runwayIndex;
    landingLocationIndex = index;
    _currentSettings->landingLocationIndex = index;
    if (Selection* held = Held()) held->landingLocationIndex = index;
}

void LandingSelector::SetDifficulty(int level) {
    // Logged before the range check, so a refused level shows up in the log as well.
    engine::Log::Message("Difficulty index is " + std::to_string(level));
    // A level outside the table leaves the selection as it was.
    if (level < 0 || level >= static_cast<int>(std::size(kDifficultyPresets))) return;
    const DifficultyPreset& p = kDifficultyPresets[static_cast<size_t>(level)];
    Selection& s = *_currentSettings;
    s.difficultyLevel = p.level;
    s.showCorridor = p.showCorridor;
    // Level 1, for example, sets a turn angle and wind direction of 90, speed 3, gust 3 and
    // turbulence 0.2.
    s.turnAngle = p.turnAngleAndDirection;
    KORV::WindParameters& wind = Wind(s);
    wind.Direction = p.turnAngleAndDirection;
    wind.Speed = p.speed;
    wind.Gust = p.gust;
    wind.Turbulence = p.turbulence;
    KORV::AutoPilotConfiguration& automation = Automation(s);
    automation.ArmChute = p.armChute;
    automation.ArmGear = p.armGear;
    automation.DeployGear = p.deployGear;
    automation.JettisonChute = p.jettisonChute;
    automation.Wheelbrakes = p.wheelbrakes;
    automation.Speedbrake = p.speedbrake;
}

void LandingSelector::QuickFlight(int buildIndex) {
    engine::World* world = engine::World::CurrentOrNull();
    UI::MainMenuSceneLoader* loader = world ? world->FindObjectOfType<UI::MainMenuSceneLoader>() : nullptr;
    // The loader is checked before anything is changed, so a failed start leaves the selection and
    // the loading flag untouched and can be tried again.
    if (loader == nullptr) {
        engine::Log::Warning("LandingSelector: no main-menu scene loader, the quick flight was not started");
        return;
    }
    // A second press during loading must not draw new random values or request the scene again.
    if (isQuickPlayLoading) return;
    isQuickPlayLoading = true;

    // The draw does not depend on the list's length, because LandingLocationIndex clamps it: with
    // three entries, a draw of 4 selects entry 2.
    LandingLocationIndex(engine::Random::Range(0, 5));
    Selection& s = *_currentSettings;
    s.difficultyLevel = DifficultyLevel::Beginner;
    s.turnAngle = static_cast<float>(engine::Random::Range(0, 360));
    KORV::WindParameters& wind = Wind(s);
    // Drawn separately from the turn angle, unlike in the presets, where the two are equal.
    wind.Direction = static_cast<float>(engine::Random::Range(0, 360));
    wind.Speed = engine::Random::Range(0.0f, 15.0f);
    wind.Gust = engine::Random::Range(0.0f, 10.0f);
    wind.Turbulence = engine::Random::Range(0.0f, 1.0f);

    // Loading comes last so that the selection is complete before the scene change begins.
    loader->LoadSceneByIndex(buildIndex);
}

void LandingSelector::TimeOfDaySettings(engine::ui::Slider* slider) {
    if (slider == nullptr) return;
    const float value = slider->value();
    // NaN would pass through the clamp, and converting it to int is undefined, so non-finite
    // values are dropped first.
    if (!std::isfinite(value)) return;
    // The clamp keeps the value within what a 32-bit int can hold; it does not limit it to the
    // hours of a day. Truncation drops the fraction, so 18.9 is saved as 18.
    Data::GlobalSettings::SetHourOfDay(static_cast<int>(std::trunc(std::clamp(value, -1.0e9f, 1.0e9f))));
    SetDayNight();
}

void LandingSelector::SetDayNight() {
    // Reads the saved hour back, so this can also be called without a slider to bring day and
    // night in line with the settings.
    const int hour = Data::GlobalSettings::HourOfDay();
    // Hours 6 to 18 are day, both ends included; 5 and 19 are already night.
    NightTime(hour <= 5 || hour > 18);
}

// The night and day texts use opposite conditions. SetDayNight calls neither method, so the texts
// change when the menu calls these.
void LandingSelector::ToggleNightText(engine::Object* text) {
    if (text != nullptr) text->SetActive(NightTime());
}

void LandingSelector::ToggleDayText(engine::Object* text) {
    if (text != nullptr) text->SetActive(!NightTime());
}

void LandingSelector::CockpitLayout(int layout) {
    // Any non-zero layout selects MODERN, negative numbers included.
    _currentSettings->cockpit = layout != 0 ? KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT::MODERN
                                            : KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT::OLD;
}

void LandingSelector::ShowCorridor(bool show) {
    _currentSettings->showCorridor = show;
    // The static holds the opposite sense, so showing the corridor stores false here.
    PersistentLandingSettings::glideslopedisabled = !show;
}

void LandingSelector::ToggleGyro(bool on) {
    usingGyro = on;
    // Written to the static at once, so readers of the held settings need not wait for the
    // selector to be destroyed.
    PersistentLandingSettings::usingGyro = on;
}

void LandingSelector::ToggleTwoDReplays(bool on) {
    TwoDReplays = on;
    PersistentLandingSettings::twoDReplays = on;
}

void LandingSelector::FullAproach() { _currentSettings->turnAngle = 360.0f; }

void LandingSelector::FinalApproach() { _currentSettings->turnAngle = 0.0f; }

void LandingSelector::Visibility(engine::ui::Slider* slider) {
    if (slider == nullptr) return;
    // The cloud record may be absent, so it is created before the opacity is written; the slider's
    // value is stored as it is, without a range check.
    if (!_currentSettings->cloudSettings) _currentSettings->cloudSettings = std::make_shared<CloudSettings>();
    _currentSettings->cloudSettings->cloudOpacity = slider->value();
}

void LandingSelector::WindDirectionSettings(engine::ui::Slider* slider) {
    // The null test comes first, so a missing slider does not create a wind record either. The
    // three wind setters below work the same way.
    if (slider != nullptr) Wind(*_currentSettings).Direction = slider->value();
}

void LandingSelector::WindSpeedSettings(engine::ui::Slider* slider) {
    if (slider != nullptr) Wind(*_currentSettings).Speed = slider->value();
}

void LandingSelector::WindGustSettings(engine::ui::Slider* slider) {
    if (slider != nullptr) Wind(*_currentSettings).Gust = slider->value();
}

void LandingSelector::WindTurbulenceSettings(engine::ui::Slider* slider) {
    if (slider != nullptr) Wind(*_currentSettings).Turbulence = slider->value();
}

void LandingSelector::ToggleCloudy() {
    // Flips the memory first and then writes it, the reverse of WriteThenInvert: from false, the
    // first call sets cloudy and unsets clear.
    isCloudy = !isCloudy;
    _currentSettings->cloudy = isCloudy;
    _currentSettings->clear = !isCloudy;
    // The pair is copied together so that the held selection gets both values from the same
    // toggle.
    if (Selection* held = Held()) {
        held->cloudy = _currentSettings->cloudy;
        held->clear = _currentSettings->clear;
    }
}

void LandingSelector::ToggleClear() {
    isClear = !isClear;
    _currentSettings->clear = isClear;
    _currentSettings->cloudy = !isClear;
    if (Selection* held = Held()) {
        held->cloudy = _currentSettings->cloudy;
        held->clear = _currentSettings->clear;
    }
}

void LandingSelector::ToggleCorridor() { WriteThenInvert(_currentSettings->showCorridor, isCorridorEnabled); }

void LandingSelector::ToggleHUD() { WriteThenInvert(_currentSettings->showHUD, isHudEnabled); }

void LandingSelector::ToggleSpeedbrake() { WriteThenInvert(Automation(*_currentSettings).Speedbrake, isSpeedbrake); }

void LandingSelector::ToggleStabilityAugmentation() {
    // Automation creates the record if needed, so the reference passed on always has a field
    // behind it.
    WriteThenInvert(Automation(*_currentSettings).StabilityAugmentation, isStabilityAugmentation);
}

void LandingSelector::ToggleWheelbrake() { WriteThenInvert(Automation(*_currentSettings).Wheelbrakes, isWheelbrake); }

void LandingSelector::SetStabilityAugemtation(bool on) {
    // Sets an explicit value in three places: the toggle's memory, the menu's automation record
    // and the held static.
    isStabilityAugmentation = on;
    Automation(*_currentSettings).StabilityAugmentation = on;
    PersistentLandingSettings::stabilityAugmentation = on;
}

void LandingSelector::SetHUD(bool on) {
    isHudEnabled = on;
    _currentSettings->showHUD = on;
}

}  // namespace VXA::Ground
