/*
 * Hands out a label's text as runs or as plain text, using the markup functions only when richText
 * is on.
 */
#include "engine/ui/Text.h"

namespace engine {

std::vector<RichTextRun> Text::Runs() const {
    if (!richText) {
        if (text.empty())
            return {};
        RichTextRun run;
        run.text = text;
        return {run};
    }
    return ParseRichText(text);
}

std::string Text::PlainText() const {
    return richText ? StripRichText(text) : text;
}

}  // namespace engine
