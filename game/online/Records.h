#pragma once

#include "engine/data/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

class PlayerDataStore;

// Base of the records the web service sends about stored things; they reach the run's player
// data through it.
struct DtoRecordBase {
    static PlayerDataStore& DataStore();
};

// One flag of the master list.
struct MFlag : DtoRecordBase {
    int id = 0;
    std::string nameJa;
    std::string nameEn;
    std::string textureName;
    int requiredMoney = 0;

    // The name in the current language: Japanese when it is Japanese, else English.
    const std::string& name() const;

    ENGINE_JSON_FIELDS(id, nameJa, nameEn, textureName, requiredMoney)
};

// The signed-in player.
struct Player : DtoRecordBase {
    std::string serialId;
    std::string nickname;
    int money = 0;
    int attachingFlagId = 0;

    ENGINE_JSON_FIELDS(serialId, nickname, money, attachingFlagId)
};

// One flag the player owns.
struct PlayerFlag : DtoRecordBase {
    int flagId = 0;

    // The master-list entry of this flag; none before the list is fetched or when it lacks it.
    std::optional<MFlag> mFlag() const;

    ENGINE_JSON_FIELDS(flagId)
};

// Flags below this id belong to every player without a purchase.
inline constexpr int kFirstPurchasableFlagId = 200;

}  // namespace game
