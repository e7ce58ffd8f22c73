#include "landing/PresetChooser.h"

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"
#include "flight/scenery/SceneryDescriptor.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/data/PersistentLandingSettings.h"

void PresetChooser::Start() {
    if (startImmediately) StartRoutine(QuickStart());
}

std::string PresetChooser::Check(const KORV::ApproachPreset& preset, const std::string& sceneryName) const {
    if (!preset.Scenery) return "unknown scenery \"" + sceneryName + "\"";
    const KORV::SceneryDescriptor* scenery = preset.Scenery->GetComponent<KORV::SceneryDescriptor>();
    if (!scenery) return "scenery \"" + sceneryName + "\" has no scenery descriptor";
    const int runways = static_cast<int>(scenery->Runways.size());
    if (preset.RunwayIndex < 0 || preset.RunwayIndex >= runways)
        return "runway index " + std::to_string(preset.RunwayIndex) + " is outside the " + std::to_string(runways) +
               " runways of \"" + sceneryName + "\"";
    return {};
}

engine::Routine PresetChooser::QuickStart() {
    OrbiterBehaviour* controller = orbiterBehaviour.get();
    if (!controller) {
        mError = "no scene controller";
        engine::Log::Error("PresetChooser: " + mError);
        co_return;
    }
    const auto& selection = VXA::Ground::PersistentLandingSettings::SelectionSettings;
    KORV::ApproachPreset preset;
    std::string sceneryName;
    if (selection) {
        controller->nextSceneIndex = selection->nextSceneIndex;
        sceneryName = selection->sceneryObject;
        preset.Scenery = engine::Templates::Find(world(), sceneryName);
        preset.RunwayIndex = selection->runwayIndex;
        preset.HacSide = selection->side;
        preset.HacTurnAngle = selection->turnAngle;
        preset.VisualizeApproachCorridor = selection->showCorridor;
        preset.FlightdeckPanelLayout = selection->cockpit;
        preset.Wind = selection->windParams ? selection->windParams : std::make_shared<KORV::WindParameters>();
        preset.AutoPilotConfig =
            selection->autoPilotConfig ? selection->autoPilotConfig : std::make_shared<KORV::AutoPilotConfiguration>();
    } else if (quickstartPreset) {
        preset = *quickstartPreset;
        sceneryName = preset.SceneryName();
        controller->nextSceneIndex = VXA::SceneLoaderBase::SceneIndex::MainMenu;
    } else {
        sceneryName = "(none)";
    }
    mError = Check(preset, sceneryName);
    if (!mError.empty()) {
        // Starting would leave the controller without a runway.
        engine::Log::Error("PresetChooser: the landing cannot start: " + mError);
        co_return;
    }
    controller->Preset = preset;
    controller->ShortApproach = shortApproach;
    co_await engine::NextFrame{};
    // The controller first: switching this object off ends this routine.
    controller->object().SetActive(true);
    object().SetActive(false);
}

void PresetChooser::OnDestroy() {
    if (OrbiterBehaviour* controller = orbiterBehaviour.get()) controller->Preset.Scenery = nullptr;
}

void PresetChooser::RemapReferences(const engine::RemapTable& table) {
    table.Remap(orbiterBehaviour);
    table.Remap(flightDeckCamera);
}
