// The saved-settings store: named ints and floats kept in a JSON file in the persistent data
// folder. Changes stay in memory until Save, which replaces the file atomically.
//
// File format: one JSON object, keys in sorted order, ints as JSON integers and floats as JSON
// numbers with a fraction or exponent (a non-finite float is null and reads back as NaN), e.g.
//     {"HourOfDay":7,"f_BaseRot":90.0,"s_ShowSubtitles":1}
//
// A file that cannot be read as such an object is logged as an error and renamed aside to
// "<file>.corrupt-<n>" (the first free n from 1); the store then starts empty. When the file
// cannot be moved aside, Save refuses to overwrite it.
//
// The store is used from the main thread.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SavedSettings {
public:
    // Name of the application's settings file in the persistent data folder.
    static constexpr const char* kFileName = "SavedSettings.json";

    // Reads the file when it exists.
    explicit SavedSettings(std::filesystem::path file);

    // The application's store: kFileName in DataFolders::PersistentDataPath(), opened on first use.
    static SavedSettings& Default();
    // Drops the application's store (unsaved changes are lost), so the next Default() reads the
    // file again from the persistent data folder of that moment. For tests and a changed folder.
    static void ResetDefault();

    // The value of an int setting, or defaultValue when there is none (or the key holds a float).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // The value of a float setting, or defaultValue when there is none (or the key holds an int).
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Writes every setting to the file atomically (temporary file, flush, rename). Returns false,
    // with the reason in the log, when the file could not be written; the old file is then intact.
    bool Save();

    const std::filesystem::path& File() const { return file_; }

private:
    void Load();

    std::filesystem::path file_;
    std::map<std::string, std::variant<int, float>, std::less<>> values_;
    bool writable_ = true;
};

}  // namespace engine
