/*
 * Turns queued pointer requests, named by path or object name, into handler calls on scene
 * objects, and prints the visible UI as text. The static calls look up the running engine's
 * service and append to queue_. The input step takes that queue, resolves each name at that
 * moment, refuses unreachable elements, and sends the events through the engine's guard. Held
 * elements stay in pressed_ until a release request arrives or the element is deactivated or
 * destroyed, which is checked at frame start and again after input. The dump keeps no state and
 * walks the loaded scenes afresh.
 */
#include "engine/ui/ui.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

#include <fmt/format.h>

namespace engine {

namespace {

const char* Verb(UIService::Kind k) {
    switch (k) {
        case UIService::Kind::Tap: return "tap";
        case UIService::Kind::Down: return "hold";
        case UIService::Kind::Up: return "release";
    }
    return "?";
}

// The components of one object that implement handler H (enabled ones only when asked).
template <class H>
std::vector<Ref<Component>> HandlersOn(const Object& o, bool enabledOnly) {
    // Weak-style refs are collected before any handler runs, so a handler that destroys a sibling
    // component leaves an empty ref to skip rather than a dangling pointer.
    std::vector<Ref<Component>> out;
    for (Component* c : o.GetComponents<Component>())
        if (dynamic_cast<H*>(c) && (!enabledOnly || c->isActiveAndEnabled())) out.emplace_back(c);
    return out;
}

// The element itself or the nearest object above it with an enabled handler H.
template <class H>
Object* NearestHandler(Object& element) {
    // The search runs separately for each handler type, so a press on a label can send
    // pointer-down to the label and the click to a button above it.
    for (Object* o = &element; o; o = o->parentObject())
        if (!HandlersOn<H>(*o, true).empty()) return o;
    return nullptr;
}

// With enabledOnly the list is filtered once, before the first call; a component disabled by an
// earlier handler in the same list is still called, while a destroyed one is skipped.
template <class H, class F>
void Send(const Object& target, bool enabledOnly, const char* what, F&& call) {
    for (auto& r : HandlersOn<H>(target, enabledOnly))
        if (Component* c = r.get()) Engine::current().Guard(c, what, [&] { call(*dynamic_cast<H*>(c)); });
}

// A canvas group with blocksRaycasts false on the element or above it hides it from the pointer.
bool BlockedByGroup(const Object& element) {
    // Walks upwards until a group decides. A child group that blocks raycasts and sets
    // ignoreParentGroups ends the walk, so a parent group with blocksRaycasts false no longer
    // matters.
    for (const Object* o = &element; o; o = o->parentObject()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->blocksRaycasts) return true;
            // Stopping waits until the object's other groups are checked, because one of them may
            // still have blocksRaycasts false.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return false;
    }
    return false;
}

// There is no real finger, so the position is the screen centre, whatever the element's place:
// 1080 by 1920 gives (540, 960). Without an engine the default position stays.
PointerEventData EventFor(Object& element) {
    PointerEventData d;
    if (Engine* e = Engine::currentOrNull())
        d.position = Vector2(e->settings().screenWidth * 0.5f, e->settings().screenHeight * 0.5f);
    d.pointerPress = Ref<Object>(element);
    return d;
}

}  // namespace

// ---- UI ----

void UI::Tap(std::string_view p) {
    if (auto* s = UIService::Current()) s->Queue(UIService::Kind::Tap, p);
}
void UI::PointerDown(std::string_view p) {
    if (auto* s = UIService::Current()) s->Queue(UIService::Kind::Down, p);
}
void UI::PointerUp(std::string_view p) {
    if (auto* s = UIService::Current()) s->Queue(UIService::Kind::Up, p);
}

// The second lookup lets Deliver tell an inactive element from a missing one and log the right
// reason. An empty name finds nothing.
Object* UI::FindElement(std::string_view pathOrName) {
    if (!Engine::currentOrNull() || pathOrName.empty()) return nullptr;
    if (Object* o = Find(pathOrName)) return o;
    return FindIncludingInactive(pathOrName);
}

std::vector<std::string> UI::Pressed() {
    auto* s = UIService::Current();
    return s ? s->Pressed() : std::vector<std::string>{};
}

// ---- UIService ----

UIService* UIService::Current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->Get<UIService>() : nullptr;
}

// The path is copied into a string because the caller's view need not live until the input step.
void UIService::Queue(Kind kind, std::string_view pathOrName) { queue_.push_back({kind, std::string(pathOrName)}); }

std::vector<std::string> UIService::Pressed() const {
    std::vector<std::string> out;
    // Entries whose element has been destroyed are left out; they stay in pressed_ until
    // ReleaseDeactivated drops them.
    for (const auto& p : pressed_)
        if (p.element) out.push_back(p.element->path());
    return out;
}

// Catches elements that were deactivated or destroyed after the previous input step.
void UIService::OnFrameStart() { ReleaseDeactivated(); }

void UIService::OnInput() {
    // Requests queued while delivering (a click handler that taps) wait for the next frame.
    auto requests = std::move(queue_);
    // A moved-from vector is valid but its content is unspecified, so it is cleared before
    // handlers can queue into it.
    queue_.clear();
    for (const auto& r : requests) Deliver(r);
    // Handlers just run may have closed a panel holding a pressed element; its pointer-up goes out
    // in this same step.
    ReleaseDeactivated();
}

// Checks run in the order missing, inactive, blocked, and the first failure counts one refusal.
// Only then are handlers called.
void UIService::Deliver(const Request& r) {
    Object* element = UI::FindElement(r.path);
    // A release skips the checks below, since the element may have been hidden, blocked or
    // destroyed since the press and must still be matched by its path.
    if (r.kind == Kind::Up) return Up(r.path, element);
    const char* verb = Verb(r.kind);
    if (!element) {
        ++refused_;
        LogWarning("UI {} {}: no such object", verb, r.path);
        return;
    }
    if (!element->activeInHierarchy()) {
        ++refused_;
        LogWarning("UI {} {}: the element is inactive", verb, r.path);
        return;
    }
    if (BlockedByGroup(*element)) {
        ++refused_;
        LogWarning("UI {} {}: a canvas group blocks pointer events there", verb, r.path);
        return;
    }
    // Handlers may destroy the element, so it is tested through this ref after each stage.
    Ref<Object> keep(element);
    LogInfo("UI {} {}", verb, r.path);
    bool handled = Down(*element, r.path, r.kind == Kind::Down);
    if (r.kind == Kind::Down) return;
    // A tap: release at once, then click.
    if (keep) {
        // Unlike a held press, a tap looks for its pointer-up target after pointer-down has run,
        // so a handler disabled by that call is passed over.
        if (Object* upTarget = NearestHandler<IPointerUpHandler>(*keep)) {
            handled = true;
            Send<IPointerUpHandler>(*upTarget, true, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(EventFor(*keep)); });
        }
    }
    // The click is dropped when pointer-down or pointer-up destroyed or deactivated the element.
    if (keep && keep->activeInHierarchy() && NearestHandler<IPointerClickHandler>(*keep)) {
        Click(*keep, r.path);
        handled = true;
    }
    if (!handled) LogWarning("UI tap {}: nothing there takes a tap", r.path);
}

// Sends pointer-down and, when record is set, remembers the press for a later Up. The result says
// whether something took the event; Deliver uses it for the tap warning.
bool UIService::Down(Object& element, const std::string& path, bool record) {
    Ref<Object> keep(element);
    // The pointer-up goes where it would go now, even if the pointer-down deactivates the element.
    Ref<Component> upHandler;
    if (Object* upTarget = NearestHandler<IPointerUpHandler>(element)) {
        auto handlers = HandlersOn<IPointerUpHandler>(*upTarget, true);
        if (!handlers.empty()) upHandler = handlers.front();
    }
    Object* target = NearestHandler<IPointerDownHandler>(element);
    if (target) {
        // Counts one delivery for the target object, however many handlers it carries.
        ++delivered_;
        Send<IPointerDownHandler>(*target, true, "OnPointerDown",
                                  [&](IPointerDownHandler& h) { h.OnPointerDown(EventFor(element)); });
    }
    // An element destroyed by its own pointer-down is not recorded, as nothing would be left to
    // release.
    if (!keep || !record) return target != nullptr;
    // A second press on a held element has already sent pointer-down again, but keeps the one
    // entry with its first path and handler, so one release ends it.
    for (const auto& p : pressed_)
        if (p.element == keep.get()) return true;  // already held
    pressed_.push_back(Press{path, keep, upHandler});
    return target != nullptr || upHandler;
}

// Ends the first press that matches, then clicks if the element is still active. A release that
// matches nothing is counted as refused.
void UIService::Up(const std::string& path, Object* element) {
    for (size_t i = 0; i < pressed_.size(); ++i) {
        Press& p = pressed_[i];
        // Either test is enough: an element pressed as "Canvas/Panel/Play" can be released as
        // "Play", and the path alone still matches after the element is gone.
        bool same = p.path == path || (element && p.element == element);
        if (!same) continue;
        // The entry is moved out and erased before handlers run, so Pressed() called from a
        // handler no longer lists it. The reference p is invalid after the erase.
        Press press = std::move(p);
        pressed_.erase(pressed_.begin() + static_cast<long>(i));
        Object* el = press.element.get();
        // A destroyed element uses up the release quietly, without a call or a refusal.
        if (!el) return;
        LogInfo("UI release {}", path);
        if (Component* h = press.upHandler.get()) {
            ++delivered_;
            // Disabled handlers are included, because the one that saw the press may have been
            // switched off since and still has to end its pressed state.
            Send<IPointerUpHandler>(h->object(), false, "OnPointerUp", [&](IPointerUpHandler& u) { u.OnPointerUp(EventFor(*el)); });
        }
        // Released over the element it pressed: a click.
        if (press.element && press.element->activeInHierarchy() && NearestHandler<IPointerClickHandler>(*press.element))
            Click(*press.element, path);
        return;
    }
    ++refused_;
    LogWarning("UI release {}: it is not held", path);
}

// Calls the enabled click handlers on the nearest object that has one. A Selectable that does not
// accept clicks is counted and logged as refused, yet OnPointerClick is still called on it; the
// test here affects only the counters and the log.
void UIService::Click(Object& element, const std::string& path) {
    Object* target = NearestHandler<IPointerClickHandler>(element);
    if (!target) return;
    for (auto& r : HandlersOn<IPointerClickHandler>(*target, true)) {
        Component* c = r.get();
        // An earlier handler in this loop may have destroyed this component.
        if (!c) continue;
        if (auto* s = dynamic_cast<Selectable*>(c); s && !s->AcceptsClicks()) {
            ++refused_;
            LogWarning("UI tap {}: {} is not interactable", path, target->name);
        } else {
            ++delivered_;
        }
        Engine::current().Guard(c, "OnPointerClick",
                                [&] { dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(EventFor(element)); });
    }
}

void UIService::ReleaseDeactivated() {
    // The index moves on only past entries that are kept; after an erase the next entry slides
    // into the same position.
    for (size_t i = 0; i < pressed_.size();) {
        Press& p = pressed_[i];
        if (p.element && p.element->activeInHierarchy()) {
            ++i;
            continue;
        }
        Press press = std::move(p);
        pressed_.erase(pressed_.begin() + static_cast<long>(i));
        Object* el = press.element.get();
        Component* h = press.upHandler.get();
        if (!el || !h) continue;  // destroyed: nothing left to tell
        LogInfo("UI release {} (deactivated while held)", press.path);
        ++delivered_;
        // The object is normally inactive by now, so asking for enabled handlers only would find
        // none and the pointer-up would be lost.
        Send<IPointerUpHandler>(h->object(), false, "OnPointerUp", [&](IPointerUpHandler& u) { u.OnPointerUp(EventFor(*el)); });
    }
}

void UIService::Summarize(std::vector<std::string>& lines) {
    if (delivered_ == 0 && refused_ == 0) return;
    lines.push_back(fmt::format("ui          {} pointer events delivered, {} refused", delivered_, refused_));
}

// ---- Dump ----

namespace {

// Builds the text after an object's name, one piece per recognised component in component order.
// The first matching type in the chain wins.
std::string Describe(const Object& o) {
    std::string out;
    auto add = [&](const std::string& s) { out += "  " + s; };
    for (Component* c : o.GetComponents<Component>()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
            add(fmt::format("group alpha {:.2f}{}{}", g->alpha(), g->interactable ? "" : " not interactable",
                            g->blocksRaycasts ? "" : " no raycasts"));
        } else if (auto* t = dynamic_cast<Text*>(c)) {
            add(fmt::format("text \"{}\"", t->text()));
            if (t->alpha() != 1.0f) add(fmt::format("alpha {:.2f}", t->alpha()));
        } else if (auto* im = dynamic_cast<Image*>(c)) {
            std::string s = "image";
            if (im->sprite()) s += " " + im->sprite()->name();
            // A fill below 1 is printed even when the image type is not Filled.
            if (im->type == ImageType::Filled || im->fillAmount() != 1.0f) s += fmt::format(" fill {:.2f}", im->fillAmount());
            if (im->alpha() != 1.0f) s += fmt::format(" alpha {:.2f}", im->alpha());
            add(s);
        } else if (auto* b = dynamic_cast<Button*>(c)) {
            add(b->AcceptsClicks() ? "button" : "button (not interactable)");
        } else if (auto* tg = dynamic_cast<Toggle*>(c)) {
            add(fmt::format("toggle {}{}", tg->isOn() ? "on" : "off", tg->AcceptsClicks() ? "" : " (not interactable)"));
        } else if (auto* sl = dynamic_cast<Slider*>(c)) {
            add(fmt::format("slider {:g}", sl->value()));
        } else if (auto* sr = dynamic_cast<ScrollRect*>(c)) {
            add(fmt::format("scroll ({:.2f}, {:.2f})", sr->horizontalNormalizedPosition(), sr->verticalNormalizedPosition()));
        } else {
            // Unrecognised components leave the loop body here, so they add no " (off)" mark
            // either.
            continue;
        }
        if (!c->enabled()) out += " (off)";
    }
    return out;
}

void DumpTree(const Object& o, int depth, std::string& out) {
    // Pads an empty string to depth * 2 columns: depth 2 gives four spaces before the name.
    out += fmt::format("{:{}}{}", "", depth * 2, o.name);
    // An inactive object gets one line and its children are skipped, since none of them can be
    // visible.
    if (!o.activeSelf()) {
        out += " (inactive)\n";
        return;
    }
    out += Describe(o) + "\n";
    for (const auto& ch : o.children()) DumpTree(*ch, depth + 1, out);
}

// Stops at the topmost canvas on a branch; a nested canvas appears inside that dump instead of
// under its own heading.
void FindCanvases(const Object& o, std::string& out) {
    if (o.GetComponent<Canvas>()) {
        out += o.parentObject() ? "canvas at " + o.path() + "\n" : "canvas\n";
        DumpTree(o, 1, out);
        return;
    }
    // This test follows the canvas test, so an inactive canvas is still listed and marked, while
    // canvases below an inactive plain object are not.
    if (!o.activeSelf()) return;
    for (const auto& ch : o.children()) FindCanvases(*ch, out);
}

}  // namespace

std::string UI::Dump() {
    Engine* e = Engine::currentOrNull();
    if (!e) return "no engine\n";
    std::string out = fmt::format("--- ui at {:.2f} s ---\n", Time::unscaledTime());
    // Comparing the length afterwards shows whether any scene added a canvas, without a separate
    // flag.
    size_t before = out.size();
    for (Scene* s : e->loadedScenes())
        for (const auto& r : s->roots()) FindCanvases(*r, out);
    if (out.size() == before) out += "no canvas in the loaded scenes\n";
    for (const auto& p : Pressed()) out += "held: " + p + "\n";
    if (auto* g = e->Find<GUIService>(); g && !g->lastPass().empty()) {
        std::string items;
        for (const auto& el : g->lastPass()) {
            const char* kind = el.kind == GUIElement::Kind::Button ? "button" : el.kind == GUIElement::Kind::Label ? "label" : "box";
            items += fmt::format("{}{} \"{}\"", items.empty() ? "" : ", ", kind, el.label);
        }
        out += "gui: " + items + "\n";
    }
    return out;
}

}  // namespace engine
