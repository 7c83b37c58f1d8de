#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

// Where the online code reads localized texts and the current language. The localization
// manager plugs itself in when it is built; until then a text is its own key and the language
// counts as not Japanese, which is also what the manager answers for a missing text.
class TextSource {
public:
    using Lookup = std::function<std::string(std::string_view key)>;
    using LanguageTest = std::function<bool()>;

    // Empty functions put the fallbacks back.
    static void Set(Lookup getText, LanguageTest isJapanese);
    static std::string GetText(std::string_view key);
    static bool IsJapanese();
};

}  // namespace game
