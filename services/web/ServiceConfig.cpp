#include "services/web/ServiceConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>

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
        field = doc.at(key).get<T>();
    }
}

}  // namespace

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
    if (!pagesFolder.empty() && !std::filesystem::is_directory(pagesFolder)) {
        throw std::invalid_argument("pages folder " + pagesFolder.string() + " is not a folder");
    }
    if (maxScore < 0 || maxNicknameLength < 1 || threads < 1 || maxBodyBytes < 64 ||
        startingMoney < 0) {
        throw std::invalid_argument(
            "limits must be positive (maxScore, maxNicknameLength, threads, maxBodyBytes, "
            "startingMoney)");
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
        Take(doc, "threads", config.threads);
        Take(doc, "logRequests", config.logRequests);
        // Relative paths in a config file are relative to the file.
        auto takePath = [&](const char* key, std::filesystem::path& field) {
            if (doc.contains(key)) {
                std::filesystem::path path = doc.at(key).get<std::string>();
                field = path.is_relative() ? file.parent_path() / path : path;
            }
        };
        takePath("db", config.databasePath);
        takePath("flags", config.flagCataloguePath);
        takePath("pages", config.pagesFolder);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("bad config file " + file.string() + ": " + e.what());
    }
}

bool ParseCommandLine(const std::vector<std::string>& args, ServiceConfig& config) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--config") {
            LoadConfigFile(args[i + 1], config);
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            return false;
        }
        if (name == "--maintenance") {
            config.maintenance = true;
            continue;
        }
        if (name == "--log-requests") {
            config.logRequests = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            throw std::invalid_argument("option " + name + " needs a value");
        }
        const std::string& value = args[++i];
        if (name == "--config") {
            // already read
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
        } else {
            throw std::invalid_argument("unknown option " + name);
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
           "  --flags FILE             flag catalogue (default resources/web/flags.json)\n"
           "  --pages DIR              in-app web pages (default resources/web/pages)\n"
           "  --magic VALUE            the 32-character value genuine clients send (required)\n"
           "  --maintenance            answer every request with the maintenance header\n"
           "  --current-version V      newest client version, sent as CurVersion\n"
           "  --store-url-ios URL, --store-url-android URL\n"
           "  --starting-money N, --max-score N, --threads N, --log-requests\n";
}

}  // namespace services::web
