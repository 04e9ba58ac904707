// AnimationClip: a named clip asset with a length in seconds and optional events that call a
// method by name on the components of the animated object when playback passes their time.
#pragma once

#include "engine/core/method_table.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string function;
    MethodArg arg;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop = false)
        : name_(std::move(name)), length_(length > 0 ? length : 0.0f), loop_(loop) {}
    static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false) {
        return std::make_shared<AnimationClip>(std::move(name), length, loop);
    }
    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    void AddEvent(AnimationEvent e) { events_.push_back(std::move(e)); }
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine
