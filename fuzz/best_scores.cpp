// libFuzzer harness: the best scores file
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include "fuzz/FuzzFile.h"
#include "landing/data/BestScoreData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::filesystem::path file = AsFile(text, "scores/BestScoresJSON.json");
        (void)BestScoreData::ReadBestScores(file.parent_path());
    } catch (const std::exception&) {
        // A clear refusal is the expected answer to bad input.
    }
    return 0;
}
