#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services::web {

// A decimal 32-bit integer, optionally negative, with nothing around it ("12", "-3"); no
// signs, spaces or fractions elsewhere.
std::optional<int> ParseInt32(std::string_view text);

// Serial ids are 32 lowercase hex digits, as this service issues them.
bool IsWellFormedSerialId(std::string_view text);

// Why a nickname can't be stored, or nothing when it can: it must be valid UTF-8 of 1 to
// `maxCharacters` code points with no control characters.
std::optional<std::string> NicknameProblem(std::string_view text, int maxCharacters);

}  // namespace services::web
