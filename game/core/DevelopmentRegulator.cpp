/*
 * Forwards the settings' language getter and setter to the localization manager's Language
 * property, so no copy is held here.
 */
#include "game/core/DevelopmentRegulator.h"

#include "game/core/LocalizationManager.h"

namespace game {

LangType DevelopmentRegulator::Common::langType() const {
    return LocalizationManager::I().Language.Value();
}

void DevelopmentRegulator::Common::SetLangType(LangType language) {
    LocalizationManager::I().Language.SetValue(language);
}

}  // namespace game
