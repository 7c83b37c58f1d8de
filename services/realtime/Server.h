#pragma once

#include "services/realtime/Quotas.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace services::realtime {

inline constexpr std::uint16_t kDefaultPort = 5127;

struct ServerOptions {
    // Listening address for TCP and UDP: "127.0.0.1", "::1", "0.0.0.0", "::", ...
    std::string bind = "127.0.0.1";
    std::uint16_t port = kDefaultPort;  // 0 picks a free port; Start reports it
    // Time-out of a client that has not set its own.
    std::chrono::milliseconds defaultTimeout{30000};
    // Persistent channels are read from here at start and written back; empty keeps none.
    std::string saveFile;
    Quotas quotas;
    // Event-loop threads the connections are spread over.
    unsigned threads = 1;
    // How often a line with the player, channel and traffic counts is logged.
    std::chrono::milliseconds statsInterval{60000};
};

struct ServerStats {
    std::uint64_t framesIn = 0;
    std::uint64_t framesOut = 0;
    std::uint64_t peers = 0;
    std::uint64_t channels = 0;
    std::uint64_t dropped = 0;
};

// One real-time server: a TCP listener and a UDP socket on the same port, and the channels of
// every client, served by `threads` event loops.
class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds both sockets and loads the save file. Throws std::system_error naming the address,
    // the port and the reason when they can't be bound, and std::runtime_error when the save
    // file can't be written. Returns the bound port.
    std::uint16_t Start();
    // Serves on the calling thread (and the other loops on threads of their own) until Stop.
    void Run();
    // Serves on threads of its own until Stop (or destruction).
    void RunInThread();
    // Thread-safe. Closes every connection, writes the save file and ends Run.
    void Stop();

    std::uint16_t Port() const;
    ServerStats Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace services::realtime
