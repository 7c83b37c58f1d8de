#pragma once

#include "services/web/Database.h"
#include "services/web/FlagCatalogue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace services::web {

struct PlayerView {
    std::string serialId;
    std::string nickname;
    int money = 0;
    int attachingFlagId = 1;
    std::vector<int> ownedFlagIds;  // bought flags only; the free ones belong to everybody
};

struct Credentials {
    std::string serialId;
    std::string token;
};

struct RankingEntry {
    int rank = 0;
    std::string nickname;
    int score = 0;
};

// The players' records and every rule about them. Each operation runs in one transaction and
// raises ApiError (changing nothing) when the rules refuse it.
class PlayerStore {
public:
    PlayerStore(Database& database, const FlagCatalogue& flags, int startingMoney);

    // Empty serial id: a new player with a new serial id. A well-formed unknown one: a new
    // player under that id, so a reinstalled service never locks a device out. Either way a
    // fresh token replaces the player's previous one.
    Credentials Authenticate(std::string_view serialId);
    // The player the token belongs to; ApiError 401 when none.
    std::int64_t PlayerForToken(std::string_view token);

    // The token's player and owned flags in one look-up; ApiError 401 when none.
    PlayerView MeForToken(std::string_view token);
    // Succeeds only for a paid flag the player lacks and can afford; the check and the
    // spending are one transaction, so concurrent purchases never spend more than the balance.
    PlayerView PurchaseFlag(std::int64_t playerId, int flagId);
    // Stores the nickname and the attached flag, which must be in the catalogue (ApiError 400)
    // and owned (ApiError 403); opens a battle.
    void StartBattle(std::int64_t playerId, std::string_view nickname, int flagId);
    // Closes the battle opened by StartBattle: records the score, keeps the best one and pays
    // one coin per started hundred points.
    void EndBattle(std::int64_t playerId, int score);

    std::vector<RankingEntry> Top(int count);
    // ApiError 404 when the serial id is unknown; rank 0 while the player has no score.
    RankingEntry ScoreOf(std::string_view serialId);

private:
    PlayerView ReadPlayer(Connection& connection, std::int64_t playerId);
    void ReadOwnedFlags(Connection& connection, std::int64_t playerId, PlayerView& view);
    bool Owns(Connection& connection, std::int64_t playerId, int flagId);

    Database& database_;
    const FlagCatalogue& flags_;
    int startingMoney_;
};

}  // namespace services::web
