/*
 * Builds the server's options from command-line words and config-file lines. ParseServerOptions
 * walks the arguments in pairs and hands each setting to ApplyServerSetting; a --config pair goes
 * to ReadServerConfigFile, which feeds its lines to the same function, so both sources share one
 * set of range checks. The options are passed along and returned, and bad input leaves as
 * std::invalid_argument. WantsHelp has to be asked before parsing, since the parser itself refuses
 * --help as unknown.
 */
#include "services/realtime/ServerConfig.h"

#include <fmt/format.h>
#include <asio/ip/address.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <stdexcept>

namespace services::realtime {
namespace {

// Strips \r too, for files with CRLF line ends; getline has already taken the \n. For " port ",
// begin is 1 and end is 4, so four characters are kept.
std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    // Blank text has no first character to keep, and substr(npos) would throw std::out_of_range.
    if (begin == std::string::npos)
        return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// Both bounds are inclusive. from_chars takes no leading blanks and no sign for an unsigned type,
// so "-1" fails instead of wrapping round to a huge number.
unsigned long ParseNumber(const std::string& key, const std::string& value, unsigned long max,
                          unsigned long min = 0) {
    unsigned long n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole text must be used up: "80x" stops at the x and is refused, as are empty text and
    // numbers too big for unsigned long.
    if (ec != std::errc() || end != value.data() + value.size() || n > max || n < min) {
        throw std::invalid_argument(fmt::format("bad value for {}: '{}'", key, value));
    }
    return n;
}

}  // namespace

// Each value is checked before it is assigned, so a throw leaves that option as it was. A new key
// also needs an entry in the known set of ParseServerOptions and a line in ServerUsage.
void ApplyServerSetting(ServerOptions& options, const std::string& key, const std::string& value) {
    if (key == "port") {
        options.port = static_cast<std::uint16_t>(ParseNumber(key, value, 65535));
    } else if (key == "bind") {
        asio::error_code ec;
        // Parsed only to check it: host names fail here, and the option keeps the text.
        asio::ip::make_address(value, ec);
        if (ec)
            throw std::invalid_argument(fmt::format("bad value for bind: '{}'", value));
        options.bind = value;
    } else if (key == "timeout-ms") {
        options.defaultTimeout = std::chrono::milliseconds(ParseNumber(key, value, 600000));
    } else if (key == "save") {
        options.saveFile = value;
    } else if (key == "threads") {
        options.threads = static_cast<unsigned>(ParseNumber(key, value, 64, 1));
    } else if (key == "max-objects-per-client") {
        options.quotas.objectsPerClient = ParseNumber(key, value, 1'000'000);
    } else if (key == "max-stored-bytes-per-client") {
        // The cap is 2^40 bytes (1 TiB), which needs a 64-bit unsigned long.
        options.quotas.storedBytesPerClient = ParseNumber(key, value, 1ul << 40);
    } else if (key == "max-persistent-channels-per-client") {
        options.quotas.persistentChannelsPerClient = ParseNumber(key, value, 1'000'000);
    } else if (key == "max-connections-per-address") {
        options.quotas.connectionsPerAddress = ParseNumber(key, value, 1'000'000, 1);
    } else {
        throw std::invalid_argument(fmt::format("unknown setting '{}'", key));
    }
}

// Works on its own copy of the options, so a file that fails halfway changes nothing for the
// caller.
ServerOptions ReadServerConfigFile(const std::string& path, ServerOptions options) {
    std::ifstream file(path);
    if (!file)
        throw std::invalid_argument(fmt::format("could not open config file {}", path));
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // The cut at '#' comes before the split, so a value cannot contain one: "save = a#b"
        // stores "a". Without a '#', find gives npos and the whole line stays.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            throw std::invalid_argument(fmt::format("{}:{}: expected key = value", path, number));
        }
        // The first '=' splits, so "save = a=b" stores "a=b". A "config" key is unknown to
        // ApplyServerSetting, so one file cannot pull in another.
        ApplyServerSetting(options, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return options;
}

// The defaults and ranges are plain text here, to be kept in step with ServerOptions and
// ApplyServerSetting by hand.
const char* ServerUsage() {
    return R"(Usage: ringout-realtime [OPTION VALUE]...
The real-time game server: channels, networked objects and calls over TCP and UDP.

  --port N              TCP and UDP port (default 5127; 0 picks a free one, printed as "port N")
  --bind ADDRESS        address to listen on (default 127.0.0.1; 0.0.0.0 or :: for every one)
  --timeout-ms N        drop a client silent this long, unless it set its own (default 30000)
  --save FILE           keep persistent channels in FILE across restarts (default: none kept)
  --threads N           event-loop threads the connections are spread over, 1 to 64 (default 1)
  --max-objects-per-client N              objects one client may have (default 256)
  --max-stored-bytes-per-client N         bytes one client may store (default 8388608)
  --max-persistent-channels-per-client N  persistent channels one client may open (default 4)
  --max-connections-per-address N         connections from one IP address (default 32)
  --config FILE         read "key = value" lines with the keys above (without "--"); '#'
                        starts a comment; options after --config override the file
  --help                show this text
)";
}

bool WantsHelp(const std::vector<std::string>& args) {
    return std::find_if(args.begin(), args.end(), [](const std::string& a) {
               return a == "--help" || a == "-h";
           }) != args.end();
}

ServerOptions ParseServerOptions(const std::vector<std::string>& args) {
    // Checked before the value is looked for, so an unknown option in last place is reported as
    // unknown, not as incomplete. "--port=80" is unknown too, as its key is "port=80".
    static const std::set<std::string> known = {"config",
                                                "port",
                                                "bind",
                                                "timeout-ms",
                                                "save",
                                                "threads",
                                                "max-objects-per-client",
                                                "max-stored-bytes-per-client",
                                                "max-persistent-channels-per-client",
                                                "max-connections-per-address"};
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0)
            throw std::invalid_argument(fmt::format("unexpected argument '{}'", arg));
        const std::string key = arg.substr(2);
        if (!known.contains(key))
            throw std::invalid_argument(fmt::format("unknown option '{}'", arg));
        if (i + 1 >= args.size())
            throw std::invalid_argument(fmt::format("missing value for {}", arg));
        // The next argument is the value whatever it looks like: "--save --port" saves to a file
        // named "--port".
        const std::string& value = args[++i];
        if (key == "config") {
            // Starts from the options so far: the file overrides what stood before --config and
            // keeps what it does not mention.
            options = ReadServerConfigFile(value, options);
        } else {
            ApplyServerSetting(options, key, value);
        }
    }
    return options;
}

}  // namespace services::realtime
