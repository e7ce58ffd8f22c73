// libFuzzer harness: the audio clip list
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include "engine/audio/AudioClipList.h"
#include "engine/data/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)engine::FromJson<engine::AudioClipList>(engine::ParseJson(text, "fuzz"), "fuzz");
    } catch (const std::exception&) {
        // A clear refusal is the expected answer to bad input.
    }
    return 0;
}
