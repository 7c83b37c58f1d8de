/*
 * Checks the plain data behind the online features: server replies read from JSON, the link from
 * an owned flag to its master entry, dialog texts in two languages, and version numbers. Flags and
 * texts depend on process-wide instances, the data store and the localization manager. Tests that
 * change those reset them at the end, so that a language or flag list does not carry over.
 */
#include "game/core/LocalizationManager.h"
#include "game/online/DialogTexts.h"
#include "game/online/PlayerDataStore.h"
#include "game/online/Responses.h"
#include "game/online/VersionNumber.h"

#include "engine/data/JsonRecord.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RecordsTest, RepliesAreReadByMemberNameSkippingUnknownOnes) {
    auto me = engine::FromJson<PlayerMeResponse>(R"({
        "player": {"serialId": "s1", "nickname": "力士", "money": 250, "attachingFlagId": 201,
                   "rank": 3},
        "playerFlags": [{"flagId": 201, "boughtAt": "yesterday"}, {"flagId": 202}],
        "maintenance": null, "extra": {"nested": [1, 2]}})");
    ASSERT_TRUE(me) << me.Error().ToString();
    ASSERT_TRUE(me.Value().player.has_value());
    EXPECT_EQ(me.Value().player->nickname, "力士");
    EXPECT_EQ(me.Value().player->money, 250);
    EXPECT_EQ(me.Value().player->attachingFlagId, 201);
    ASSERT_EQ(me.Value().playerFlags.size(), 2u);
    EXPECT_EQ(me.Value().playerFlags[1].flagId, 202);
    EXPECT_FALSE(me.Value().IsError());
    // A null for a text member is accepted and leaves the text empty.
    EXPECT_TRUE(me.Value().maintenance.empty());

    // Missing members keep their defaults; a member of the wrong kind is refused.
    auto partial = engine::FromJson<PlayersAuthResponse>(R"({"serialId": "x"})");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial.Value().token.empty());
    // The wrong kind sits inside the nested player, and still the whole reply is refused. The next
    // two lines try an object where a list belongs and text that breaks off.
    EXPECT_FALSE(engine::FromJson<PlayerMeResponse>(R"({"player": {"money": "lots"}})"));
    EXPECT_FALSE(engine::FromJson<AllFlagResponse>(R"({"arr": {"id": 1}})"));
    EXPECT_FALSE(engine::FromJson<StoreUrlResponse>(R"({"storeURLAndroid": )"));

    auto model = engine::FromJson<ModelResponseBase>(
        R"({"id": 4, "createdAt": "2020-01-01", "deleted": true, "error": "e"})");
    ASSERT_TRUE(model);
    EXPECT_EQ(model.Value().id, 4);
    EXPECT_TRUE(model.Value().deleted);
    // An error text in the reply is what makes IsError true; the reply above without one gives
    // false.
    EXPECT_TRUE(model.Value().IsError());
}

TEST(RecordsTest, OwnedFlagsFindTheirMasterEntryInTheDataStore) {
    PlayerDataStore::ResetInstance();
    PlayerFlag owned;
    owned.flagId = 201;
    // With no master list loaded the lookup gives an empty optional, not an error.
    EXPECT_FALSE(owned.mFlag().has_value());

    MFlag sakura;
    sakura.id = 201;
    sakura.nameJa = "桜";
    sakura.nameEn = "";
    MFlag first;
    first.id = 1;
    // The wanted entry is put second, so the lookup has to go by id and not by position.
    PlayerDataStore::I().Flags = {first, sakura};
    ASSERT_TRUE(owned.mFlag().has_value());
    EXPECT_EQ(owned.mFlag()->nameJa, "桜");
    owned.flagId = 999;
    EXPECT_FALSE(owned.mFlag().has_value());

    // The name follows the language, also to an empty English name.
    auto& language = LocalizationManager::I().Language;
    language.SetValue(LangType::English);
    // The name is chosen at each call, so the same object answers differently once the language
    // changes. An empty English name is returned as it is, with no fall back to the Japanese one.
    EXPECT_EQ(sakura.name(), "");
    language.SetValue(LangType::Japanese);
    EXPECT_EQ(sakura.name(), "桜");
    LocalizationManager::ResetInstance();
    PlayerDataStore::ResetInstance();
}

TEST(DialogTextsTest, TextsFollowTheLanguage) {
    auto& language = LocalizationManager::I().Language;
    language.SetValue(LangType::English);
    EXPECT_EQ(DialogTexts::NetworkErrorTitle(), "Connection Error");
    language.SetValue(LangType::Japanese);
    EXPECT_EQ(DialogTexts::NetworkErrorTitle(), "通信エラー");
    // These run with Japanese still set, so the check for emptiness covers that language only.
    for (const std::string& text :
         {DialogTexts::NetworkErrorBody(), DialogTexts::TimeoutErrorBody(),
          DialogTexts::MaintenanceTitle(), DialogTexts::MaintenanceBody(),
          DialogTexts::UpdateTitle(), DialogTexts::UpdateBody()}) {
        EXPECT_FALSE(text.empty());
    }
    LocalizationManager::ResetInstance();
}

TEST(VersionNumberTest, OnlyTwoToFourWholeNumbersAreAVersion) {
    // Each part must fit a signed 32-bit number: 2147483647 is accepted here and 2147483648 is
    // refused below.
    for (const char* text : {"1.3", "1.3.0", "0.0.0.0", "1.10", "2147483647.1"}) {
        EXPECT_TRUE(VersionNumber::Parse(text)) << text;
    }
    for (const char* text : {"", "abc", "1", "1.", ".3", "1..3", "1.3.0.0.0", "-1.3", "+1.3",
                             " 1.3", "1.3 ", "1.3a", "2147483648.1"}) {
        EXPECT_FALSE(VersionNumber::Parse(text)) << text;
    }
    // The result is dereferenced unchecked, so pass only texts that parse.
    auto v = [](const char* text) { return *VersionNumber::Parse(text); };
    // When one version is the beginning of another, the shorter is the lower, so a missing part is
    // not the same as 0.
    EXPECT_LT(v("1.3"), v("1.3.0"));
    EXPECT_LT(v("1.3.0"), v("1.3.0.0"));
    // Parts compare as numbers; compared as text, "10" would come before "9".
    EXPECT_LT(v("1.9"), v("1.10"));
    EXPECT_EQ(v("1.03"), v("1.3"));
}

}  // namespace
}  // namespace game
