/*
 * Runs a layered state machine: named parameters drive transitions between states, and each layer
 * keeps a current state and a normalized playback time. SetController copies the parameter
 * defaults into params_ and builds layers_ in the order of the controller's layers, so one index
 * serves both lists. Setters write params_, and each Advance first tests the transitions against
 * those values, then moves every active layer's time forward. Update does this with the frame's
 * delta time. No clip is sampled here; the results are read back through the state, clip and time
 * getters.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

// Assigning a controller, even the same one again, discards all parameter values and playback
// positions. A null controller leaves both containers empty, which the null checks in Play and
// Advance rely on.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        Param v{p.type};
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset whatever its defaultBool says, so none can fire before SetTrigger
        // is called.
        v.b = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
        params_.emplace(p.name, v);
    }
    for (const auto& layer : controller_->layers) {
        LayerState s;
        // An out-of-range default leaves the state as LayerState initialises it; elsewhere a
        // negative state means the layer has none.
        if (layer.defaultState >= 0 && static_cast<size_t>(layer.defaultState) < layer.states.size())
            s.state = layer.defaultState;
        layers_.push_back(s);
    }
}

// A parameter of another type counts as missing, so SetFloat on an Int parameter warns and changes
// nothing. The const overload behind the getters stays silent, and they return false or zero.
Animator::Param* Animator::FindParam(const std::string& name, AnimatorControllerParameterType type, bool warn) {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.type != type) {
        if (warn) Log::Warning("Parameter '" + name + "' does not exist.");
        return nullptr;
    }
    return &it->second;
}

const Animator::Param* Animator::FindParam(const std::string& name, AnimatorControllerParameterType type) const {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.type != type) return nullptr;
    return &it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Bool, true)) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = FindParam(name, AnimatorControllerParameterType::Bool);
    return p && p->b;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Float, true)) p->f = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = FindParam(name, AnimatorControllerParameterType::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Int, true)) p->i = value;
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = FindParam(name, AnimatorControllerParameterType::Int);
    return p ? p->i : 0;
}
// Stays set across frames until a transition that names it is taken or ResetTrigger clears it.
void Animator::SetTrigger(const std::string& name) {
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Trigger, true)) p->b = false;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const Param* p = FindParam(name, AnimatorControllerParameterType::Trigger);
    return p && p->b;
}
// Ignores the type: this can be true for a name whose GetBool still finds nothing.
bool Animator::HasParameter(const std::string& name) const { return params_.count(name) != 0; }

// A negative layer searches all layers in order and stops at the first state with that name, so
// one call changes at most one layer.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (controller_) {
        const int first = layer < 0 ? 0 : layer;
        const int last = layer < 0 ? layerCount() - 1 : layer;
        for (int l = first; l <= last && l < layerCount(); ++l) {
            const auto& states = controller_->layers[static_cast<size_t>(l)].states;
            for (size_t s = 0; s < states.size(); ++s) {
                if (states[s].name != stateName) continue;
                LayerState& ls = layers_[static_cast<size_t>(l)];
                const bool same = ls.state == static_cast<int>(s);
                ls.state = static_cast<int>(s);
                // A non-finite time means "not given": the state already playing keeps its time,
                // while a newly entered one starts at 0.
                if (std::isfinite(normalizedTime))
                    ls.normalizedTime = normalizedTime;
                else if (!same)
                    ls.normalizedTime = 0.0f;
                return;
            }
        }
    }
    Log::Warning("Animator.Play: state '" + stateName + "' could not be found");
}

std::string Animator::GetCurrentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (ls.state < 0) return {};
    return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)].name;
}

std::string Animator::GetCurrentClipName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (ls.state < 0) return {};
    const auto& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
    // A state without a clip name reports its own name instead.
    return st.clip.empty() ? st.name : st.clip;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<size_t>(layer)].normalizedTime;
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Advance(float deltaSeconds) {
    if (!controller_) return;
    // Transitions come first, so a state entered in this call already advances by deltaSeconds.
    EvaluateTransitions();
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerState& ls = layers_[l];
        if (ls.state < 0) continue;
        const auto& st = controller_->layers[l].states[static_cast<size_t>(ls.state)];
        const float len = st.length > 0.0f ? st.length : 1.0f;
        // Time counts in lengths of the state and is not wrapped: with length 2 and both speeds 1,
        // 0.5 s adds 0.25, and after 5 s it reads 2.5. A length of zero or less counts as 1 s,
        // avoiding a division by zero.
        ls.normalizedTime += deltaSeconds * speed_ * st.speed / len;
    }
}

void Animator::EvaluateTransitions() {
    for (size_t l = 0; l < layers_.size(); ++l) {
        const auto& layer = controller_->layers[l];
        LayerState& ls = layers_[l];
        const std::string current = ls.state >= 0 ? layer.states[static_cast<size_t>(ls.state)].name : std::string();
        for (const auto& tr : layer.transitions) {
            if (!tr.from.empty() && tr.from != current) continue;
            // An empty `from` matches any state; without this check such a transition would
            // re-enter its own target and restart it each frame while its conditions hold.
            if (tr.from.empty() && tr.to == current) continue;
            // All conditions must hold, so a transition with none is taken as soon as its source
            // matches.
            bool ok = true;
            for (const auto& c : tr.conditions) {
                auto it = params_.find(c.parameter);
                if (it == params_.end()) {
                    ok = false;
                    break;
                }
                const Param& p = it->second;
                const float v = p.type == AnimatorControllerParameterType::Float ? p.f
                                : p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i)
                                                                                 : (p.b ? 1.0f : 0.0f);
                switch (c.mode) {
                    case AnimatorConditionMode::If: ok = p.b; break;
                    case AnimatorConditionMode::IfNot: ok = !p.b; break;
                    case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
                    case AnimatorConditionMode::Less: ok = v < c.threshold; break;
                    case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
                    case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
                }
                if (!ok) break;
            }
            if (!ok) continue;
            int target = -1;
            for (size_t s = 0; s < layer.states.size(); ++s)
                if (layer.states[s].name == tr.to) target = static_cast<int>(s);
            if (target < 0) continue;
            // Triggers are consumed once the target is known to exist, so an unresolved name
            // leaves them set. Layers run in order: a trigger used by layer 0 is already clear
            // when layer 1 is tested.
            for (const auto& c : tr.conditions) {
                auto it = params_.find(c.parameter);
                // The lookup cannot fail here, since the condition loop rejected any transition
                // with an unknown parameter.
                if (it->second.type == AnimatorControllerParameterType::Trigger) it->second.b = false;
            }
            ls.state = target;
            ls.normalizedTime = 0.0f;
            break;  // one transition per layer and frame
        }
    }
}

}  // namespace engine
