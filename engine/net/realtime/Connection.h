#pragma once

#include "protocol/Messages.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::realtime_detail {

// One connection to a real-time server, served by a thread of its own. Callbacks run on that
// thread; the client turns them into main-thread work.
class Connection {
public:
    struct Callbacks {
        std::function<void(protocol::Message)> onMessage;
        // Called once, when the connection ends or could not be made.
        std::function<void(bool everConnected, std::string reason)> onClosed;
        std::function<void(std::string)> onError;
    };

    Connection(std::string host, std::uint16_t port, Callbacks callbacks);
    ~Connection();  // closes the sockets and joins the thread
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Thread-safe. Throws std::length_error for a message too large for one frame.
    void Send(const protocol::Message& message);
    void Close();
    // The server counts us silent after this long; pings go out well within it, and a server
    // silent for as long is taken as gone.
    void SetTimeout(std::chrono::milliseconds timeout);
    void StartUdp(std::uint16_t localPort, protocol::PlayerId player,
                  std::uint64_t token);
    void StopUdp();
    bool UdpRunning() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine::realtime_detail
