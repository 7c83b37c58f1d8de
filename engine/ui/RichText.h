#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text with one style, as the text markup describes it.
struct RichTextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<glm::vec4> color;
    std::optional<int> size;

    friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

// The text markup: <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N>, each
// closed by </b>, </i>, </color>, </size>. A tag that is not one of these, is malformed, or
// closes nothing open stays in the text as written; tags left open end with the text.
std::vector<RichTextRun> ParseRichText(std::string_view text);
// The text without its markup: what a reader sees.
std::string StripRichText(std::string_view text);
// Text that shows exactly as written when the markup is on (an invisible zero-width space
// follows every '<', so nothing in it can form a tag). For text from other players.
std::string EscapeRichText(std::string_view text);

}  // namespace engine
