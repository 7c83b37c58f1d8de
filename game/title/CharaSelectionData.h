#pragma once

#include "engine/data/JsonRecord.h"

#include <string>

namespace game {

// The player's saved choice of model and colour on the title screen, kept as JSON in the
// preference store and rewritten on every change of the choice.
struct CharaSelectionData {
    static constexpr const char* kPrefsKey = "charaSelectionData";
    static constexpr int kMaterialCount = 4;

    // The object name of the chosen model; empty until the player has chosen.
    std::string selectedModelName;
    int kaeruIndex = 0;
    int usagiIndex = 0;

    // The saved choice, or the defaults when none is saved. A saved text that can't be read,
    // or that names a colour outside 0..3, also gives the defaults, with one warning: the
    // title then shows the first model in its first colour rather than nothing at all.
    static CharaSelectionData Load();
    void Save() const;

    ENGINE_JSON_FIELDS(selectedModelName, kaeruIndex, usagiIndex)
};

}  // namespace game
