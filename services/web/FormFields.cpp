#include "services/web/FormFields.h"

#include <charconv>

namespace services::web {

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
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> NicknameProblem(std::string_view text, int maxCharacters) {
    if (text.empty()) {
        return "nickname is empty";
    }
    int characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xe  ? 3
                             : (lead >> 3) == 0x1e ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) {
            return "nickname is not valid UTF-8";
        }
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return "nickname is not valid UTF-8";
            }
            code = (code << 6) | (next & 0x3f);
        }
        bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                        (length == 4 && code < 0x10000);
        if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return "nickname is not valid UTF-8";
        }
        if (code < 0x20 || (code >= 0x7f && code < 0xa0)) {
            return "nickname contains control characters";
        }
        i += length;
        if (++characters > maxCharacters) {
            return "nickname is longer than " + std::to_string(maxCharacters) + " characters";
        }
    }
    return std::nullopt;
}

}  // namespace services::web
