/*
 * Checks how LocalizationManager picks, stores and publishes the language and how it looks up
 * texts. The choice is made when the manager is created anew, from the saved "langtype" or else
 * from the system language, so tests set both before resetting it. Later changes go through the
 * Language property, which notifies subscribers and saves. The remaining tests read the table
 * behind the texts, one from small JSON samples and one as shipped.
 */
#include "game/core/LocalizationManager.h"

#include "CoreFixture.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace game {
namespace {

using engine::SystemLanguage;

class LocalizationTest : public CoreFixture {};

TEST_F(LocalizationTest, FirstRunFollowsTheSystemAndASavedLanguageWins) {
    struct Case {
        SystemLanguage system;
        int saved;  // 0: nothing saved
        int expected;
    };
    // Without a saved value, Japanese gives 1 and the other systems listed give 2. A saved value
    // wins even if it is no known language: 7 stays 7 and is not replaced by the system's.
    const std::vector<Case> cases = {
        {SystemLanguage::Japanese, 0, 1}, {SystemLanguage::English, 0, 2},
        {SystemLanguage::Other, 0, 2},    {SystemLanguage::Unknown, 0, 2},
        {SystemLanguage::Japanese, 2, 2}, {SystemLanguage::English, 1, 1},
        {SystemLanguage::Japanese, 7, 7},
    };
    for (const auto& c : cases) {
        engine::Prefs::DeleteAll();
        if (c.saved) {
            engine::Prefs::SetInt("langtype", c.saved);
        }
        engine::Application::SetSystemLanguage(c.system);
        // The reset comes after prefs and system language are set; CurrentLang() below then works
        // with a new manager that reads them.
        LocalizationManager::ResetInstance();
        EXPECT_EQ(static_cast<int>(LocalizationManager::CurrentLang()), c.expected)
            << "system " << static_cast<int>(c.system) << " saved " << c.saved;
        // The choice is also written back, so a first run leaves a saved language behind.
        EXPECT_EQ(engine::Prefs::GetInt("langtype"), c.expected);
    }
}

TEST_F(LocalizationTest, TextsFollowTheLanguageAndUnknownOnesShowTheirKeys) {
    auto& manager = LocalizationManager::I();
    manager.Language.SetValue(LangType::Japanese);
    EXPECT_EQ(manager.GetText("メンテナンス見出し"), "メンテナンス中");
    manager.Language.SetValue(LangType::English);
    EXPECT_EQ(manager.GetText("メンテナンス見出し"), "Under Maintenance");
    // A missing key comes back as the text itself, not as an empty string or an exception.
    EXPECT_EQ(manager.GetText("no such key"), "no such key");
    // A stored language the game does not know shows every key.
    manager.Language.SetValue(static_cast<LangType>(7));
    EXPECT_EQ(manager.GetText("メンテナンス見出し"), "メンテナンス見出し");
}

TEST_F(LocalizationTest, ChangesArePublishedAndSavedButTheSameValueIsNot) {
    auto& manager = LocalizationManager::I();
    // The rest depends on this start: setting English below must be setting the same value.
    ASSERT_EQ(manager.Language.Value(), LangType::English);
    std::vector<LangType> heard;
    auto subscription =
        manager.LanguageChanged().Subscribe([&](const LangType& l) { heard.push_back(l); });
    EXPECT_TRUE(heard.empty());  // nothing on subscribing
    // A marker written past the manager. If setting the same language saved anyway, 99 would be
    // overwritten with 2.
    engine::Prefs::SetInt("langtype", 99);
    manager.Language.SetValue(LangType::English);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(engine::Prefs::GetInt("langtype"), 99);
    manager.Language.SetValue(LangType::Japanese);
    EXPECT_EQ(heard, std::vector<LangType>{LangType::Japanese});
    EXPECT_EQ(engine::Prefs::GetInt("langtype"), 1);
    subscription.Dispose();
}

TEST(LocalizedDataTest, FirstOfTwoItemsWithOneKeyWinsAndBadTablesAreRefused) {
    auto data = LocalizedData::FromJson(nlohmann::json::parse(R"({"kind": "localizedData",
        "dataList": [{"key": "k", "ja": "一", "en": "one"}, {"key": "k", "ja": "二", "en": "two"}]})"));
    // Two rows with one key are neither merged nor refused; both stay, in the order of the
    // document.
    ASSERT_EQ(data->dataList.size(), 2u);
    EXPECT_EQ(data->dataList[0].en, "one");

    // In turn: the wrong kind, no dataList, a number where a text belongs, and a row that is not
    // an object. All four end in the same exception type.
    for (const char* bad :
         {R"({"kind": "prefab"})", R"({"kind": "localizedData"})",
          R"({"kind": "localizedData", "dataList": [{"key": "k", "ja": 1, "en": ""}]})",
          R"({"kind": "localizedData", "dataList": [3]})"}) {
        EXPECT_THROW(LocalizedData::FromJson(nlohmann::json::parse(bad)), std::invalid_argument)
            << bad;
    }
}

TEST_F(LocalizationTest, TheShippedTableHasEveryTextInBothLanguages) {
    const auto& table = LocalizationManager::I().Table();
    // An assertion that ends the test, because the table is dereferenced below.
    ASSERT_TRUE(table);
    for (const char* key :
         {"通信エラー見出し", "通信エラー本文", "通信タイムアウトエラー本文", "メンテナンス見出し",
          "メンテナンス本文", "アプリ更新見出し", "アプリ更新本文", "シェア文言"}) {
        bool found = false;
        // Searches the rows directly, as GetText would return the key for a missing text. The loop
        // goes on after a match, so a second row with the same key is checked too.
        for (const auto& item : table->dataList) {
            if (item.key == key) {
                found = true;
                EXPECT_FALSE(item.ja.empty()) << key;
                EXPECT_FALSE(item.en.empty()) << key;
            }
        }
        EXPECT_TRUE(found) << key;
    }
}

}  // namespace
}  // namespace game
