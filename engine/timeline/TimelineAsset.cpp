/*
 * Turns timeline JSON into tracks and clips, and supplies the mixers that apply the two built-in
 * kinds to their bound objects. Reading runs from Load through Parse and FromJson to
 * ShuttleJsonRead, where a shared registry maps each track's kind to a factory; the factory names
 * the track, and Read then fills it through the virtual ReadExtra and ReadClipData. A kind
 * therefore has to be registered before a timeline using it is read. During playback the
 * activation mixer decides from its input weights, while the transform mixer ignores them and
 * searches the track's clip list by time.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/data/CurveJson.h"
#include "engine/data/Files.h"
#include "engine/data/KindRegistry.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace engine {

namespace {

// Built on the first call, so registering from another file's static initializer works in any
// order, and the built-in names are taken before an outside kind can be added.
KindRegistry<TrackAsset>& Kinds() {
    static KindRegistry<TrackAsset> kinds = [] {
        KindRegistry<TrackAsset> k("track");
        auto add = [&k](std::string name, std::function<std::unique_ptr<TrackAsset>()> make) {
            k.Register(name, [name, make](const Json& j, const JsonPath& path) {
                std::unique_ptr<TrackAsset> track = make();
                // The kind is set before Read because ReadClipData puts it in its error message.
                track->SetKind(name);
                track->Read(j, path);
                return track;
            });
        };
        add("activation", [] { return std::make_unique<ActivationTrack>(); });
        add("transform", [] { return std::make_unique<TransformTrack>(); });
        return k;
    }();
    return kinds;
}

double ReadTime(const Json& object, const char* name, const JsonPath& path, const char* what) {
    double v = 0.0;
    ReadJsonMember(object, name, v, path);
    // Tested before the sign: NaN < 0 is false, so NaN would get past the negative check.
    if (!std::isfinite(v)) JsonFail(path.Member(name), std::string(what) + " must be finite");
    if (v < 0.0) JsonFail(path.Member(name), std::string("negative ") + what);
    return v;
}

void RequireObject(const Json& j, const JsonPath& path) {
    if (!j.is_object()) json_detail::FailType(path, "an object", j);
}

// Mixer of an activation track: the bound object is active while any input is weighted.
class ActivationMixer : public PlayableBehaviour {
public:
    // A track with no clips has no weighted input, so it switches its bound object off.
    void ProcessFrame(Playable playable, const FrameData&, Object* bound) override {
        if (bound == nullptr) return;
        bool active = false;
        for (int i = 0; i < playable.GetInputCount() && !active; ++i) active = playable.GetInputWeight(i) > 0.0f;
        // Writes only on a change, so a frame that keeps the state makes no SetActive call.
        if (bound->activeSelf() != active) bound->SetActive(active);
    }
};

// Starts from the current value so that axes without a curve keep it. `any` is only ever raised
// here, so the caller clears it before each channel.
void Apply(const std::array<std::shared_ptr<AnimationCurve>, 3>& curves, float t, Vector3 current, Vector3& out,
           bool& any) {
    out = current;
    float* axes[3] = {&out.x, &out.y, &out.z};
    for (int a = 0; a < 3; ++a) {
        if (curves[static_cast<size_t>(a)]) {
            *axes[a] = curves[static_cast<size_t>(a)]->Evaluate(t);
            any = true;
        }
    }
}

class TransformMixer : public PlayableBehaviour {
public:
    explicit TransformMixer(const TransformTrack* track) : track_(track) {}

    // Picks one clip and one time within it, then writes only the channels that have curves. With
    // clips at [2, 4) and [5, 6), time 4.5 is inside neither, so the first is chosen at local time
    // 2, its end.
    void ProcessFrame(Playable playable, const FrameData&, Object* bound) override {
        if (bound == nullptr) return;
        const double t = playable.GetTime();
        const double duration = playable.GetDuration();  // the timeline's
        const auto& clips = track_->GetClips();
        // The later clip containing the time, else the one that ended last before it.
        const TimelineClip* chosen = nullptr;
        double local = 0.0;
        for (const TimelineClip& c : clips) {
            // No break on a match: a later clip in the list overwrites an earlier one, which is
            // how overlaps are settled.
            if (ClipContains(c, t, duration)) {
                chosen = &c;
                // A time past the timeline's end can still count as inside, so the local time is
                // capped at the clip's length.
                local = std::min(t - c.start, c.duration);
            }
        }
        if (chosen == nullptr) {
            double bestEnd = -1.0;
            for (const TimelineClip& c : clips) {
                // On equal ends, >= lets the later clip in the list win. A clip of zero length is
                // never inside, but it qualifies here from its start on and so holds its single
                // pose.
                if (c.end() <= t && c.end() >= bestEnd) {
                    chosen = &c;
                    bestEnd = c.end();
                    local = c.duration;
                }
            }
        }
        if (chosen == nullptr) return;
        // Clips added in code may carry another asset type or none; the cast gives null for both
        // and the frame is left alone.
        const auto* clip = dynamic_cast<const TransformClip*>(chosen->asset.get());
        if (clip == nullptr) return;
        const float lt = static_cast<float>(local);
        Transform& tr = bound->transform();
        Vector3 v;
        bool any = false;
        Apply(clip->curves.position, lt, tr.localPosition(), v, any);
        // Skipping the write when no axis has a curve leaves the whole channel to whatever else
        // moves the object.
        if (any) tr.SetLocalPosition(v);
        any = false;
        Apply(clip->curves.euler, lt, tr.localEulerAngles(), v, any);
        if (any) tr.SetLocalEulerAngles(v);
        any = false;
        Apply(clip->curves.scale, lt, tr.localScale(), v, any);
        if (any) tr.SetLocalScale(v);
    }

private:
    // Not owned: the track belongs to the TimelineAsset, which must outlive the graph holding this
    // mixer.
    const TransformTrack* track_;
};

// Fills slots 0, 1, 2 from x, y, z, the order Apply expects. A missing channel or axis leaves its
// slot null, meaning not driven.
void ReadAxes(const Json& data, const char* name, std::array<std::shared_ptr<AnimationCurve>, 3>& out,
              const JsonPath& path) {
    const auto it = data.find(name);
    if (it == data.end()) return;
    const JsonPath at = path.Member(name);
    RequireObject(*it, at);
    json_detail::CheckMembers(*it, at, {"x", "y", "z"});
    const char* axes[3] = {"x", "y", "z"};
    for (size_t a = 0; a < 3; ++a) {
        const auto c = it->find(axes[a]);
        if (c == it->end()) continue;
        auto curve = std::make_shared<AnimationCurve>();
        ReadJsonAt(*c, *curve, at.Member(axes[a]));
        out[a] = std::move(curve);
    }
}

}  // namespace

Playable PlayableAsset::CreatePlayable(PlayableGraph& graph, Object& owner) const {
    (void)graph;
    (void)owner;
    return Playable::Null();
}

bool ClipContains(const TimelineClip& clip, double time, double timelineDuration) {
    if (time < clip.start) return false;
    if (time < clip.end()) return true;
    // Reached only once the time is at or past the clip's end. In an 8 s timeline, a clip from 6
    // to 8 is still inside at 8, while one from 1 to 2 is not.
    return clip.duration > 0.0 && time >= timelineDuration && clip.end() >= timelineDuration;
}

Playable TrackAsset::CreateTrackMixer(PlayableGraph& graph, Object& owner, int inputCount) const {
    (void)owner;
    return graph.Create(nullptr, inputCount);
}

std::shared_ptr<PlayableAsset> TrackAsset::ReadClipData(const Json* data, const JsonPath& path) const {
    // An empty object counts as no data; anything else, including a JSON null or an array, fails.
    if (data != nullptr && !(data->is_object() && data->empty())) {
        JsonFail(path, "a clip of a " + kind_ + " track carries no data");
    }
    return std::make_shared<PlayableAsset>();
}

// Appends to the clips already present, so it is meant for a fresh track. A failure throws partway
// and leaves the track half read.
void TrackAsset::Read(const Json& track, const JsonPath& path) {
    std::vector<std::string_view> known = {"kind", "object", "muted", "clips"};
    for (std::string_view extra : ExtraMembers()) known.push_back(extra);
    for (auto it = track.begin(); it != track.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            JsonFail(path.Member(it.key().c_str()), "unknown member");
    }
    ReadJsonMember(track, "object", boundObject_, path);
    ReadJsonMember(track, "muted", muted_, path);
    // Read before the clips, so a kind's ReadClipData can rely on the track's own members.
    ReadExtra(track, path);
    const auto clips = track.find("clips");
    if (clips == track.end()) return;
    const JsonPath cp = path.Member("clips");
    if (!clips->is_array()) json_detail::FailType(cp, "an array", *clips);
    for (size_t i = 0; i < clips->size(); ++i) {
        const Json& c = (*clips)[i];
        const JsonPath at = cp.Element(i);
        RequireObject(c, at);
        json_detail::CheckMembers(c, at, {"start", "duration", "displayName", "data"});
        TimelineClip clip;
        clip.start = ReadTime(c, "start", at, "start");
        clip.duration = ReadTime(c, "duration", at, "duration");
        // Two finite times can still add up to infinity, as 1e308 + 1e308 does.
        if (!std::isfinite(clip.end())) JsonFail(at, "the clip's end is out of range");
        ReadJsonMember(c, "displayName", clip.displayName, at);
        const auto data = c.find("data");
        clip.asset =
            data == c.end() ? ReadClipData(nullptr, at.Member("data")) : ReadClipData(&*data, at.Member("data"));
        clips_.push_back(std::move(clip));
    }
}

void ShuttleJsonRead(JsonTag<TimelineAsset>, const Json& j, TimelineAsset& out, const JsonPath& path) {
    const JsonPath root = path.Strictly();
    RequireObject(j, root);
    json_detail::CheckMembers(j, root, {"duration", "tracks"});
    // Filled aside and moved out last, so a failed read leaves `out` as it was.
    TimelineAsset asset;
    if (const auto tracks = j.find("tracks"); tracks != j.end())
        asset.tracks_ = Kinds().ReadList(*tracks, root.Member("tracks"));
    // Clips at 0 to 1 and 1 to 2 give 2.0; muted tracks count too, and no clips give 0. An
    // explicit duration is taken as written, even if clips run past it.
    double end = 0.0;
    for (const auto& t : asset.tracks_)
        for (const TimelineClip& c : t->GetClips()) end = std::max(end, c.end());
    asset.duration_ = j.contains("duration") ? ReadTime(j, "duration", root, "duration") : end;
    out = std::move(asset);
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const Json& j, std::string_view source) {
    JsonPath root;
    root.source = source;
    auto asset = std::make_shared<TimelineAsset>();
    ShuttleJsonRead(JsonTag<TimelineAsset>{}, j, *asset, root);
    return asset;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(std::string_view text, std::string_view source) {
    // The source goes to both steps, so syntax errors and content errors alike can name it.
    return FromJson(ParseJson(text, source), source);
}

std::shared_ptr<TimelineAsset> TimelineAsset::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    return Parse(ReadTextFile(file, kMaxFileSize), name);
}

bool RegisterTrackKind(std::string kind, std::function<std::unique_ptr<TrackAsset>()> make) {
    if (!make) return false;
    // Copied first because `kind` is moved from in the same call that builds the lambda.
    const std::string name = kind;
    return Kinds().Register(std::move(kind), [name, make](const Json& j, const JsonPath& path) {
        std::unique_ptr<TrackAsset> track = make();
        // A factory that returns null is found only when a track of its kind is read, and fails
        // that read.
        if (!track) JsonFail(path, "the " + name + " track could not be made");
        track->SetKind(name);
        track->Read(j, path);
        return track;
    });
}

bool IsTrackKind(std::string_view kind) { return Kinds().Has(kind); }

Playable ActivationTrack::CreateTrackMixer(PlayableGraph& graph, Object& owner, int inputCount) const {
    (void)owner;
    return graph.Create(std::make_unique<ActivationMixer>(), inputCount);
}

Playable TransformTrack::CreateTrackMixer(PlayableGraph& graph, Object& owner, int inputCount) const {
    (void)owner;
    return graph.Create(std::make_unique<TransformMixer>(this), inputCount);
}

// Without data the clip has no curves but can still be chosen by the mixer; it then writes nothing
// and hides an earlier clip it overlaps.
std::shared_ptr<PlayableAsset> TransformTrack::ReadClipData(const Json* data, const JsonPath& path) const {
    auto clip = std::make_shared<TransformClip>();
    if (data == nullptr) return clip;
    RequireObject(*data, path);
    json_detail::CheckMembers(*data, path, {"position", "euler", "scale"});
    ReadAxes(*data, "position", clip->curves.position, path);
    ReadAxes(*data, "euler", clip->curves.euler, path);
    ReadAxes(*data, "scale", clip->curves.scale, path);
    return clip;
}

}  // namespace engine
