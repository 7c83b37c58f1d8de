/*
 * Loads the text table, settles the starting language, then republishes and saves later changes of
 * the Language property. Text lookups scan the table in order and fall back to the key.
 */
#include "game/core/LocalizationManager.h"

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"

namespace game {

LocalizationManager::LocalizationManager() {
    localizedData_ = engine::Resources::Load<LocalizedData>(kTablePath);
    if (!localizedData_) {
        engine::Debug::LogError("The text table '{0}' is missing; texts show their keys",
                                kTablePath);
    }
    // 0 is the default passed to GetInt, so an absent preference leads to the device's language
    // below.
    Language.SetValue(static_cast<LangType>(engine::Prefs::GetInt(kPrefsKey, 0)));
    if (static_cast<int>(Language.Value()) == 0) {
        Language.SetValue(engine::Application::GetSystemLanguage() ==
                                  engine::SystemLanguage::Japanese
                              ? LangType::Japanese
                              : LangType::English);
    }
    // Listeners hear of a new language before it is stored in the preferences.
    saving_ = Language.Subscribe([this](const LangType& language) {
        languageChanged_.OnNext(language);
        engine::Prefs::SetInt(kPrefsKey, static_cast<int>(language));
    });
}

LocalizationManager::~LocalizationManager() {
    // The handler captures this, so it must not outlive the manager.
    saving_.Dispose();
}

std::string LocalizationManager::GetText(const std::string& key) const {
    if (!localizedData_) {
        return key;
    }
    for (const auto& item : localizedData_->dataList) {
        if (item.key == key) {
            switch (Language.Value()) {
                case LangType::Japanese:
                    return item.ja;
                case LangType::English:
                    return item.en;
            }
            // Reached when the language is neither enumerator, such as a stored 3.
            return key;
        }
    }
    return key;
}

LangType LocalizationManager::CurrentLang() {
    return I().Language.Value();
}

}  // namespace game
