/*
 * Checks how command-line arguments and a config file become server options, and how bad input is
 * reported. ParseServerOptions starts from defaults and applies settings in the order given, so a
 * later one replaces an earlier one; it throws std::invalid_argument for what it cannot accept.
 * The help text is held against the parser, so an option must be both documented and accepted.
 */
#include "services/realtime/ServerConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace services::realtime {
namespace {

TEST(ServerConfigTest, OptionsAndConfigFileWithLaterSettingsWinning) {
    EXPECT_EQ(ParseServerOptions({}).port, kDefaultPort);
    EXPECT_EQ(ParseServerOptions({}).bind, "127.0.0.1");
    const auto path = std::filesystem::temp_directory_path() / "ringout-realtime-test.conf";
    {
        // The enclosing block closes the file, so its text is written out before the parser opens
        // it. The content tries comments, a blank line and spaces around the equals sign.
        std::ofstream file(path);
        file << "# server\nport = 6000\nbind = ::\n\nsave = /tmp/x.dat  # persistent\n";
    }
    // The file's port 6000 gives way to the 0 that follows it, while its bind and save settings
    // stand.
    auto options = ParseServerOptions({"--config", path.string(), "--port", "0"});
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.bind, "::");
    EXPECT_EQ(options.saveFile, "/tmp/x.dat");
    std::filesystem::remove(path);

    struct Bad {
        std::vector<std::string> args;
        const char* message;
    };
    // 70000 exceeds the highest port, 65535, and 12ab shows that leading digits are not enough.
    const std::vector<Bad> bad = {
        {{"--port", "70000"}, "bad value for port: '70000'"},
        {{"--port", "12ab"}, "bad value for port"},
        {{"--bind", "localhost:1"}, "bad value for bind"},
        {{"--colour", "red"}, "unknown option '--colour'"},
        {{"--port"}, "missing value for --port"},
        {{"--bind", "::", "--save"}, "missing value for --save"},
        {{"8000"}, "unexpected argument '8000'"},
        {{"--max-connections-per-address", "0"}, "bad value for max-connections-per-address"},
        {{"--threads", "0"}, "bad value for threads"},
        {{"--config", "/nonexistent/file"}, "could not open config file"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.args[0]);
        try {
            ParseServerOptions(c.args);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    // Zero is a valid quota for persistent channels, unlike for connections per address above.
    const auto quotas = ParseServerOptions({"--max-objects-per-client", "3",
                                            "--max-stored-bytes-per-client", "1000",
                                            "--max-persistent-channels-per-client", "0",
                                            "--max-connections-per-address", "2048"})
                            .quotas;
    EXPECT_EQ(quotas.objectsPerClient, 3u);
    EXPECT_EQ(quotas.storedBytesPerClient, 1000u);
    EXPECT_EQ(quotas.persistentChannelsPerClient, 0u);
    EXPECT_EQ(quotas.connectionsPerAddress, 2048u);
}

TEST(ServerConfigTest, HelpNamesEveryOption) {
    EXPECT_TRUE(WantsHelp({"--port", "0", "--help"}));
    EXPECT_FALSE(WantsHelp({"--port", "0"}));
    const std::string usage = ServerUsage();
    for (const char* option : {"--port", "--bind", "--timeout-ms", "--save", "--config", "--threads",
                               "--max-objects-per-client", "--max-stored-bytes-per-client",
                               "--max-persistent-channels-per-client",
                               "--max-connections-per-address", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
        // These two are left out because --config would take the "1" as a file name and --help is
        // detected by WantsHelp. The value "1" suits the others except --bind, which needs an
        // address.
        if (std::string(option) != "--help" && std::string(option) != "--config") {
            // Every listed option is one the parser takes.
            EXPECT_NO_THROW(ParseServerOptions({option, std::string(option) == "--bind" ? "::" : "1"}))
                << option;
        }
    }
}

}  // namespace
}  // namespace services::realtime
