/*
 * Moves the title's choice between the preference store and a record, and checks both colour
 * indexes on the way in.
 */
#include "game/title/CharaSelectionData.h"

#include "engine/data/Log.h"
#include "engine/data/Prefs.h"

namespace game {
namespace {

bool IsMaterialIndex(int index) {
    return index >= 0 && index < CharaSelectionData::kMaterialCount;
}

}  // namespace

CharaSelectionData CharaSelectionData::Load() {
    const std::string text = engine::Prefs::GetString(kPrefsKey, "");
    // Nothing saved is an ordinary state, so it gives the defaults without a warning.
    if (text.empty()) {
        return {};
    }
    auto read = engine::FromJson<CharaSelectionData>(text);
    if (!read) {
        engine::Debug::LogWarning(
            "!! the saved character choice can't be read ({0}); the first "
            "model in its first colour is shown",
            read.Error().ToString());
        return {};
    }
    const CharaSelectionData& data = read.Value();
    // One bad index discards the whole record: with `usagiIndex` 4 the saved model name and a
    // valid `kaeruIndex` are dropped too.
    if (!IsMaterialIndex(data.kaeruIndex) || !IsMaterialIndex(data.usagiIndex)) {
        engine::Debug::LogWarning(
            "!! the saved character choice names colours {0} and {1}, "
            "outside 0..{2}; the first model in its first colour is shown",
            data.kaeruIndex, data.usagiIndex, kMaterialCount - 1);
        return {};
    }
    return data;
}

// Writes the indexes as they are; the range check happens in Load.
void CharaSelectionData::Save() const {
    engine::Prefs::SetString(kPrefsKey, engine::ToJson(*this));
}

}  // namespace game
