#pragma once

#include <cstdint>

namespace game {

// What the clients of one capture-mode channel agree on: the channel they join and the
// object-creation call that brings each player's character into it.
struct OldRoomProtocol {
    static constexpr const char* kChannelName = "Battle";
    static constexpr std::uint16_t kPlayerLimit = 12;
    static constexpr std::int32_t kBuildNumber = 0;
    static constexpr std::int32_t kMakeCharacterCall = 201;  // (vector3 position)
    static constexpr const char* kCharacterTemplate = "Prefabs/Legacy/CharacterOld";
};

}  // namespace game
