#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace services::web {

// The installed resource folder, found as the client finds it: RINGOUT_RESOURCES_DIR when
// set, else the one the build was configured with; so the default files are found wherever
// the service is started from.
std::filesystem::path DefaultResourceFolder();

// Everything the service reads from its configuration file and command line. The defaults
// suit a local run; the shared client value (`magic`) has none and must be given.
struct ServiceConfig {
    std::string bindAddress = "127.0.0.1";
    int port = 0;  // 0 picks a free port; the service reports the one it bound
    std::filesystem::path databasePath = "ringout-web.sqlite3";
    std::filesystem::path flagCataloguePath = DefaultResourceFolder() / "web" / "flags.json";
    // The in-app pages served for GETs outside the API; empty serves none.
    std::filesystem::path pagesFolder = DefaultResourceFolder() / "web" / "pages";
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
    std::size_t maxHeaderBytes = 16 * 1024;
    int threads = 16;
    bool logRequests = false;
    // A request must arrive whole in time: its headers within headerTimeoutMs of its first
    // byte, its body within requestTimeoutMs; a kept-alive connection idle for idleTimeoutMs
    // is closed.
    int headerTimeoutMs = 5000;
    int requestTimeoutMs = 10000;
    int idleTimeoutMs = 5000;
    // Connections over either cap are closed at once, so no one peer can hold them all.
    int maxConnections = 1024;
    int maxConnectionsPerAddress = 64;

    // Databases of an embedded service live in a folder the caller owns.
    static ServiceConfig InFolder(const std::filesystem::path& folder);

    // Throws std::invalid_argument naming the first setting that can't work.
    void Validate() const;
};

// Reads a JSON object whose members are named like the fields above ("bind", "port", "db",
// "flags", "pages", "magic", "maintenance", "currentVersion", "storeUrlIos",
// "storeUrlAndroid", "startingMoney", "maxScore", "maxNicknameLength", "maxBodyBytes",
// "maxHeaderBytes", "threads", "logRequests", "headerTimeoutMs", "requestTimeoutMs",
// "idleTimeoutMs", "maxConnections", "maxConnectionsPerAddress"); members it lacks keep their
// value. Throws std::runtime_error on a file it can't read or a member of the wrong type.
void LoadConfigFile(const std::filesystem::path& file, ServiceConfig& config);

// Applies "--config FILE" first, then every other option over it. Throws
// std::invalid_argument naming an unknown option, an option without its value or a bad
// value. Returns false when "--help" was asked for.
bool ParseCommandLine(const std::vector<std::string>& args, ServiceConfig& config);

std::string CommandLineHelp();

}  // namespace services::web
