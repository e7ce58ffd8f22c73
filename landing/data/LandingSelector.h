// The landing selector's records: the selection of one landing (site and runway, approach,
// weather, flying aids, automation), its cloud settings and location entries, the difficulty
// levels, and the selector's night rule.
//
// A selection is a shared record: the held settings, the landing scene and the selector refer
// to the same object (std::shared_ptr), and a selection built from an approach preset refers to
// that preset's own wind and automation records.
//
// The selector itself is the main menu's landing composer: one operation per menu control, each
// editing its own selection (and a few fields of the held one at once); when the menu scene goes
// away the selector's selection becomes the held selection. Its records, lifecycle and night rule
// are defined here; its menu operations, which reach the main-menu loader, in the landing library
// (landing/LandingSelectorMenu.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "flight/records/VehicleRecords.h"
#include "shell/SceneIndex.h"
#include "shell/Singleton.h"

namespace VXA::UI {
class MainMenuSceneLoader;
}

namespace engine {
class Object;
namespace ui {
class Image;
class Slider;
}  // namespace ui
}  // namespace engine

namespace VXA::Ground {

// Landing sites; their names form the saved-settings keys of played landings.
enum class LandingLocation : int { Kennedy = 0, Edwards = 1, WhiteSands = 2 };
enum class LandingTime : int { Day = 0, Night = 1 };

const char* ToString(LandingLocation location);
const char* ToString(LandingTime time);

class LandingSelector : public ZELT::Singleton<LandingSelector> {
public:
    enum class DifficultyLevel : int { Beginner = 0, Novice = 1, Intermediate = 2, Expert = 3, Extreme = 4 };

    class CloudSettings {
    public:
        CloudSettings() = default;

        float cloudLayerAltitude = 4500.0f;
        float cloudOpacity = 0.0f;
        // Created by the landing scene for day and night sceneries.
        engine::Handle<engine::Object> daySkyTemplate;
        engine::Handle<engine::Object> nightSkyTemplate;
    };

    // One selectable site and runway; the selector holds six (two per site).
    class LandingLocation {
    public:
        LandingLocation() = default;

        std::string name;
        std::string sceneryDay;
        std::string sceneryNight;
        std::string sceneryDayNeo;
        std::string sceneryNightNeo;
        int runwayIndex = 0;
    };

    class SelectionSettings {
    public:
        // Every field zero, false or empty.
        SelectionSettings() = default;

        // The selection of a story landing, from the approach-preset asset at `presetPath`
        // (an asset name under the assets root): scenery name, runway, side, turn angle, panel
        // layout and corridor flag copied; wind and automation the preset's own records;
        // difficulty Beginner; the next scene `nextScene`. When a selection is held, its next
        // scene becomes `nextScene` too. A missing or malformed asset throws engine::DataError
        // naming the path, and then nothing has changed.
        SelectionSettings(const std::string& presetPath, SceneLoaderBase::SceneIndex nextScene);

        engine::Handle<UI::MainMenuSceneLoader> _menu;  // set on the menu's record; nothing reads it
        std::string sceneryObject;
        int runwayIndex = 0;
        DifficultyLevel difficultyLevel = DifficultyLevel::Beginner;
        KORV::ApproachPreset::HAC_SIDE side = KORV::ApproachPreset::HAC_SIDE::LEFT;
        float turnAngle = 0.0f;  // degrees; 0 straight-in, 360 a full turn
        KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT cockpit = KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT::OLD;
        bool showCorridor = false;
        bool showHUD = false;
        std::shared_ptr<KORV::WindParameters> windParams;
        SceneLoaderBase::SceneIndex nextSceneIndex = SceneLoaderBase::SceneIndex::Start;
        int landingLocationIndex = 0;
        std::shared_ptr<CloudSettings> cloudSettings;
        bool cloudy = false;
        bool clear = false;
        bool nighttime = false;
        std::shared_ptr<KORV::AutoPilotConfiguration> autoPilotConfig;
    };

    // Night is an hour of day below 6 or above 18.
    static bool IsNightHour(int hourOfDay);

    // The menu's own selection before the editor's values: cloud settings, wind and automation
    // records of its own, FullAutoland off (the user flies), the main menu after the landing.
    static std::shared_ptr<SelectionSettings> MakeMenuSelection();

    // Evaluates the saved hour of day with the night rule and keeps the answer in nightTime.
    bool NightTime();
    // nightTime and the selection's nighttime = night; the current entry's day or night scenery
    // is picked again.
    void NightTime(bool night);

    // ---- menu operations (landing library) ----

    float Angle() const { return angle; }
    // Side RIGHT for 0 or more, else LEFT; turn angle the absolute value.
    void Angle(float value);
    // Angle = the image's fill amount (taken as degrees); nothing without an image.
    void TurnAngleSlider(engine::ui::Image* image);

    int LandingLocationIndex() const { return landingLocationIndex; }
    // Clamped to the entries; scenery by night or day, runway, and the location index of the
    // selector, the selection and the held selection. Without entries nothing changes.
    void LandingLocationIndex(int value);

    // Prints "Difficulty index is {level}"; 0..4 apply the preset of that level, any other level
    // changes nothing.
    void SetDifficulty(int level);
    // A random landing (location 0..4, Beginner, random approach and wind) loaded through the
    // main-menu loader at `buildIndex`; once per selector.
    void QuickFlight(int buildIndex);

    // The saved hour = the slider value truncated; then SetDayNight. Nothing without a slider.
    void TimeOfDaySettings(engine::ui::Slider* slider);
    // NightTime = hour up to 5 or above 18, from the saved hour.
    void SetDayNight();
    // The object is active exactly when it is night (respectively day).
    void ToggleNightText(engine::Object* text);
    void ToggleDayText(engine::Object* text);

    void CockpitLayout(int layout);
    void ShowCorridor(bool show);
    void ToggleGyro(bool on);
    void ToggleTwoDReplays(bool on);
    void FullAproach();
    void FinalApproach();
    // Each takes the slider's value; nothing without a slider.
    void Visibility(engine::ui::Slider* slider);
    void WindDirectionSettings(engine::ui::Slider* slider);
    void WindSpeedSettings(engine::ui::Slider* slider);
    void WindGustSettings(engine::ui::Slider* slider);
    void WindTurbulenceSettings(engine::ui::Slider* slider);
    // The toggles write the memory's value as it was, then invert the memory.
    void ToggleCloudy();
    void ToggleClear();
    void ToggleCorridor();
    void ToggleHUD();
    void ToggleSpeedbrake();
    void ToggleStabilityAugmentation();
    void ToggleWheelbrake();
    void SetStabilityAugemtation(bool on);
    void SetHUD(bool on);

    // Hands the selection over to the held settings after the single-component bookkeeping.
    void OnDestroy() override;

    std::shared_ptr<SelectionSettings> _currentSettings = MakeMenuSelection();
    std::vector<LandingLocation> possibleLandingSelections;
    bool nightTime = false;  // the answer of the last NightTime reading, or the last value written
    float angle = 0.0f;
    int landingLocationIndex = 0;
    bool usingGyro = true;
    bool TwoDReplays = true;
    bool isCorridorEnabled = false;
    bool isSpeedbrake = false;
    bool isCloudy = false;
    bool isClear = false;
    bool isStabilityAugmentation = false;
    bool isWheelbrake = false;
    bool isHudEnabled = false;
    bool isQuickPlayLoading = false;

private:
    void PickScenery();
};

}  // namespace VXA::Ground
