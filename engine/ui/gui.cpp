/*
 * Records immediate-mode GUI calls as a list of elements and feeds scripted clicks back as button
 * results. The static GUI and GUILayout calls forward to the running engine's GUIService and
 * record nothing without one. The first recording call of a frame opens a pass if OnBeginGUI has
 * not; elements collect in current_ until OnEndGUI moves them to last_, which is what LastPass
 * returns. Layout groups form a stack whose top supplies the next position.
 */
#include "engine/ui/gui.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {
const char* GroupName(GUIService::Group g) {
    switch (g) {
        case GUIService::Group::Area: return "Area";
        case GUIService::Group::Scroll: return "ScrollView";
        case GUIService::Group::Horizontal: return "Horizontal";
        case GUIService::Group::Vertical: return "Vertical";
    }
    return "?";
}
}  // namespace

// ---- GUI ----

bool GUI::Button(const Rect& rect, std::string_view label, const GUIStyle*) {
    auto* s = GUIService::Current();
    return s && s->Button(rect, label);
}
void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle*) {
    if (auto* s = GUIService::Current()) s->Record(GUIElement::Kind::Label, rect, text);
}
void GUI::Box(const Rect& rect, std::string_view text, const GUIStyle*) {
    if (auto* s = GUIService::Current()) s->Record(GUIElement::Kind::Box, rect, text);
}
void GUI::Click(std::string_view label) {
    if (auto* s = GUIService::Current()) s->Click(label);
}
std::vector<GUIElement> GUI::LastPass() {
    auto* s = GUIService::Current();
    return s ? s->lastPass() : std::vector<GUIElement>{};
}
std::vector<std::string> GUI::LastPassButtons() {
    std::vector<std::string> out;
    for (const auto& e : LastPass())
        if (e.kind == GUIElement::Kind::Button) out.push_back(e.label);
    return out;
}

// ---- GUILayout ----

void GUILayout::BeginArea(const Rect& rect) {
    if (auto* s = GUIService::Current()) s->Begin(GUIService::Group::Area, rect);
}
void GUILayout::EndArea() {
    if (auto* s = GUIService::Current()) s->End(GUIService::Group::Area);
}
Vector2 GUILayout::BeginScrollView(const Vector2& scrollPosition, float width, float height) {
    if (auto* s = GUIService::Current()) s->Begin(GUIService::Group::Scroll, Rect{0, 0, width, height});
    return scrollPosition;
}
void GUILayout::EndScrollView() {
    if (auto* s = GUIService::Current()) s->End(GUIService::Group::Scroll);
}
void GUILayout::BeginHorizontal() {
    if (auto* s = GUIService::Current()) s->Begin(GUIService::Group::Horizontal, {});
}
void GUILayout::EndHorizontal() {
    if (auto* s = GUIService::Current()) s->End(GUIService::Group::Horizontal);
}
void GUILayout::BeginVertical() {
    if (auto* s = GUIService::Current()) s->Begin(GUIService::Group::Vertical, {});
}
void GUILayout::EndVertical() {
    if (auto* s = GUIService::Current()) s->End(GUIService::Group::Vertical);
}
bool GUILayout::Button(std::string_view label, const GUIStyle*, float width, float height) {
    auto* s = GUIService::Current();
    // A width or height of zero or less falls back to 100 or 20. Place advances the cursor, so it
    // must run once per element.
    return s && s->Button(s->Place(width > 0 ? width : 100, height > 0 ? height : 20), label);
}
void GUILayout::Label(std::string_view text, const GUIStyle*, float width, float height) {
    auto* s = GUIService::Current();
    if (s) s->Record(GUIElement::Kind::Label, s->Place(width > 0 ? width : 100, height > 0 ? height : 20), text);
}
void GUILayout::Space(float pixels) {
    if (auto* s = GUIService::Current()) s->Space(pixels);
}

// ---- GUIService ----

GUIService* GUIService::Current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->Get<GUIService>() : nullptr;
}

void GUIService::StartPassIfNeeded() {
    uint64_t frame = Time::frameCount();
    // Repeated calls in an open pass of the same frame change nothing. Once OnEndGUI has closed
    // it, another recording call in that frame opens a new pass.
    if (inPass_ && passFrame_ == frame) return;
    // A pass still open from an earlier frame is finished first, so its elements reach last_ and
    // its unmatched clicks are reported before the reset.
    if (inPass_) OnEndGUI();
    current_.clear();
    stack_.clear();
    // Clicks are armed only here, so one requested during a pass waits for the next. The clear is
    // needed because a moved-from vector has unspecified contents.
    armed_ = std::move(requested_);
    requested_.clear();
    passFrame_ = frame;
    inPass_ = true;
    ++passes_;
}

bool GUIService::Button(const Rect& rect, std::string_view label) {
    StartPassIfNeeded();
    GUIElement e{GUIElement::Kind::Button, std::string(label), rect, false};
    auto it = std::find(armed_.begin(), armed_.end(), label);
    if (it != armed_.end()) {
        // Each request is used up by one button: after two clicks on "Save", a pass with a single
        // Save button returns true once and drops the second click.
        armed_.erase(it);
        e.clicked = true;
        LogInfo("GUI click {}", label);
        auto c = std::find_if(clicks_.begin(), clicks_.end(), [&](const auto& p) { return p.first == label; });
        if (c != clicks_.end()) ++c->second;
        else clicks_.emplace_back(std::string(label), 1);
    }
    current_.push_back(std::move(e));
    return current_.back().clicked;
}

void GUIService::Record(GUIElement::Kind kind, const Rect& rect, std::string_view label) {
    StartPassIfNeeded();
    current_.push_back(GUIElement{kind, std::string(label), rect, false});
}

void GUIService::Begin(Group g, const Rect& rect) {
    StartPassIfNeeded();
    Frame f;
    f.group = g;
    // An area starts at its own rect, even when nested; other groups start at the enclosing
    // group's cursor, or at 0, 0 when outermost.
    if (g == Group::Area) f.origin = rect.position();
    else if (!stack_.empty()) f.origin = stack_.back().cursor;
    f.cursor = f.origin;
    f.extent = f.origin;
    stack_.push_back(f);
}

void GUIService::End(Group g) {
    // A mismatched End leaves the stack untouched, so the open group can still be closed by its
    // proper End.
    if (stack_.empty() || stack_.back().group != g) {
        LogWarning("GUILayout: End{} without a matching Begin{}", GroupName(g), GroupName(g));
        return;
    }
    Frame done = stack_.back();
    stack_.pop_back();
    // After the pop, Place acts on the parent and reserves the finished group's size. A row of two
    // 100 x 20 buttons inside a column takes 200 x 20 and moves the column's cursor down 20. Areas
    // are positioned absolutely and take no room.
    if (!stack_.empty() && g != Group::Area) Place(done.extent.x - done.origin.x, done.extent.y - done.origin.y);
}

Rect GUIService::Place(float width, float height) {
    // Outside any group there is no cursor, so every element lands at 0, 0.
    if (stack_.empty()) return Rect{0, 0, width, height};
    Frame& f = stack_.back();
    Rect r{f.cursor.x, f.cursor.y, width, height};
    f.extent = glm::max(f.extent, f.cursor + Vector2(width, height));
    if (f.group == Group::Horizontal) f.cursor.x += width;
    else f.cursor.y += height;
    return r;
}

// Only the cursor moves; the group's extent includes the gap once something is placed after it.
void GUIService::Space(float pixels) {
    if (stack_.empty()) return;
    Frame& f = stack_.back();
    if (f.group == Group::Horizontal) f.cursor.x += pixels;
    else f.cursor.y += pixels;
}

void GUIService::OnBeginGUI() { StartPassIfNeeded(); }

void GUIService::OnEndGUI() {
    if (!inPass_) return;
    // Cleared first so that a second call does nothing and keeps last_.
    inPass_ = false;
    last_ = std::move(current_);
    current_.clear();
    if (!stack_.empty()) LogWarning("GUILayout: {} group(s) not ended in this pass", stack_.size());
    stack_.clear();
    for (const auto& label : armed_) LogWarning("GUI click {}: no such button in this pass; the click is dropped", label);
    armed_.clear();
}

void GUIService::Summarize(std::vector<std::string>& lines) {
    if (clicks_.empty()) return;
    std::string s;
    // Labels appear in order of first click, for example "Save" x2, "Load" x1.
    for (const auto& [l, n] : clicks_) s += fmt::format("{}\"{}\" x{}", s.empty() ? "" : ", ", l, n);
    lines.push_back("gui         clicks: " + s);
}

}  // namespace engine
