// A timeline as content: a duration and tracks, each track of a kind, bound to an object of the
// player's scene by path, with clips that start, last and carry their kind's data.
//
//     {"duration": 12.0,
//      "tracks": [{"kind": "activation", "object": "Rig/Flash", "clips": [{"start": 1.0, "duration": 2.0}]},
//                 {"kind": "transform", "object": "Camera", "muted": false,
//                  "clips": [{"start": 0.0, "duration": 4.0,
//                             "data": {"position": {"y": {"keys": [...]}}}}]}]}
//
// Times are seconds, finite and not negative. A timeline without "duration" lasts until its last
// clip ends. Kinds beyond the built-in "activation" and "transform" are registered by the code
// that owns them (RegisterTrackKind); an unknown kind, a negative time or a bad member fails the
// whole read, naming the file and the place.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/data/Json.h"
#include "engine/timeline/Playable.h"

namespace engine {

// What a clip plays. The default makes no node (the track's mixer does the work).
class PlayableAsset {
public:
    virtual ~PlayableAsset() = default;
    // `owner` is the player's object.
    virtual Playable CreatePlayable(PlayableGraph& graph, Object& owner) const;
};

struct TimelineClip {
    double start = 0.0;
    double duration = 0.0;
    // Text shown for the clip; a track may set it when its mixer is made.
    mutable std::string displayName;
    std::shared_ptr<PlayableAsset> asset;
    double end() const { return start + duration; }
};

// Whether `time` is inside the clip: in [start, end), and at the timeline's end also inside a
// clip of some length that reaches the end (so a held last frame keeps what it showed).
bool ClipContains(const TimelineClip& clip, double time, double timelineDuration);

class TrackAsset {
public:
    virtual ~TrackAsset() = default;

    const std::string& kind() const { return kind_; }
    // Path of the bound object in the player's scene; empty when the track binds none.
    const std::string& boundObject() const { return boundObject_; }
    bool muted() const { return muted_; }
    const std::vector<TimelineClip>& GetClips() const { return clips_; }

    // The track's mixer: by default a node without behaviour and one input per clip.
    virtual Playable CreateTrackMixer(PlayableGraph& graph, Object& owner, int inputCount) const;
    // Reads one clip's "data" member (nullptr when absent). By default a clip carries no data.
    virtual std::shared_ptr<PlayableAsset> ReadClipData(const Json* data, const JsonPath& path) const;
    // Reads the track's own members besides "kind", "object", "muted" and "clips" (none by default).
    virtual std::vector<std::string_view> ExtraMembers() const { return {}; }
    virtual void ReadExtra(const Json& track, const JsonPath& path) {
        (void)track;
        (void)path;
    }

    // For tracks built in code.
    void SetKind(std::string kind) { kind_ = std::move(kind); }
    void SetBoundObject(std::string path) { boundObject_ = std::move(path); }
    void SetMuted(bool muted) { muted_ = muted; }
    void AddClip(TimelineClip clip) { clips_.push_back(std::move(clip)); }

    // Reads the common members and the clips (used by the kind registry).
    void Read(const Json& track, const JsonPath& path);

private:
    std::string kind_;
    std::string boundObject_;
    bool muted_ = false;
    std::vector<TimelineClip> clips_;
};

class TimelineAsset {
public:
    double duration() const { return duration_; }
    const std::vector<std::unique_ptr<TrackAsset>>& GetTracks() const { return tracks_; }
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    void SetDuration(double seconds) { duration_ = seconds; }
    void AddTrack(std::unique_ptr<TrackAsset> track) { tracks_.push_back(std::move(track)); }

    // Throws JsonError naming `source` and the place.
    static std::shared_ptr<TimelineAsset> FromJson(const Json& j, std::string_view source = {});
    static std::shared_ptr<TimelineAsset> Parse(std::string_view text, std::string_view source = {});
    // Files above 16 MiB are refused.
    static std::shared_ptr<TimelineAsset> Load(const std::filesystem::path& file);
    static constexpr std::size_t kMaxFileSize = std::size_t{16} << 20;

private:
    friend void ShuttleJsonRead(JsonTag<TimelineAsset>, const Json&, TimelineAsset&, const JsonPath&);
    double duration_ = 0.0;
    std::vector<std::unique_ptr<TrackAsset>> tracks_;
};

// The JSON form, so that a timeline can be a member of a record or an asset loaded by name;
// it is read strictly wherever it sits.
void ShuttleJsonRead(JsonTag<TimelineAsset>, const Json& j, TimelineAsset& out, const JsonPath& path);

// Registers a kind of track made by `make` (a fresh track, then read by TrackAsset::Read).
// False when the kind is taken. "activation" and "transform" are built in.
bool RegisterTrackKind(std::string kind, std::function<std::unique_ptr<TrackAsset>()> make);
template <class T>
bool RegisterTrackKind(std::string kind) {
    return RegisterTrackKind(std::move(kind), [] { return std::make_unique<T>(); });
}
bool IsTrackKind(std::string_view kind);

// ---- built-in kinds ----

// The bound object is active exactly while the time is inside one of the clips.
class ActivationTrack : public TrackAsset {
public:
    Playable CreateTrackMixer(PlayableGraph& graph, Object& owner, int inputCount) const override;
};

// Curves of the clip's own time for the bound object's local position, Euler angles (degrees)
// and scale; an axis without a curve is left alone.
struct TransformCurves {
    std::array<std::shared_ptr<AnimationCurve>, 3> position;
    std::array<std::shared_ptr<AnimationCurve>, 3> euler;
    std::array<std::shared_ptr<AnimationCurve>, 3> scale;
};

class TransformClip : public PlayableAsset {
public:
    TransformCurves curves;
};

// Inside a clip the bound transform follows the clip's curves; between clips it holds the end
// of the last clip before the time; before the first clip it is left alone. Where clips overlap
// the later one in the list wins.
class TransformTrack : public TrackAsset {
public:
    Playable CreateTrackMixer(PlayableGraph& graph, Object& owner, int inputCount) const override;
    std::shared_ptr<PlayableAsset> ReadClipData(const Json* data, const JsonPath& path) const override;
};

}  // namespace engine
