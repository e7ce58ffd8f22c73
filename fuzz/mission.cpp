// libFuzzer harness: a mission file, read against the test mission's clip list and one picture.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClipList.h"
#include "engine/data/Assets.h"
#include "missions/data/OrbitalMissionVariables.h"

namespace {

struct Content {
    engine::AssetStore store{std::filesystem::path(SHUTTLE_SOURCE_DIR) / "assets"};
    engine::AudioClipSet clips = engine::LoadAudioClipList("missions/TestMissionClips", {}, store);
    std::map<std::string, std::shared_ptr<engine::ui::Sprite>, std::less<>> pictures{
        {"TestPicture", engine::ui::Sprite::Create(nullptr, "TestPicture")}};
    VXA::Data::MissionContent content{&clips, &pictures};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Content content;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)VXA::Data::ReadMission(text, "fuzz.json", content.content);
    } catch (const std::exception&) {
        // A clear refusal is the expected answer to bad input.
    }
    return 0;
}
