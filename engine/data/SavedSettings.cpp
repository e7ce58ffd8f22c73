/*
 * Keeps int and float settings in a map that is filled from a JSON file on construction and
 * written back by Save. Setters and DeleteKey change memory only. A file that cannot be read is
 * renamed aside so that a later Save cannot overwrite it; if the rename fails, writable_ is
 * cleared and Save refuses to write. Default() creates one shared store on first use.
 */
#include "engine/data/SavedSettings.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
std::unique_ptr<SavedSettings>& DefaultStore() {
    static std::unique_ptr<SavedSettings> store;
    return store;
}
}  // namespace

SavedSettings::SavedSettings(fs::path file) : file_(std::move(file)) { Load(); }

SavedSettings& SavedSettings::Default() {
    auto& store = DefaultStore();
    if (!store) store = std::make_unique<SavedSettings>(DataFolders::PersistentDataPath() / kFileName);
    return *store;
}

// References obtained from Default() dangle after this; the next Default() call reads the file
// again.
void SavedSettings::ResetDefault() { DefaultStore().reset(); }

void SavedSettings::Load() {
    std::error_code ec;
    // symlink_status does not follow links, so a link with a missing target still counts as
    // present. A missing file is no error: the store starts empty and stays writable.
    if (!fs::exists(fs::symlink_status(file_, ec))) return;

    std::string problem;
    try {
        // Settings are a few numbers: a file beyond 1 MiB is not ours.
        const Json doc = ParseJson(ReadTextFile(file_, std::size_t{1} << 20), file_.string());
        if (!doc.is_object()) throw DataError("the file does not hold a JSON object");
        // Filled separately, so a bad entry halfway through leaves values_ untouched.
        decltype(values_) loaded;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const Json& v = it.value();
            if (v.is_number_integer()) {
                // The JSON form picks the stored type: 3 becomes an int, 3.0 a float and null a
                // float NaN. An integer outside int, such as 3000000000, throws and makes the
                // whole file count as unreadable.
                loaded[it.key()] = FromJson<int>(v, it.key());
            } else if (v.is_number_float() || v.is_null()) {
                loaded[it.key()] = FromJson<float>(v, it.key());
            } else {
                throw DataError("setting \"" + it.key() + "\" is a " + v.type_name() + ", not a number");
            }
        }
        values_ = std::move(loaded);
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }

    // Keep the unreadable file for whoever wants to look at it; never drop it.
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        // Names already taken are skipped, since a rename may replace an existing file: with
        // ".corrupt-1" present, this one becomes ".corrupt-2".
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(file_, aside, ec);
        if (!ec) {
            Log::Error("Saved settings " + file_.string() + " cannot be read (" + problem + "); kept as " +
                       aside.string() + ", starting with no settings");
            return;
        }
        // A failed rename is not retried under another number; ec keeps its reason for the message
        // below.
        break;
    }
    writable_ = false;
    Log::Error("Saved settings " + file_.string() + " cannot be read (" + problem + ") and cannot be moved aside (" +
               ec.message() + "); settings will not be saved over it");
}

int SavedSettings::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // No conversion between types: after SetInt("volume", 1), GetFloat("volume", 0.5f) returns
    // 0.5.
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float SavedSettings::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

// Replaces the stored type as well as the value, so a key holds either an int or a float.
void SavedSettings::SetInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }

void SavedSettings::SetFloat(std::string_view key, float value) { values_.insert_or_assign(std::string(key), value); }

bool SavedSettings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SavedSettings::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

bool SavedSettings::Save() {
    if (!writable_) {
        Log::Error("Saved settings not written: " + file_.string() + " could not be read and is kept as it is");
        return false;
    }
    Json doc = Json::object();
    for (const auto& [key, value] : values_) {
        // ToJson keeps the types apart in the text, int 1 as "1" and float 1 as "1.0", which Load
        // relies on.
        doc[key] = std::visit([](auto v) { return ToJson(v); }, value);
    }
    try {
        // The whole text exists before the file is touched, so a key that is not valid UTF-8 fails
        // here and the old file stays.
        std::string text = DumpJson(doc);
        text += '\n';
        if (file_.has_parent_path()) {
            std::error_code ec;
            // The error code is not examined; the write below shows whether the folder is usable.
            fs::create_directories(file_.parent_path(), ec);
        }
        WriteFileAtomically(file_, text);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Saved settings not written: ") + e.what());
        return false;
    }
}

}  // namespace engine
