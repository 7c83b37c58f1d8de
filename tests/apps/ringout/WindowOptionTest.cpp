/*
 * Checks that ParseClientOptions reads a --window value written as WIDTHxHEIGHT, and throws
 * std::invalid_argument when it is malformed or missing.
 */
#include "ClientOptions.h"

#include <gtest/gtest.h>

namespace ringout {
namespace {

TEST(WindowOptionTest, PortraitByDefaultAndSizedByWidthTimesHeight) {
    const auto defaults = ParseClientOptions({});
    EXPECT_LT(defaults.windowWidth, defaults.windowHeight);
    const auto sized = ParseClientOptions({"--window", "1280x720"});
    EXPECT_EQ(sized.windowWidth, 1280);
    EXPECT_EQ(sized.windowHeight, 720);
    // Missing sides, a zero, a sign, a third number, letters, an oversized width and a space must
    // all throw.
    for (const char* bad :
         {"1280", "x720", "1280x", "0x720", "-5x10", "12x34x5", "axb", "99999x10", "1280 x720"}) {
        EXPECT_THROW(ParseClientOptions({"--window", bad}), std::invalid_argument) << bad;
    }
    EXPECT_THROW(ParseClientOptions({"--window"}), std::invalid_argument);
}

}  // namespace
}  // namespace ringout
