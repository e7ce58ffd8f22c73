// libFuzzer harness: the atmosphere coefficient table reader
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include "flight/atmosphere/Nrlmsise00.h"
namespace {
// The input as a file, for readers that take a path.
std::filesystem::path AsFile(std::string_view text, const char* name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("shuttle-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::string error;
        (void)Nrlmsise00Coefficients::Load(AsFile(text, "coefficients.txt"), error);
    } catch (const std::exception&) {
        // A clear refusal is the expected answer to bad input.
    }
    return 0;
}
