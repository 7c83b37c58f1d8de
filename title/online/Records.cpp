/*
 * Reads the shared player data store to resolve a record's links, and picks names by the current
 * language.
 */
#include "title/online/Records.h"

#include "core/LangType.h"
#include "core/LocalizationManager.h"
#include "title/online/PlayerDataStore.h"

namespace game {

PlayerDataStore& DtoRecordBase::DataStore() {
    return PlayerDataStore::I();
}

const std::string& MFlag::name() const {
    return LocalizationManager::CurrentLang() == LangType::Japanese ? nameJa : nameEn;
}

// Returns a copy of the first flag with a matching id.
std::optional<MFlag> PlayerFlag::mFlag() const {
    for (const MFlag& flag : DataStore().Flags) {
        if (flag.id == flagId) {
            return flag;
        }
    }
    return std::nullopt;
}

}  // namespace game
