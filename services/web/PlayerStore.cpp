#include "services/web/PlayerStore.h"

#include "services/web/ApiError.h"
#include "services/web/FormFields.h"
#include "services/web/Secrets.h"

#include <algorithm>
#include <limits>

namespace services::web {
namespace {

constexpr std::size_t kSerialIdBytes = 16;  // 32 hex digits
constexpr std::size_t kTokenBytes = 32;

std::int64_t FindPlayer(Connection& connection, std::string_view serialId) {
    auto find = connection.Prepare("SELECT id FROM players WHERE serial_id = ?1");
    find.Bind(1, serialId);
    return find.Step() ? find.Int(0) : 0;
}

std::int64_t CreatePlayer(Connection& connection, std::string_view serialId, int money) {
    auto insert = connection.Prepare("INSERT INTO players (serial_id, money) VALUES (?1, ?2)");
    insert.Bind(1, serialId).Bind(2, money).Run();
    return connection.LastInsertId();
}

}  // namespace

PlayerStore::PlayerStore(Database& database, const FlagCatalogue& flags, int startingMoney)
    : database_(database), flags_(flags), startingMoney_(startingMoney) {}

Credentials PlayerStore::Authenticate(std::string_view serialId) {
    if (!serialId.empty() && !IsWellFormedSerialId(serialId)) {
        throw ApiError(400, "serialId is not well formed");
    }
    auto connection = database_.Acquire();
    Transaction transaction(*connection);
    Credentials credentials;
    std::int64_t playerId = 0;
    if (serialId.empty()) {
        do {
            credentials.serialId = RandomHex(kSerialIdBytes);
        } while (FindPlayer(*connection, credentials.serialId) != 0);
        playerId = CreatePlayer(*connection, credentials.serialId, startingMoney_);
    } else {
        credentials.serialId = std::string(serialId);
        playerId = FindPlayer(*connection, serialId);
        if (playerId == 0) {
            playerId = CreatePlayer(*connection, serialId, startingMoney_);
        }
    }
    credentials.token = RandomHex(kTokenBytes);
    // One token per player: the unique player column makes the replace drop the old one.
    auto store = connection->Prepare(
        "INSERT OR REPLACE INTO tokens (token_hash, player_id) VALUES (?1, ?2)");
    store.Bind(1, Sha256Hex(credentials.token)).Bind(2, playerId).Run();
    transaction.Commit();
    return credentials;
}

std::int64_t PlayerStore::PlayerForToken(std::string_view token) {
    if (token.empty()) {
        throw ApiError(401, "missing Authorization token");
    }
    auto connection = database_.Acquire();
    auto find = connection->Prepare("SELECT player_id FROM tokens WHERE token_hash = ?1");
    find.Bind(1, Sha256Hex(token));
    if (!find.Step()) {
        throw ApiError(401, "unknown Authorization token");
    }
    return find.Int(0);
}

PlayerView PlayerStore::ReadPlayer(Connection& connection, std::int64_t playerId) {
    PlayerView view;
    {
        auto player = connection.Prepare(
            "SELECT serial_id, nickname, money, attaching_flag_id FROM players WHERE id = ?1");
        player.Bind(1, playerId);
        if (!player.Step()) {
            throw ApiError(401, "the token's player no longer exists");
        }
        view.serialId = player.Text(0);
        view.nickname = player.Text(1);
        view.money = static_cast<int>(player.Int(2));
        view.attachingFlagId = static_cast<int>(player.Int(3));
    }
    ReadOwnedFlags(connection, playerId, view);
    return view;
}

void PlayerStore::ReadOwnedFlags(Connection& connection, std::int64_t playerId, PlayerView& view) {
    auto owned = connection.Prepare(
        "SELECT flag_id FROM player_flags WHERE player_id = ?1 ORDER BY flag_id");
    owned.Bind(1, playerId);
    while (owned.Step()) {
        view.ownedFlagIds.push_back(static_cast<int>(owned.Int(0)));
    }
}

PlayerView PlayerStore::MeForToken(std::string_view token) {
    if (token.empty()) {
        throw ApiError(401, "missing Authorization token");
    }
    auto connection = database_.Acquire();
    // One statement, so one read of the database: the player on every row, one owned flag
    // per row (none on a single row when nothing is owned).
    auto rows = connection->Prepare(
        "SELECT p.serial_id, p.nickname, p.money, p.attaching_flag_id, f.flag_id "
        "FROM tokens AS t JOIN players AS p ON p.id = t.player_id "
        "LEFT JOIN player_flags AS f ON f.player_id = p.id "
        "WHERE t.token_hash = ?1 ORDER BY f.flag_id");
    rows.Bind(1, Sha256Hex(token));
    if (!rows.Step()) {
        throw ApiError(401, "unknown Authorization token");
    }
    PlayerView view;
    view.serialId = rows.Text(0);
    view.nickname = rows.Text(1);
    view.money = static_cast<int>(rows.Int(2));
    view.attachingFlagId = static_cast<int>(rows.Int(3));
    do {
        if (!rows.IsNull(4)) {
            view.ownedFlagIds.push_back(static_cast<int>(rows.Int(4)));
        }
    } while (rows.Step());
    return view;
}

bool PlayerStore::Owns(Connection& connection, std::int64_t playerId, int flagId) {
    if (flagId < FlagCatalogue::kFirstPaidId) {
        return true;
    }
    auto owned =
        connection.Prepare("SELECT 1 FROM player_flags WHERE player_id = ?1 AND flag_id = ?2");
    owned.Bind(1, playerId).Bind(2, flagId);
    return owned.Step();
}

PlayerView PlayerStore::PurchaseFlag(std::int64_t playerId, int flagId) {
    const Flag* flag = flags_.Find(flagId);
    if (flag == nullptr) {
        throw ApiError(404, "no flag with id " + std::to_string(flagId));
    }
    if (flagId < FlagCatalogue::kFirstPaidId) {
        throw ApiError(409, "flag " + std::to_string(flagId) + " is free and already owned");
    }
    auto connection = database_.Acquire();
    Transaction transaction(*connection);
    if (Owns(*connection, playerId, flagId)) {
        throw ApiError(409, "flag " + std::to_string(flagId) + " is already owned");
    }
    auto spend = connection->Prepare(
        "UPDATE players SET money = money - ?2, "
        "updated_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now') WHERE id = ?1 AND money >= ?2");
    spend.Bind(1, playerId).Bind(2, flag->requiredMoney).Run();
    if (connection->Changes() != 1) {
        throw ApiError(409, "not enough money for flag " + std::to_string(flagId));
    }
    auto own = connection->Prepare("INSERT INTO player_flags (player_id, flag_id) VALUES (?1, ?2)");
    own.Bind(1, playerId).Bind(2, flagId).Run();
    PlayerView view = ReadPlayer(*connection, playerId);
    transaction.Commit();
    return view;
}

void PlayerStore::StartBattle(std::int64_t playerId, std::string_view nickname, int flagId) {
    // The client's own rule: an attached flag below 1 means flag 1.
    flagId = std::max(flagId, 1);
    if (flags_.Find(flagId) == nullptr) {
        throw ApiError(400, "no flag with id " + std::to_string(flagId));
    }
    auto connection = database_.Acquire();
    Transaction transaction(*connection);
    if (!Owns(*connection, playerId, flagId)) {
        throw ApiError(403, "flag " + std::to_string(flagId) + " is not owned");
    }
    auto start = connection->Prepare(
        "UPDATE players SET nickname = ?2, attaching_flag_id = ?3, "
        "games_started = games_started + 1, in_battle = 1, "
        "updated_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now') WHERE id = ?1");
    start.Bind(1, playerId).Bind(2, nickname).Bind(3, flagId).Run();
    transaction.Commit();
}

void PlayerStore::EndBattle(std::int64_t playerId, int score) {
    auto connection = database_.Acquire();
    Transaction transaction(*connection);
    auto end = connection->Prepare(
        "UPDATE players SET in_battle = 0, "
        "money = min(money + (?2 + 99) / 100, ?3), "
        "best_score_at = CASE WHEN ?2 > best_score "
        "    THEN strftime('%Y-%m-%dT%H:%M:%fZ', 'now') ELSE best_score_at END, "
        "best_score = max(best_score, ?2), "
        "updated_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now') "
        "WHERE id = ?1 AND in_battle = 1");
    end.Bind(1, playerId).Bind(2, score).Bind(3, std::numeric_limits<int>::max()).Run();
    if (connection->Changes() != 1) {
        throw ApiError(409, "no battle was started");
    }
    auto record = connection->Prepare("INSERT INTO scores (player_id, score) VALUES (?1, ?2)");
    record.Bind(1, playerId).Bind(2, score).Run();
    transaction.Commit();
}

std::vector<RankingEntry> PlayerStore::Top(int count) {
    auto connection = database_.Acquire();
    auto top = connection->Prepare(
        "SELECT nickname, best_score FROM players WHERE best_score > 0 "
        "ORDER BY best_score DESC, best_score_at, id LIMIT ?1");
    top.Bind(1, count);
    std::vector<RankingEntry> entries;
    while (top.Step()) {
        RankingEntry entry;
        entry.nickname = top.Text(0);
        entry.score = static_cast<int>(top.Int(1));
        // Equal scores share a rank; the next one skips the places they took.
        bool tie = !entries.empty() && entries.back().score == entry.score;
        entry.rank = tie ? entries.back().rank : static_cast<int>(entries.size()) + 1;
        entries.push_back(std::move(entry));
    }
    return entries;
}

RankingEntry PlayerStore::ScoreOf(std::string_view serialId) {
    if (!IsWellFormedSerialId(serialId)) {
        throw ApiError(400, "serialId is not well formed");
    }
    auto connection = database_.Acquire();
    auto mine = connection->Prepare(
        "SELECT nickname, best_score, "
        "    (SELECT count(*) FROM players AS other WHERE other.best_score > me.best_score) "
        "FROM players AS me WHERE serial_id = ?1");
    mine.Bind(1, serialId);
    if (!mine.Step()) {
        throw ApiError(404, "no player with that serialId");
    }
    RankingEntry entry;
    entry.nickname = mine.Text(0);
    entry.score = static_cast<int>(mine.Int(1));
    entry.rank = entry.score > 0 ? static_cast<int>(mine.Int(2)) + 1 : 0;
    return entry;
}

}  // namespace services::web
