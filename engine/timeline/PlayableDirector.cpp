/*
 * Plays a timeline asset by moving a clock once per frame and telling clip behaviours when they
 * are entered, processed and left. Play builds the graph if needed and marks the player as
 * playing; the service registered in OnEnable then calls Tick, which advances the time and passes
 * on to EvaluateAt, the walk that Evaluate shares. Behaviours can call back into the player during
 * that walk, so a Stop made there only leaves a request, and the graph is destroyed once the walk
 * has ended.
 */
#include "engine/timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/events/PersistentEvent.h"
#include "engine/runtime/Time.h"

namespace engine {

// Copies the settings and shares the asset, but not the graph, the time or the playing state, so a
// copy builds nodes of its own.
PlayableDirector::PlayableDirector(const PlayableDirector& other)
    : Component(other),
      playOnAwake(other.playOnAwake),
      extrapolationMode(other.extrapolationMode),
      asset_(other.asset_) {}

PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::SetPlayableAsset(std::shared_ptr<const TimelineAsset> asset) {
    if (asset == asset_) return;
    // Stopping before the asset is replaced lets the old clips get their pause, and drops runs_,
    // which holds plain pointers to the old asset's tracks.
    Stop();
    asset_ = std::move(asset);
    warned_.clear();
}

void PlayableDirector::OnEnable() {
    service_ = world().AddService(LoopPhase::FrameStart, [this] { Tick(); });
    if (playOnAwake && asset_ && state_ != PlayState::Playing) Play();
}

// Only the ticking ends. State, time and graph stay, so a player disabled while playing carries on
// from the same time when enabled again.
void PlayableDirector::OnDisable() {
    if (service_ != 0) world().RemoveService(service_);
    service_ = 0;
}

void PlayableDirector::OnDestroy() { Stop(); }

void PlayableDirector::Play() {
    if (!asset_) {
        Log::Warning(name() + ": the timeline player has no timeline to play");
        return;
    }
    if (!graph_.IsValid()) Build();
    if (state_ == PlayState::Playing) return;
    state_ = PlayState::Playing;
    // Makes the next tick evaluate the current time without adding a delta, so playback from 0
    // shows time 0 first.
    fresh_ = true;
}

void PlayableDirector::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
    // Pause and Stop both leave the state at Paused; a graph that still exists is what tells a
    // paused player from a stopped one.
    if (state_ == PlayState::Paused && graph_.IsValid()) {
        state_ = PlayState::Playing;
        fresh_ = true;
    }
}

void PlayableDirector::Stop() {
    FrameData info;
    info.deltaTime = 0.0f;
    info.evaluationType = EvaluationType::Playback;
    info.effectivePlayState = PlayState::Paused;
    state_ = PlayState::Paused;
    time_ = 0.0;
    fresh_ = false;
    if (evaluating_) {
        // A behaviour stopped the player: the graph goes once the evaluation unwinds.
        stopRequested_ = true;
        return;
    }
    DestroyGraph(info);
}

void PlayableDirector::DestroyGraph(const FrameData& info) {
    if (!graph_.IsValid()) {
        runs_.clear();
        return;
    }
    // Set during the pause callbacks as well, so a Stop called from one of them returns early and
    // does not enter this loop again.
    evaluating_ = true;
    for (const TrackRun& run : runs_) {
        for (const Playable& p : run.clips) {
            if (!graph_.IsPlaying(p)) continue;
            graph_.SetPlaying(p, false);
            FrameData pause = info;
            pause.weight = 0.0f;
            if (PlayableBehaviour* b = p.behaviour()) b->OnBehaviourPause(p, pause);
        }
    }
    evaluating_ = false;
    stopRequested_ = false;
    runs_.clear();
    graph_.Destroy();
}

void PlayableDirector::SetTime(double seconds) {
    // A NaN has to be refused here, because std::clamp would not bring it into range.
    if (!std::isfinite(seconds)) {
        Log::Warning(name() + ": the timeline player refused a time that is not finite");
        return;
    }
    // With a duration of 10, a request for 12 becomes 10 and one for -1 becomes 0. Nothing is
    // evaluated yet; the next evaluation reports the jump as seekOccurred.
    time_ = std::clamp(seconds, 0.0, duration());
    seek_ = true;
    fresh_ = true;
}

// Evaluates the current time without advancing it. Clips entered this way are processed but not
// told to play, while a playing clip that has been left is still told to pause.
void PlayableDirector::Evaluate() {
    if (!asset_) return;
    if (evaluating_) {
        Log::Warning(name() + ": the timeline player cannot evaluate while it evaluates");
        return;
    }
    if (!graph_.IsValid()) Build();
    EvaluateAt(EvaluationType::Evaluate, 0.0f);
}

Playable PlayableDirector::GetTrackMixer(int track) const {
    if (track < 0 || track >= static_cast<int>(runs_.size())) return {};
    return runs_[static_cast<size_t>(track)].mixer;
}

Playable PlayableDirector::GetClipPlayable(int track, int clip) const {
    if (track < 0 || track >= static_cast<int>(runs_.size())) return {};
    const auto& clips = runs_[static_cast<size_t>(track)].clips;
    if (clip < 0 || clip >= static_cast<int>(clips.size())) return {};
    return clips[static_cast<size_t>(clip)];
}

// Makes one run per track and, unless the track is skipped, one clip entry per clip, so that
// indices match those of the asset. EvaluateAt and the getters rely on that.
void PlayableDirector::Build() {
    runs_.clear();
    graph_.Destroy();
    const auto& tracks = asset_->GetTracks();
    // Resizing keeps the flags already set, so a missing object is reported once per asset and not
    // on every rebuild.
    warned_.resize(tracks.size(), false);
    runs_.resize(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TrackAsset& track = *tracks[i];
        TrackRun& run = runs_[i];
        run.track = &track;
        if (track.muted()) {
            run.skip = true;
            continue;
        }
        if (!track.boundObject().empty()) {
            Object* bound = FindInScene(world(), object().scene(), track.boundObject());
            if (bound == nullptr) {
                run.skip = true;
                if (!warned_[i]) {
                    warned_[i] = true;
                    Log::Warning(name() + ": timeline track " + std::to_string(i) + " (" + track.kind() +
                                 ") is muted: no object \"" + track.boundObject() + "\"");
                }
                continue;
            }
            run.bound = bound;
            run.hasBinding = true;
        }
        const auto& clips = track.GetClips();
        run.mixer = track.CreateTrackMixer(graph_, object(), static_cast<int>(clips.size()));
        graph_.SetDuration(run.mixer, asset_->duration());
        run.clips.reserve(clips.size());
        for (size_t c = 0; c < clips.size(); ++c) {
            Playable p = clips[c].asset ? clips[c].asset->CreatePlayable(graph_, object()) : Playable{};
            if (p.IsValid()) {
                graph_.SetDuration(p, clips[c].duration);
                graph_.Connect(p, run.mixer, static_cast<int>(c));
            }
            // Added even when null, to keep later clips at their own index.
            run.clips.push_back(p);
        }
    }
    // An asset whose tracks made no node still counts as built.
    if (!graph_.IsValid()) graph_.Create();
}

void PlayableDirector::Tick() {
    if (state_ != PlayState::Playing || !asset_) return;
    if (!graph_.IsValid()) Build();
    float dt = 0.0f;
    if (!fresh_) {
        dt = Time::deltaTime();
        time_ += static_cast<double>(dt);
    }
    fresh_ = false;
    // With a duration of 10, a time of 9.99 plus a delta of 0.02 gives 10.01. Mode None then stops
    // without evaluating that frame; otherwise the time is set back to 10 and evaluated there on
    // every tick.
    if (time_ >= duration()) {
        if (extrapolationMode == DirectorWrapMode::None) {
            Stop();
            return;
        }
        time_ = duration();
    }
    EvaluateAt(EvaluationType::Playback, dt);
}

void PlayableDirector::EvaluateAt(EvaluationType type, float deltaTime) {
    // A behaviour may change the asset meanwhile: the tracks being walked stay alive.
    const std::shared_ptr<const TimelineAsset> keep = asset_;
    // Read once, so a behaviour that calls SetTime changes the next evaluation and not the rest of
    // this one.
    const double t = time_;
    const double end = keep->duration();
    FrameData base;
    base.deltaTime = deltaTime;
    base.evaluationType = type;
    base.effectivePlayState = state_;
    base.seekOccurred = seek_;
    // Cleared before any behaviour runs, so a seek made by one of them is still reported next
    // time.
    seek_ = false;
    evaluating_ = true;
    for (TrackRun& run : runs_) {
        if (run.skip) continue;
        Object* bound = run.hasBinding ? run.bound.get() : nullptr;
        if (run.hasBinding && bound == nullptr) continue;  // destroyed since the graph was built
        const auto& clips = run.track->GetClips();
        graph_.SetTime(run.mixer, t);
        for (size_t c = 0; c < clips.size() && !stopRequested_; ++c) {
            const bool inside = ClipContains(clips[c], t, end);
            graph_.SetInputWeight(run.mixer, static_cast<int>(c), inside ? 1.0f : 0.0f);
            const Playable p = run.clips[c];
            if (!p.IsValid()) continue;
            // For a clip that starts at 2 and lasts 3, time 4 gives 2, time 1 gives 0 and time 9
            // gives 3.
            graph_.SetTime(p, std::clamp(t - clips[c].start, 0.0, clips[c].duration));
            PlayableBehaviour* b = p.behaviour();
            FrameData info = base;
            info.weight = inside ? 1.0f : 0.0f;
            const bool playing = graph_.IsPlaying(p);
            if (inside && !playing && type == EvaluationType::Playback) {
                graph_.SetPlaying(p, true);
                if (b) b->OnBehaviourPlay(p, info);
            } else if (!inside && playing) {
                graph_.SetPlaying(p, false);
                if (b) b->OnBehaviourPause(p, info);
            }
            // Checked again because the play callback just above may have stopped the player.
            if (inside && b && !stopRequested_) b->ProcessFrame(p, info, bound);
        }
        if (stopRequested_) break;
        // The mixer comes after its clips, so it finds their weights and times already set for
        // this frame.
        if (PlayableBehaviour* m = run.mixer.behaviour()) m->ProcessFrame(run.mixer, base, bound);
        if (stopRequested_) break;
    }
    evaluating_ = false;
    // Carries out the Stop put off during the walk; clips still playing get their pause from
    // DestroyGraph.
    if (stopRequested_) {
        FrameData info = base;
        info.effectivePlayState = PlayState::Paused;
        DestroyGraph(info);
    }
}

}  // namespace engine
