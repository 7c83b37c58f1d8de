#pragma once

// The server's insides, shared by the files that serve one concern each: Server.cpp (start,
// stop, save, timers), ServerAccept.cpp (connections coming in), ServerSession.cpp (reading,
// writing and dropping one connection) and ServerUdp.cpp (datagrams).
//
// Threads: every channel has a home loop (the lobby deals them out), and a connection in one
// channel moves to that channel's loop, so a channel's reads, fan-out and writes stay on one
// thread. A connection lives on one loop at a time, which alone reads it, writes it and closes
// its socket; one in several channels stays where it is and gets the others' messages from
// their loops. The lobby, the table of connections and the per-address counts are shared,
// behind `mutex`: each channel request runs under it whole, so every member of a channel queues
// the channel's messages in one order. A connection's send queue has a lock of its own, taken
// after `mutex` when both are held.
#include "services/realtime/Lobby.h"
#include "services/realtime/ProtocolNames.h"
#include "services/realtime/Server.h"

#include <asio.hpp>

#include <deque>
#include <memory>
#include <mutex>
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

struct Loop;

struct Session : std::enable_shared_from_this<Session> {
    Session(tcp::socket s, Loop& l)
        : socket(std::move(s)), loop(&l), readBuffer(new std::uint8_t[kReadSize]) {}
    tcp::socket socket;
    // Changed only on the loop it names, under the server's mutex.
    std::atomic<Loop*> loop;
    std::unique_ptr<std::uint8_t[]> readBuffer;
    PlayerId id = 0;
    std::string address;  // the peer's IP address, which the per-address cap counts
    std::string remote;   // address:port, for the log
    std::uint64_t token = 0;
    std::atomic<bool> hello{false};
    std::atomic<bool> closed{false};
    bool waitingWritable = false;  // the socket's buffer was full; the rest waits for room
    bool mayReplay = false;        // joined a channel whose replay may still be under way
    FrameSplitter splitter;
    std::atomic<std::int64_t> timeoutMs{0};  // its own time-out, 0 for the server's
    std::atomic<Clock::rep> lastHeard{Clock::now().time_since_epoch().count()};

    // The send queue, filled from any loop and written by this one.
    std::mutex queueMutex;
    std::deque<Frame> queue;
    bool dirty = false;  // waits for its loop's next flush
    std::atomic<std::size_t> queuedBytes{0};
    std::size_t frontSent = 0;  // bytes of the front frame already written

    Loop& L() const { return *loop.load(); }
    void Heard() { lastHeard = Clock::now().time_since_epoch().count(); }
    Clock::time_point LastHeard() const { return Clock::time_point(Clock::duration(lastHeard)); }
};

// One event loop and the connections it serves.
struct Loop {
    asio::io_context io;
    // A loop with no connection yet must still run, and stops only when told to.
    asio::executor_work_guard<asio::io_context::executor_type> busy = asio::make_work_guard(io);
    // Made at once, so the loop's reactor (and its descriptors) exists before the first
    // connection comes: out of descriptors, making it then would fail in the middle of an accept.
    asio::steady_timer reactor{io};
    std::vector<std::shared_ptr<Session>> dirty, flushing;
    bool flushPosted = false;
    std::vector<asio::const_buffer> gather;
    bool RunsHere() { return io.get_executor().running_in_this_thread(); }
};

struct Server::Impl : Outbox {
    explicit Impl(ServerOptions o);

    ServerOptions options;
    // The loops go first: sockets and timers must go before the loop they belong to.
    std::vector<std::unique_ptr<Loop>> loops;
    std::size_t nextLoop = 0;
    tcp::acceptor acceptor;
    udp::socket udpSocket;
    asio::steady_timer sweep;
    asio::steady_timer acceptPause;
    asio::steady_timer statsTimer;

    std::mutex mutex;  // guards what follows up to the next blank line
    Lobby lobby;
    std::unordered_map<PlayerId, std::shared_ptr<Session>> sessions;
    std::unordered_map<std::string, std::size_t> perAddress;
    PlayerId nextPlayer = 1;

    std::uint16_t port = 0;
    Clock::time_point lastSave = Clock::now();
    std::array<std::uint8_t, 2048> udpBuffer;
    udp::endpoint udpFrom;
    std::vector<std::thread> threads;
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

    Loop& Main() { return *loops.front(); }

    // Outbox, called under `mutex`
    void Send(PlayerId to, const Frame& frame) override;
    std::size_t Queued(PlayerId to) const override;
    void Overflow(PlayerId to) override;

    void LoadSave();
    void CheckSaveWritable() const;
    void WriteSave();
    void Bind();
    void Accept();
    void OnAccepted(tcp::socket socket, Loop& loop);
    void OnAcceptError(const asio::error_code& ec);
    void Read(const std::shared_ptr<Session>& s);
    void OnRead(const std::shared_ptr<Session>& s, std::size_t n);
    // Handles the frames read so far, then reads on (on whichever loop the connection is now).
    void HandleFrames(const std::shared_ptr<Session>& s);
    // Moves the connection to the home loop of its channel; under `mutex`, on its loop.
    void MoveHome(Session& s);
    void OnFrame(Session& s, std::span<const std::uint8_t> body);
    void SendTo(Session& s, const Message& message);
    void Enqueue(Session& s, const Frame& frame);
    // Has the connection's loop flush it at the end of its turn.
    void Schedule(const std::shared_ptr<Session>& s);
    void Flush(Loop& loop);
    // Writes what the socket takes now, in one gathered write per call; waits for room when
    // the socket's buffer is full. On the session's loop.
    void Write(const std::shared_ptr<Session>& s);
    void WaitWritable(const std::shared_ptr<Session>& s);
    // A fault of the peer (logged as a warning), or with `fault` false an ordinary goodbye.
    // On the session's loop; DropSoon gets there from anywhere.
    void Drop(Session& s, const std::string& reason, bool fault = true);
    void DropSoon(const std::shared_ptr<Session>& s, std::string reason);
    void ReceiveUdp();
    void OnDatagram(std::size_t size);
    void BadDatagram(const std::string& text);
    void Sweep();
    void ScheduleStats();
    void LogStats();
    void Shutdown();
    void ReadWhatArrived(Loop& loop);
    void FinishShutdown();
    std::chrono::milliseconds TimeoutOf(const Session& s) const {
        const std::chrono::milliseconds own(s.timeoutMs.load());
        return own.count() > 0 ? own : options.defaultTimeout;
    }
};

// A token for the client's datagrams from the system's cryptographic source.
std::uint64_t NewUdpToken();

}  // namespace services::realtime
