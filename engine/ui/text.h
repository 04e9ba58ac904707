// Text: a UI label: its text, font size and style.
#pragma once

#include "engine/ui/graphic.h"

#include <string>

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); ++writes_; }
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    // Number of SetText calls, so tests can tell a rewrite of the same text.
    int writeCount() const { return writes_; }

private:
    std::string text_;
    int writes_ = 0;
};

}  // namespace engine
