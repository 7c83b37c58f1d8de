/*
 * Turns the argument list into a ClientOptions in one pass from left to right. Options with a
 * checked format are validated before they are stored, and the first bad argument throws, so the
 * caller never gets a half-filled result. A repeated option replaces its earlier value, except the
 * web options, which pile up in order for another reader. Asking for help only sets a flag: a bad
 * argument after it still throws.
 */
#include "ClientOptions.h"

#include "engine/net/realtime/NetworkAddresses.h"
#include "engine/net/realtime/RealtimeClient.h"

#include <cmath>
#include <stdexcept>

namespace ringout {

ClientOptions ParseClientOptions(const std::vector<std::string>& args) {
    ClientOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the current option and moves the loop index past it, so the
        // loop does not read it as an option too. The value is taken whatever it looks like: in
        // "--seconds --headless" the second word is the value and then fails as a number.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--seconds") {
            const std::string& text = value();
            std::size_t used = 0;
            double seconds = 0;
            try {
                seconds = std::stod(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // stod stops at the first character it cannot use, so "12s" gives used 2 against a
            // size of 3 and is refused. It also accepts "inf" and "nan" as whole numbers, which is
            // why isfinite is needed. Zero is allowed.
            if (used != text.size() || !std::isfinite(seconds) || seconds < 0) {
                throw std::invalid_argument("--seconds wants a number of seconds, got '" + text +
                                            "'");
            }
            options.seconds = seconds;
        } else if (arg == "--matches") {
            const std::string& text = value();
            std::size_t used = 0;
            long matches = 0;
            try {
                matches = std::stol(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The range is checked while the value is still a long, so the cast to int below
            // cannot lose anything.
            if (used != text.size() || matches < 1 || matches > 1000000) {
                throw std::invalid_argument("--matches wants a count of at least 1, got '" + text +
                                            "'");
            }
            options.matches = static_cast<int>(matches);
        } else if (arg == "--window") {
            const std::string& text = value();
            const auto x = text.find('x');
            int w = 0;
            int h = 0;
            std::size_t usedW = 0;
            std::size_t usedH = 0;
            try {
                if (x != std::string::npos) {
                    w = std::stoi(text.substr(0, x), &usedW);
                    h = std::stoi(text.substr(x + 1), &usedH);
                }
            } catch (const std::exception&) {
                usedW = 0;
            }
            // Both halves must be used up completely. "450x800" has x at 3, usedW 3 and usedH 3,
            // which equals 7 - 3 - 1; "450x800px" leaves usedH at 3 against 5 and is refused.
            if (x == std::string::npos || usedW != x || usedH != text.size() - x - 1 || w <= 0 ||
                h <= 0 || w > 16384 || h > 16384) {
                throw std::invalid_argument("--window wants WIDTHxHEIGHT in pixels, got '" + text +
                                            "'");
            }
            options.windowWidth = w;
            options.windowHeight = h;
        } else if (arg == "--server") {
            const std::string& text = value();
            const auto parsed = engine::ParseHostPort(text, engine::kRealtimeDefaultPort);
            // Port 0 can be parsed but is no port to connect to, so it is refused like a malformed
            // address.
            if (!parsed || parsed->port == 0) {
                throw std::invalid_argument("--server wants HOST[:PORT], got '" + text + "'");
            }
            options.serverHost = parsed->host;
            options.serverPort = parsed->port;
        } else if (arg == "--local-server") {
            // Clearing host and port undoes an earlier --server, so the later of the two options
            // wins.
            options.serverHost.reset();
            options.serverPort.reset();
        } else if (arg == "--local-server-interface") {
            const std::string& text = value();
            if (text != "loopback" && text != "any") {
                throw std::invalid_argument(
                    "--local-server-interface wants loopback or any, got '" + text + "'");
            }
            options.localServerOnAllInterfaces = text == "any";
        } else if (arg == "--scene") {
            const std::string& text = value();
            // Only ASCII letters, digits and underscores pass, so the name cannot hold a path
            // separator or a dot. Whether such a scene exists is not checked here.
            const bool plain = !text.empty() && text.size() <= 64 &&
                               text.find_first_not_of(
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                   "abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
            if (!plain) {
                throw std::invalid_argument("--scene wants a scene name, got '" + text + "'");
            }
            options.scene = text;
        } else if (arg == "--web-url" || arg == "--web-magic" || arg == "--web-site-url") {
            // The option name goes in just before its value, which keeps the pairs together for
            // the reader of webArgs.
            options.webArgs.push_back(arg);
            options.webArgs.push_back(value());
        } else {
            throw std::invalid_argument("unknown option '" + arg + "'");
        }
    }
    return options;
}

}  // namespace ringout
