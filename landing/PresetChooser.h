// Decides how a landing scene starts. The quick start turns the held landing selection into an
// approach preset for the scene controller (or takes the quick-start preset when none is held)
// and activates the controller one frame later. A replay start plays a saved replay file (or the
// text of a replay asset) instead; a file that cannot be played is logged with its fault and the
// next start path is taken.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "flight/records/VehicleRecords.h"
#include "landing/data/SerializableReplay.h"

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
    // The text of a replay asset; it wins over the file path.
    std::optional<std::string> replayTextAsset;
    // Replay files larger than this are not read.
    static constexpr std::size_t MaxReplayFileSize = SerializableReplay::MaxInflatedSize;

    // Reads a replay record from its text, or from a file: gzip when the path ends with ".gz",
    // else plain JSON. The record must name a known scenery template with that runway, and every
    // recorded pose must be finite. Returns nothing and sets `error` (naming the file and the
    // fault) when it cannot be played.
    std::optional<SerializableReplay> ReadReplay(const std::optional<std::string>& text,
                                                 const std::filesystem::path& file, std::string& error) const;

    // Why the last start was refused (empty when it was not).
    const std::string& error() const { return mError; }

    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Routine QuickStart();
    bool ReplayStart();
    // The error naming the preset's problem, or empty when the controller can start with it.
    std::string Check(const KORV::ApproachPreset& preset, const std::string& sceneryName) const;

    std::string mError;
};
