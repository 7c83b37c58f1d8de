#include "services/web/ServiceConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace services::web {
namespace {

constexpr const char* kMagic = "abcdefghijklmnopqrstuvwxyz012345";

TEST(ServiceConfigTest, OptionsOverrideTheConfigFile) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("ringout-web-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "web.json") << R"({"port": 8123, "magic": "fromfile", "db": "data/w.db",
        "flags": "/abs/flags.json", "maintenance": true, "currentVersion": "1.4"})";
    ServiceConfig config;
    std::string file = (folder / "web.json").string();
    ASSERT_TRUE(ParseCommandLine({"--port", "9000", "--config", file, "--magic", kMagic}, config));
    EXPECT_EQ(config.port, 9000);
    EXPECT_EQ(config.magic, kMagic);
    EXPECT_EQ(config.databasePath, folder / "data/w.db");
    EXPECT_EQ(config.flagCataloguePath, "/abs/flags.json");
    EXPECT_TRUE(config.maintenance);
    EXPECT_EQ(config.currentVersion, "1.4");
    EXPECT_EQ(config.bindAddress, "127.0.0.1");
    EXPECT_NO_THROW(config.Validate());
    std::filesystem::remove_all(folder);
}

TEST(ServiceConfigTest, RefusesWhatCannotWork) {
    const std::vector<std::vector<std::string>> bad = {
        {"--port"},
        {"--port", "80x"},
        {"--unknown", "1"},
        {"--config", "/no/such/file.json"},
    };
    for (const auto& args : bad) {
        ServiceConfig config;
        EXPECT_ANY_THROW(ParseCommandLine(args, config)) << args[0];
    }
    ServiceConfig config;
    config.flagCataloguePath = "flags.json";
    for (const char* magic : {"", "short", "abcdefghijklmnopqrstuvwxyz01234!"}) {
        config.magic = magic;
        EXPECT_THROW(config.Validate(), std::invalid_argument) << magic;
    }
    config.magic = kMagic;
    config.port = 70000;
    EXPECT_THROW(config.Validate(), std::invalid_argument);
    ServiceConfig help;
    EXPECT_FALSE(ParseCommandLine({"--help"}, help));
}

}  // namespace
}  // namespace services::web
