// The fuzzer's input as a file, for readers that take a path: written under a folder of this
// process's own in the temporary folder, sub-folders of the name made on the way.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

inline std::filesystem::path AsFile(std::string_view text, const std::string& name) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("shuttle-fuzz-" + std::to_string(::getpid())) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
}
