// Decides how a landing scene starts. The quick start turns the held landing selection into an
// approach preset for the scene controller (or takes the quick-start preset when none is held)
// and activates the controller one frame later. A replay start plays a saved replay file (or the
// text of a replay asset) instead; a file that cannot be played is logged with its fault and the
// next start path is taken. Without either start the chooser is a picker: the D-pad (or the
// arrow keys) steps through a list of approach presets, the title text describes the picked one,
// and the space key starts the landing with it.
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
namespace ui {
class Text;
}
}  // namespace engine

class OrbiterBehaviour;

class PresetChooser : public engine::Component {
public:
    static constexpr const char* kKEY = "__KORV_TMP_MissionPresetIndex";
    static constexpr float SELECTION_TIME = 0.5f;

    // A preset of the picker's list with the name of its asset.
    struct PresetAsset {
        std::string name;
        std::shared_ptr<KORV::ApproachPreset> preset;
    };

    engine::Handle<engine::ui::Text> titleText;
    engine::Handle<OrbiterBehaviour> orbiterBehaviour;
    engine::Handle<engine::Camera> flightDeckCamera;
    std::vector<PresetAsset> presets;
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

    // Why the last start (or the picked preset) was refused (empty when it was not).
    const std::string& error() const { return mError; }

    // The picked preset's place in the list.
    int index() const { return mIndex; }
    // Picks preset v (the list wraps both ways), saves the index under kKEY, writes the title text
    // and hands the preset to the controller. A preset whose scenery or runway does not exist is
    // refused: the title text shows the fault and the controller keeps its preset. Nothing
    // happens when the list is empty.
    void index(int v);
    // The picker's description of a preset (TitleFormat).
    static std::string Title(const PresetAsset& entry);
    static constexpr const char* TitleFormat =
        "{0}\nFlightdeck:{1}\nRunway: {2}\nTime: {3}\n Approach: {4}\n Wind: {5} gust {6}";

    // Seconds since the last step through the list (scaled time).
    float selectionTimer = 0.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Routine QuickStart();
    bool ReplayStart();
    // The error naming the preset's problem, or empty when the controller can start with it.
    std::string Check(const KORV::ApproachPreset& preset, const std::string& sceneryName) const;

    void StartPicker();
    bool picking_ = false;
    int mIndex = 0;
    std::string mError;
};
