#pragma once

// The server's insides, shared by the files that serve one concern each: Server.cpp (start,
// stop, save, timers), ServerAccept.cpp (connections coming in), ServerSession.cpp (reading,
// writing and dropping one connection) and ServerUdp.cpp (datagrams).
#include "services/realtime/Lobby.h"
#include "services/realtime/ProtocolNames.h"
#include "services/realtime/Server.h"

#include <asio.hpp>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace services::realtime {

using Clock = std::chrono::steady_clock;
using asio::ip::tcp;
using asio::ip::udp;

// Bytes one read takes from a connection. The buffer is left uninitialised: only the pages a
// read fills become memory the process holds.
inline constexpr std::size_t kReadSize = 16 * 1024;

struct Session : std::enable_shared_from_this<Session> {
    explicit Session(tcp::socket s) : socket(std::move(s)), readBuffer(new std::uint8_t[kReadSize]) {}
    tcp::socket socket;
    std::unique_ptr<std::uint8_t[]> readBuffer;
    PlayerId id = 0;
    std::string address;  // the peer's IP address, which the per-address cap counts
    std::string remote;   // address:port, for the log
    std::uint64_t token = 0;
    bool hello = false;
    bool closed = false;
    bool waitingWritable = false;  // the socket's buffer was full; the rest waits for room
    bool dirty = false;            // queued since the last flush
    FrameSplitter splitter;
    std::deque<Frame> queue;
    std::size_t queuedBytes = 0;
    std::size_t frontSent = 0;  // bytes of the front frame already written
    Clock::time_point lastHeard = Clock::now();
    std::chrono::milliseconds timeout{0};
    std::optional<udp::endpoint> udpPeer;
};

struct Server::Impl : Outbox {
    explicit Impl(ServerOptions o);

    ServerOptions options;
    asio::io_context io;
    tcp::acceptor acceptor;
    udp::socket udpSocket;
    asio::steady_timer sweep;
    asio::steady_timer acceptPause;
    asio::steady_timer statsTimer;
    Lobby lobby;
    std::unordered_map<PlayerId, std::shared_ptr<Session>> sessions;
    std::unordered_map<std::string, std::size_t> perAddress;
    std::vector<std::shared_ptr<Session>> dirty, flushing;
    std::vector<asio::const_buffer> gather;
    bool flushPosted = false;
    PlayerId nextPlayer = 1;
    std::uint16_t port = 0;
    Clock::time_point lastSave = Clock::now();
    std::array<std::uint8_t, 2048> udpBuffer;
    udp::endpoint udpFrom;
    std::thread thread;
    std::atomic<bool> stopped{false};
    std::atomic<std::uint64_t> framesIn{0}, framesOut{0}, peerCount{0}, channelCount{0}, dropped{0};

    // Accepts pause after a failure for want of resources, 100 ms doubling to 1 s.
    std::chrono::milliseconds acceptDelay{0};
    std::uint64_t acceptFailures = 0;
    // Refused connections and bad datagrams are logged at most once a second, with a count.
    Clock::time_point lastRefusedLog{};
    std::uint64_t refusedSinceLog = 0;
    Clock::time_point lastBadDatagramLog{};
    std::uint64_t badDatagramsSinceLog = 0;
    std::uint64_t framesOutAtStats = 0;
    Clock::time_point lastStats = Clock::now();

    // Outbox
    void Send(PlayerId to, const Frame& frame) override;
    std::size_t Queued(PlayerId to) const override;
    void Overflow(PlayerId to) override;

    void LoadSave();
    void CheckSaveWritable() const;
    void WriteSave();
    void Bind();
    void Accept();
    void OnAccepted(tcp::socket socket);
    void OnAcceptError(const asio::error_code& ec);
    void Read(const std::shared_ptr<Session>& s);
    void OnRead(const std::shared_ptr<Session>& s, std::size_t n);
    void OnFrame(Session& s, std::span<const std::uint8_t> body);
    void SendTo(Session& s, const Message& message);
    void Enqueue(Session& s, const Frame& frame);
    void Flush();
    // Writes what the socket takes now, in one gathered write per call; waits for room when
    // the socket's buffer is full.
    void Write(const std::shared_ptr<Session>& s);
    void WaitWritable(const std::shared_ptr<Session>& s);
    // A fault of the peer (logged as a warning), or with `fault` false an ordinary goodbye.
    void Drop(Session& s, const std::string& reason, bool fault = true);
    void ReceiveUdp();
    void OnDatagram(std::size_t size);
    void BadDatagram(const std::string& text);
    void Sweep();
    void ScheduleStats();
    void LogStats();
    void Shutdown();
    std::chrono::milliseconds TimeoutOf(const Session& s) const {
        return s.timeout.count() > 0 ? s.timeout : options.defaultTimeout;
    }
};

// A token for the client's datagrams from the system's cryptographic source.
std::uint64_t NewUdpToken();

}  // namespace services::realtime
