#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services::web {

// A decimal 32-bit integer, optionally negative, with nothing around it ("12", "-3"); no
// signs, spaces or fractions elsewhere.
std::optional<int> ParseInt32(std::string_view text);

// Serial ids are 32 lowercase hex digits, as this service issues them.
bool IsWellFormedSerialId(std::string_view text);

// Why a nickname can't be stored, or nothing when it can: it must be valid UTF-8 of 1 to
// `maxCharacters` code points with no control characters, and at least one of them must show
// (not only spaces, joiners, direction marks, tags and the like).
std::optional<std::string> NicknameProblem(std::string_view text, int maxCharacters);

// "%41" becomes "A"; with `plusIsSpace` (form fields) "+" becomes a space. A '%' that starts
// no escape stays as it is.
std::string PercentDecode(std::string_view text, bool plusIsSpace);

// Name/value pairs of an application/x-www-form-urlencoded text, decoded, in order, repeats
// kept. A pair without '=' has an empty value; empty pairs and empty names are skipped.
using FormValues = std::vector<std::pair<std::string, std::string>>;
FormValues ParseForm(std::string_view text);

}  // namespace services::web
