// The graph a timeline player builds when it starts: one mixer node per track with one input
// per clip, each node optionally carrying a behaviour that the player notifies.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Object;
class PlayableGraph;

// Whether a frame is timeline playback or an evaluation asked for by code (scrubbing).
enum class EvaluationType { Evaluate, Playback };

enum class PlayState { Paused, Playing };

// What a behaviour is told about the frame being processed.
struct FrameData {
    // Scaled seconds the timeline advanced this frame (0 for an evaluation or a held frame).
    float deltaTime = 0.0f;
    // The node's weight in its mixer: 1 inside its clip, else 0.
    float weight = 1.0f;
    EvaluationType evaluationType = EvaluationType::Playback;
    PlayState effectivePlayState = PlayState::Playing;
    // The time was set by code since the last frame.
    bool seekOccurred = false;
};

// A weak reference to a node of a graph: null, or valid until the graph is destroyed.
class Playable {
public:
    Playable() = default;
    static Playable Null() { return {}; }

    bool IsNull() const { return graph_ == nullptr; }
    // Not null and its graph has not been destroyed since.
    bool IsValid() const;
    PlayableGraph* graph() const { return IsValid() ? graph_ : nullptr; }

    int GetInputCount() const;
    Playable GetInput(int index) const;
    float GetInputWeight(int index) const;
    // The node's local time and length: the timeline's time and duration for a track's mixer,
    // the time into the clip (0 to its duration) and the clip's duration for a clip's node.
    double GetTime() const;
    double GetDuration() const;

    class PlayableBehaviour* behaviour() const;
    template <class T>
    T* GetBehaviour() const {
        return dynamic_cast<T*>(behaviour());
    }

    bool operator==(const Playable& o) const = default;

private:
    friend class PlayableGraph;
    Playable(PlayableGraph* graph, int index, uint64_t generation)
        : graph_(graph), index_(index), generation_(generation) {}
    PlayableGraph* graph_ = nullptr;
    int index_ = -1;
    uint64_t generation_ = 0;
};

// The hooks of a node. Play is told on the first playback frame inside the node's clip (never
// by an evaluation), pause when the clip is left or the player stops; ProcessFrame runs on every
// frame and evaluation inside the clip (for a mixer: every one), with `playerData` the track's
// bound object (nullptr when the track binds none).
class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    virtual void OnBehaviourPlay(Playable playable, const FrameData& info) {
        (void)playable;
        (void)info;
    }
    virtual void OnBehaviourPause(Playable playable, const FrameData& info) {
        (void)playable;
        (void)info;
    }
    virtual void ProcessFrame(Playable playable, const FrameData& info, Object* playerData) {
        (void)playable;
        (void)info;
        (void)playerData;
    }
};

class PlayableGraph {
public:
    PlayableGraph() = default;
    PlayableGraph(const PlayableGraph&) = delete;
    PlayableGraph& operator=(const PlayableGraph&) = delete;

    // A node with `inputCount` empty inputs (weights 0) and an optional behaviour.
    Playable Create(std::unique_ptr<PlayableBehaviour> behaviour = nullptr, int inputCount = 0);
    // Connects source to an input of destination; false when either is not of this graph or
    // the input does not exist.
    bool Connect(Playable source, Playable destination, int destinationInput);
    void SetInputWeight(Playable destination, int input, float weight);
    void SetTime(Playable playable, double time);
    void SetDuration(Playable playable, double duration);

    // True from the first node made until Destroy.
    bool IsValid() const { return !nodes_.empty(); }
    int GetPlayableCount() const { return static_cast<int>(nodes_.size()); }
    // Removes every node; Playables made before read invalid.
    void Destroy();

    // Whether the node's behaviour has been told to play (and not to pause since).
    bool IsPlaying(Playable p) const;
    void SetPlaying(Playable p, bool playing);

private:
    friend class Playable;
    struct Node {
        std::unique_ptr<PlayableBehaviour> behaviour;
        std::vector<int> inputs;  // node indices, -1 for none
        std::vector<float> weights;
        double time = 0.0;
        double duration = 0.0;
        bool playing = false;
    };
    const Node* NodeOf(const Playable& p) const;
    Node* NodeOf(const Playable& p);
    std::vector<Node> nodes_;
    uint64_t generation_ = 1;
};

// A node whose behaviour is a T.
template <class T>
struct ScriptPlayable {
    static_assert(std::is_base_of_v<PlayableBehaviour, T>);
    static Playable Create(PlayableGraph& graph, int inputCount = 0) {
        return graph.Create(std::make_unique<T>(), inputCount);
    }
    static Playable Create(PlayableGraph& graph, T behaviour, int inputCount = 0) {
        return graph.Create(std::make_unique<T>(std::move(behaviour)), inputCount);
    }
};

}  // namespace engine
