/*
 * Turns values into text that can sit inside a quoted script string, and fills page script
 * templates with them. JSON escaping runs first, then a second pass replaces six more sequences;
 * in the other order JSON would double the new backslashes.
 */
#include "game/title/WebPageScript.h"

#include "engine/data/Json.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace game {

std::string EscapeScriptString(std::string_view text) {
    // What JSON leaves as it is but a script or an HTML parser would read as more than text.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kMore{{
        {"'", "\\u0027"},
        {"<", "\\u003C"},
        {">", "\\u003E"},
        {"&", "\\u0026"},
        {"\xE2\x80\xA8", "\\u2028"},
        {"\xE2\x80\xA9", "\\u2029"},
    }};
    const std::string json = engine::DumpJson(nlohmann::json(std::string(text)));
    // DumpJson wraps the text in double quotes; they are cut off because the template brings its
    // own.
    const std::string_view inside = std::string_view(json).substr(1, json.size() - 2);
    std::string out;
    out.reserve(inside.size());
    for (std::size_t i = 0; i < inside.size();) {
        bool replaced = false;
        for (const auto& [from, to] : kMore) {
            if (inside.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += inside[i++];
        }
    }
    return out;
}

// Only the values are escaped; `format` goes through as it stands, so it must be trusted script
// text.
std::string FormatPageScript(std::string_view format, std::string_view first,
                             std::string_view second) {
    return fmt::format(fmt::runtime(format), EscapeScriptString(first), EscapeScriptString(second));
}

}  // namespace game
