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
        std::ofstream file(path);
        file << "# server\nport = 6000\nbind = ::\n\nsave = /tmp/x.dat  # persistent\n";
    }
    auto options = ParseServerOptions({"--config", path.string(), "--port", "0"});
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.bind, "::");
    EXPECT_EQ(options.saveFile, "/tmp/x.dat");
    std::filesystem::remove(path);

    const std::vector<std::vector<std::string>> bad = {
        {"--port", "70000"}, {"--port", "12ab"}, {"--bind", "localhost:1"},
        {"--colour", "red"}, {"--port"},         {"--config", "/nonexistent/file"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        EXPECT_THROW(ParseServerOptions(args), std::invalid_argument);
    }
}

}  // namespace
}  // namespace services::realtime
