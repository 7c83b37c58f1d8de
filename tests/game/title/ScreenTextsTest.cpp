// Every word a player reads on the title and the battle screen comes from the localized text
// table, in Japanese and in English: read off the scene and template documents as shipped.
#include "game/core/LocalizationManager.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace game::testing {
namespace {

// A letter of a word: Latin, or kana and kanji (the symbols ◀ ▶ × and digits are no words).
bool HasWords(const std::string& utf8) {
    // Decodes the UTF-8 by hand, one character per turn, and returns at the first letter. ASCII
    // digits and punctuation are skipped byte by byte, so "12:30" has no words.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            if (std::isalpha(c)) {
                return true;
            }
            ++i;
            continue;
        }
        // The first byte tells the length: 0xE3, for example, starts a three-byte character.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // Keeps the payload bits of the first byte. For は (E3 81 AF) the mask is 0x0F and leaves
        // 3; the two following bytes add six bits each and give 0x306F.
        char32_t cp = c & (0xFF >> (length + 1));
        // The second condition keeps a character cut off at the end of the text from being read
        // past it.
        for (int k = 1; k < length && i + k < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        // Hiragana and katakana, then the common kanji, then half-width katakana. An arrow such as
        // ▶ (0x25B6) falls outside all three.
        if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
            (cp >= 0xFF66 && cp <= 0xFF9F)) {
            return true;
        }
        i += static_cast<std::size_t>(length);
    }
    return false;
}

// Drops the Latin letters and asks HasWords about the rest: "Flag はた" still has words, "Flag 201"
// does not. Bytes from 0x80 up are kept, so longer characters stay whole.
bool HasJapanese(const std::string& utf8) {
    std::string ascii;
    for (char ch : utf8) {
        if (static_cast<unsigned char>(ch) < 0x80 && std::isalpha(static_cast<unsigned char>(ch))) {
            continue;
        }
        ascii.push_back(ch);
    }
    return HasWords(ascii);
}

// One object of a document with its text and its key side by side, so the test can judge them
// together.
struct Found {
    std::string where;
    std::string text;
    std::string key;  // empty without a localized label
};

// Adds the object itself and then its children, depth first. The path grows by one name per level;
// an object without a name uses its prefab, or "?" when it has neither.
void Collect(const nlohmann::json& object, const std::string& path, std::vector<Found>& out) {
    const std::string here = path + "/" + object.value("name", object.value("prefab", "?"));
    Found found{here, "", ""};
    bool hasText = false;
    for (const auto& component : object.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", "");
        if (type == "Text") {
            hasText = true;
            found.text = component.value("text", "");
        } else if (type == "LocalizedTextLabel") {
            found.key = component.value("key", "");
        }
    }
    // A label without a Text component is kept as well, so its key is still looked up.
    if (hasText || !found.key.empty()) {
        out.push_back(found);
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) {
        Collect(child, here, out);
    }
}

// Reads both layouts: a document with a single "root" and one with a list of "objects". An
// unreadable document fails the test but yields an empty list, so the others are still walked.
std::vector<Found> TextsOf(const std::string& document) {
    const auto text = engine::Resources::ReadText(document, ".json");
    EXPECT_TRUE(text) << document;
    const nlohmann::json doc = nlohmann::json::parse(text.value_or("{}"));
    std::vector<Found> out;
    if (doc.contains("root")) {
        Collect(doc["root"], document, out);
    }
    for (const auto& object : doc.value("objects", nlohmann::json::array())) {
        Collect(object, document, out);
    }
    return out;
}

TEST(ScreenTextsTest, EveryWordOnTheTitleAndBattleScreensIsLocalizedInBothLanguages) {
    const LocalizedData& table = *LocalizationManager::I().Table();
    std::set<std::string> keys;
    for (const LocalizedItem& item : table.dataList) {
        // The insert reports false for a key already in the set, which is how a duplicate is
        // found.
        EXPECT_TRUE(keys.insert(item.key).second) << "the key " << item.key << " is there twice";
    }
    std::size_t localized = 0;
    for (const char* document :
         {"Scenes/Start2", "Prefabs/Views/Battle2Canvas", "Prefabs/Views/CommonDialogs",
          "Prefabs/Views/FlagItemUIContent"}) {
        for (const Found& f : TextsOf(document)) {
            // Text without a key never changes with the language, so only symbols and digits may
            // stand there.
            if (f.key.empty()) {
                EXPECT_FALSE(HasWords(f.text))
                    << f.where << " shows \"" << f.text << "\" in every language";
                continue;
            }
            ++localized;
            const auto item = std::find_if(table.dataList.begin(), table.dataList.end(),
                                           [&](const LocalizedItem& i) { return i.key == f.key; });
            // Stops the test, because the lines below read through the iterator.
            ASSERT_NE(item, table.dataList.end()) << f.where << " names the key " << f.key;
            EXPECT_FALSE(item->ja.empty()) << f.key;
            EXPECT_FALSE(item->en.empty()) << f.key;
            // Catches an English entry that still holds Japanese.
            EXPECT_FALSE(HasJapanese(item->en)) << f.key << " in English: " << item->en;
        }
    }
    // Without a minimum, a walk that found no labels would pass with nothing checked.
    EXPECT_GT(localized, 30u) << "the walk found the labels";
}

}  // namespace
}  // namespace game::testing
