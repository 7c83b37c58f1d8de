#pragma once

#include <cstdint>

namespace game {

// Remote-call ids of the character's networked object.
enum class CharaRpc : std::int32_t {
    SetNextMovePosition = 11,
    Warp = 12,
    Repelled = 13,
    ThrownStart = 14,
    Thrown = 15,
    HoldObject = 16,
    ThrowHoldingObject = 17,
    Lose = 18,
    Activate = 19,
    SendScrumRequest = 20,
    PushScrum = 21,
    PushAndRepelled = 22,
    PushDirectAndRepelled = 23,
    EndScrumAndRepelled = 24,
    SendOwnPositionToOthers = 25,
    Damaged = 26,
    GetKibidango = 27,
};

// The object data key under which the owner shares the character's rank.
inline constexpr const char* kPlayerRankDataKey = "playerRank";

}  // namespace game
