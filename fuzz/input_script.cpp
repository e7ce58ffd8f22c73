// libFuzzer harness: the pilot input script reader
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include "app/LandingOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const app::InputScript s = app::ParseInputScript(std::string(text));
        if (!s.steps.empty()) (void)s.At(s.steps.back().time);
    } catch (const std::exception&) {
        // A clear refusal is the expected answer to bad input.
    }
    return 0;
}
