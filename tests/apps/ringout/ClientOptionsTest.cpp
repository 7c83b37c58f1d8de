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
    EXPECT_EQ(ParseClientOptions({"--matches", "3"}).matches, 3);
    EXPECT_FALSE(ParseClientOptions({}).matches);
    EXPECT_TRUE(ParseClientOptions({"--help"}).help);
    EXPECT_EQ(ParseClientOptions({}).scene, "Start2");
    EXPECT_EQ(ParseClientOptions({"--scene", "Start"}).scene, "Start");
}

TEST(ClientOptionsTest, ChoosesTheGameServerAndLeavesTheWebOptionsForTheirReader) {
    const auto local = ParseClientOptions({});
    EXPECT_FALSE(local.serverHost) << "the embedded default runs its own server";
    EXPECT_FALSE(local.localServerOnAllInterfaces);

    const struct {
        const char* text;
        const char* host;
        std::uint16_t port;
    } servers[] = {{"game.example", "game.example", 5127},
                   {"127.0.0.1:40000", "127.0.0.1", 40000},
                   {"[::1]:5200", "::1", 5200}};
    for (const auto& c : servers) {
        const auto options = ParseClientOptions({"--server", c.text});
        ASSERT_TRUE(options.serverHost) << c.text;
        EXPECT_EQ(*options.serverHost, c.host);
        EXPECT_EQ(options.serverPort, c.port);
    }
    EXPECT_FALSE(ParseClientOptions({"--server", "h", "--local-server"}).serverHost)
        << "the last choice wins";
    EXPECT_TRUE(ParseClientOptions({"--local-server-interface", "any"}).localServerOnAllInterfaces);

    const auto web = ParseClientOptions(
        {"--web-url", "http://127.0.0.1:8080", "--headless", "--web-magic", "m"});
    EXPECT_EQ(web.webArgs,
              (std::vector<std::string>{"--web-url", "http://127.0.0.1:8080", "--web-magic", "m"}));
    EXPECT_EQ(ParseClientOptions({"--web-site-url", "https://site.example"}).webArgs,
              (std::vector<std::string>{"--web-site-url", "https://site.example"}));
}

TEST(ClientOptionsTest, RefusesWhatItCannotRead) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--seconds"},
                                                 {"--seconds", "soon"},
                                                 {"--seconds", "-1"},
                                                 {"--seconds", "nan"},
                                                 {"--seconds", "3x"},
                                                 {"--matches", "0"},
                                                 {"--matches", "two"},
                                                 {"--fly"},
                                                 {"--server"},
                                                 {"--server", ""},
                                                 {"--server", "host:0"},
                                                 {"--server", "host:99999"},
                                                 {"--local-server-interface", "everywhere"},
                                                 {"--web-url"},
                                                 {"--scene"},
                                                 {"--scene", ""},
                                                 {"--scene", "../Scenes/Start"}}) {
        EXPECT_THROW(ParseClientOptions(args), std::invalid_argument) << args.front();
    }
}

}  // namespace
}  // namespace ringout
