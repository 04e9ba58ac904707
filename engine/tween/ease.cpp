/*
 * Turns a time into an eased value by one closed formula per curve, and converts between ease
 * values and their names. EaseValue screens out non-finite times and passes the rest to Evaluate,
 * which works in double and does not clamp its input. EaseName and ParseEase share one table
 * indexed by the numeric ease value, so table and enum must keep the same order.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Four parabolas of equal curvature, each shifted so that neighbours meet at exactly 1. At t =
// 2/2.75, for instance, the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375. This works
// because n1 is d1 squared.
double OutBounce(double t) {
    constexpr double n1 = 7.5625, d1 = 2.75;
    if (t < 1.0 / d1) return n1 * t * t;
    if (t < 2.0 / d1) {
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

// In-out of a power curve: t^p for the first half, mirrored for the second.
double InOutPow(double t, int p) {
    // The factor 2^(p-1) brings the first half to 0.5 at the middle: for p = 3, 4 * 0.125. The
    // second half starts from 1 - 1/2, so there is no jump.
    if (t < 0.5) return std::pow(2.0, p - 1) * std::pow(t, p);
    return 1.0 - std::pow(-2.0 * t + 2.0, p) / 2.0;
}

double Evaluate(Ease ease, double t, double s) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine: return std::sin(t * kPi / 2.0);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad: return t * t;
        // Shares the next case, so an unset ease needs no lookup here.
        case Ease::Unset:
        case Ease::OutQuad: return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0 - std::pow(1.0 - t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return std::pow(t, 4);
        case Ease::OutQuart: return 1.0 - std::pow(1.0 - t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return std::pow(t, 5);
        case Ease::OutQuint: return 1.0 - std::pow(1.0 - t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The power alone would give 2^-10, about 0.001, at t = 0, so the end point is returned
        // exactly. The other exponential curves pin their ends for the same reason.
        case Ease::InExpo: return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo: return t == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            if (t == 0.0 || t == 1.0) return t;
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        // The max keeps the root real when t lies outside [0, 1]: t = 1.1 would otherwise take the
        // root of -0.21 and give NaN.
        case Ease::InCirc: return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
        case Ease::OutCirc: return std::sqrt(std::max(0.0, 1.0 - (t - 1.0) * (t - 1.0)));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(std::max(0.0, 1.0 - 4.0 * t * t))) / 2.0
                           : (std::sqrt(std::max(0.0, 1.0 - (-2.0 * t + 2.0) * (-2.0 * t + 2.0))) + 1.0) / 2.0;
        case Ease::InElastic: {
            if (t == 0.0 || t == 1.0) return t;
            const double c4 = 2.0 * kPi / 3.0;
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * c4);
        }
        case Ease::OutElastic: {
            if (t == 0.0 || t == 1.0) return t;
            const double c4 = 2.0 * kPi / 3.0;
            return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * c4) + 1.0;
        }
        // Both halves meet at 0.5: at t = 0.5 the sine argument is -1.125 * c5, a quarter turn
        // back, so the sine is -1 and the power is 1.
        case Ease::InOutElastic: {
            if (t == 0.0 || t == 1.0) return t;
            const double c5 = 2.0 * kPi / 4.5;
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c5)) / 2.0
                           : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c5)) / 2.0 + 1.0;
        }
        // Negative until t reaches s / (s + 1), about 0.63 for the default overshoot; s = 0 leaves
        // a plain cubic.
        case Ease::InBack: return (s + 1.0) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const double u = t - 1.0;
            return 1.0 + (s + 1.0) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            const double c2 = s * 1.525;
            return t < 0.5 ? (4.0 * t * t * ((c2 + 1.0) * 2.0 * t - c2)) / 2.0
                           : ((2.0 * t - 2.0) * (2.0 * t - 2.0) * ((c2 + 1.0) * (t * 2.0 - 2.0) + c2) + 2.0) / 2.0;
        }
        case Ease::InBounce: return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached for a value outside the enum, which then behaves as linear.
    return t;
}

// Indexed by the enum's numeric value. A new ease needs its name at the same position and a larger
// size; a missing entry would be a null pointer, which ParseEase must not compare.
constexpr std::array<const char*, 32> kNames = {
    "Unset",      "Linear",     "InSine",       "OutSine",   "InOutSine",  "InQuad",       "OutQuad",
    "InOutQuad",  "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart",
    "InQuint",    "OutQuint",   "InOutQuint",   "InExpo",    "OutExpo",    "InOutExpo",    "InCirc",
    "OutCirc",    "InOutCirc",  "InElastic",    "OutElastic", "InOutElastic", "InBack",    "OutBack",
    "InOutBack",  "InBounce",   "OutBounce",    "InOutBounce",
};

}  // namespace

// NaN and infinities come back unchanged instead of entering the formulas.
float EaseValue(Ease ease, float t, float overshoot) {
    if (!std::isfinite(t)) return t;
    return static_cast<float>(Evaluate(ease, t, overshoot));
}

const char* EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Unset";
}

// "Unset" is a name like the others, so it parses successfully.
bool ParseEase(std::string_view name, Ease& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
