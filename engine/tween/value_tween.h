// Engine-internal tween kinds over a getter and a setter: ValueTween<T> runs a value from its start
// to an end value; OffsetTween<T> adds a key-framed offset (punch, shake) to the start value and
// ends exactly on it. T is float, double, Vector2, Vector3, Vector4 or Color.
#pragma once

#include "engine/math/math.h"
#include "engine/tween/tween_core.h"

#include <cmath>
#include <functional>
#include <vector>

namespace engine::detail {

template <class T>
struct ValueOps {
    // glm vectors
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, float s) { return a * s; }
    static T Round(const T& a) {
        T r = a;
        for (int i = 0; i < T::length(); ++i) r[i] = std::nearbyint(r[i]);
        return r;
    }
    static T Lerp(const T& a, const T& b, float f) { return a + (b - a) * f; }
};

template <>
struct ValueOps<float> {
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Scale(float a, float s) { return a * s; }
    static float Round(float a) { return std::nearbyint(a); }
    static float Lerp(float a, float b, float f) { return a + (b - a) * f; }
};

template <>
struct ValueOps<double> {
    static double Add(double a, double b) { return a + b; }
    static double Sub(double a, double b) { return a - b; }
    static double Scale(double a, float s) { return a * s; }
    static double Round(double a) { return std::nearbyint(a); }
    static double Lerp(double a, double b, float f) { return a + (b - a) * f; }
};

template <>
struct ValueOps<Color> {
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
    static Color Round(const Color& a) { return a; }
    static Color Lerp(const Color& a, const Color& b, float f) { return Add(a, Scale(Sub(b, a), f)); }
};

// Implemented by tweens whose start can be given by From(value).
template <class T>
class FromSettable {
public:
    virtual ~FromSettable() = default;
    // Writes `value` at once; the tween then runs from it to its end value.
    virtual void FromValue(const T& value) = 0;
};

template <class T>
class ValueTween final : public TweenCore, public FromSettable<T> {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    using Ops = ValueOps<T>;

    ValueTween(Getter getter, Setter setter, const T& end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void SetSnapping(bool on) { snapping_ = on; }

    // From(): writes the end value (or current + end when relative) at once and runs back to the
    // value the target had.
    bool SetFrom() override {
        if (!getter_ || !setter_) return false;
        const T current = getter_();
        from_ = relative ? Ops::Add(current, end_) : end_;
        end_ = current;
        fromSet_ = true;
        relative = false;
        setter_(from_);
        return true;
    }
    void FromValue(const T& value) override {
        from_ = value;
        fromSet_ = true;
        if (setter_) setter_(from_);
    }

    void Release() override {
        getter_ = nullptr;
        setter_ = nullptr;
        TweenCore::Release();
    }

protected:
    bool Startup() override {
        if (!getter_ || !setter_) return false;
        start_ = fromSet_ ? from_ : getter_();
        if (relative && !fromSet_) end_ = Ops::Add(start_, end_);
        change_ = Ops::Sub(end_, start_);
        return true;
    }

    void Render(int64_t loop, double t, bool) override {
        T v = Ops::Add(start_, Ops::Scale(change_, EasedT(loop, t)));
        if (IsIncremental() && loop != 0) v = Ops::Add(v, Ops::Scale(change_, static_cast<float>(loop)));
        if (snapping_) v = Ops::Round(v);
        setter_(v);
    }

private:
    Getter getter_;
    Setter setter_;
    T end_{}, start_{}, change_{}, from_{};
    bool fromSet_ = false;
    bool snapping_ = false;
};

// Offsets from the start value along keys[0..n] (keys.front() and keys.back() are zero), evenly
// spaced in eased time. The keys are made at start-up, so random draws happen when the tween
// starts, in the engine's seeded order.
template <class T>
class OffsetTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    using KeyMaker = std::function<std::vector<T>()>;
    using Ops = ValueOps<T>;

    OffsetTween(Getter getter, Setter setter, KeyMaker keys)
        : getter_(std::move(getter)), setter_(std::move(setter)), makeKeys_(std::move(keys)) {}

    void SetSnapping(bool on) { snapping_ = on; }

    void Release() override {
        getter_ = nullptr;
        setter_ = nullptr;
        makeKeys_ = nullptr;
        TweenCore::Release();
    }

protected:
    bool Startup() override {
        if (!getter_ || !setter_) return false;
        base_ = getter_();
        if (makeKeys_) keys_ = makeKeys_();
        return keys_.size() >= 2;
    }

    void Render(int64_t loop, double t, bool) override {
        float e = EasedT(loop, t);
        e = e < 0 ? 0 : (e > 1 ? 1 : e);
        const size_t segments = keys_.size() - 1;
        const float x = e * static_cast<float>(segments);
        size_t j = static_cast<size_t>(x);
        if (j >= segments) j = segments - 1;
        T v = Ops::Add(base_, Ops::Lerp(keys_[j], keys_[j + 1], x - static_cast<float>(j)));
        if (snapping_) v = Ops::Round(v);
        setter_(v);
    }

private:
    Getter getter_;
    Setter setter_;
    KeyMaker makeKeys_;
    std::vector<T> keys_;
    T base_{};
    bool snapping_ = false;
};

}  // namespace engine::detail
