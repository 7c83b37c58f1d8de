#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// A text label. `text` is kept exactly as given; with `richText` on, its markup styles it
// when drawn (see RichText.h). Text from other players should go through EscapeRichText or
// into a label with `richText` off.
class Text : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

    std::string text;
    std::string font;  // empty: the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;

    void SetText(std::string value) { text = std::move(value); }
    // The styled stretches to draw (one plain stretch when the markup is off).
    std::vector<RichTextRun> Runs() const;
    // What a reader sees.
    std::string PlainText() const;
};

}  // namespace engine
