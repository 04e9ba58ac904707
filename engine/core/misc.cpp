// Small pieces of the core: time, random, the main-thread queue, static-state resets, bound-call arguments.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"

#include <cmath>
#include <map>
#include <mutex>

namespace engine {

// ---- Time ----

namespace {
// Null when no engine is running; the Time getters then return fixed defaults instead of failing.
const Engine::Clock* ClockOrNull() {
    auto* e = Engine::currentOrNull();
    return e ? &e->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    auto* c = ClockOrNull();
    if (!c) return 0;
    // Inside a fixed step this is the fixed interval, so code that scales by deltaTime works
    // unchanged in both kinds of step.
    return c->inFixed ? fixedDeltaTime() : c->deltaTime;
}
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    auto* c = ClockOrNull();
    if (!c) return 0;
    // Follows the same switch as deltaTime: during a fixed step callers see the fixed clock, not
    // the frame clock.
    return c->inFixed ? c->fixedTime : c->time;
}
float Time::unscaledDeltaTime() {
    auto* c = ClockOrNull();
    return c ? c->unscaledDeltaTime : 0;
}
float Time::unscaledTime() {
    auto* c = ClockOrNull();
    return c ? static_cast<float>(c->unscaledTime) : 0;
}
float Time::fixedDeltaTime() {
    auto* e = Engine::currentOrNull();
    // Without an engine the step is 0.02 s, or 50 steps per second.
    return e ? e->settings().fixedDt : 0.02f;
}
float Time::fixedTime() {
    auto* c = ClockOrNull();
    return c ? static_cast<float>(c->fixedTime) : 0;
}
float Time::timeScale() {
    auto* c = ClockOrNull();
    return c ? c->timeScale : 1;
}
void Time::timeScale(float scale) {
    if (auto* e = Engine::currentOrNull()) e->SetTimeScale(scale);
}
uint64_t Time::frameCount() {
    auto* c = ClockOrNull();
    return c ? c->frame : 0;
}
double Time::realtimeSinceStartup() {
    auto* e = Engine::currentOrNull();
    return e ? e->realtime() : 0;
}
bool Time::inFixedStep() {
    auto* c = ClockOrNull();
    return c && c->inFixed;
}

// ---- Random ----

int RandomSource::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range yields the minimum and draws nothing from the generator, which
    // also keeps the modulo below from dividing by zero.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference of two ints can overflow an int. For Range(-2, 3)
    // the span is 5, the remainder is 0 to 4 and the result is -2 to 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(rng_() % span));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

// The divisor is 16777215, the largest 24-bit number, so exactly 1 can come out. Code that scales
// the value to an index must handle that end.
float RandomSource::Value() {
    // 24 bits of mantissa, both ends reachable.
    return static_cast<float>(rng_() >> 40) / static_cast<float>((1u << 24) - 1);
}

// Draws points in the enclosing square until one falls inside the circle, which keeps the spread
// even. About 79% of points pass, so the number of draws used varies from call to call.
Vector2 RandomSource::InsideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.x * v.x + v.y * v.y <= 1.0f) return v;
    }
}

// Same rejection method in a cube; about 52% of points pass.
Vector3 RandomSource::InsideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (math::SqrMagnitude(v) <= 1.0f) return v;
    }
}

Vector3 RandomSource::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        // Points very close to the centre are redrawn, since normalizing a near-zero vector gives
        // an unreliable direction.
        if (math::Magnitude(v) > 1e-3f) return math::Normalized(v);
    }
}

namespace {
// Serves callers while no engine is running. It keeps its state between calls and is separate from
// the engine's generator.
RandomSource& FallbackRandom() {
    static RandomSource r(1);
    return r;
}
}  // namespace

RandomSource& Random::source() {
    auto* e = Engine::currentOrNull();
    return e ? e->random() : FallbackRandom();
}
int Random::Range(int a, int b) { return source().Range(a, b); }
float Random::Range(float a, float b) { return source().Range(a, b); }
float Random::value() { return source().Value(); }
Vector2 Random::insideUnitCircle() { return source().InsideUnitCircle(); }
Vector3 Random::insideUnitSphere() { return source().InsideUnitSphere(); }
Vector3 Random::onUnitSphere() { return source().OnUnitSphere(); }
// Seeds whichever source is current. A seed set before an engine runs goes to the fallback and
// does not carry over to that engine.
void Random::InitState(uint64_t seed) { source().Seed(seed); }

// ---- main-thread queue ----

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(fn));
}

int MainThreadQueue::Drain() {
    // The batch is swapped out under the lock and run without it, so a callback can call Post
    // without deadlocking on mutex_.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(items_);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            // One throwing callback does not stop the rest of the batch, and it still counts in
            // the returned total.
            LogError("Exception in a main-thread callback: {}", e.what());
        }
    }
    return static_cast<int>(batch.size());
}

// Callbacks that a running Drain has already taken are no longer counted here.
size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

namespace {
std::mutex& EngineMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

bool PostToMainThread(std::function<void()> fn) {
    std::lock_guard lock(EngineMutex());
    auto* e = Engine::currentOrNull();
    if (!e) return false;
    e->mainThread().Post(std::move(fn));
    return true;
}

// ---- static state ----

namespace {
// The map is ordered by id and ids only grow, so resets run in the order they were registered.
struct ResetRegistry {
    std::mutex mutex;
    std::map<int, std::function<void()>> resets;
    int next = 0;
};
// Built on first use, so a static Event in another source file can register during static
// initialization. The registry is then complete before that Event's constructor ends, so it is
// destroyed after the Event, whose destructor still needs it to unregister.
ResetRegistry& Registry() {
    static ResetRegistry r;
    return r;
}
}  // namespace

int RegisterStaticReset(std::function<void()> reset) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    // Ids start at 1, so 0 is never handed out.
    int id = ++r.next;
    r.resets[id] = std::move(reset);
    return id;
}

void UnregisterStaticReset(int id) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    r.resets.erase(id);
}

void ResetStaticState() {
    // Copied under the lock and called after it is released, because a reset that registers or
    // unregisters would otherwise lock the same mutex twice.
    std::vector<std::function<void()>> fns;
    {
        auto& r = Registry();
        std::lock_guard lock(r.mutex);
        for (auto& [id, fn] : r.resets) fns.push_back(fn);
    }
    for (auto& fn : fns) fn();
}

// ---- bound-call arguments ----

int MethodTable::AsInt(const MethodArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    // Text is read up to the first character that does not fit: "12abc" gives 12, and "abc" gives
    // 0.
    if (auto* s = std::get_if<std::string>(&a)) return std::atoi(s->c_str());
    return 0;
}
float MethodTable::AsFloat(const MethodArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1.0f : 0.0f;
    if (auto* s = std::get_if<std::string>(&a)) return static_cast<float>(std::atof(s->c_str()));
    return 0;
}
bool MethodTable::AsBool(const MethodArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    if (auto* f = std::get_if<float>(&a)) return *f != 0;
    // Only these three spellings are true; "TRUE" and "yes" give false.
    if (auto* s = std::get_if<std::string>(&a)) return *s == "true" || *s == "True" || *s == "1";
    return false;
}
std::string MethodTable::AsString(const MethodArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) return fmt::format("{}", *f);
    // "True" is one of the spellings AsBool accepts, so a bool survives the trip through text.
    if (auto* b = std::get_if<bool>(&a)) return *b ? "True" : "False";
    return {};
}

}  // namespace engine
