// UI: what a player's finger does, for the play script and tests. Tap, PointerDown and
// PointerUp take an object path ("Canvas/Panel/Play") or a name and are queued; the UI service
// delivers them in the next frame's input step to the element found then (an active object is
// preferred to an inactive one of the same name). A tap is a pointer-down, a pointer-up and a
// click. An element that is inactive, missing or under a canvas group that blocks raycasts gets
// nothing; a button that does not accept clicks refuses the click (each logged as a warning).
// A pressed element that is deactivated gets its pointer-up at the next frame start. Dump gives
// the visible UI: active panels, label texts, image fills and alphas, the last GUI pass.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/pointer.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UI {
public:
    static void Tap(std::string_view pathOrName);
    static void PointerDown(std::string_view pathOrName);
    static void PointerUp(std::string_view pathOrName);
    // The object a path or name would reach now; use now, never store.
    static Object* FindElement(std::string_view pathOrName);
    // Elements pressed and not yet released (object paths).
    static std::vector<std::string> Pressed();
    static std::string Dump();
};

class UIService : public Service {
public:
    static UIService* Current();  // nullptr without a running engine

    enum class Kind { Tap, Down, Up };
    void Queue(Kind kind, std::string_view pathOrName);
    std::vector<std::string> Pressed() const;

    // Counts for tests and the summary.
    int delivered() const { return delivered_; }
    int refused() const { return refused_; }

    void OnFrameStart() override;
    void OnInput() override;
    void Summarize(std::vector<std::string>& lines) override;

private:
    struct Request {
        Kind kind;
        std::string path;
    };
    struct Press {
        std::string path;
        Ref<Object> element;
        Ref<Component> upHandler;
    };
    void Deliver(const Request& r);
    bool Down(Object& element, const std::string& path, bool record);
    void Up(const std::string& path, Object* element);
    void Click(Object& element, const std::string& path);
    void ReleaseDeactivated();

    std::vector<Request> queue_;
    std::vector<Press> pressed_;
    int delivered_ = 0, refused_ = 0;
};

}  // namespace engine
