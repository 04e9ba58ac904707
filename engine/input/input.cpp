/*
 * Keeps axes, held buttons and keys, and their press and release edges, in one service per engine,
 * with the static Input functions as a thin front to it. Held state and axes change at once, while
 * edges and scroll are collected as pending and become readable only after the next OnFrameStart,
 * which also drops those of the previous frame. Without an engine, reads give neutral values and
 * writes do nothing.
 */
#include "engine/input/input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

// ---- InputService ----

InputService* InputService::Current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->Get<InputService>() : nullptr;
}

// Buttons and keys share the edge sets, so the prefix keeps equal names apart. Key "Space" becomes
// "k:space"; button "Fire" becomes "b:Fire", with its case kept.
std::string InputService::Key(std::string_view name, bool key) {
    return key ? "k:" + Lower(name) : "b:" + std::string(name);
}

float InputService::axis(std::string_view name) const {
    // find, unlike operator[], does not add an entry for an axis that is merely read.
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
}

void InputService::SetAxis(std::string_view name, float value) {
    // NaN and infinities are stored as 0, so they cannot spread into code that reads the axis.
    if (!std::isfinite(value)) value = 0.0f;
    axes_[std::string(name)] = value;
    ++writes_;
}

bool InputService::held(std::string_view name, bool key) const {
    return key ? heldKeys_.count(Lower(name)) > 0 : heldButtons_.count(std::string(name)) > 0;
}

bool InputService::down(std::string_view name, bool key) const { return current_.down.count(Key(name, key)) > 0; }
bool InputService::up(std::string_view name, bool key) const { return current_.up.count(Key(name, key)) > 0; }

// Only a real change makes an edge: pressing a held key again adds none. A press and release
// between two frame starts leave both a down and an up edge for the next frame, although held is
// already false by then.
void InputService::SetHeld(std::string_view name, bool key, bool isHeld) {
    auto& set = key ? heldKeys_ : heldButtons_;
    std::string stored = key ? Lower(name) : std::string(name);
    bool was = set.count(stored) > 0;
    // Counted before the early return, so repeated writes of the same state show in the summary
    // too.
    ++writes_;
    if (was == isHeld) return;
    if (isHeld) set.insert(stored);
    else set.erase(stored);
    (isHeld ? pending_.down : pending_.up).insert(Key(name, key));
}

// Held names are dropped without up edges. The mouse position, cursor state and write count are
// kept.
void InputService::Reset() {
    axes_.clear();
    heldButtons_.clear();
    heldKeys_.clear();
    pending_ = {};
    current_ = {};
    scroll_ = pendingScroll_ = Vector2(0.0f);
}

void InputService::OnFrameStart() {
    // Edges of changes made since the last frame start become this frame's edges.
    current_ = std::move(pending_);
    // A moved-from set has an unspecified content, so it is emptied explicitly; leftovers would
    // repeat as edges next frame.
    pending_ = {};
    scroll_ = pendingScroll_;
    // Without this, one scroll would be reported again in each later frame.
    pendingScroll_ = Vector2(0.0f);
}

std::vector<std::string> InputService::Describe() const {
    std::vector<std::string> out;
    // The hash containers have no fixed order, so names are copied and sorted to give the same
    // text for the same state.
    std::vector<std::pair<std::string, float>> axes(axes_.begin(), axes_.end());
    std::sort(axes.begin(), axes.end());
    for (auto& [n, v] : axes)
        if (v != 0.0f) out.push_back(fmt::format("axis {} = {:g}", n, v));
    std::vector<std::string> buttons(heldButtons_.begin(), heldButtons_.end());
    std::sort(buttons.begin(), buttons.end());
    for (auto& b : buttons) out.push_back("button " + b + " held");
    std::vector<std::string> keys(heldKeys_.begin(), heldKeys_.end());
    std::sort(keys.begin(), keys.end());
    for (auto& k : keys) out.push_back("key " + k + " held");
    if (lock_ != CursorLockMode::None) out.push_back(lock_ == CursorLockMode::Locked ? "cursor locked" : "cursor confined");
    return out;
}

void InputService::Summarize(std::vector<std::string>& lines) {
    // Only axis, button and key writes are counted; a run that touched just the mouse or cursor
    // adds no line.
    if (writes_ == 0) return;
    auto held = Describe();
    std::string now;
    for (auto& h : held) now += (now.empty() ? "" : ", ") + h;
    lines.push_back(fmt::format("input       {} writes; at the end: {}", writes_, now.empty() ? "nothing held" : now));
}

// ---- Input ----

float Input::GetAxis(std::string_view name) {
    auto* s = InputService::Current();
    return s ? s->axis(name) : 0.0f;
}
void Input::SetAxis(std::string_view name, float value) {
    if (auto* s = InputService::Current()) s->SetAxis(name, value);
}
bool Input::GetButton(std::string_view name) {
    auto* s = InputService::Current();
    // The second argument picks the name space: false for buttons, matched by exact case, true for
    // keys, matched in lower case.
    return s && s->held(name, false);
}
bool Input::GetButtonDown(std::string_view name) {
    auto* s = InputService::Current();
    return s && s->down(name, false);
}
bool Input::GetButtonUp(std::string_view name) {
    auto* s = InputService::Current();
    return s && s->up(name, false);
}
void Input::SetButton(std::string_view name, bool held) {
    if (auto* s = InputService::Current()) s->SetHeld(name, false, held);
}
bool Input::GetKey(std::string_view name) {
    auto* s = InputService::Current();
    return s && s->held(name, true);
}
bool Input::GetKeyDown(std::string_view name) {
    auto* s = InputService::Current();
    return s && s->down(name, true);
}
bool Input::GetKeyUp(std::string_view name) {
    auto* s = InputService::Current();
    return s && s->up(name, true);
}
void Input::SetKey(std::string_view name, bool held) {
    if (auto* s = InputService::Current()) s->SetHeld(name, true, held);
}
bool Input::anyKey() {
    auto* s = InputService::Current();
    return s && s->anyKeyHeld();
}
Vector2 Input::mouseScrollDelta() {
    auto* s = InputService::Current();
    return s ? s->scrollDelta() : Vector2(0.0f);
}
void Input::SetMouseScrollDelta(const Vector2& delta) {
    if (auto* s = InputService::Current()) s->SetScrollDelta(delta);
}
Vector3 Input::mousePosition() {
    auto* s = InputService::Current();
    return s ? s->mousePosition() : Vector3(0.0f);
}
void Input::SetMousePosition(const Vector3& position) {
    if (auto* s = InputService::Current()) s->SetMousePosition(position);
}
CursorLockMode Input::cursorLockState() {
    auto* s = InputService::Current();
    return s ? s->lockState() : CursorLockMode::None;
}
void Input::SetCursorLockState(CursorLockMode mode) {
    if (auto* s = InputService::Current()) s->SetLockState(mode);
}
bool Input::cursorVisible() {
    auto* s = InputService::Current();
    // Visible is the answer without an engine, matching the service's initial value.
    return !s || s->cursorVisible();
}
void Input::SetCursorVisible(bool visible) {
    if (auto* s = InputService::Current()) s->SetCursorVisible(visible);
}
void Input::ResetAll() {
    if (auto* s = InputService::Current()) s->Reset();
}

}  // namespace engine
