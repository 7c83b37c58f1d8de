#include "ClientOptions.h"

#include <gtest/gtest.h>

namespace ringout {
namespace {

TEST(ClientOptionsTest, ReadsTheOptions) {
    const auto options = ParseClientOptions({"--headless", "--seconds", "2.5"});
    EXPECT_TRUE(options.headless);
    ASSERT_TRUE(options.seconds);
    EXPECT_DOUBLE_EQ(*options.seconds, 2.5);
    EXPECT_FALSE(ParseClientOptions({}).seconds);
    EXPECT_TRUE(ParseClientOptions({"--help"}).help);
}

TEST(ClientOptionsTest, RefusesWhatItCannotRead) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--seconds"}, {"--seconds", "soon"}, {"--seconds", "-1"},
          {"--seconds", "nan"}, {"--seconds", "3x"}, {"--fly"}}) {
        EXPECT_THROW(ParseClientOptions(args), std::invalid_argument) << args.front();
    }
}

}  // namespace
}  // namespace ringout
