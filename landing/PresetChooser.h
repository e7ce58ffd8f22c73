// Decides how a landing scene starts. The quick start turns the held landing selection into an
// approach preset for the scene controller (or takes the quick-start preset when none is held)
// and activates the controller one frame later.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "flight/records/VehicleRecords.h"

namespace engine {
class Camera;
}

class OrbiterBehaviour;

class PresetChooser : public engine::Component {
public:
    static constexpr const char* kKEY = "__KORV_TMP_MissionPresetIndex";
    static constexpr float SELECTION_TIME = 0.5f;

    engine::Handle<OrbiterBehaviour> orbiterBehaviour;
    engine::Handle<engine::Camera> flightDeckCamera;
    std::vector<std::shared_ptr<KORV::ApproachPreset>> presets;
    bool startImmediately = false;
    std::shared_ptr<KORV::ApproachPreset> quickstartPreset;
    bool shortApproach = false;
    bool startWithReplay = false;
    std::string pathToReplayFile;

    // Why the last start was refused (empty when it was not).
    const std::string& error() const { return mError; }

    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Routine QuickStart();
    // The error naming the preset's problem, or empty when the controller can start with it.
    std::string Check(const KORV::ApproachPreset& preset, const std::string& sceneryName) const;

    std::string mError;
};
