/*
 * Creates landing selections, either from an approach preset or as the menu's starting record, and
 * decides from the hour whether it is night. When the selector is destroyed, its selection is
 * passed to PersistentLandingSettings.
 */
#include "landing/data/LandingSelector.h"

#include "engine/data/Assets.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/GlobalSettings.h"

namespace VXA::Ground {

const char* ToString(LandingLocation location) {
    switch (location) {
        case LandingLocation::Kennedy: return "Kennedy";
        case LandingLocation::Edwards: return "Edwards";
        case LandingLocation::WhiteSands: return "WhiteSands";
    }
    // Reached only by a value outside the enumerators, such as 3 cast to the type.
    return "?";
}

const char* ToString(LandingTime time) {
    switch (time) {
        case LandingTime::Day: return "Day";
        case LandingTime::Night: return "Night";
    }
    return "?";
}

LandingSelector::SelectionSettings::SelectionSettings(const std::string& presetPath,
                                                      SceneLoaderBase::SceneIndex nextScene) {
    // Loaded first: a missing or malformed asset throws before anything is changed.
    const std::shared_ptr<const KORV::ApproachPreset> preset =
        engine::AssetStore::Default().Load<KORV::ApproachPreset>(presetPath);

    sceneryObject = preset->SceneryName();
    runwayIndex = preset->RunwayIndex;
    side = preset->HacSide;
    turnAngle = preset->HacTurnAngle;
    cockpit = preset->FlightdeckPanelLayout;
    showCorridor = preset->VisualizeApproachCorridor;
    // Only the pointer is shared here, so a later edit through windParams changes the preset's
    // record too.
    windParams = preset->Wind;
    autoPilotConfig = preset->AutoPilotConfig;
    // Fields not assigned here keep their defaults; cloudSettings therefore stays null, unlike in
    // a selection from MakeMenuSelection.
    difficultyLevel = DifficultyLevel::Beginner;
    nextSceneIndex = nextScene;

    if (PersistentLandingSettings::SelectionSettings) {
        PersistentLandingSettings::SelectionSettings->nextSceneIndex = nextScene;
    }
}

// Both limits count as day: 6 and 18 give false, 5 and 19 give true.
bool LandingSelector::IsNightHour(int hourOfDay) { return hourOfDay < 6 || hourOfDay > 18; }

bool LandingSelector::NightTime() {
    nightTime = IsNightHour(Data::GlobalSettings::HourOfDay());
    return nightTime;
}

std::shared_ptr<LandingSelector::SelectionSettings> LandingSelector::MakeMenuSelection() {
    auto selection = std::make_shared<SelectionSettings>();
    // A default selection has null in these three pointers. Fresh records give the menu something
    // to edit and keep its edits out of any preset.
    selection->cloudSettings = std::make_shared<CloudSettings>();
    selection->windParams = std::make_shared<KORV::WindParameters>();
    selection->autoPilotConfig = std::make_shared<KORV::AutoPilotConfiguration>();
    selection->autoPilotConfig->FullAutoland = false;
    selection->nextSceneIndex = SceneLoaderBase::SceneIndex::MainMenu;
    return selection;
}

void LandingSelector::OnDestroy() {
    Singleton<LandingSelector>::OnDestroy();
    PersistentLandingSettings::SetLandingSettings(_currentSettings);
}

}  // namespace VXA::Ground
