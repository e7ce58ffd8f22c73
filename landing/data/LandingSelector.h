// The landing selector's records: the selection of one landing (site and runway, approach,
// weather, flying aids, automation), its cloud settings and location entries, the difficulty
// levels, and the selector's night rule.
//
// A selection is a shared record: the held settings, the landing scene and the selector refer
// to the same object (std::shared_ptr), and a selection built from an approach preset refers to
// that preset's own wind and automation records.
//
// The menu operations of the selector build on this class; what is here is what the scene flow
// and the landing scene need of it.
#pragma once

#include <memory>
#include <string>

#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "flight/VehicleRecords.h"
#include "shell/SceneIndex.h"
#include "shell/Singleton.h"

namespace VXA::UI {
class MainMenuSceneLoader;
}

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

    // Evaluates the saved hour of day with the night rule and keeps the answer in nightTime.
    bool NightTime();

    bool nightTime = false;  // the answer of the last NightTime reading
};

}  // namespace VXA::Ground
