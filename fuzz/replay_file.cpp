// libFuzzer harness: the landing replay file reader (gzip and JSON)
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include "landing/data/SerializableReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)SerializableReplay::DeserializeFromGZippedJson(std::span<const std::uint8_t>(data, size));
        (void)SerializableReplay::DeserializeFromJson(text);
    } catch (const std::exception&) {
        // A clear refusal is the expected answer to bad input.
    }
    return 0;
}
