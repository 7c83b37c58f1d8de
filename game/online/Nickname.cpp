#include "game/online/Nickname.h"

namespace game {
namespace {

// The bytes a character takes by its first byte; one for anything that starts none.
std::size_t SequenceLength(unsigned char lead) {
    return (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 1;
}

}  // namespace

std::string FitNickname(std::string_view nickname, int maxCharacters) {
    std::size_t end = 0;
    for (int characters = 0; end < nickname.size() && characters < maxCharacters; ++characters) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(nickname[end]));
        std::size_t taken = 1;
        while (taken < length && end + taken < nickname.size() &&
               (static_cast<unsigned char>(nickname[end + taken]) & 0xc0) == 0x80) {
            ++taken;
        }
        end += taken;
    }
    return std::string(nickname.substr(0, end));
}

}  // namespace game
