#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The addresses of this machine (its host name resolved, loopback included), IPv4 first.
std::vector<std::string> ResolveLocalAddresses();
// Resolves a host name to its addresses; empty when it does not resolve.
std::vector<std::string> ResolveHost(const std::string& host);

struct HostPort {
    std::string host;
    std::uint16_t port = 0;
};
// "host", "host:port", "[v6]:port" or a bare IPv6 address; without a port, `defaultPort`.
// Nothing for an empty host or a bad port.
std::optional<HostPort> ParseHostPort(const std::string& text, std::uint16_t defaultPort);

}  // namespace engine
