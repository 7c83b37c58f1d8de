#include "services/realtime/Server.h"

#include "services/realtime/Lobby.h"
#include "services/realtime/ProtocolNames.h"
#include "services/realtime/SaveFile.h"

#include <spdlog/spdlog.h>

#include <asio.hpp>

#include <array>
#include <deque>
#include <filesystem>
#include <random>
#include <thread>
#include <unordered_map>

namespace services::realtime {

namespace {

using Clock = std::chrono::steady_clock;
using asio::ip::tcp;
using asio::ip::udp;

constexpr auto kSweepInterval = std::chrono::milliseconds(50);
constexpr auto kSaveInterval = std::chrono::seconds(5);
constexpr auto kMinTimeout = std::chrono::milliseconds(50);
constexpr auto kMaxTimeout = std::chrono::minutes(10);
// A client that stops reading is dropped before its backlog eats the server's memory.
constexpr std::size_t kMaxQueuedBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxGather = 64;

}  // namespace

struct Server::Impl {
    struct Session {
        explicit Session(asio::io_context& io) : socket(io) {}
        tcp::socket socket;
        PlayerId id = 0;
        std::string remote;
        std::uint64_t token = 0;
        bool hello = false;
        bool closed = false;
        bool writing = false;
        bool dirty = false;
        FrameSplitter splitter;
        std::array<std::uint8_t, 64 * 1024> readBuffer{};
        std::deque<Frame> queue;
        std::size_t queuedBytes = 0;
        std::size_t inFlight = 0;
        std::vector<asio::const_buffer> gather;
        Clock::time_point lastHeard = Clock::now();
        std::chrono::milliseconds timeout{0};
        std::optional<udp::endpoint> udpPeer;
    };

    explicit Impl(ServerOptions o)
        : options(std::move(o)),
          acceptor(io),
          udpSocket(io),
          sweep(io),
          lobby([this](PlayerId to, const Frame& frame) { Send(to, frame); }),
          random(std::random_device{}()) {}

    ServerOptions options;
    asio::io_context io;
    tcp::acceptor acceptor;
    udp::socket udpSocket;
    asio::steady_timer sweep;
    Lobby lobby;
    std::mt19937_64 random;
    std::unordered_map<PlayerId, std::shared_ptr<Session>> sessions;
    std::vector<std::shared_ptr<Session>> dirty;
    bool flushPosted = false;
    PlayerId nextPlayer = 1;
    std::uint16_t port = 0;
    Clock::time_point lastSave = Clock::now();
    std::array<std::uint8_t, 2048> udpBuffer{};
    udp::endpoint udpFrom;
    std::thread thread;
    std::atomic<bool> stopped{false};
    std::atomic<std::uint64_t> framesIn{0}, framesOut{0}, peerCount{0}, channelCount{0}, dropped{0};

    void LoadSave();
    void WriteSave();
    void Accept();
    void Read(const std::shared_ptr<Session>& s);
    void OnFrame(const std::shared_ptr<Session>& s, std::span<const std::uint8_t> body);
    void Send(PlayerId to, const Frame& frame);
    void SendTo(Session& s, const Message& message) {
        Enqueue(s, std::make_shared<const std::vector<std::uint8_t>>(EncodeFrame(message)));
    }
    void Enqueue(Session& s, const Frame& frame);
    void Write(const std::shared_ptr<Session>& s);
    void Flush();
    void Drop(Session& s, const std::string& reason);
    void ReceiveUdp();
    void OnDatagram(std::size_t size);
    void Sweep();
    void Shutdown();
    std::chrono::milliseconds TimeoutOf(const Session& s) const {
        return s.timeout.count() > 0 ? s.timeout : options.defaultTimeout;
    }
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() {
    Stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
}

std::uint16_t Server::Start() {
    auto& d = *impl_;
    const auto address = asio::ip::make_address(d.options.bind);
    // With port 0 the system picks the TCP port, and the UDP side must take the same number;
    // another program may hold that number for UDP, so a few fresh picks are tried.
    const int attempts = d.options.port == 0 ? 16 : 1;
    for (int attempt = 1;; ++attempt) {
        tcp::endpoint endpoint(address, d.options.port);
        d.acceptor.open(endpoint.protocol());
        d.acceptor.set_option(tcp::acceptor::reuse_address(true));
        if (address.is_v6())
            d.acceptor.set_option(asio::ip::v6_only(false));
        d.acceptor.bind(endpoint);
        d.acceptor.listen();
        d.port = d.acceptor.local_endpoint().port();
        udp::endpoint udpEndpoint(address, d.port);
        d.udpSocket.open(udpEndpoint.protocol());
        if (address.is_v6())
            d.udpSocket.set_option(asio::ip::v6_only(false));
        asio::error_code error;
        d.udpSocket.bind(udpEndpoint, error);
        if (!error)
            break;
        d.udpSocket.close();
        d.acceptor.close();
        if (error != asio::error::address_in_use || attempt >= attempts)
            throw asio::system_error(error, "bind");
    }
    d.LoadSave();
    d.Accept();
    d.ReceiveUdp();
    d.Sweep();
    spdlog::info("realtime: listening on {} port {} (TCP and UDP)", d.options.bind, d.port);
    return d.port;
}

void Server::Run() {
    impl_->io.run();
}

void Server::RunInThread() {
    impl_->thread = std::thread([this] { impl_->io.run(); });
}

void Server::Stop() {
    if (impl_->stopped.exchange(true))
        return;
    asio::post(impl_->io, [d = impl_.get()] { d->Shutdown(); });
    if (impl_->thread.joinable() && impl_->thread.get_id() != std::this_thread::get_id()) {
        impl_->thread.join();
    }
}

std::uint16_t Server::Port() const {
    return impl_->port;
}

ServerStats Server::Stats() const {
    const auto& d = *impl_;
    return {d.framesIn.load(), d.framesOut.load(), d.peerCount.load(), d.channelCount.load(),
            d.dropped.load()};
}

void Server::Impl::LoadSave() {
    if (options.saveFile.empty() || !std::filesystem::exists(options.saveFile))
        return;
    try {
        auto channels = ReadSaveFile(options.saveFile);
        lobby.Restore(channels);
        spdlog::info("realtime: restored {} persistent channels from {}", channels.size(),
                           options.saveFile);
    } catch (const std::exception& e) {
        // Keep the damaged file for inspection instead of writing over it.
        const std::string aside = options.saveFile + ".bad";
        std::error_code ec;
        std::filesystem::rename(options.saveFile, aside, ec);
        spdlog::error("realtime: could not read {} ({}); moved it to {}",
                                options.saveFile, e.what(), aside);
    }
}

void Server::Impl::WriteSave() {
    if (options.saveFile.empty())
        return;
    try {
        WriteSaveFile(options.saveFile, lobby.PersistentChannels());
    } catch (const std::exception& e) {
        spdlog::error("realtime: could not save persistent channels: {}", e.what());
    }
}

void Server::Impl::Accept() {
    auto session = std::make_shared<Session>(io);
    acceptor.async_accept(session->socket, [this, session](const asio::error_code& ec) {
        if (ec) {
            if (ec != asio::error::operation_aborted) {
                spdlog::warn("realtime: accept failed: {}", ec.message());
                Accept();
            }
            return;
        }
        asio::error_code ignored;
        session->socket.set_option(tcp::no_delay(true), ignored);
        auto remote = session->socket.remote_endpoint(ignored);
        session->remote = fmt::format("{}:{}", remote.address().to_string(), remote.port());
        session->id = nextPlayer++;
        session->token = random();
        session->lastHeard = Clock::now();
        sessions.emplace(session->id, session);
        peerCount = sessions.size();
        Read(session);
        Accept();
    });
}

void Server::Impl::Read(const std::shared_ptr<Session>& s) {
    s->socket.async_read_some(
        asio::buffer(s->readBuffer), [this, s](const asio::error_code& ec, std::size_t n) {
            if (s->closed)
                return;
            if (ec) {
                Drop(*s, ec == asio::error::eof ? "connection closed" : ec.message());
                return;
            }
            s->lastHeard = Clock::now();
            s->splitter.Append(s->readBuffer.data(), n);
            for (;;) {
                auto next = s->splitter.Next();
                if (next.status == FrameSplitter::Status::NeedMore)
                    break;
                if (next.status == FrameSplitter::Status::Bad) {
                    Drop(*s, next.error);
                    return;
                }
                OnFrame(s, next.body);
                if (s->closed)
                    return;
            }
            Read(s);
        });
}

void Server::Impl::OnFrame(const std::shared_ptr<Session>& s, std::span<const std::uint8_t> body) {
    ++framesIn;
    auto decoded = DecodeBody(body);
    if (!decoded.message) {
        Drop(*s, decoded.error);
        return;
    }
    const Message& message = *decoded.message;
    const MessageType type = TypeOf(message);
    if (!s->hello) {
        const auto* hello = std::get_if<msg::Hello>(&message);
        if (!hello)
            return Drop(*s, fmt::format("{} before Hello", NameOf(type)));
        if (hello->version != kProtocolVersion) {
            SendTo(*s, msg::Error{fmt::format("protocol version {} is not supported (server: {})",
                                              hello->version, kProtocolVersion)});
            return Drop(*s, fmt::format("protocol version {}", hello->version));
        }
        s->hello = true;
        SendTo(*s, msg::Welcome{s->id, s->token});
        return;
    }
    switch (type) {
        case MessageType::Hello:
            return Drop(*s, "second Hello");
        case MessageType::SetTimeout: {
            auto ms = std::chrono::milliseconds(std::get<msg::SetTimeout>(message).milliseconds);
            s->timeout = std::clamp<std::chrono::milliseconds>(ms, kMinTimeout, kMaxTimeout);
            return;
        }
        case MessageType::Ping:
            return SendTo(*s, msg::Pong{std::get<msg::Ping>(message).sequence});
        case MessageType::JoinRandom:
        case MessageType::Leave:
        case MessageType::Close:
        case MessageType::SetChannelData:
        case MessageType::CreateObject:
        case MessageType::OpenCall:
        case MessageType::Rpc:
        case MessageType::SetObjectData:
            lobby.Handle(s->id, message);
            channelCount = lobby.ChannelCount();
            return;
        default:
            return Drop(*s, fmt::format("unexpected {} from a client", NameOf(type)));
    }
}

void Server::Impl::Send(PlayerId to, const Frame& frame) {
    auto it = sessions.find(to);
    if (it != sessions.end())
        Enqueue(*it->second, frame);
}

void Server::Impl::Enqueue(Session& s, const Frame& frame) {
    if (s.closed)
        return;
    s.queue.push_back(frame);
    s.queuedBytes += frame->size();
    if (s.queuedBytes > kMaxQueuedBytes) {
        // Sends happen inside the lobby's loops over members, so the drop waits until they end.
        asio::post(io, [this, id = s.id] {
            auto it = sessions.find(id);
            if (it != sessions.end())
                Drop(*it->second, "send queue overflow (client not reading)");
        });
        return;
    }
    if (!s.writing)
        Write(sessions.at(s.id));
}

void Server::Impl::Write(const std::shared_ptr<Session>& s) {
    // The buffer list lives in the session: the write keeps referring to it until it ends.
    s->gather.clear();
    for (auto it = s->queue.begin(); it != s->queue.end() && s->gather.size() < kMaxGather; ++it) {
        s->gather.push_back(asio::buffer(**it));
    }
    s->writing = true;
    s->inFlight = s->gather.size();
    asio::async_write(s->socket, s->gather, [this, s](const asio::error_code& ec, std::size_t) {
        s->writing = false;
        if (s->closed)
            return;
        if (ec)
            return Drop(*s, ec.message());
        framesOut += s->inFlight;
        for (std::size_t i = 0; i < s->inFlight; ++i) {
            s->queuedBytes -= s->queue.front()->size();
            s->queue.pop_front();
        }
        if (!s->queue.empty())
            Write(s);
    });
}

void Server::Impl::Drop(Session& s, const std::string& reason) {
    if (s.closed)
        return;
    s.closed = true;
    ++dropped;
    spdlog::warn("realtime: dropping player #{} ({}): {}", s.id, s.remote, reason);
    asio::error_code ignored;
    s.socket.shutdown(tcp::socket::shutdown_both, ignored);
    s.socket.close(ignored);
    const PlayerId id = s.id;
    auto keep = sessions[id];  // s lives until this function returns
    sessions.erase(id);
    peerCount = sessions.size();
    lobby.RemovePlayer(id);
    channelCount = lobby.ChannelCount();
}

void Server::Impl::ReceiveUdp() {
    udpSocket.async_receive_from(asio::buffer(udpBuffer), udpFrom,
                                 [this](const asio::error_code& ec, std::size_t n) {
                                     if (ec == asio::error::operation_aborted)
                                         return;
                                     if (!ec)
                                         OnDatagram(n);
                                     ReceiveUdp();
                                 });
}

void Server::Impl::OnDatagram(std::size_t size) {
    auto d = DecodeDatagram(std::span<const std::uint8_t>(udpBuffer.data(), size));
    auto it = sessions.find(d.player);
    // Datagrams are not trusted to name their sender: a wrong token is ignored, not obeyed.
    if (it == sessions.end() || it->second->token != d.token || !it->second->hello) {
        spdlog::warn("realtime: ignored datagram from {}: unknown player or token",
                                  udpFrom.address().to_string());
        return;
    }
    Session& s = *it->second;
    if (!d.decoded.message) {
        spdlog::warn("realtime: ignored datagram from player #{}: {}", s.id,
                                  d.decoded.error);
        return;
    }
    s.lastHeard = Clock::now();
    s.udpPeer = udpFrom;
    std::vector<std::uint8_t> reply;
    if (std::holds_alternative<msg::UdpHello>(*d.decoded.message)) {
        reply = EncodeDatagram(s.id, s.token, msg::UdpWelcome{});
    } else if (auto* ping = std::get_if<msg::Ping>(&*d.decoded.message)) {
        reply = EncodeDatagram(s.id, s.token, msg::Pong{ping->sequence});
    } else {
        return;
    }
    asio::error_code ignored;
    udpSocket.send_to(asio::buffer(reply), udpFrom, 0, ignored);
}

void Server::Impl::Sweep() {
    const auto now = Clock::now();
    std::vector<std::shared_ptr<Session>> silent;
    for (auto& [id, s] : sessions) {
        if (now - s->lastHeard > TimeoutOf(*s))
            silent.push_back(s);
    }
    for (auto& s : silent) {
        Drop(*s, fmt::format("timed out after {} ms without a message", TimeoutOf(*s).count()));
    }
    if (now - lastSave > kSaveInterval) {
        lastSave = now;
        if (lobby.TakePersistentChange())
            WriteSave();
    }
    sweep.expires_after(kSweepInterval);
    sweep.async_wait([this](const asio::error_code& ec) {
        if (!ec)
            Sweep();
    });
}

void Server::Impl::Shutdown() {
    asio::error_code ignored;
    acceptor.close(ignored);
    udpSocket.close(ignored);
    sweep.cancel();
    auto all = sessions;
    for (auto& [id, s] : all) {
        s->closed = true;
        s->socket.close(ignored);
    }
    WriteSave();
    sessions.clear();
    dirty.clear();
    io.stop();
}

}  // namespace services::realtime
