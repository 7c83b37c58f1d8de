#pragma once

#include "engine/net/realtime/RealtimeClient.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// Where the real-time game server is, set once at start-up from the command line. With no
// host the client runs the server itself (local host mode, see `Game::useLocalServer`).
struct GameServerSettings {
    // `GameServerHost`: the server's host name or address.
    std::string host;
    // The server's TCP port; none uses the receiver's `serverTcpPort`.
    std::optional<std::uint16_t> port;
    // The port a local server binds (0 picks a free one).
    std::uint16_t localServerPort = engine::kRealtimeDefaultPort;
    // A local server listens on loopback unless this asks for every interface; the
    // receiver's `addressFamily` then picks IPv6 or IPv4.
    bool localServerOnAllInterfaces = false;

    static GameServerSettings& Current();
};

}  // namespace game
