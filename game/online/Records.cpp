/*
 * Resolves record lookups against the run's single player data store, and picks a flag's name by
 * language.
 */
#include "game/online/Records.h"

#include "game/core/LangType.h"
#include "game/core/LocalizationManager.h"
#include "game/online/PlayerDataStore.h"

namespace game {

PlayerDataStore& DtoRecordBase::DataStore() {
    return PlayerDataStore::I();
}

const std::string& MFlag::name() const {
    return LocalizationManager::CurrentLang() == LangType::Japanese ? nameJa : nameEn;
}

std::optional<MFlag> PlayerFlag::mFlag() const {
    // The first entry with a matching id wins, and the caller gets a copy.
    for (const MFlag& flag : DataStore().Flags) {
        if (flag.id == flagId) {
            return flag;
        }
    }
    return std::nullopt;
}

}  // namespace game
