// DemoUi: the developer test panel of the ads, drawn with the immediate-mode GUI on every pass:
// two columns of buttons in a scrolling area. "Show Banner", "Show MediumBanner" and "Show
// Rewarded" call the live ads manager; the other three are drawn without an action. The rewarded
// button's reward only logs a line, so it may arrive after the panel is gone.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/gui.h"

class DemoUi : public engine::Behaviour {
public:
    static constexpr float kMargin = 200.0f;
    static constexpr float kButtonWidth = 300.0f;
    static constexpr float kButtonHeight = 70.0f;
    static constexpr float kSpacing = 5.0f;

    engine::Vector2 scrollPosition{0.0f};

    // The panel's area on a screen of this size (never of negative width).
    static engine::Rect PanelArea(int screenWidth, int screenHeight);

protected:
    void OnGUI() override;

private:
    bool Button(const char* label);

    engine::GUIStyle buttonStyle_{25, engine::FontStyle::Bold, engine::Color::Black()};
};
