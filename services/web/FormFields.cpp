/*
 * Decodes form text into name and value pairs and checks the values that callers take from it.
 * ParseForm splits the text and has PercentDecode turn each piece into raw bytes; the validators
 * work on such decoded text. They report bad input through their return value and do not throw for
 * it.
 */
#include "services/web/FormFields.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace services::web {
namespace {

// Both ends are inclusive. The table below must stay sorted and free of overlaps, because
// IsInvisible searches it by halves.
struct CodeRange {
    char32_t first;
    char32_t last;
};

// Code points that show nothing by themselves: spaces, format and direction controls,
// joiners, fillers, variation selectors and tags.
constexpr CodeRange kInvisible[] = {
    {0x0020, 0x0020},   {0x00a0, 0x00a0},   {0x00ad, 0x00ad},   {0x034f, 0x034f},
    {0x061c, 0x061c},   {0x115f, 0x1160},   {0x1680, 0x1680},   {0x17b4, 0x17b5},
    {0x180b, 0x180f},   {0x2000, 0x200f},   {0x2028, 0x202f},   {0x205f, 0x206f},
    {0x2800, 0x2800},   {0x3000, 0x3000},   {0x3164, 0x3164},   {0xfe00, 0xfe0f},
    {0xfeff, 0xfeff},   {0xffa0, 0xffa0},   {0xfff0, 0xfffb},   {0x1bca0, 0x1bca3},
    {0x1d173, 0x1d17a}, {0xe0000, 0xe0fff},
};

// Finds the first range that starts after the code, then tests the one before it. For 0x200b that
// next range starts at 0x2028, and the previous one, 0x2000 to 0x200f, contains the code. A code
// below 0x20 has no previous range, hence the check against the beginning.
bool IsInvisible(char32_t code) {
    auto it = std::upper_bound(std::begin(kInvisible), std::end(kInvisible), code,
                               [](char32_t c, const CodeRange& range) { return c < range.first; });
    return it != std::begin(kInvisible) && code <= std::prev(it)->last;
}

// The byte of the two hex digits at `at`, when they are two hex digits.
std::optional<char> HexByte(std::string_view text, std::size_t at) {
    unsigned value = 0;
    const char* first = text.data() + at;
    if (at + 2 > text.size()) {
        return std::nullopt;
    }
    auto [end, ec] = std::from_chars(first, first + 2, value, 16);
    // The end check refuses a half-valid pair such as "4g", where parsing stops after one digit.
    if (ec != std::errc() || end != first + 2) {
        return std::nullopt;
    }
    return static_cast<char>(value);
}

}  // namespace

// The whole text must be one decimal number that fits an int: "-5" and "007" pass, while "12a", "
// 5" and "2147483648" give nullopt.
std::optional<int> ParseInt32(std::string_view text) {
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool IsWellFormedSerialId(std::string_view text) {
    if (text.size() != 32) {
        return false;
    }
    for (char c : text) {
        // Upper-case digits are refused, so an id has a single accepted spelling.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Returns the first problem met, or nullopt for an acceptable nickname. Length is counted in code
// points, not bytes: two emoji linked by a joiner count as three.
std::optional<std::string> NicknameProblem(std::string_view text, int maxCharacters) {
    if (text.empty()) {
        return "nickname is empty";
    }
    int characters = 0;
    bool visible = false;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xe  ? 3
                             : (lead >> 3) == 0x1e ? 4
                                                   : 0;
        // Length 0 marks a byte that cannot start a character; the second test keeps the loop
        // below from reading past the end of a cut-off sequence.
        if (length == 0 || i + length > text.size()) {
            return "nickname is not valid UTF-8";
        }
        // The mask strips the length bits from the lead byte. For e3 81 82 it leaves 3, and adding
        // six bits from each following byte gives 0xc1, then 0x3042.
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return "nickname is not valid UTF-8";
            }
            code = (code << 6) | (next & 0x3f);
        }
        // An overlong form spells a code in more bytes than it needs, such as c0 af for "/", and
        // would give one character several encodings.
        bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                        (length == 4 && code < 0x10000);
        if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return "nickname is not valid UTF-8";
        }
        if (code < 0x20 || (code >= 0x7f && code < 0xa0)) {
            return "nickname contains control characters";
        }
        // Invisible characters are allowed beside visible ones; only a nickname made up entirely
        // of them is refused after the loop.
        visible = visible || !IsInvisible(code);
        i += length;
        if (++characters > maxCharacters) {
            return "nickname is longer than " + std::to_string(maxCharacters) + " characters";
        }
    }
    if (!visible) {
        return "nickname has no visible character";
    }
    return std::nullopt;
}

// Decodes in a single pass, so "%2541" becomes "%41" and no further. A "%" without two hex digits
// after it stays as it is. "%41+b" gives "A b" when plusIsSpace is set, otherwise "A+b".
std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        std::optional<char> escaped = c == '%' ? HexByte(text, i + 1) : std::nullopt;
        if (escaped) {
            out += *escaped;
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Splits before decoding, so an escaped "&" or "=" stays inside its value. "a=1&&b&a=2" gives a=1,
// b with an empty value, and a=2: repeated names are kept in order, and pairs without a name are
// dropped.
FormValues ParseForm(std::string_view text) {
    FormValues values;
    while (!text.empty()) {
        auto amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        // Advances before the pair is examined, so the continue below cannot loop on the same
        // text.
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        auto equals = pair.find('=');
        std::string_view name = pair.substr(0, equals);
        if (name.empty()) {
            continue;
        }
        std::string_view value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        values.emplace_back(PercentDecode(name, true), PercentDecode(value, true));
    }
    return values;
}

}  // namespace services::web
