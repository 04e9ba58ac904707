// Animation: single-clip playback of named clips (the legacy clip player). Play starts a clip
// from its beginning (restarting it when it already plays); a non-looping clip stops once its
// length has passed in game time. Clip events call methods by name on this object's components.
// With `playAutomatically`, enabling plays the default clip; disabling stops playback.
#pragma once

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animation : public Component {
public:
    AnimationClipPtr clip;  // the default clip
    bool playAutomatically = true;
    float speed = 1.0f;

    // Adds (or replaces) a clip under its name, or under `name` when given.
    void AddClip(AnimationClipPtr c, std::string name = {});
    AnimationClipPtr GetClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // The default clip; false when there is none.
    bool Play();
    // A clip added before; false (and a warning) when there is none of that name.
    bool Play(std::string_view name);
    // Adds the clip when needed, then plays it.
    bool Play(const AnimationClipPtr& c);
    void Stop();

    bool isPlaying() const { return static_cast<bool>(playing_); }
    bool IsPlaying(std::string_view name) const { return playing_ && playingName_ == name; }
    const std::string& playingClipName() const { return playingName_; }
    float time() const { return time_; }  // seconds into the playing clip
    int playCount() const { return plays_; }

    void Step(float dt);  // called by the anim service
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartClip(const AnimationClipPtr& c, std::string name);
    std::vector<std::pair<std::string, AnimationClipPtr>> clips_;
    AnimationClipPtr playing_;
    std::string playingName_;
    float time_ = 0.0f;
    int plays_ = 0;
};

}  // namespace engine
