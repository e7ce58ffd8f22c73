// The folders the application reads and writes.
//
// - Persistent data folder: where saved settings, best scores and replays are written.
//   The first of: the folder set with SetPersistentDataPath (a command-line option), the
//   environment variable SHUTTLE_PERSISTENT_DIR (tests), $XDG_DATA_HOME/shuttle (when
//   XDG_DATA_HOME is an absolute path), $HOME/.local/share/shuttle. It is created when first
//   asked for.
// - Assets root: the content shipped with the application (assets/ of the source tree, or the
//   folder named by SHUTTLE_ASSETS_DIR, or the one set with SetAssetsRoot).
// - Streaming-assets folder: assets/streaming under the assets root, files read as they are.
// - External data folder: published data sets not stored with the application, named by the
//   environment variable SHUTTLE_DATA_DIR; absent when that is not set.
//
// Relative settings are made absolute against the working directory. File names that come from
// outside are joined to these folders with ResolveInside (Files.h).
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

class DataFolders {
public:
    // Throws DataError when no folder can be chosen (no option, no variables, no HOME).
    static std::filesystem::path PersistentDataPath();
    // An empty path removes the setting.
    static void SetPersistentDataPath(const std::filesystem::path& folder);

    static std::filesystem::path AssetsRoot();
    static void SetAssetsRoot(const std::filesystem::path& folder);

    static std::filesystem::path StreamingAssetsPath();

    static std::optional<std::filesystem::path> ExternalDataPath();
};

}  // namespace engine
