// libFuzzer harness: the saved settings store
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>
#include "engine/data/SavedSettings.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = AsFile(text, "settings.json");
    try {
        engine::SavedSettings settings(file);
    } catch (const std::exception&) {
        // A clear refusal is the expected answer to bad input.
    }
    // The store moves an unreadable file aside as "<file>.corrupt-<n>". Those are dropped after
    // each input, so that every run finds the first name free and the folder stays small.
    std::error_code ec;
    const std::string aside = file.filename().string() + ".corrupt-";
    std::vector<std::filesystem::path> moved;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
        if (entry.path().filename().string().starts_with(aside)) moved.push_back(entry.path());
    for (const auto& p : moved) std::filesystem::remove(p, ec);
    return 0;
}
