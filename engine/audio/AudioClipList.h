// Clip lists: JSON assets that name a set of sounds, each with its WAV file
// (relative to the list's folder), the length of the silence that stands in
// when the file is absent, and the text spoken in it (narration lines).
//
//     {"Clips": [{"Name": "Intro", "File": "narration/Intro.wav", "Length": 4.5,
//                 "Text": "Welcome aboard."}]}
//
// A list is checked before any clip is made: an entry without a name, with a
// repeated name, with a length that is negative, not finite or above
// kMaxListedClipSeconds, or with a file name that leaves the list's folder is a
// load error naming the entry.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"

namespace engine {

struct AudioClipListEntry {
    std::string Name;
    std::string File;     // may be empty: the sound is silence
    float Length = 0.0f;  // seconds of the stand-in silence
    std::string Text;     // the spoken line, may be empty
};
struct AudioClipList {
    std::vector<AudioClipListEntry> Clips;
};
SHUTTLE_JSON_RECORD(AudioClipListEntry, Name, File, Length, Text)
SHUTTLE_JSON_RECORD(AudioClipList, Clips)

inline constexpr float kMaxListedClipSeconds = 3600.0f;

// The list's first fault, naming the entry ("Clips[3] \"H500\": the length -1
// is negative"), or the empty text when the list is sound. File names are
// checked against `folder` (no "..", not absolute, no link leading out).
std::string CheckAudioClipList(const AudioClipList& list, const std::filesystem::path& folder);

// What stands in for a sound whose file is absent or unreadable.
enum class ListedSilence {
    LengthOnly,  // a clip with a length and no samples
    Samples,     // silent samples, mono at silenceFrequency, that unload and load again
};

struct AudioClipListOptions {
    ListedSilence silence = ListedSilence::Samples;
    int silenceFrequency = 8000;
    // Mark the clips load-in-background (their data then loads on a worker).
    bool loadInBackground = false;
    // Load the sample data when the clip is made (false: the clip starts
    // unloaded and LoadAudioData reads it).
    bool preload = true;
};

// The clip of one entry, named after it: the WAV at folder / File when that
// exists and reads, else silence of the stated length. A file name that leaves
// the folder or a file that cannot be read is logged as a warning naming the
// entry, and silence stands in. nullptr only for a length that no clip can
// have (checked lists never have one).
std::shared_ptr<AudioClip> MakeListedClip(const AudioClipListEntry& entry, const std::filesystem::path& folder,
                                          const AudioClipListOptions& options = {});

// The clips of a loaded list, in list order, with their entries.
class AudioClipSet {
public:
    struct Item {
        AudioClipListEntry entry;
        std::shared_ptr<AudioClip> clip;
    };
    const std::vector<Item>& items() const { return items_; }
    int size() const { return static_cast<int>(items_.size()); }
    // nullptr when the list names no such sound.
    std::shared_ptr<AudioClip> Find(std::string_view name) const;
    // The spoken line of a sound; empty when not listed or without text.
    std::string_view Text(std::string_view name) const;
    // Sounds that play as stand-in silence (no file, or one that did not read).
    int silentCount() const { return silent_; }

    void Add(AudioClipListEntry entry, std::shared_ptr<AudioClip> clip, bool silent);

    // Starts loading the data of every clip that is unloaded (clips loading,
    // loaded or failed are left alone); unloads every loaded clip.
    void LoadAudioData() const;
    void UnloadAudioData() const;

private:
    std::vector<Item> items_;
    int silent_ = 0;
};

// Reads the list asset from the store, checks it, and makes its clips (sound
// files beside the asset). Throws DataError naming the asset (and the entry for
// a fault of the list); no clip is made then.
AudioClipSet LoadAudioClipList(std::string_view asset, const AudioClipListOptions& options = {},
                               AssetStore& store = AssetStore::Default());
// The same, with the error logged and nothing returned.
std::optional<AudioClipSet> TryLoadAudioClipList(std::string_view asset, const AudioClipListOptions& options = {},
                                                 AssetStore& store = AssetStore::Default());

}  // namespace engine
