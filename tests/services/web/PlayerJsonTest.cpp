/*
 * Checks that PlayerJson writes exactly the text that nlohmann::json dumps for the same player.
 * TreeDump builds that reference; the library sorts object keys, so attachingFlagId comes first
 * and serialId last, whatever the order in the code.
 */
#include "services/web/PlayerJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace services::web {
namespace {

// What the reply was when it was built as a JSON tree; clients may compare texts.
std::string TreeDump(const PlayerView& view) {
    // Made an array explicitly, so that a player without flags gives [] and not null.
    nlohmann::json owned = nlohmann::json::array();
    for (int id : view.ownedFlagIds) {
        owned.push_back({{"flagId", id}});
    }
    return nlohmann::json{{"player",
                           {{"serialId", view.serialId},
                            {"nickname", view.nickname},
                            {"money", view.money},
                            {"attachingFlagId", view.attachingFlagId}}},
                          {"playerFlags", owned}}
        .dump();
}

TEST(PlayerJsonTest, TheTextIsTheTreeDumpByteForByte) {
    // The second view mixes characters that JSON escapes, the quote and the backslash, with a
    // slash and non-ASCII text that dump leaves alone. The third holds both ends of the int range;
    // the lowest is written as a subtraction because 2147483648 does not fit an int.
    const PlayerView views[] = {
        {"0123456789abcdef0123456789abcdef", "", 0, 1, {}},
        {"ffffffffffffffffffffffffffffffff", "うさ\"\\/ぎ\u200b", -5, 201, {201, 202, 206}},
        {"00000000000000000000000000000000", "Taro", 2147483647, -2147483647 - 1, {201}},
    };
    for (const auto& view : views) {
        EXPECT_EQ(PlayerJson(view), TreeDump(view)) << view.nickname;
    }
}

}  // namespace
}  // namespace services::web
