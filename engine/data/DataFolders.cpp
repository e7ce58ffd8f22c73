/*
 * Chooses the application's folders from values set in code, then environment variables, then
 * built-in fallbacks. The set values live in one mutex-guarded object, where an empty path means
 * not set. The choice is not cached: it is made again on each call, so a changed variable takes
 * effect at once.
 */
#include "engine/data/DataFolders.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/DataError.h"

#ifndef SHUTTLE_SOURCE_DIR
#define SHUTTLE_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;

namespace engine {

namespace {

struct Settings {
    std::mutex mutex;
    fs::path persistent;
    fs::path assets;
};

Settings& State() {
    static Settings s;
    return s;
}

// A variable set to the empty string counts as unset. The value is copied because getenv's buffer
// may change when the environment does.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Normalising is purely textual: "/data/x/../y" becomes "/data/y" without looking at the disk or
// following links.
fs::path Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return (ec ? p : a).lexically_normal();
}

}  // namespace

fs::path DataFolders::PersistentDataPath() {
    fs::path folder;
    {
        // Held just for the copy, so the disk work below runs without the lock.
        std::lock_guard<std::mutex> lock(State().mutex);
        folder = State().persistent;
    }
    if (folder.empty()) {
        if (auto dir = Env("SHUTTLE_PERSISTENT_DIR")) {
            // A relative XDG_DATA_HOME is skipped and HOME is tried next.
            folder = *dir;
        } else if (auto xdg = Env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
            folder = fs::path(*xdg) / "shuttle";
        } else if (auto home = Env("HOME")) {
            folder = fs::path(*home) / ".local" / "share" / "shuttle";
        } else {
            throw DataError("no persistent data folder: set SHUTTLE_PERSISTENT_DIR, XDG_DATA_HOME or HOME");
        }
    }
    folder = Absolute(folder);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            // A failed creation is only logged; the caller still gets the path.
            Log::Error("Cannot create the persistent data folder " + folder.string() + ": " + ec.message());
        }
    }
    return folder;
}

void DataFolders::SetPersistentDataPath(const fs::path& folder) {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Made absolute now, so a later change of working directory does not move the folder.
    State().persistent = folder.empty() ? fs::path() : Absolute(folder);
}

fs::path DataFolders::AssetsRoot() {
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        if (!State().assets.empty()) return State().assets;
    }
    if (auto dir = Env("SHUTTLE_ASSETS_DIR")) return Absolute(*dir);
    return Absolute(fs::path(SHUTTLE_SOURCE_DIR) / "assets");
}

void DataFolders::SetAssetsRoot(const fs::path& folder) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().assets = folder.empty() ? fs::path() : Absolute(folder);
}

fs::path DataFolders::StreamingAssetsPath() { return AssetsRoot() / "streaming"; }

std::optional<fs::path> DataFolders::ExternalDataPath() {
    if (auto dir = Env("SHUTTLE_DATA_DIR")) return Absolute(*dir);
    return std::nullopt;
}

}  // namespace engine
