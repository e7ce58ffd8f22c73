// A custom track kind that records what its clips' behaviours are told, as a tour's event
// clips would use it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/World.h"
#include "engine/timeline/PlayableDirector.h"

namespace timeline_test {

// Lines keep the order of events, while the counters answer how often. The one instance lasts for
// the whole process, so entries carry over between tests unless a test clears them.
struct Journal {
    std::vector<std::string> lines;
    int plays = 0;
    int pauses = 0;
    int playbackFrames = 0;
    int evaluateFrames = 0;
};

inline Journal& TheJournal() {
    // A static inside an inline function gives every source file that includes this header the
    // same journal, created on first use.
    static Journal j;
    return j;
}

// Raises nothing: counts and records what it is told. With `stopOnPlay` it stops its player.
class RecordingBehaviour : public engine::PlayableBehaviour {
public:
    std::string label;
    engine::PlayableDirector* stopOnPlay = nullptr;
    void OnBehaviourPlay(engine::Playable, const engine::FrameData& info) override {
        ++TheJournal().plays;
        // Produces lines such as "play intro f12 playback" for label "intro" on frame 12.
        TheJournal().lines.push_back(
            "play " + label + " f" + std::to_string(engine::Time::frameCount()) +
            (info.evaluationType == engine::EvaluationType::Playback ? " playback" : " evaluate"));
        // Stopping comes after the line is recorded, so the play entry precedes anything the stop
        // causes. It also runs the player's Stop from inside a callback of its own graph.
        if (stopOnPlay) stopOnPlay->Stop();
    }
    void OnBehaviourPause(engine::Playable, const engine::FrameData&) override {
        ++TheJournal().pauses;
        TheJournal().lines.push_back("pause " + label + " f" + std::to_string(engine::Time::frameCount()));
    }
    void ProcessFrame(engine::Playable, const engine::FrameData& info, engine::Object*) override {
        if (info.evaluationType == engine::EvaluationType::Playback)
            ++TheJournal().playbackFrames;
        else
            ++TheJournal().evaluateFrames;
    }
};

class RecordingClip : public engine::PlayableAsset {
public:
    std::string label;
    engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::Object& owner) const override {
        // Returns before the journal is touched, so a clip without a label leaves no "clip made"
        // line.
        if (label.empty()) return engine::Playable::Null();  // an empty playable, as with no event
        engine::Playable p = engine::ScriptPlayable<RecordingBehaviour>::Create(graph);
        auto* b = p.GetBehaviour<RecordingBehaviour>();
        b->label = label;
        // The owner is the object searched for the director, so stopOwner needs one on that same
        // object.
        b->stopOnPlay = stopOwner ? owner.GetComponent<engine::PlayableDirector>() : nullptr;
        TheJournal().lines.push_back("clip made for " + owner.name());
        return p;
    }
    bool stopOwner = false;
};

class RecordingTrack : public engine::TrackAsset {
public:
    // Mutable because CreateTrackMixer is const yet has to count its calls.
    mutable int mixers = 0;
    // Stays at -1 until a mixer is made, which tells that apart from a mixer with 0 inputs.
    mutable int lastInputCount = -1;
    engine::Playable CreateTrackMixer(engine::PlayableGraph& graph, engine::Object& owner,
                                      int inputCount) const override {
        ++mixers;
        lastInputCount = inputCount;
        for (const auto& clip : GetClips()) {
            // Clips of another class are skipped and keep their display name.
            if (auto* r = dynamic_cast<const RecordingClip*>(clip.asset.get())) clip.displayName = r->label;
        }
        TheJournal().lines.push_back("mixer made for " + owner.name());
        // The base class still builds the mixer, so recording does not change how the track plays.
        return TrackAsset::CreateTrackMixer(graph, owner, inputCount);
    }
    std::shared_ptr<engine::PlayableAsset> ReadClipData(const engine::Json* data,
                                                        const engine::JsonPath& path) const override {
        auto clip = std::make_shared<RecordingClip>();
        // The label stays empty here, so this clip later yields a null playable.
        if (data == nullptr) return clip;
        if (!data->is_object()) engine::JsonFail(path, "expected an object");
        engine::CheckJsonMembers(*data, path, {"label", "stopOwner"});
        engine::ReadJsonMember(*data, "label", clip->label, path);
        engine::ReadJsonMember(*data, "stopOwner", clip->stopOwner, path);
        return clip;
    }
};

// Call before parsing a timeline that uses the kind. The result is dropped, so a name already
// taken passes silently.
inline void RegisterKinds() { engine::RegisterTrackKind<RecordingTrack>("test.recording"); }

}  // namespace timeline_test
