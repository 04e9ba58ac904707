// The immediate-mode GUI of developer panels. Components draw in OnGUI (which the engine calls
// between the services' OnBeginGUI and OnEndGUI); nothing is drawn, but every pass's buttons,
// labels and boxes are recorded. GUI::Click(label) arms a click: in the next pass the first
// GUI::Button (or GUILayout::Button) with that label returns true; a click that finds no such
// button in that pass is dropped with a warning. GUILayout places elements in areas, scroll
// views and rows and checks that every Begin has its End.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GUIStyle {
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color textColor = Color::White();
};

struct GUIElement {
    enum class Kind { Button, Label, Box };
    Kind kind = Kind::Button;
    std::string label;
    Rect rect;
    bool clicked = false;
};

class GUI {
public:
    static bool Button(const Rect& rect, std::string_view label, const GUIStyle* style = nullptr);
    static void Label(const Rect& rect, std::string_view text, const GUIStyle* style = nullptr);
    static void Box(const Rect& rect, std::string_view text, const GUIStyle* style = nullptr);

    // Script and test side.
    static void Click(std::string_view label);
    // The elements of the last finished pass, in drawing order.
    static std::vector<GUIElement> LastPass();
    static std::vector<std::string> LastPassButtons();
};

class GUILayout {
public:
    static void BeginArea(const Rect& rect);
    static void EndArea();
    // Returns the scroll position to keep for the next pass (unchanged here: nothing scrolls).
    static Vector2 BeginScrollView(const Vector2& scrollPosition, float width = 0, float height = 0);
    static void EndScrollView();
    static void BeginHorizontal();
    static void EndHorizontal();
    static void BeginVertical();
    static void EndVertical();
    static bool Button(std::string_view label, const GUIStyle* style = nullptr, float width = 0, float height = 0);
    static void Label(std::string_view text, const GUIStyle* style = nullptr, float width = 0, float height = 0);
    static void Space(float pixels);
};

class GUIService : public Service {
public:
    static GUIService* Current();  // nullptr without a running engine

    bool Button(const Rect& rect, std::string_view label);
    void Record(GUIElement::Kind kind, const Rect& rect, std::string_view label);
    void Click(std::string_view label) { requested_.emplace_back(label); }
    const std::vector<GUIElement>& lastPass() const { return last_; }
    int passes() const { return passes_; }

    // Layout: a cursor that moves down a column or along a row.
    enum class Group { Area, Scroll, Horizontal, Vertical };
    void Begin(Group g, const Rect& rect);
    void End(Group g);
    Rect Place(float width, float height);
    void Space(float pixels);

    void OnBeginGUI() override;
    void OnEndGUI() override;
    void Summarize(std::vector<std::string>& lines) override;

private:
    void StartPassIfNeeded();
    struct Frame {
        Group group;
        Vector2 origin{0.0f}, cursor{0.0f}, extent{0.0f};
    };
    std::vector<GUIElement> current_, last_;
    std::vector<std::string> requested_, armed_;
    std::vector<std::pair<std::string, int>> clicks_;
    std::vector<Frame> stack_;
    uint64_t passFrame_ = 0;
    bool inPass_ = false;
    int passes_ = 0;
};

}  // namespace engine
