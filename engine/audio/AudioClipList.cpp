/*
 * Turns a list of named sounds into audio clips, with silence standing in where a file gives none.
 * LoadAudioClipList drives the rest: it fetches the list from the store, has CheckAudioClipList
 * look for a fault, then passes the entries to MakeListedClip and collects the results in an
 * AudioClipSet. The check comes first so that a bad list throws before a clip exists. Clips are
 * shared, so loading or unloading through the set shows to their other holders too.
 */
#include "engine/audio/AudioClipList.h"

#include <charconv>
#include <cmath>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/Files.h"

namespace engine {

namespace {
std::string EntryName(size_t i, const AudioClipListEntry& e) {
    return "Clips[" + std::to_string(i) + "] \"" + e.Name + "\"";
}

// Fixed notation without a precision gives the shortest digits that read back as the same float,
// so -1.0f becomes -1 and 3600.0f becomes 3600. Even the smallest floats fit in 64 characters this
// way.
std::string LengthText(float v) {
    if (!std::isfinite(v)) return "not finite";
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr;
    return std::string(text, end);
}
}  // namespace

std::string CheckAudioClipList(const AudioClipList& list, const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (size_t i = 0; i < list.Clips.size(); ++i) {
        const AudioClipListEntry& e = list.Clips[i];
        const std::string where = EntryName(i, e);
        if (e.Name.empty()) return where + ": the entry has no name";
        if (!names.insert(e.Name).second) return where + ": the name is listed more than once";
        // Must precede the range tests: NaN compares false with everything, so it would pass both
        // of them.
        if (!std::isfinite(e.Length)) return where + ": the length is not finite";
        if (e.Length < 0.0f) return where + ": the length " + LengthText(e.Length) + " is negative";
        if (e.Length > kMaxListedClipSeconds) {
            return where + ": the length " + LengthText(e.Length) + " is more than " +
                   LengthText(kMaxListedClipSeconds) + " seconds";
        }
        if (!e.File.empty()) {
            try {
                // Called for its exception alone; MakeListedClip resolves the path again when it
                // opens the file.
                ResolveInside(folder, e.File);
            } catch (const std::exception& ex) {
                return where + ": the file is outside the assets folder (" + ex.what() + ")";
            }
        }
    }
    return {};
}

std::shared_ptr<AudioClip> MakeListedClip(const AudioClipListEntry& entry, const std::filesystem::path& folder,
                                          const AudioClipListOptions& options) {
    std::shared_ptr<AudioClip> clip;
    if (!entry.File.empty()) {
        try {
            const std::filesystem::path file = ResolveInside(folder, entry.File);
            // With an error_code a failed lookup counts as absent instead of throwing, so a
            // missing file leads to silence without a warning.
            std::error_code ec;
            if (std::filesystem::exists(file, ec)) {
                std::string error;
                // With both options set, LoadWav is told not to load, and the data is requested at
                // the end, once the clip carries its background mark. With preload alone the data
                // loads here.
                const bool background = options.loadInBackground && options.preload;
                clip = AudioClip::LoadWav(file, options.preload && !background, &error);
                if (!clip) Log::Warning("Clip list: \"" + entry.Name + "\": " + error + "; it plays as silence");
            }
        } catch (const std::exception& e) {
            Log::Warning("Clip list: \"" + entry.Name + "\": " + e.what() + "; it plays as silence");
        }
    }
    if (clip) {
        clip->SetName(entry.Name);
    } else if (options.silence == ListedSilence::LengthOnly) {
        return AudioClip::WithLength(entry.Name, static_cast<double>(entry.Length));
    } else {
        clip = AudioClip::Silent(entry.Name, static_cast<double>(entry.Length), 1, options.silenceFrequency);
        if (!clip) return nullptr;
        // Drops the silent samples so that the clip starts out like a WAV not yet loaded; with
        // preload and background both set, they are requested again below.
        if (!options.preload || options.loadInBackground) clip->UnloadAudioData();
    }
    clip->SetLoadInBackground(options.loadInBackground);
    if (options.preload && options.loadInBackground) clip->LoadAudioData();
    return clip;
}

std::shared_ptr<AudioClip> AudioClipSet::Find(std::string_view name) const {
    for (const Item& i : items_)
        if (i.entry.Name == name) return i.clip;
    return nullptr;
}

// The view points into the stored entry, so it lasts only while the set lives and no Add moves the
// items.
std::string_view AudioClipSet::Text(std::string_view name) const {
    for (const Item& i : items_)
        if (i.entry.Name == name) return i.entry.Text;
    return {};
}

void AudioClipSet::Add(AudioClipListEntry entry, std::shared_ptr<AudioClip> clip, bool silent) {
    items_.push_back({std::move(entry), std::move(clip)});
    if (silent) ++silent_;
}

void AudioClipSet::LoadAudioData() const {
    for (const Item& i : items_)
        if (i.clip && i.clip->loadState() == AudioDataLoadState::Unloaded) i.clip->LoadAudioData();
}

void AudioClipSet::UnloadAudioData() const {
    for (const Item& i : items_)
        if (i.clip && i.clip->loadState() == AudioDataLoadState::Loaded) i.clip->UnloadAudioData();
}

AudioClipSet LoadAudioClipList(std::string_view asset, const AudioClipListOptions& options, AssetStore& store) {
    const std::shared_ptr<const AudioClipList> list = store.Load<AudioClipList>(asset);
    const std::filesystem::path folder = store.Root() / std::filesystem::path(std::string(asset)).parent_path();
    if (const std::string fault = CheckAudioClipList(*list, folder); !fault.empty()) {
        throw DataError("clip list \"" + std::string(asset) + "\": " + fault);
    }
    AudioClipSet set;
    for (const AudioClipListEntry& e : list->Clips) {
        std::shared_ptr<AudioClip> clip = MakeListedClip(e, folder, options);
        if (!clip)
            throw DataError("clip list \"" + std::string(asset) + "\": no clip could be made for \"" + e.Name + "\"");
        const bool silent = clip->sourceFile().empty();
        set.Add(e, std::move(clip), silent);
    }
    return set;
}

std::optional<AudioClipSet> TryLoadAudioClipList(std::string_view asset, const AudioClipListOptions& options,
                                                 AssetStore& store) {
    try {
        return LoadAudioClipList(asset, options, store);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return std::nullopt;
    }
}

}  // namespace engine
