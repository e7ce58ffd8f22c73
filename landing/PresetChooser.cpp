/*
 * Gets a landing under way by filling the scene controller's Preset and then switching the
 * controller's object on. Start tries the replay first, then the quick start, and falls back to
 * the picker, which Update drives until the space key is pressed. All three paths pass their
 * preset through Check, which refuses a missing scenery or a runway index out of range. The reason
 * for a refusal is held in mError, which also blocks the space key in the picker. The controller
 * must have its preset before it is activated, and the code keeps that order on each path.
 */
#include "landing/PresetChooser.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/SavedSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Text.h"
#include "flight/scenery/SceneryDescriptor.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/data/PersistentLandingSettings.h"
#include "orbiter/OrbiterImplementation.h"

void PresetChooser::Start() {
    // ReplayStart is called only when the flag is set and there is a source to read. When it
    // returns false, control falls through to the next start path.
    if (startWithReplay && (!pathToReplayFile.empty() || replayTextAsset) && ReplayStart()) return;
    if (startImmediately) {
        StartRoutine(QuickStart());
        return;
    }
    StartPicker();
}

void PresetChooser::StartPicker() {
    picking_ = true;
    // The controller is switched off while the user picks; Update switches it on again once a
    // preset has been accepted.
    if (OrbiterBehaviour* controller = orbiterBehaviour.get()) controller->object().SetActive(false);
    // The saved index may come from a longer list. The setter brings it into range: a saved 7 with
    // 5 presets selects 0.
    index(engine::SavedSettings::Default().GetInt(kKEY, 0));
    if (engine::Camera* camera = flightDeckCamera.get()) camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
}

// Dereferences entry.preset without a test, so the caller must pass an entry that has one; index()
// calls this only after its own null test and Check.
std::string PresetChooser::Title(const PresetAsset& entry) {
    const KORV::ApproachPreset& preset = *entry.preset;
    const auto* scenery = preset.Scenery ? preset.Scenery->GetComponent<KORV::SceneryDescriptor>() : nullptr;
    std::string runway;
    // The range is tested here as well because this method is public and may be called on a preset
    // that Check has not seen. The runway name stays empty when there is no such runway.
    if (scenery && preset.RunwayIndex >= 0 && preset.RunwayIndex < static_cast<int>(scenery->Runways.size()))
        if (const engine::Transform* t = scenery->Runways[static_cast<size_t>(preset.RunwayIndex)].get())
            runway = t->object().name();
    const bool night = scenery && scenery->TimeOfDay == KORV::SceneryDescriptor::TIME_OF_DAY::NIGHT;
    const bool modern = preset.FlightdeckPanelLayout == KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT::MODERN;
    // A turn angle above zero gives the angle and the side, such as 180 and LEFT; zero or less
    // means a straight approach and reads "final".
    const std::string approach =
        preset.HacTurnAngle > 0.0f
            ? engine::Format("{0} {1}", preset.HacTurnAngle,
                             preset.HacSide == KORV::ApproachPreset::HAC_SIDE::LEFT ? "LEFT" : "RIGHT")
            : std::string("final");
    // A preset without wind is described with default-constructed wind parameters.
    const KORV::WindParameters wind = preset.Wind ? *preset.Wind : KORV::WindParameters{};
    return engine::Format(TitleFormat, entry.name, modern ? "MODERN" : "OLD", runway, night ? "NIGHT" : "DAY", approach,
                          wind.Speed, wind.Gust);
}

void PresetChooser::index(int v) {
    if (presets.empty()) return;
    const int count = static_cast<int>(presets.size());
    // The list wraps by one end only, not by remainder: with 5 presets, -1 becomes 4, while 5 and
    // 7 both become 0.
    if (v < 0) v = count - 1;
    if (v >= count) v = 0;
    mIndex = v;
    engine::SavedSettings& saved = engine::SavedSettings::Default();
    // Saved before the preset is checked, so a refused entry is remembered too. mIndex has also
    // moved on to it, which lets the user step past a broken entry.
    saved.SetInt(kKEY, v);
    saved.Save();
    const PresetAsset& entry = presets[static_cast<size_t>(v)];
    engine::ui::Text* title = titleText.get();
    if (!entry.preset) {
        mError = "preset \"" + entry.name + "\" is missing";
    } else {
        mError = Check(*entry.preset, entry.preset->SceneryName());
        if (!mError.empty()) mError = "preset \"" + entry.name + "\": " + mError;
    }
    if (!mError.empty()) {
        // The controller keeps the last sound preset: this one would leave it without a runway.
        engine::Log::Error("PresetChooser: " + mError);
        if (title) title->SetText(mError);
        return;
    }
    if (title) title->SetText(Title(entry));
    // The controller receives a copy of the preset, so OnDestroy can clear the controller's
    // Scenery without touching the entry in the list.
    if (OrbiterBehaviour* controller = orbiterBehaviour.get()) controller->Preset = *entry.preset;
}

void PresetChooser::Update() {
    // Only StartPicker sets this flag, so the replay and quick-start paths never react to these
    // keys.
    if (!picking_) return;
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    // After a step the selection is locked until more than SELECTION_TIME has passed. A held D-pad
    // therefore moves about twice a second instead of once per frame, and an arrow key pressed
    // during the lock is ignored.
    if (selectionTimer <= SELECTION_TIME) {
        selectionTimer += engine::Time::deltaTime();
    } else if (input) {
        const float dpad = input->GetAxis("DPad_Y");
        if (input->GetKeyDown(engine::KeyCode::UpArrow) || dpad > 0.5f) {
            index(mIndex - 1);
            selectionTimer = 0.0f;
        } else if (input->GetKeyDown(engine::KeyCode::DownArrow) || dpad < -0.5f) {
            index(mIndex + 1);
            selectionTimer = 0.0f;
        }
    }
    // Tested outside the timer, so the space key works even while stepping is locked.
    if (!input || !input->GetKeyDown(engine::KeyCode::Space)) return;
    OrbiterBehaviour* controller = orbiterBehaviour.get();
    // A refused preset leaves its reason in mError. The picker then stays open, and picking a
    // valid preset clears the error.
    if (!mError.empty() || !controller) {
        engine::Log::Error("PresetChooser: the landing cannot start: " +
                           (mError.empty() ? "no scene controller" : mError));
        return;
    }
    picking_ = false;
    object().SetActive(false);
    controller->object().SetActive(true);
    if (engine::Camera* camera = flightDeckCamera.get()) camera->SetClearFlags(engine::CameraClearFlags::Depth);
}

// Applies its tests in order and stops at the first failure: reading and parsing, then scenery and
// runway, then at least one frame, then finite poses. The preset built here serves only the check;
// the caller builds its own from the returned record.
std::optional<SerializableReplay> PresetChooser::ReadReplay(const std::optional<std::string>& text,
                                                            const std::filesystem::path& file,
                                                            std::string& error) const {
    const std::string source = text ? std::string("the replay text asset") : "replay file " + file.string();
    SerializableReplay record;
    // Standard exceptions from reading or parsing become error text here, so a damaged file leads
    // to the next start path instead of ending Start.
    try {
        if (text) {
            record = SerializableReplay::DeserializeFromJson(*text);
        } else if (file.extension() == ".gz") {
            // Only the last extension counts and its case matters: "run.json.gz" is unpacked,
            // while "run.GZ" is read as plain JSON.
            record = SerializableReplay::DeserializeFromGZippedJson(engine::ReadFileBytes(file, MaxReplayFileSize));
        } else {
            record = SerializableReplay::DeserializeFromJson(engine::ReadTextFile(file, MaxReplayFileSize));
        }
    } catch (const std::exception& e) {
        error = source + ": " + e.what();
        return std::nullopt;
    }
    KORV::ApproachPreset preset;
    preset.SetData(record.approachData);
    if (std::string fault = Check(preset, record.approachData.SceneryName); !fault.empty()) {
        error = source + ": " + fault;
        return std::nullopt;
    }
    if (record.replayData.empty()) {
        error = source + ": no recorded frames";
        return std::nullopt;
    }
    auto finite = [](const engine::Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    // One NaN or infinite value in a frame's time, position or rotation rejects the whole
    // recording. The message gives the zero-based number of the first such frame.
    for (size_t i = 0; i < record.replayData.size(); ++i) {
        const auto& c = record.replayData[i].vehicleConfig;
        const engine::Quaternion& q = c.VehicleRotation;
        if (!std::isfinite(record.replayData[i].time) || !finite(c.VehiclePosition) || !std::isfinite(q.x) ||
            !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
            error = source + ": frame " + std::to_string(i) + " has a pose that is not finite";
            return std::nullopt;
        }
    }
    return record;
}

bool PresetChooser::ReplayStart() {
    OrbiterBehaviour* controller = orbiterBehaviour.get();
    if (!controller) {
        mError = "no scene controller";
        engine::Log::Error("PresetChooser: " + mError);
        return false;
    }
    std::optional<SerializableReplay> record = ReadReplay(replayTextAsset, pathToReplayFile, mError);
    if (!record) {
        engine::Log::Error("PresetChooser: the replay cannot start: " + mError);
        return false;
    }
    mError.clear();
    object().SetActive(false);
    KORV::ApproachPreset preset;
    preset.SetData(record->approachData);
    // The preset and the replay flag are set before the controller's object is activated, so code
    // that runs on activation already sees them.
    controller->Preset = preset;
    // A replay is not a landing of its own: it adds nothing to the best scores.
    controller->startedFromReplay = true;
    controller->object().SetActive(true);
    // The frames are moved, not copied, out of the record. That is possible because the approach
    // data was read earlier and the record is not used again.
    if (auto* orbiter = controller->object().GetComponent<KORV::OrbiterImplementation>())
        orbiter->InitWithReplay(record->replayMetadata, std::move(record->replayData));
    return true;
}

// The name only serves the message; the decision rests on preset.Scenery and the runway index. An
// empty result means the preset is accepted.
std::string PresetChooser::Check(const KORV::ApproachPreset& preset, const std::string& sceneryName) const {
    if (!preset.Scenery) return "unknown scenery \"" + sceneryName + "\"";
    const KORV::SceneryDescriptor* scenery = preset.Scenery->GetComponent<KORV::SceneryDescriptor>();
    if (!scenery) return "scenery \"" + sceneryName + "\" has no scenery descriptor";
    // Converted to int so that a negative index compares correctly. With 2 runways, 0 and 1 pass;
    // with none, every index is refused.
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
    // A held selection wins over quickstartPreset, which is used only when there is no selection.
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
        // Missing wind or autopilot settings are replaced by default objects, so the preset built
        // from a selection carries non-null pointers for both.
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
    table.Remap(titleText);
    table.Remap(orbiterBehaviour);
    table.Remap(flightDeckCamera);
}
