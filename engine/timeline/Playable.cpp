/*
 * Turns Playable values, each a graph pointer, a node index and a generation number, into the
 * nodes a PlayableGraph keeps in one vector. Destroy raises the graph's generation, so references
 * made earlier stop matching. Reads through a null or outdated reference give an empty value, and
 * writes through one are ignored.
 */
#include "engine/timeline/Playable.h"

namespace engine {

bool Playable::IsValid() const {
    // The generation check matters after a rebuild, when index 0 exists again but is a different
    // node. The graph object itself must still be alive, as it is read here.
    return graph_ != nullptr && graph_->generation_ == generation_ && index_ >= 0 &&
           index_ < static_cast<int>(graph_->nodes_.size());
}

int Playable::GetInputCount() const {
    const auto* n = IsValid() ? graph_->NodeOf(*this) : nullptr;
    return n ? static_cast<int>(n->inputs.size()) : 0;
}

Playable Playable::GetInput(int index) const {
    const auto* n = IsValid() ? graph_->NodeOf(*this) : nullptr;
    if (!n || index < 0 || index >= static_cast<int>(n->inputs.size())) return {};
    const int in = n->inputs[static_cast<size_t>(index)];
    // An input of -1 is unconnected and gives a null Playable.
    return in < 0 ? Playable{} : Playable(graph_, in, generation_);
}

float Playable::GetInputWeight(int index) const {
    const auto* n = IsValid() ? graph_->NodeOf(*this) : nullptr;
    if (!n || index < 0 || index >= static_cast<int>(n->weights.size())) return 0.0f;
    return n->weights[static_cast<size_t>(index)];
}

double Playable::GetTime() const {
    const auto* n = IsValid() ? graph_->NodeOf(*this) : nullptr;
    return n ? n->time : 0.0;
}

double Playable::GetDuration() const {
    const auto* n = IsValid() ? graph_->NodeOf(*this) : nullptr;
    return n ? n->duration : 0.0;
}

PlayableBehaviour* Playable::behaviour() const {
    const auto* n = IsValid() ? graph_->NodeOf(*this) : nullptr;
    return n ? n->behaviour.get() : nullptr;
}

const PlayableGraph::Node* PlayableGraph::NodeOf(const Playable& p) const {
    if (p.graph_ != this || p.generation_ != generation_ || p.index_ < 0 ||
        p.index_ >= static_cast<int>(nodes_.size())) {
        return nullptr;
    }
    // Points into the vector, so it must not be kept across a Create, which may move the nodes, or
    // a Destroy.
    return &nodes_[static_cast<size_t>(p.index_)];
}

PlayableGraph::Node* PlayableGraph::NodeOf(const Playable& p) {
    return const_cast<Node*>(static_cast<const PlayableGraph*>(this)->NodeOf(p));
}

Playable PlayableGraph::Create(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount) {
    Node n;
    n.behaviour = std::move(behaviour);
    // A negative count is taken as 0; cast directly, it would become a huge size.
    const auto count = static_cast<size_t>(inputCount > 0 ? inputCount : 0);
    n.inputs.assign(count, -1);
    n.weights.assign(count, 0.0f);
    nodes_.push_back(std::move(n));
    return Playable(this, static_cast<int>(nodes_.size()) - 1, generation_);
}

bool PlayableGraph::Connect(Playable source, Playable destination, int destinationInput) {
    Node* dst = NodeOf(destination);
    if (!dst || !NodeOf(source) || destinationInput < 0 || destinationInput >= static_cast<int>(dst->inputs.size())) {
        return false;
    }
    // Replaces whatever was connected to this input before and leaves its weight as it was.
    dst->inputs[static_cast<size_t>(destinationInput)] = source.index_;
    return true;
}

void PlayableGraph::SetInputWeight(Playable destination, int input, float weight) {
    Node* dst = NodeOf(destination);
    if (dst && input >= 0 && input < static_cast<int>(dst->weights.size()))
        dst->weights[static_cast<size_t>(input)] = weight;
}

void PlayableGraph::SetTime(Playable playable, double time) {
    if (Node* n = NodeOf(playable)) n->time = time;
}

void PlayableGraph::SetDuration(Playable playable, double duration) {
    if (Node* n = NodeOf(playable)) n->duration = duration;
}

// Clearing the nodes also destroys the behaviours they own.
void PlayableGraph::Destroy() {
    nodes_.clear();
    ++generation_;
}

bool PlayableGraph::IsPlaying(Playable p) const {
    const Node* n = NodeOf(p);
    return n && n->playing;
}

void PlayableGraph::SetPlaying(Playable p, bool playing) {
    if (Node* n = NodeOf(p)) n->playing = playing;
}

}  // namespace engine
