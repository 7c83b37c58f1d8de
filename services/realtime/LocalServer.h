#pragma once

#include "services/realtime/Server.h"

#include <cstdint>
#include <memory>
#include <string>

namespace services::realtime {

// The server run on a thread inside another process (a client's local host mode).
class LocalServer {
public:
    // Starts at once; throws std::system_error when the address can't be bound.
    explicit LocalServer(ServerOptions options);
    ~LocalServer();  // stops the server and writes its save file

    std::uint16_t Port() const { return port_; }
    const ServerOptions& Options() const { return options_; }
    Server& Get() { return *server_; }

private:
    ServerOptions options_;
    std::unique_ptr<Server> server_;
    std::uint16_t port_ = 0;
};

}  // namespace services::realtime
