#pragma once

#include <string>
#include <string_view>

namespace game {

// The nickname as the web service takes it: at most `maxCharacters` characters (UTF-8 code
// points), cut at a character's edge. Text that is not UTF-8 counts one character a byte.
std::string FitNickname(std::string_view nickname, int maxCharacters);

}  // namespace game
