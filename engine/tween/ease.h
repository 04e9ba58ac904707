// Easing curves of the tween library: the usual in/out families on a normalised time t in [0, 1]
// (0 gives 0, 1 gives 1; elastic and back curves overshoot between). Ease::Unset stands for the
// library-wide default (quadratic out, see TweenDefaults).
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased value of t (any float; the curves are meant for [0, 1]). `overshoot` is used by the
// back curves only. Ease::Unset evaluates as quadratic out.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

// "OutQuad" and the like; "Unset" for Ease::Unset.
const char* EaseName(Ease ease);
// The ease of that name (case-sensitive, as EaseName writes it); false and `out` untouched when unknown.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
