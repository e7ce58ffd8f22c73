// Animation state: an animator plays the states of its controller (per layer,
// a named state with a clip name and length) and holds named bool, trigger,
// int and float parameters. Transitions between states fire on parameter
// conditions. State only: nothing is posed or drawn.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorState {
    std::string name;
    std::string clip;     // clip name (empty: the state name)
    float length = 1.0f;  // clip length in seconds
    bool loop = false;
    float speed = 1.0f;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// From a state (empty: any state) to another when every condition holds; a
// trigger used by a transition is reset when it fires.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
};

class Animator : public Component {
public:
    Animator() = default;
    // A copy starts from the controller's defaults.
    Animator(const Animator& other) : Component(other), speed_(other.speed_) { SetController(other.controller_); }

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Resets the parameters to their defaults and every layer to its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // ---- Parameters (an unknown name logs the warning "Parameter 'NAME' does not exist." and does nothing) ----
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Whether a trigger is set and not yet used.
    bool IsTriggerSet(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    int parameterCount() const { return controller_ ? static_cast<int>(controller_->parameters.size()) : 0; }

    // ---- States ----
    // Plays the named state on the layer (-1: the first layer that has it) from the
    // normalised time (unchanged when the state is already playing and no time is
    // given, else 0). An unknown state logs the warning
    // "Animator.Play: state 'NAME' could not be found" and changes nothing.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
    // Empty when there is no controller or layer.
    std::string GetCurrentStateName(int layer = 0) const;
    std::string GetCurrentClipName(int layer = 0) const;
    float GetCurrentNormalizedTime(int layer = 0) const;
    bool IsInState(const std::string& stateName, int layer = 0) const {
        return GetCurrentStateName(layer) == stateName;
    }
    int layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    // Advances the normalised time of every layer by the frame's scaled time and
    // fires transitions.
    void Update() override;
    // What Update does, for a given time step.
    void Advance(float deltaSeconds);

private:
    struct Param {
        AnimatorControllerParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = -1;
        float normalizedTime = 0.0f;
    };
    Param* FindParam(const std::string& name, AnimatorControllerParameterType type, bool warn);
    const Param* FindParam(const std::string& name, AnimatorControllerParameterType type) const;
    void EvaluateTransitions();

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, Param> params_;
    std::vector<LayerState> layers_;
    float speed_ = 1.0f;
};

}  // namespace engine
