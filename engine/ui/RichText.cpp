/*
 * Turns text with b, i, color and size tags into runs of uniform style. ParseRichText scans once,
 * keeping a stack of open tags and a buffer of pending text, and flushes the buffer whenever the
 * stack is about to change. ParseTag decides what counts as markup; whatever it rejects stays in
 * the text as typed. StripRichText joins the parsed runs, so it drops exactly the tags the parser
 * honours, and EscapeRichText alters text so that no tag is recognised.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";

enum class TagKind { Bold, Italic, Color, Size };

// `color` and `size` are filled only for opening tags of their kind; a closing tag carries just
// its kind.
struct Tag {
    TagKind kind;
    bool closing = false;
    std::optional<glm::vec4> color;
    std::optional<int> size;
};

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// Takes six or eight hex digits after '#', alpha being 1 when left out: #FF8000 gives about {1,
// 0.502, 0, 1}. Otherwise the value must equal a listed name exactly, in lower case.
std::optional<glm::vec4> ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        if (value.size() != 6 && value.size() != 8) {
            return std::nullopt;
        }
        glm::vec4 c{1.0f};
        // The length check above guarantees an even count, so value[i + 1] stays in range.
        for (std::size_t i = 0; i < value.size(); i += 2) {
            auto hi = HexDigit(value[i]);
            auto lo = HexDigit(value[i + 1]);
            if (!hi || !lo) {
                return std::nullopt;
            }
            c[static_cast<int>(i / 2)] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
        }
        return c;
    }
    static const std::array<std::pair<std::string_view, glm::vec4>, 16> kNamed{{
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"navy", {0, 0, 0.5f, 1}},
    }};
    for (const auto& [name, c] : kNamed) {
        if (value == name) {
            return c;
        }
    }
    return std::nullopt;
}

// The tag between '<' and '>' (both excluded), none when it is not markup.
std::optional<Tag> ParseTag(std::string_view body) {
    // The kind is a placeholder; each branch that returns a tag sets it first.
    Tag tag{TagKind::Bold};
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const auto eq = body.find('=');
    // Without '=', find gives npos and the name is the whole body. Names match exactly, so a
    // capital letter or a stray space makes the tag plain text.
    const std::string_view name = body.substr(0, eq);
    const std::optional<std::string_view> value =
        eq == std::string_view::npos ? std::nullopt : std::optional(body.substr(eq + 1));
    if (name == "b" || name == "i") {
        if (value)
            return std::nullopt;
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return tag;
    }
    if (name == "color") {
        tag.kind = TagKind::Color;
        if (tag.closing)
            return value ? std::nullopt : std::optional(tag);
        // Assigns and tests at once: an unreadable color rejects the whole tag.
        if (!value || !(tag.color = ParseColor(*value)))
            return std::nullopt;
        return tag;
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        if (tag.closing)
            return value ? std::nullopt : std::optional(tag);
        if (!value)
            return std::nullopt;
        int n = 0;
        const auto* end = value->data() + value->size();
        auto [ptr, ec] = std::from_chars(value->data(), end, n);
        // The number must fill the whole value: "20px" stops at 'p' and is refused, as are
        // overflow, zero and negatives.
        if (ec != std::errc() || ptr != end || n <= 0)
            return std::nullopt;
        tag.size = n;
        return tag;
    }
    return std::nullopt;
}

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text) {
    std::vector<RichTextRun> runs;
    std::vector<Tag> open;
    std::string pending;
    // Replays the open tags from outermost to innermost, so the innermost color or size wins and
    // closing it brings back the outer one.
    auto style = [&] {
        RichTextRun run;
        for (const Tag& t : open) {
            switch (t.kind) {
                case TagKind::Bold:
                    run.bold = true;
                    break;
                case TagKind::Italic:
                    run.italic = true;
                    break;
                case TagKind::Color:
                    run.color = t.color;
                    break;
                case TagKind::Size:
                    run.size = t.size;
                    break;
            }
        }
        return run;
    };
    // Must run before `open` changes, since the pending text takes its style from the tags open at
    // that moment. Neighbouring runs of equal style are merged: "a<b></b>c" becomes the single run
    // "ac".
    auto flush = [&] {
        if (pending.empty())
            return;
        RichTextRun run = style();
        run.text = std::exchange(pending, {});
        if (!runs.empty()) {
            RichTextRun& last = runs.back();
            if (last.bold == run.bold && last.italic == run.italic && last.color == run.color &&
                last.size == run.size) {
                last.text += run.text;
                return;
            }
        }
        runs.push_back(std::move(run));
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (auto tag = ParseTag(text.substr(i + 1, close - i - 1))) {
                    if (!tag->closing) {
                        flush();
                        open.push_back(*tag);
                        i = close + 1;
                        continue;
                    }
                    // Closes the innermost open tag of that kind even when others were opened
                    // after it: in "<b><i>x</b>y</i>", y is italic only. With none open, the
                    // closing tag falls through and is kept as text.
                    auto it = std::find_if(open.rbegin(), open.rend(),
                                           [&](const Tag& t) { return t.kind == tag->kind; });
                    if (it != open.rend()) {
                        flush();
                        // A reverse iterator's base() points one element past it, hence the step
                        // before converting; erase then removes the matched tag itself.
                        open.erase(std::next(it).base());
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Only one byte is taken, so a '<' that starts no tag does not hide a real one after it:
        // in "a < b <i>x</i>" the italic tag still works. Going by bytes is fine in UTF-8, where
        // '<' never occurs inside a longer character.
        pending += text[i];
        ++i;
    }
    // Tags still open at the end need no closing; they style the text up to here.
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& run : ParseRichText(text)) {
        out += run.text;
    }
    return out;
}

// The inserted character becomes the first of the would-be tag's body, so ParseTag matches neither
// a name nor a leading '/', and the text looks the same when drawn. The result is longer than the
// input by that character for each '<'.
std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '<') {
            out += kZeroWidthSpace;
        }
    }
    return out;
}

}  // namespace engine
