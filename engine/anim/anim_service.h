// AnimService: advances the enabled animators and clip players in the frame's animator step
// (game time, so a paused game holds every pose), and sums up what was fired for the summary.
#pragma once

#include "engine/core/engine.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;
class Animation;

class AnimService : public Service {
public:
    static AnimService* Current();  // nullptr without a running engine

    void Add(Animator& a);
    void Remove(Animator& a);
    void Add(Animation& a);
    void Remove(Animation& a);
    void CountTrigger(std::string_view name) { ++triggers_[std::string(name)]; }
    void CountClipPlay(std::string_view name) { ++clipPlays_[std::string(name)]; }
    const std::map<std::string, int>& triggers() const { return triggers_; }

    void OnAgents() override;
    void Summarize(std::vector<std::string>& lines) override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> players_;
    std::map<std::string, int> triggers_, clipPlays_;
};

}  // namespace engine
