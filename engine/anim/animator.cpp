/*
 * Runs a layered state machine over one shared set of parameters. Game code writes parameters or
 * calls Play; Step then takes each layer in turn, lets at most one transition fire, advances the
 * state's normalised time and calls the events that time passed. Both Play and transitions change
 * state through Enter, which also records the history. Parameter access goes through Find, which
 * matches name and type and reports a miss once. Event handlers can add layers or destroy the
 * animator, so Step uses nothing it looked up before them.
 */
#include "engine/anim/animator.h"

#include "engine/anim/anim_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

// ---- scene data ----

bool Animator::AddParameter(std::string name, AnimatorControllerParameterType type, float defaultValue) {
    if (HasParameter(name)) return false;
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    p.floatValue = defaultValue;
    // The clamp keeps lround's result within int range, and a non-finite default becomes 0. A
    // default of 2.6 gives an int value of 3.
    p.intValue = static_cast<int>(std::lround(std::isfinite(defaultValue) ? math::Clamp(defaultValue, -1e9f, 1e9f) : 0.0f));
    // A trigger starts unset whatever its default value is.
    p.boolValue = type == AnimatorControllerParameterType::Bool && defaultValue != 0.0f;
    params_.push_back(std::move(p));
    return true;
}

int Animator::AddLayer(std::string name, float weight) {
    // A repeated name leaves the existing layer as it is, including its weight.
    int existing = GetLayerIndex(name);
    if (existing >= 0) return existing;
    layers_.push_back(Layer{std::move(name), math::Clamp01(weight), {}, {}, {}, 0.0f});
    return layerCount() - 1;
}

void Animator::AddState(std::string name, int layer, AnimationClipPtr clip, float speed) {
    if (layer < 0 || layer >= layerCount()) {
        LogWarning("Animator on {}: no layer {} for state {}", object().name, layer, name);
        return;
    }
    Layer& l = layers_[static_cast<size_t>(layer)];
    l.states.push_back(State{name, std::move(clip), speed});
    // The layer's first state becomes current at once, unless an earlier Play has already put a
    // name there. The name is copied into the state above because it is still needed here.
    if (l.current.empty()) Enter(l, name, 0.0f);
}

void Animator::AddTransition(int layer, AnimatorTransition transition) {
    if (layer < 0 || layer >= layerCount()) return;
    layers_[static_cast<size_t>(layer)].transitions.push_back(std::move(transition));
}

// ---- parameters ----

void Animator::WarnOnce(std::string_view name, const char* what) const {
    // Keyed by name alone, so a name missed as a float and later as a bool is reported once. The
    // set is mutable because const getters report misses too.
    if (warned_.count(name)) return;
    warned_.insert(std::string(name));
    LogWarning("Animator on {}: {} parameter '{}' does not exist", object().name, what, name);
}

const AnimatorParameter* Animator::Find(std::string_view name, AnimatorControllerParameterType type) const {
    for (const auto& p : params_)
        if (p.name == name && p.type == type) return &p;
    WarnOnce(name, TypeName(type));
    return nullptr;
}

// The unnamed bool only selects this overload, which reuses the const lookup. Casting const away
// is valid because it is called on a non-const animator.
AnimatorParameter* Animator::Find(std::string_view name, AnimatorControllerParameterType type, bool) {
    return const_cast<AnimatorParameter*>(static_cast<const Animator*>(this)->Find(name, type));
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(params_.begin(), params_.end(), [&](const AnimatorParameter& p) { return p.name == name; });
}

bool Animator::HasParameter(std::string_view name, AnimatorControllerParameterType type) const {
    return std::any_of(params_.begin(), params_.end(),
                       [&](const AnimatorParameter& p) { return p.name == name && p.type == type; });
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Find(name, AnimatorControllerParameterType::Float, true); p && std::isfinite(value)) p->floatValue = value;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    auto* p = Find(name, AnimatorControllerParameterType::Float, true);
    if (!p || !std::isfinite(value)) return;
    // Covers the fraction deltaTime / dampTime of the remaining distance: going from 0 to 1 with a
    // damping time of 0.5 and a step of 0.125, k is 0.25 and the value becomes 0.25, then 0.4375.
    // The clamp prevents overshoot when the step is longer than the damping time.
    float k = dampTime > 0 ? math::Clamp01(deltaTime / dampTime) : 1.0f;
    p->floatValue += (value - p->floatValue) * k;
}

float Animator::GetFloat(std::string_view name) const {
    auto* p = Find(name, AnimatorControllerParameterType::Float);
    return p ? p->floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Find(name, AnimatorControllerParameterType::Int, true)) p->intValue = value;
}

int Animator::GetInteger(std::string_view name) const {
    auto* p = Find(name, AnimatorControllerParameterType::Int);
    return p ? p->intValue : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Find(name, AnimatorControllerParameterType::Bool, true)) p->boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto* p = Find(name, AnimatorControllerParameterType::Bool);
    return p && p->boolValue;
}

void Animator::SetTrigger(std::string_view name) {
    auto* p = Find(name, AnimatorControllerParameterType::Trigger, true);
    if (!p) return;
    p->boolValue = true;
    // Setting a trigger that is already set still counts, both here for the service's summary and
    // below for this animator.
    if (auto* s = AnimService::Current()) s->CountTrigger(name);
    for (auto& [n, c] : triggerCounts_)
        if (n == name) {
            ++c;
            return;
        }
    triggerCounts_.emplace_back(std::string(name), 1);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Find(name, AnimatorControllerParameterType::Trigger, true)) p->boolValue = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    // Searches directly instead of using Find, so asking about a missing trigger logs no warning.
    for (const auto& p : params_)
        if (p.name == name && p.type == AnimatorControllerParameterType::Trigger) return p.boolValue;
    return false;
}

int Animator::triggerCount(std::string_view name) const {
    for (const auto& [n, c] : triggerCounts_)
        if (n == name) return c;
    return 0;
}

// ---- layers ----

int Animator::GetLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return layers_[static_cast<size_t>(layer)].name;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        LogWarning("Animator on {}: no layer {} (it has {})", object().name, layer, layerCount());
        return;
    }
    // The base layer's weight stays at 1; attempts to change it are dropped without a warning.
    if (layer == 0 || !std::isfinite(weight)) return;
    layers_[static_cast<size_t>(layer)].weight = math::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<size_t>(layer)].weight;
}

// ---- states ----

const Animator::State* Animator::FindState(const Layer& l, std::string_view name) const {
    for (const auto& s : l.states)
        if (s.name == name) return &s;
    return nullptr;
}

// Does not check that the layer declares the state; Play does so before calling. Re-entering the
// current state restarts its time and adds another history entry. The 65th entry pushes out the
// oldest.
void Animator::Enter(Layer& l, std::string_view state, float normalizedTime) {
    l.current = std::string(state);
    l.time = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    history_.push_back(l.current);
    if (history_.size() > 64) history_.erase(history_.begin());
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer >= layerCount()) {
        LogWarning("Animator on {}: no layer {} to play {}", object().name, layer, state);
        return;
    }
    if (layer < 0) {
        // Layers are searched in index order and the first that declares the state takes it. If
        // none does, the base layer accepts the name when it has no states of its own. Index 0 is
        // valid because the list starts with one layer and nothing removes any.
        for (auto& l : layers_)
            if (FindState(l, state)) return Enter(l, state, normalizedTime);
        if (layers_[0].states.empty()) return Enter(layers_[0], state, normalizedTime);
    } else {
        Layer& l = layers_[static_cast<size_t>(layer)];
        if (l.states.empty() || FindState(l, state)) return Enter(l, state, normalizedTime);
    }
    LogWarning("Animator on {}: state '{}' could not be found", object().name, state);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const Layer& l = layers_[static_cast<size_t>(layer)];
    info.name = l.current;
    info.normalizedTime = l.time;
    // A name the layer does not declare keeps the defaults of 1 second and looping, which match
    // how Step advances it.
    if (const State* s = FindState(l, l.current)) {
        info.length = s->length();
        info.loop = s->loop();
    }
    return info;
}

void Animator::SetGraph(std::string name, AnimationClipPtr clip) {
    graphName_ = std::move(name);
    graphClip_ = std::move(clip);
}

void Animator::ClearGraph(std::string_view name) {
    // Only the graph that is currently set can clear itself, so a late call for a replaced graph
    // leaves its successor in place.
    if (graphName_ != name) return;
    graphName_.clear();
    graphClip_.reset();
}

// ---- stepping ----

bool Animator::ConditionsHold(const AnimatorTransition& t, const Layer& l) {
    // Time keeps growing past 1, so an exit time of 0.75 also holds at 1.2 and the transition can
    // wait there for its conditions.
    if (t.hasExitTime && l.time < t.exitTime) return false;
    if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every step
    for (const auto& c : t.conditions) {
        const AnimatorParameter* p = nullptr;
        for (const auto& q : params_)
            if (q.name == c.parameter) p = &q;
        // A condition on an undeclared parameter blocks the transition, even for IfNot, and logs
        // nothing.
        if (!p) return false;
        // Every type is read as a float, with bools and triggers as 0 or 1, so one set of
        // comparisons serves them all.
        float v = p->type == AnimatorControllerParameterType::Float ? p->floatValue
                  : p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->intValue)
                                                                     : (p->boolValue ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Calls the events lying after `from` and up to `to`, both counted in cycles. The clip is passed
// by value so it outlives a handler that drops the state holding it. A step that does not move
// forward fires nothing.
bool Animator::FireEvents(AnimationClipPtr clip, bool loop, float length, float from, float to) {
    if (!clip || clip->events().empty() || !(to > from)) return true;
    const std::vector<AnimationEvent> events = clip->events();  // handlers may add events
    // The token can still be read after this animator is destroyed, so it is tested after each
    // call before any member is used.
    auto token = lifeToken();
    // Looping states pass each event once per cycle; at most 8 cycles per step.
    const int first = static_cast<int>(std::floor(from));
    const int last = std::min(static_cast<int>(std::floor(to)), first + 8);
    for (int k = first; k <= last; ++k) {
        // A non-looping state's time grows past 1 too, but its events belong to the first cycle
        // only.
        if (k > 0 && !loop) break;
        for (const auto& ev : events) {
            // For a 2 s looping clip with an event at 0.5 s, a step from 0.75 to 1.5 tries 0.25 in
            // cycle 0, which is already past, then 1.25 in cycle 1, which fires.
            float at = static_cast<float>(k) + ev.time / length;
            if (at <= from || at > to) continue;
            for (Component* c : object().GetComponents<Component>()) {
                if (!c->methodTable() || !c->methodTable()->has(ev.function)) continue;
                Engine::current().Guard(c, ev.function.c_str(), [&] { c->CallMethod(ev.function, ev.arg); });
                if (!token->alive) return false;
            }
        }
    }
    return true;
}

void Animator::StepTransitions(Layer& l) {
    // Declaration order is priority: the first transition that holds wins and the rest wait for a
    // later step. A transition that names its own state as `from` may re-enter it.
    for (const auto& t : l.transitions) {
        if (!t.from.empty() && t.from != l.current) continue;
        if (t.from.empty() && t.to == l.current) continue;  // an any-state transition does not re-enter
        if (!ConditionsHold(t, l)) continue;
        // Parameters are shared by all layers, so a trigger used up here is already unset when
        // later layers are checked in the same step.
        for (const auto& c : t.conditions)
            for (auto& p : params_)
                if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger) p.boolValue = false;
        Enter(l, t.to, 0.0f);
        return;
    }
}

void Animator::Step(float dt) {
    // By index: an event handler may add layers or states.
    for (size_t i = 0; i < layers_.size(); ++i) {
        // Transitions go first, so a state entered now already advances by this step's dt.
        StepTransitions(layers_[i]);
        Layer& l = layers_[i];
        const State* s = FindState(l, l.current);
        const float length = s ? s->length() : 1.0f;
        const float before = l.time;
        // Converts seconds to cycles: a dt of 0.1 at state speed 2 and animator speed 1 adds 0.4
        // to a state 0.5 s long. State::length is never 0, so the division holds.
        l.time += dt * speed_ * (s ? s->speed : 1.0f) / length;
        // Must stay the last use of l and s, because a handler that adds layers or states can move
        // their storage. On false this animator is gone, so the loop may not even read
        // layers_.size().
        if (s && !FireEvents(s->clip, s->loop(), length, before, l.time)) return;
    }
}

void Animator::OnEnable() {
    if (auto* s = AnimService::Current()) s->Add(*this);
}

// Only stops the stepping: states, times and parameters are kept, so enabling again resumes where
// it left off.
void Animator::OnDisable() {
    if (auto* s = AnimService::Current()) s->Remove(*this);
}

}  // namespace engine
