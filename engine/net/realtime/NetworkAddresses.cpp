/*
 * Turns host names into address lists and splits "host:port" text. Lookups block the calling
 * thread, and failures come back as an empty list or no value rather than as exceptions from the
 * resolver.
 */
#include "engine/net/realtime/NetworkAddresses.h"

#include <asio.hpp>

#include <algorithm>
#include <charconv>

namespace engine {

std::vector<std::string> ResolveHost(const std::string& host) {
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    asio::error_code ec;
    auto results = resolver.resolve(host, "", ec);
    std::vector<std::string> out;
    if (ec)
        return out;
    for (const auto& entry : results) {
        auto text = entry.endpoint().address().to_string();
        if (std::find(out.begin(), out.end(), text) == out.end())
            out.push_back(text);
    }
    // IPv4 addresses, known by having no colon, move to the front; the resolver's order is kept
    // within each group.
    std::stable_partition(out.begin(), out.end(),
                          [](const std::string& a) { return a.find(':') == std::string::npos; });
    return out;
}

std::vector<std::string> ResolveLocalAddresses() {
    asio::error_code ec;
    auto out = ResolveHost(asio::ip::host_name(ec));
    // Added when absent, so the list is never empty even if the machine's own name does not
    // resolve.
    for (const char* loopback : {"127.0.0.1", "::1"}) {
        if (std::find(out.begin(), out.end(), loopback) == out.end())
            out.push_back(loopback);
    }
    return out;
}

std::optional<HostPort> ParseHostPort(const std::string& text, std::uint16_t defaultPort) {
    // This start value already fits text without a port, including a bare "::1": with more than
    // one colon and no brackets, the whole text is the host.
    HostPort out{text, defaultPort};
    std::string port;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        // "[::1]:7000" gives the host "::1" and the port 7000; "[::1]" keeps the default port.
        out.host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':')
                return std::nullopt;
            port = text.substr(close + 2);
            if (port.empty())
                return std::nullopt;
        }
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        const auto colon = text.find(':');
        out.host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty())
            return std::nullopt;
    }
    if (out.host.empty())
        return std::nullopt;
    if (!port.empty()) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole text must be a number from 1 to 65535, so "80x", "0" and "65536" are refused.
        if (ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) {
            return std::nullopt;
        }
        out.port = static_cast<std::uint16_t>(value);
    }
    return out;
}

}  // namespace engine
