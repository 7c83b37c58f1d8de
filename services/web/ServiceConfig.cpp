#include "services/web/ServiceConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#ifndef RINGOUT_DEFAULT_RESOURCES_DIR
#define RINGOUT_DEFAULT_RESOURCES_DIR "resources"
#endif

namespace services::web {
namespace {

int ParseIntOption(const std::string& name, const std::string& value) {
    int result = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), result);
    if (ec != std::errc() || end != value.data() + value.size()) {
        throw std::invalid_argument("option " + name + " needs a whole number, got '" + value +
                                    "'");
    }
    return result;
}

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

template <class T>
void Take(const nlohmann::json& doc, const char* key, T& field) {
    if (doc.contains(key)) {
        try {
            field = doc.at(key).get<T>();
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(std::string("member \"") + key + "\": " + e.what());
        }
    }
}

void AtLeast(const char* name, long long value, long long least) {
    if (value < least) {
        throw std::invalid_argument(std::string(name) + " must be at least " +
                                    std::to_string(least) + ", not " + std::to_string(value));
    }
}

// Options that take no value; every other known one takes exactly one.
bool IsSwitch(const std::string& name) {
    return name == "--help" || name == "-h" || name == "--maintenance" || name == "--log-requests";
}

bool TakesValue(const std::string& name) {
    static const char* const kNames[] = {
        "--config",  "--port",           "--bind",          "--db",
        "--flags",   "--pages",          "--magic",         "--current-version",
        "--store-url-ios", "--store-url-android", "--starting-money", "--max-score",
        "--threads",
    };
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const char* known) { return name == known; });
}

}  // namespace

std::filesystem::path DefaultResourceFolder() {
    if (const char* resources = std::getenv("RINGOUT_RESOURCES_DIR"); resources && *resources) {
        return resources;
    }
    return RINGOUT_DEFAULT_RESOURCES_DIR;
}

ServiceConfig ServiceConfig::InFolder(const std::filesystem::path& folder) {
    ServiceConfig config;
    config.databasePath = folder / "ringout-web.sqlite3";
    return config;
}

void ServiceConfig::Validate() const {
    if (magic.size() != 32 ||
        !std::all_of(magic.begin(), magic.end(), [](char c) { return IsAsciiAlnum(c); })) {
        throw std::invalid_argument("magic must be 32 ASCII letters and digits");
    }
    if (port < 0 || port > 65535) {
        throw std::invalid_argument("port must be from 0 to 65535");
    }
    if (bindAddress.empty()) {
        throw std::invalid_argument("bind address is empty");
    }
    if (databasePath.empty()) {
        throw std::invalid_argument("database path is empty");
    }
    if (flagCataloguePath.empty()) {
        throw std::invalid_argument("flag catalogue path is empty");
    }
    AtLeast("maxScore", maxScore, 0);
    AtLeast("maxNicknameLength", maxNicknameLength, 1);
    AtLeast("threads", threads, 1);
    AtLeast("maxBodyBytes", static_cast<long long>(maxBodyBytes), 64);
    AtLeast("maxHeaderBytes", static_cast<long long>(maxHeaderBytes), 1024);
    AtLeast("startingMoney", startingMoney, 0);
    AtLeast("headerTimeoutMs", headerTimeoutMs, 1);
    AtLeast("requestTimeoutMs", requestTimeoutMs, 1);
    AtLeast("idleTimeoutMs", idleTimeoutMs, 1);
    AtLeast("maxConnections", maxConnections, 1);
    AtLeast("maxConnectionsPerAddress", maxConnectionsPerAddress, 1);
    if (!pagesFolder.empty() && !std::filesystem::is_directory(pagesFolder)) {
        throw std::invalid_argument("pages folder " + pagesFolder.string() + " is not a folder");
    }
}

void LoadConfigFile(const std::filesystem::path& file, ServiceConfig& config) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot open config file " + file.string());
    }
    try {
        nlohmann::json doc = nlohmann::json::parse(in);
        if (!doc.is_object()) {
            throw std::runtime_error("the document is not a JSON object");
        }
        Take(doc, "bind", config.bindAddress);
        Take(doc, "port", config.port);
        Take(doc, "magic", config.magic);
        Take(doc, "maintenance", config.maintenance);
        Take(doc, "currentVersion", config.currentVersion);
        Take(doc, "storeUrlIos", config.storeUrlIos);
        Take(doc, "storeUrlAndroid", config.storeUrlAndroid);
        Take(doc, "startingMoney", config.startingMoney);
        Take(doc, "maxScore", config.maxScore);
        Take(doc, "maxNicknameLength", config.maxNicknameLength);
        Take(doc, "maxBodyBytes", config.maxBodyBytes);
        Take(doc, "maxHeaderBytes", config.maxHeaderBytes);
        Take(doc, "threads", config.threads);
        Take(doc, "logRequests", config.logRequests);
        Take(doc, "headerTimeoutMs", config.headerTimeoutMs);
        Take(doc, "requestTimeoutMs", config.requestTimeoutMs);
        Take(doc, "idleTimeoutMs", config.idleTimeoutMs);
        Take(doc, "maxConnections", config.maxConnections);
        Take(doc, "maxConnectionsPerAddress", config.maxConnectionsPerAddress);
        // Relative paths in a config file are relative to the file.
        auto takePath = [&](const char* key, std::filesystem::path& field) {
            std::string text;
            if (doc.contains(key)) {
                Take(doc, key, text);
                std::filesystem::path path = text;
                field = path.is_relative() ? file.parent_path() / path : path;
            }
        };
        takePath("db", config.databasePath);
        takePath("flags", config.flagCataloguePath);
        takePath("pages", config.pagesFolder);
    } catch (const std::exception& e) {
        throw std::runtime_error("bad config file " + file.string() + ": " + e.what());
    }
}

bool ParseCommandLine(const std::vector<std::string>& args, ServiceConfig& config) {
    // Every option is checked before any is applied, so a mistake anywhere is named at once.
    std::vector<std::pair<std::string, std::string>> options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (IsSwitch(name)) {
            options.emplace_back(name, "");
        } else if (!TakesValue(name)) {
            throw std::invalid_argument("unknown option " + name);
        } else if (i + 1 >= args.size()) {
            throw std::invalid_argument("option " + name + " needs a value");
        } else {
            options.emplace_back(name, args[++i]);
        }
    }
    for (const auto& [name, value] : options) {
        if (name == "--help" || name == "-h") {
            return false;
        }
        if (name == "--config") {
            LoadConfigFile(value, config);
        }
    }
    for (const auto& [name, value] : options) {
        if (name == "--maintenance") {
            config.maintenance = true;
        } else if (name == "--log-requests") {
            config.logRequests = true;
        } else if (name == "--port") {
            config.port = ParseIntOption(name, value);
        } else if (name == "--bind") {
            config.bindAddress = value;
        } else if (name == "--db") {
            config.databasePath = value;
        } else if (name == "--flags") {
            config.flagCataloguePath = value;
        } else if (name == "--pages") {
            config.pagesFolder = value;
        } else if (name == "--magic") {
            config.magic = value;
        } else if (name == "--current-version") {
            config.currentVersion = value;
        } else if (name == "--store-url-ios") {
            config.storeUrlIos = value;
        } else if (name == "--store-url-android") {
            config.storeUrlAndroid = value;
        } else if (name == "--starting-money") {
            config.startingMoney = ParseIntOption(name, value);
        } else if (name == "--max-score") {
            config.maxScore = ParseIntOption(name, value);
        } else if (name == "--threads") {
            config.threads = ParseIntOption(name, value);
        }
    }
    return true;
}

std::string CommandLineHelp() {
    return "usage: ringout-web [options]\n"
           "  --config FILE            JSON settings (options below override it)\n"
           "  --bind ADDRESS           address to listen on (default 127.0.0.1)\n"
           "  --port N                 port (default 0: any free port, printed at start)\n"
           "  --db FILE                SQLite database (default ringout-web.sqlite3)\n"
           "  --flags FILE             flag catalogue (default RESOURCES/web/flags.json)\n"
           "  --pages DIR              in-app pages (default RESOURCES/web/pages)\n"
           "  --magic VALUE            the 32-character value genuine clients send (required)\n"
           "  --maintenance            answer every request with the maintenance header\n"
           "  --current-version V      newest client version, sent as CurVersion\n"
           "  --store-url-ios URL, --store-url-android URL\n"
           "  --starting-money N, --max-score N, --threads N, --log-requests\n"
           "RESOURCES is $RINGOUT_RESOURCES_DIR, else the installed resource folder.\n";
}

}  // namespace services::web
