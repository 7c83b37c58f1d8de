/*
 * Checks how a ServiceConfig is filled and judged. Defaults are set at construction,
 * ParseCommandLine then applies the config file and the options, and Validate refuses values that
 * cannot work. Mistakes are reported by exceptions, while a false return from ParseCommandLine
 * answers --help.
 */
#include "services/web/ServiceConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>

namespace services::web {
namespace {

constexpr const char* kMagic = "abcdefghijklmnopqrstuvwxyz012345";

TEST(ServiceConfigTest, OptionsOverrideTheConfigFile) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("ringout-web-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the parser opens it.
    std::ofstream(folder / "web.json") << R"({"port": 8123, "magic": "fromfile", "db": "data/w.db",
        "flags": "/abs/flags.json", "maintenance": true, "currentVersion": "1.4"})";
    ServiceConfig config;
    std::string file = (folder / "web.json").string();
    // --port stands before --config and --magic after it, so options have to win from either side:
    // 9000 over 8123, and kMagic over "fromfile".
    ASSERT_TRUE(ParseCommandLine({"--port", "9000", "--config", file, "--magic", kMagic}, config));
    EXPECT_EQ(config.port, 9000);
    EXPECT_EQ(config.magic, kMagic);
    // A relative path in the file counts from the folder of that file, not from the working
    // folder; an absolute one, like the catalogue's below, is kept as it is.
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
    // The third value is as long as kMagic, 32 characters, and differs only in its last one, so
    // the length alone cannot be what refuses it.
    for (const char* magic : {"", "short", "abcdefghijklmnopqrstuvwxyz01234!"}) {
        config.magic = magic;
        EXPECT_THROW(config.Validate(), std::invalid_argument) << magic;
    }
    config.magic = kMagic;
    // TCP ports end at 65535. The magic is valid by now, so it cannot be the cause of this
    // exception.
    config.port = 70000;
    EXPECT_THROW(config.Validate(), std::invalid_argument);
    ServiceConfig help;
    EXPECT_FALSE(ParseCommandLine({"--help"}, help));
}

TEST(ServiceConfigTest, MistakesAreNamedForWhatTheyAre) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // An unknown name is reported before a missing value, so --bogus gives the same text with and
    // without one. Range errors name the field, such as maxScore, and not the option --max-score.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus", "1"}, "unknown option --bogus"},
        {{"--magic", "x", "--port"}, "option --port needs a value"},
        {{"--threads", "0"}, "threads must be at least 1, not 0"},
        {{"--max-score", "-1"}, "maxScore must be at least 0, not -1"},
    };
    for (const auto& c : cases) {
        ServiceConfig config;
        config.magic = kMagic;
        try {
            // Both calls share one try block, because the table fixes the message and not which of
            // the two finds the mistake.
            ParseCommandLine(c.args, config);
            config.Validate();
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(ServiceConfigTest, DefaultFilesComeFromTheResourceFolder) {
    ::setenv("RINGOUT_RESOURCES_DIR", "/opt/ringout/resources", 1);
    // The variable is read while config is constructed, so it can be removed right after. That
    // also keeps it away from the last check and from later tests.
    ServiceConfig config;
    ::unsetenv("RINGOUT_RESOURCES_DIR");
    EXPECT_EQ(config.flagCataloguePath, "/opt/ringout/resources/web/flags.json");
    EXPECT_EQ(config.pagesFolder, "/opt/ringout/resources/web/pages");
    // Without the variable, the folder the build was made from, whatever the working folder.
    EXPECT_TRUE(std::filesystem::exists(ServiceConfig{}.flagCataloguePath));
}

}  // namespace
}  // namespace services::web
