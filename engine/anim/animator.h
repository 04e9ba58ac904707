// Animator: an animation state machine's state, no poses. Scene data declares the parameters
// (float, int, bool, trigger), layers (layer 0 "Base Layer" always exists, weight 1), states per
// layer (the first one is the layer's default), transitions with conditions, and clip events.
// Game code writes parameters, layer weights and Play(state); the anim service advances the
// states in the frame's animator step (transitions fire, times move, events call methods by
// name on this object's components). A write or read of a missing parameter (or one of another
// type) is ignored with at most one warning per name; GetLayerIndex gives -1 for a missing layer.
// Triggers stay set until a transition uses them or ResetTrigger; triggerCount counts SetTrigger
// calls so tests see every fire.
#pragma once

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;  // also a trigger's set flag
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state of the layer
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of `from` at which the transition may fire
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // 1 per completed cycle; keeps growing
    float length = 1.0f;          // seconds
    bool loop = true;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    // ---- scene data ----
    // False (and nothing changes) when a parameter of that name exists.
    bool AddParameter(std::string name, AnimatorControllerParameterType type, float defaultValue = 0.0f);
    // The new layer's index, or the existing index of a layer of that name.
    int AddLayer(std::string name, float weight = 0.0f);
    // A state of the layer; its clip gives the length (1 s without one).
    void AddState(std::string name, int layer = 0, AnimationClipPtr clip = nullptr, float speed = 1.0f);
    void AddTransition(int layer, AnimatorTransition transition);
    std::string controllerName;  // the state machine asset's name, for dumps

    // ---- parameters ----
    bool HasParameter(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorControllerParameterType type) const;
    const std::vector<AnimatorParameter>& parameters() const { return params_; }
    int parameterCount() const { return static_cast<int>(params_.size()); }

    void SetFloat(std::string_view name, float value);
    // Moves towards value with a damping time (seconds) over deltaTime.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    int triggerCount(std::string_view name) const;

    // ---- layers ----
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const;
    std::string GetLayerName(int layer) const;
    // Clamped to [0, 1]; a bad index is ignored with a warning. Layer 0 always weighs 1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // ---- states ----
    // Enters the state at once (layer -1: the first layer that has it). A layer that declares no
    // states accepts any name; otherwise an unknown state is ignored with a warning.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    void CrossFade(std::string_view state, float /*duration*/, int layer = -1) { Play(state, layer); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    std::string currentStateName(int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).name; }
    // Names of the states entered, oldest first (at most 64 kept).
    const std::vector<std::string>& stateHistory() const { return history_; }

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = std::isfinite(s) ? s : speed_; }
    bool applyRootMotion = false;

    // The clip a playable graph drives this animator with (empty when none).
    const std::string& graphName() const { return graphName_; }
    AnimationClipPtr graphClip() const { return graphClip_; }
    void SetGraph(std::string name, AnimationClipPtr clip);
    void ClearGraph(std::string_view name);

    // Advances transitions, times and events by dt seconds; called by the anim service.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct State {
        std::string name;
        AnimationClipPtr clip;
        float speed = 1.0f;
        float length() const { return clip && clip->length() > 0 ? clip->length() : 1.0f; }
        bool loop() const { return !clip || clip->loop(); }
    };
    struct Layer {
        std::string name;
        float weight = 0.0f;
        std::vector<State> states;
        std::vector<AnimatorTransition> transitions;
        std::string current;
        float time = 0.0f;  // normalised
    };
    AnimatorParameter* Find(std::string_view name, AnimatorControllerParameterType type, bool write);
    const AnimatorParameter* Find(std::string_view name, AnimatorControllerParameterType type) const;
    void WarnOnce(std::string_view name, const char* what) const;
    const State* FindState(const Layer& l, std::string_view name) const;
    void Enter(Layer& l, std::string_view state, float normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t, const Layer& l);
    void StepTransitions(Layer& l);
    // False when this animator died in a handler.
    bool FireEvents(AnimationClipPtr clip, bool loop, float length, float from, float to);

    std::vector<AnimatorParameter> params_;
    std::vector<Layer> layers_{Layer{"Base Layer", 1.0f, {}, {}, {}, 0.0f}};
    std::vector<std::pair<std::string, int>> triggerCounts_;
    mutable std::set<std::string, std::less<>> warned_;
    std::vector<std::string> history_;
    float speed_ = 1.0f;
    std::string graphName_;
    AnimationClipPtr graphClip_;
};

}  // namespace engine
