#include "title/online/Records.h"

#include "title/online/PlayerDataStore.h"
#include "title/online/TextSource.h"

namespace game {

PlayerDataStore& DtoRecordBase::DataStore() {
    return PlayerDataStore::I();
}

const std::string& MFlag::name() const {
    return TextSource::IsJapanese() ? nameJa : nameEn;
}

std::optional<MFlag> PlayerFlag::mFlag() const {
    for (const MFlag& flag : DataStore().Flags) {
        if (flag.id == flagId) {
            return flag;
        }
    }
    return std::nullopt;
}

}  // namespace game
