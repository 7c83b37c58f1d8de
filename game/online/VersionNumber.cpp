/*
 * Turns dotted text into a version and yields none for malformed text. Components that are not
 * given keep -1, which is what makes the defaulted comparison rank a shorter version lower.
 */
#include "game/online/VersionNumber.h"

#include <charconv>

namespace game {

std::optional<VersionNumber> VersionNumber::Parse(std::string_view text) {
    VersionNumber version;
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Tested before storing, so a fifth component never writes past the array. "1..2" and "1."
        // also end here, through their empty part.
        if (count == version.parts_.size() || part.empty()) {
            return std::nullopt;
        }
        // std::from_chars accepts a leading minus, so the digits are checked first.
        for (char c : part) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
        }
        int value = 0;
        auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || stop != part.data() + part.size()) {
            return std::nullopt;
        }
        version.parts_[count++] = value;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    if (count < 2) {
        return std::nullopt;
    }
    return version;
}

}  // namespace game
