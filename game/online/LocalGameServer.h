#pragma once

#include "engine/net/realtime/RealtimeClient.h"

#include <cstdint>
#include <string>

namespace game {

// The real-time game server run on a thread of this process (the local host mode), as the
// embedded web service is: started by the title, it lives until it is stopped or the run ends.
class LocalGameServer {
public:
    // Starts the server, stopping one already running; persistent channels are kept in
    // `saveFile`. `listener` picks loopback or every interface. Returns the bound port; throws
    // std::system_error when it can't bind.
    static std::uint16_t Start(const std::string& saveFile, std::uint16_t port,
                               engine::ListenerInterface listener);
    // Stops it and writes its save file.
    static void Stop();
    static bool IsRunning();
    // The bound port; the default port when none runs.
    static std::uint16_t Port();
};

}  // namespace game
