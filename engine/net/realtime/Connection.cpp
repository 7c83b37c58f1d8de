/*
 * Runs a TCP connection, with an optional UDP side channel, on an event loop served by one thread.
 * Public methods that act on the sockets post their work to that loop, so the connection's state
 * needs no locks; the few values other threads touch directly are atomic. Connecting leads to a
 * hello and then to three chains that renew themselves: reading, writing and pinging. Every ending
 * goes through Finish, after which pending handlers see `closed` and return, and the loop runs out
 * of work.
 */
#include "engine/net/realtime/Connection.h"

#include "protocol/Codec.h"

#include <fmt/format.h>
#include <asio.hpp>

#include <array>
#include <deque>
#include <optional>
#include <thread>

namespace engine::realtime_detail {

namespace rt = protocol;
using Clock = std::chrono::steady_clock;
using asio::ip::tcp;
using asio::ip::udp;

// Asynchronous handlers hold a shared pointer to this state, so it outlives any operation still
// pending.
struct Connection::Impl : std::enable_shared_from_this<Connection::Impl> {
    Impl(Callbacks c)
        : callbacks(std::move(c)), socket(io), resolver(io), pinger(io), udpSocket(io) {}

    Callbacks callbacks;
    // Must stay declared before the sockets, resolver and timer: members are destroyed in reverse
    // order, and those need their io_context until they are gone.
    asio::io_context io;
    tcp::socket socket;
    tcp::resolver resolver;
    asio::steady_timer pinger;
    udp::socket udpSocket;
    std::optional<udp::endpoint> udpServer;
    rt::PlayerId udpPlayer = 0;
    std::uint64_t udpToken = 0;
    std::atomic<bool> udpRunning{false};
    std::thread thread;
    rt::FrameSplitter splitter;
    std::array<std::uint8_t, 64 * 1024> readBuffer{};
    std::array<std::uint8_t, 2048> udpBuffer{};
    std::deque<std::vector<std::uint8_t>> queue;
    // Also serves as the busy flag: it is non-empty exactly while a write is under way.
    std::vector<std::vector<std::uint8_t>> writing;
    std::vector<asio::const_buffer> gather;  // refers into `writing` while a write runs
    bool connected = false;
    bool closed = false;
    std::atomic<std::int64_t> timeoutMs{30000};
    Clock::time_point lastHeard = Clock::now();
    std::uint32_t pingSequence = 0;

    void Connect(const std::string& host, std::uint16_t port);
    void Read();
    void Write();
    void Ping();
    void ReceiveUdp();
    void Finish(std::string reason);
};

Connection::Connection(std::string host, std::uint16_t port, Callbacks callbacks)
    : impl_(std::make_shared<Impl>(std::move(callbacks))) {
    // Has to come before the thread starts, because io.run() returns at once when there is no
    // work.
    impl_->Connect(host, port);
    impl_->thread = std::thread([impl = impl_] { impl->io.run(); });
}

// Must not run on the connection's own thread, for instance from a callback, since a thread cannot
// join itself. If the loop had already ended, the work posted by Close() would sit in `io` holding
// the very state that owns `io`, and neither would be freed.
Connection::~Connection() {
    Close();
    if (impl_->thread.joinable())
        impl_->thread.join();
    // Work posted after the loop ended still holds the state; running it here lets it go.
    impl_->io.restart();
    impl_->io.run();
}

void Connection::Send(const rt::Message& message) {
    // Encoding on the caller's thread lets an oversized message throw to the caller rather than
    // inside the loop.
    auto frame = rt::EncodeFrame(message);
    asio::post(impl_->io, [impl = impl_, frame = std::move(frame)]() mutable {
        if (impl->closed)
            return;
        // Before the connection is up, frames just gather here and Connect sends them later; after
        // it has closed they are dropped silently.
        impl->queue.push_back(std::move(frame));
        if (impl->connected && impl->writing.empty())
            impl->Write();
    });
}

void Connection::Close() {
    asio::post(impl_->io, [impl = impl_] { impl->Finish("disconnected by the client"); });
}

// Takes effect at the next ping, which reads the value afresh.
void Connection::SetTimeout(std::chrono::milliseconds timeout) {
    impl_->timeoutMs = timeout.count();
}

// Needs a live TCP connection, because the server's UDP endpoint is taken to be the same address
// and port as its TCP one. A failure to open or bind is reported through `onError` and leaves the
// TCP connection running.
void Connection::StartUdp(std::uint16_t localPort, rt::PlayerId player, std::uint64_t token) {
    asio::post(impl_->io, [impl = impl_, localPort, player, token] {
        if (impl->closed || !impl->connected)
            return;
        asio::error_code ec;
        if (impl->udpSocket.is_open())
            impl->udpSocket.close(ec);
        const auto remote = impl->socket.remote_endpoint(ec);
        if (ec)
            return;
        // The local socket must be of the same address family as the server, or it could not send
        // to it.
        const udp::endpoint local(remote.address().is_v6() ? udp::v6() : udp::v4(), localPort);
        impl->udpSocket.open(local.protocol(), ec);
        if (!ec)
            impl->udpSocket.bind(local, ec);
        if (ec == asio::error::address_in_use && localPort != 0) {
            // The server learns the client's port from its hello, so any free one serves as
            // well; a port picked at random that another program holds must not end the session.
            ec.clear();
            impl->udpSocket.bind(udp::endpoint(local.protocol(), 0), ec);
        }
        if (ec) {
            impl->callbacks.onError(
                fmt::format("could not start UDP on port {}: {}", localPort, ec.message()));
            impl->udpSocket.close(ec);
            return;
        }
        impl->udpServer = udp::endpoint(remote.address(), remote.port());
        impl->udpPlayer = player;
        impl->udpToken = token;
        impl->udpRunning = true;
        auto hello = rt::EncodeDatagram(player, token, rt::msg::UdpHello{});
        impl->udpSocket.send_to(asio::buffer(hello), *impl->udpServer, 0, ec);
        impl->ReceiveUdp();
    });
}

// Closing the socket makes the pending receive fail, which ends the ReceiveUdp chain.
void Connection::StopUdp() {
    asio::post(impl_->io, [impl = impl_] {
        asio::error_code ec;
        impl->udpRunning = false;
        impl->udpSocket.close(ec);
    });
}

// Changes only once the posted work has run, so it can still be false right after StartUdp().
bool Connection::UdpRunning() const {
    return impl_->udpRunning;
}

void Connection::Impl::Connect(const std::string& host, std::uint16_t port) {
    resolver.async_resolve(
        host, std::to_string(port),
        [self = shared_from_this()](const asio::error_code& ec,
                                    tcp::resolver::results_type results) {
            // Finish cannot recall a handler that was already queued with a success, hence this
            // check here and in the other handlers.
            if (self->closed)
                return;
            if (ec)
                return self->Finish(fmt::format("could not resolve the server: {}", ec.message()));
            asio::async_connect(
                self->socket, results, [self](const asio::error_code& ec, const tcp::endpoint&) {
                    if (self->closed)
                        return;
                    if (ec) {
                        return self->Finish(
                            fmt::format("could not connect to the server: {}", ec.message()));
                    }
                    asio::error_code ignored;
                    self->socket.set_option(tcp::no_delay(true), ignored);
                    self->connected = true;
                    // Restarts the silence clock, which has been running since construction.
                    // Otherwise a connect that took 31 s under a 30 s time-out would be ended by
                    // the first Ping below.
                    self->lastHeard = Clock::now();
                    // Goes to the front so that it precedes any frames sent before the connection
                    // was up.
                    self->queue.push_front(rt::EncodeFrame(rt::msg::Hello{}));
                    self->Write();
                    self->Read();
                    self->Ping();
                });
        });
}

void Connection::Impl::Read() {
    socket.async_read_some(
        asio::buffer(readBuffer),
        [self = shared_from_this()](const asio::error_code& ec, std::size_t n) {
            if (self->closed)
                return;
            if (ec) {
                return self->Finish(ec == asio::error::eof ? "the server closed the connection"
                                                           : ec.message());
            }
            // Any bytes count as a sign of life, even part of a frame.
            self->lastHeard = Clock::now();
            self->splitter.Append(self->readBuffer.data(), n);
            // TCP keeps no message borders, so one read may bring several frames or only a piece
            // of one.
            for (;;) {
                auto next = self->splitter.Next();
                if (next.status == rt::FrameSplitter::Status::NeedMore)
                    break;
                if (next.status == rt::FrameSplitter::Status::Bad) {
                    self->callbacks.onError("bad frame from the server: " + next.error);
                    return self->Finish("bad frame from the server");
                }
                auto decoded = rt::DecodeBody(next.body);
                if (!decoded.message) {
                    self->callbacks.onError("bad message from the server: " + decoded.error);
                    return self->Finish("bad message from the server");
                }
                // A pong has done its work by refreshing `lastHeard`, so it is not passed on.
                if (!std::holds_alternative<rt::msg::Pong>(*decoded.message)) {
                    self->callbacks.onMessage(std::move(*decoded.message));
                }
            }
            self->Read();
        });
}

// Call only with frames queued and no write under way: it clears `writing`, and two overlapping
// async_write calls could mix their bytes on the stream. It sends at most 64 frames together, so
// 100 queued frames go out as 64 and then 36.
void Connection::Impl::Write() {
    writing.clear();
    gather.clear();
    while (!queue.empty() && writing.size() < 64) {
        writing.push_back(std::move(queue.front()));
        queue.pop_front();
    }
    for (const auto& frame : writing)
        gather.push_back(asio::buffer(frame));
    asio::async_write(socket, gather,
                      [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                          self->writing.clear();
                          if (self->closed)
                              return;
                          if (ec)
                              return self->Finish(ec.message());
                          // Frames queued during the write did not start one of their own, so they
                          // are picked up here.
                          if (!self->queue.empty())
                              self->Write();
                      });
}

void Connection::Impl::Ping() {
    const auto timeout = std::chrono::milliseconds(timeoutMs.load());
    // Tested only when a ping is due, so silence is noticed up to one interval late.
    if (Clock::now() - lastHeard > timeout) {
        return Finish(fmt::format("the server was silent for {} ms", timeout.count()));
    }
    const rt::msg::Ping ping{++pingSequence};
    if (udpRunning && udpServer) {
        asio::error_code ignored;
        udpSocket.send_to(asio::buffer(rt::EncodeDatagram(udpPlayer, udpToken, ping)), *udpServer,
                          0, ignored);
    }
    queue.push_back(rt::EncodeFrame(ping));
    // During a write the ping just waits in the queue, and the write's handler sends it.
    if (writing.empty())
        Write();
    // A quarter of the time-out, kept between 10 ms and 2 s: 30000 ms gives 7500 and so 2000, 4000
    // ms gives 1000, and 20 ms gives 5 and so 10.
    const auto interval = std::clamp<std::chrono::milliseconds>(
        timeout / 4, std::chrono::milliseconds(10), std::chrono::seconds(2));
    pinger.expires_after(interval);
    pinger.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (!ec && !self->closed)
            self->Ping();
    });
}

void Connection::Impl::ReceiveUdp() {
    udpSocket.async_receive(
        asio::buffer(udpBuffer),
        [self = shared_from_this()](const asio::error_code& ec, std::size_t n) {
            if (ec || self->closed)
                return;
            // Datagrams only prove that the server is alive; their messages are not passed on. The
            // token must match, so that stray traffic cannot hide a silent server.
            auto d = rt::DecodeDatagram(std::span<const std::uint8_t>(self->udpBuffer.data(), n));
            if (d.decoded.message && d.token == self->udpToken)
                self->lastHeard = Clock::now();
            self->ReceiveUdp();
        });
}

void Connection::Impl::Finish(std::string reason) {
    if (closed)
        return;
    // Set first, so that later calls return at once and `onClosed` is called a single time.
    // `connected` is left as it was, which lets the callback tell a lost connection from one never
    // made.
    closed = true;
    asio::error_code ignored;
    resolver.cancel();
    pinger.cancel();
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    udpRunning = false;
    udpSocket.close(ignored);
    callbacks.onClosed(connected, std::move(reason));
}

}  // namespace engine::realtime_detail
