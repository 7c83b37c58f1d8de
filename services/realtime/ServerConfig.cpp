#include "services/realtime/ServerConfig.h"

#include <fmt/format.h>
#include <asio/ip/address.hpp>

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace services::realtime {
namespace {

std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

unsigned long ParseNumber(const std::string& key, const std::string& value, unsigned long max) {
    unsigned long n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n > max) {
        throw std::invalid_argument(fmt::format("bad value for {}: '{}'", key, value));
    }
    return n;
}

}  // namespace

void ApplyServerSetting(ServerOptions& options, const std::string& key, const std::string& value) {
    if (key == "port") {
        options.port = static_cast<std::uint16_t>(ParseNumber(key, value, 65535));
    } else if (key == "bind") {
        asio::error_code ec;
        asio::ip::make_address(value, ec);
        if (ec)
            throw std::invalid_argument(fmt::format("bad value for bind: '{}'", value));
        options.bind = value;
    } else if (key == "timeout-ms") {
        options.defaultTimeout = std::chrono::milliseconds(ParseNumber(key, value, 600000));
    } else if (key == "save") {
        options.saveFile = value;
    } else {
        throw std::invalid_argument(fmt::format("unknown setting '{}'", key));
    }
}

ServerOptions ReadServerConfigFile(const std::string& path, ServerOptions options) {
    std::ifstream file(path);
    if (!file)
        throw std::invalid_argument(fmt::format("could not open config file {}", path));
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            throw std::invalid_argument(fmt::format("{}:{}: expected key = value", path, number));
        }
        ApplyServerSetting(options, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return options;
}

ServerOptions ParseServerOptions(const std::vector<std::string>& args) {
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0 || i + 1 >= args.size()) {
            throw std::invalid_argument(fmt::format("unexpected argument '{}'", arg));
        }
        const std::string key = arg.substr(2);
        const std::string& value = args[++i];
        if (key == "config") {
            options = ReadServerConfigFile(value, options);
        } else {
            ApplyServerSetting(options, key, value);
        }
    }
    return options;
}

}  // namespace services::realtime
