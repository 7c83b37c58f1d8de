#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace services::web {

// Everything the service reads from its configuration file and command line. The defaults
// suit a local run; the shared client value (`magic`) has none and must be given.
struct ServiceConfig {
    std::string bindAddress = "127.0.0.1";
    int port = 0;  // 0 picks a free port; the service reports the one it bound
    std::filesystem::path databasePath = "ringout-web.sqlite3";
    std::filesystem::path flagCataloguePath;
    // The in-app web pages (resources/web/pages); empty serves none.
    std::filesystem::path pagesFolder;
    // The 32 letters and digits that every genuine client sends with "players/auth".
    std::string magic;
    bool maintenance = false;
    // Newest client version, sent as "CurVersion" on every reply when not empty.
    std::string currentVersion;
    std::string storeUrlIos;
    std::string storeUrlAndroid;
    int startingMoney = 0;
    // Highest score one battle may report; more than this is refused.
    int maxScore = 100000;
    // Longest nickname, in characters (UTF-8 code points).
    int maxNicknameLength = 20;
    std::size_t maxBodyBytes = 16 * 1024;
    int threads = 16;
    bool logRequests = false;

    // Databases of an embedded service live in a folder the caller owns.
    static ServiceConfig InFolder(const std::filesystem::path& folder);

    // Throws std::invalid_argument naming the first setting that can't work.
    void Validate() const;
};

// Reads a JSON object whose members are named like the fields above ("bind", "port", "db",
// "flags", "pages", "magic", "maintenance", "currentVersion", "storeUrlIos", "storeUrlAndroid",
// "startingMoney", "maxScore", "maxNicknameLength", "maxBodyBytes", "threads",
// "logRequests"); members it lacks keep their value. Throws std::runtime_error on a file it
// can't read or a member of the wrong type.
void LoadConfigFile(const std::filesystem::path& file, ServiceConfig& config);

// Applies "--config FILE" first, then every other option over it. Throws
// std::invalid_argument on an unknown option or a bad value. Returns false when "--help" was
// asked for.
bool ParseCommandLine(const std::vector<std::string>& args, ServiceConfig& config);

std::string CommandLineHelp();

}  // namespace services::web
