#pragma once

#include "game/core/Singleton.h"
#include "game/online/Records.h"

#include <optional>
#include <vector>

namespace game {

// The records last fetched from the web service, kept for the whole run.
class PlayerDataStore : public Singleton<PlayerDataStore> {
public:
    std::vector<MFlag> Flags;
    std::optional<Player> CurrentPlayer;
    std::vector<PlayerFlag> PlayerFlags;

private:
    friend class Singleton<PlayerDataStore>;
    PlayerDataStore() = default;
};

}  // namespace game
