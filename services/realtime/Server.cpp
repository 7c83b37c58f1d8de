#include "services/realtime/Server.h"

#include "services/realtime/SaveFile.h"
#include "services/realtime/ServerImpl.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace services::realtime {

namespace {

constexpr auto kSweepInterval = std::chrono::milliseconds(50);
constexpr auto kSaveInterval = std::chrono::seconds(5);

}  // namespace

Server::Impl::Impl(ServerOptions o)
    : options(std::move(o)),
      acceptor(io),
      udpSocket(io),
      sweep(io),
      acceptPause(io),
      statsTimer(io),
      lobby(*this, options.quotas) {}

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() {
    Stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
}

std::uint16_t Server::Start() {
    auto& d = *impl_;
    d.CheckSaveWritable();
    d.Bind();
    d.LoadSave();
    d.Accept();
    d.ReceiveUdp();
    d.Sweep();
    d.ScheduleStats();
    spdlog::info("realtime: listening on {} port {} (TCP and UDP)", d.options.bind, d.port);
    return d.port;
}

void Server::Impl::Bind() {
    asio::error_code error;
    const auto address = asio::ip::make_address(options.bind, error);
    auto fail = [&](const char* what) {
        throw std::system_error(error, fmt::format("could not {} {} port {}", what, options.bind,
                                                   port ? port : options.port));
    };
    if (error)
        fail("listen on");
    // With port 0 the system picks the TCP port, and the UDP side must take the same number;
    // another program may hold that number for UDP, so a few fresh picks are tried.
    const int attempts = options.port == 0 ? 16 : 1;
    for (int attempt = 1;; ++attempt) {
        port = 0;
        tcp::endpoint endpoint(address, options.port);
        acceptor.open(endpoint.protocol(), error);
        if (error)
            fail("open a TCP socket for");
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        if (address.is_v6())
            acceptor.set_option(asio::ip::v6_only(false), error);
        acceptor.bind(endpoint, error);
        if (!error)
            acceptor.listen(asio::socket_base::max_listen_connections, error);
        if (error) {
            acceptor.close();
            fail("listen on");
        }
        port = acceptor.local_endpoint().port();
        udp::endpoint udpEndpoint(address, port);
        udpSocket.open(udpEndpoint.protocol(), error);
        if (error)
            fail("open a UDP socket for");
        if (address.is_v6())
            udpSocket.set_option(asio::ip::v6_only(false), error);
        udpSocket.bind(udpEndpoint, error);
        if (!error)
            return;
        udpSocket.close();
        acceptor.close();
        if (error != asio::error::address_in_use || attempt >= attempts)
            fail("bind UDP on");
    }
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

void Server::Impl::CheckSaveWritable() const {
    if (options.saveFile.empty())
        return;
    // The save is written to a temporary file beside it and renamed over it: that is what must
    // work, so that is what is tried.
    const std::string probe = options.saveFile + ".tmp";
    std::ofstream file(probe, std::ios::binary | std::ios::app);
    if (!file) {
        throw std::runtime_error(fmt::format("the save file {} can't be written: {}",
                                             options.saveFile, std::strerror(errno)));
    }
    file.close();
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
}

void Server::Impl::LoadSave() {
    if (options.saveFile.empty() || !std::filesystem::exists(options.saveFile))
        return;
    try {
        auto channels = ReadSaveFile(options.saveFile);
        lobby.Restore(channels);
        channelCount = lobby.ChannelCount();
        spdlog::info("realtime: restored {} persistent channels from {}", channels.size(),
                     options.saveFile);
    } catch (const std::exception& e) {
        // Keep the damaged file for inspection instead of writing over it.
        const std::string aside = options.saveFile + ".bad";
        std::error_code ec;
        std::filesystem::rename(options.saveFile, aside, ec);
        spdlog::error("realtime: could not read {} ({}); moved it to {}", options.saveFile,
                      e.what(), aside);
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
    if (badDatagramsSinceLog > 0 && now - lastBadDatagramLog >= std::chrono::seconds(1))
        BadDatagram({});
    sweep.expires_after(kSweepInterval);
    sweep.async_wait([this](const asio::error_code& ec) {
        if (!ec)
            Sweep();
    });
}

void Server::Impl::ScheduleStats() {
    statsTimer.expires_after(options.statsInterval);
    statsTimer.async_wait([this](const asio::error_code& ec) {
        if (ec)
            return;
        LogStats();
        ScheduleStats();
    });
}

void Server::Impl::LogStats() {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - lastStats).count();
    const std::uint64_t out = framesOut.load();
    std::size_t queued = 0;
    for (const auto& [id, s] : sessions)
        queued += s->queuedBytes;
    spdlog::info("realtime: {} players, {} channels, {:.0f} messages relayed/s, {} bytes queued",
                 sessions.size(), lobby.ChannelCount(),
                 seconds > 0 ? static_cast<double>(out - framesOutAtStats) / seconds : 0.0, queued);
    framesOutAtStats = out;
    lastStats = now;
}

void Server::Impl::Shutdown() {
    asio::error_code ignored;
    acceptor.close(ignored);
    udpSocket.close(ignored);
    sweep.cancel();
    acceptPause.cancel();
    statsTimer.cancel();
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
