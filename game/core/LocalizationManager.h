#pragma once

#include "engine/rx/Rx.h"
#include "game/core/LangType.h"
#include "game/core/LocalizedData.h"
#include "game/core/Singleton.h"

#include <memory>
#include <string>

namespace game {

// The current language, saved under "langtype" and published on every change, and the text
// table looked up by key. Built once per run (by the start-up hook); it follows the saved
// language, else the device's.
class LocalizationManager : public Singleton<LocalizationManager> {
public:
    static constexpr const char* kPrefsKey = "langtype";
    static constexpr const char* kTablePath = "ScriptableObjects/LocalizedData";

    ~LocalizationManager();

    // Setting the value it already has does nothing.
    engine::ReactiveProperty<LangType> Language{LangType{}};
    // Each new language; no value on subscribing.
    engine::Observable<LangType> LanguageChanged() const { return languageChanged_.AsObservable(); }

    // The text of the first item with exactly this key in the current language; the key itself
    // when no item has it or the language is neither of the two.
    std::string GetText(const std::string& key) const;

    static LangType CurrentLang();

    const std::shared_ptr<LocalizedData>& Table() const { return localizedData_; }

private:
    friend class Singleton<LocalizationManager>;
    LocalizationManager();

    engine::Subject<LangType> languageChanged_;
    std::shared_ptr<LocalizedData> localizedData_;
    engine::Disposable saving_;
};

}  // namespace game
