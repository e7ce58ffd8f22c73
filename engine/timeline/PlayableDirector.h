// The timeline player: a component that plays a TimelineAsset on scaled game time.
//
// The time advances once per frame, in a frame-start service, so every reader in a frame sees
// the same time. Playback frames notify a clip's behaviour to play on the first playback frame
// inside the clip; Evaluate (scrubbing) only processes the frame, so it never plays a clip, and
// a clip jumped over by setting the time is never inside on a frame and does not play. Pause and
// a time scale of 0 hold the time. At the end, wrap mode None stops the player (time 0, graph
// gone) and Hold keeps evaluating the last frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/World.h"
#include "engine/timeline/Playable.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

enum class DirectorWrapMode { Hold = 0, None = 2 };

class PlayableDirector : public Component {
public:
    PlayableDirector() = default;
    // A copy takes the settings (asset, play on awake, wrap mode), none of the playback state.
    PlayableDirector(const PlayableDirector& other);
    ~PlayableDirector() override;

    // Changing the asset stops the player.
    void SetPlayableAsset(std::shared_ptr<const TimelineAsset> asset);
    const std::shared_ptr<const TimelineAsset>& playableAsset() const { return asset_; }

    bool playOnAwake = true;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

    // Builds the graph when there is none and plays from the current time.
    void Play();
    void Pause();
    // Plays on after Pause (nothing when the player is stopped).
    void Resume();
    // Pauses the playing behaviours, destroys the graph and sets the time to 0.
    void Stop();
    // Processes the frame at the current time as an evaluation (building the graph if needed).
    void Evaluate();

    double time() const { return time_; }
    // Clamped to 0..duration; a non-finite time is refused with a warning. While playing, the
    // next frame shows exactly this time.
    void SetTime(double seconds);
    double duration() const { return asset_ ? asset_->duration() : 0.0; }
    PlayState state() const { return state_; }
    const PlayableGraph& playableGraph() const { return graph_; }
    bool graphValid() const { return graph_.IsValid(); }

    // The nodes made for a track and its clips (null when the track is muted or not built).
    Playable GetTrackMixer(int track) const;
    Playable GetClipPlayable(int track, int clip) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct TrackRun {
        const TrackAsset* track = nullptr;
        Handle<Object> bound;
        bool hasBinding = false;
        bool skip = false;  // muted, or its bound object is missing
        Playable mixer;
        std::vector<Playable> clips;
    };
    void Tick();
    void Build();
    void DestroyGraph(const FrameData& info);
    void EvaluateAt(EvaluationType type, float deltaTime);

    std::shared_ptr<const TimelineAsset> asset_;
    PlayableGraph graph_;
    std::vector<TrackRun> runs_;
    std::vector<bool> warned_;  // per track: the missing bound object was reported
    double time_ = 0.0;
    PlayState state_ = PlayState::Paused;
    bool fresh_ = false;  // the next frame shows the current time without advancing
    bool seek_ = false;   // the time was set since the last frame
    bool evaluating_ = false;
    bool stopRequested_ = false;  // Stop called by a behaviour during an evaluation
    World::ServiceId service_ = 0;
};

}  // namespace engine
