// Shared helpers of the catalogue tests: the sample catalogue and scratch folders.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>

#include "exploration/CSVReader.h"
#include "exploration/IngestHYG.h"
#include "exploration/persistHYG.h"

namespace catalogue_test {

// The path comes from the build's source folder, so it holds even while a test has changed the
// working folder or the assets root.
inline std::filesystem::path SampleFolder() {
    return std::filesystem::path(SHUTTLE_SOURCE_DIR) / "assets/exploration/catalogue";
}

inline ZELT::SpaceVis::persistHYG Sample() {
    using namespace ZELT::SpaceVis;
    // Both files are read and merged anew on each call, so a test that needs the sample repeatedly
    // should keep the result.
    return IngestHYG::Ingest(CSVReader::ReadFile(SampleFolder() / "hygdata.csv"),
                             CSVReader::ReadFile(SampleFolder() / "hygdata_labelsUnicode.csv"), false);
}

// A fresh folder, removed at the end of the test.
class ScratchFolder {
public:
    ScratchFolder() {
        // The counter separates folders within a process and the process id separates test
        // processes running side by side.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("catalogue-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace catalogue_test
