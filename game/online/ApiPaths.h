#pragma once

namespace game {

// The web service paths the client sends, relative to the base address.
struct ApiPaths {
    static constexpr const char* PlayersAuth = "players/auth";
    static constexpr const char* PlayersMe = "players/me";
    static constexpr const char* PlayersAllFlag = "players/all_flag";
    static constexpr const char* PlayersStoreUrl = "players/store_url";
    static constexpr const char* PlayersPurchaseFlag = "players/purchase_flag";
    static constexpr const char* PlayersStart = "players/start";
    static constexpr const char* PlayersEnd = "players/end";
    // Handed to the ranking page, which calls them itself.
    static constexpr const char* RankingMyScore = "ranking/myscore";
    static constexpr const char* RankingTop100 = "ranking/top100";
};

}  // namespace game
