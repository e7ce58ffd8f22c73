// libFuzzer harness: the input trace reader
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include "engine/input/InputTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)engine::InputTimeline::ParseTrace(text, "fuzz");
    } catch (const std::exception&) {
        // A clear refusal is the expected answer to bad input.
    }
    return 0;
}
