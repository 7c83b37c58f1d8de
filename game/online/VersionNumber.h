#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string_view>

namespace game {

// A client version of two to four whole-number components ("1.3", "1.3.0", "1.10.2.7").
// Versions compare component by component; a missing component ranks below any present one,
// so 1.3 < 1.3.0 < 1.3.1 < 1.4 < 1.10.
class VersionNumber {
public:
    // None for anything else: fewer than two or more than four components, an empty
    // component, a sign, a space or a component beyond the int range.
    static std::optional<VersionNumber> Parse(std::string_view text);

    auto operator<=>(const VersionNumber&) const = default;

private:
    std::array<int, 4> parts_{-1, -1, -1, -1};
};

}  // namespace game
