/*
 * Runs the server from binding to the last save. Start prepares the sockets, restores the channels
 * and queues the first asynchronous work, which makes progress only once Run or RunInThread drives
 * the loops. The sweep and statistics timers rearm themselves on the main loop. The code here
 * takes one mutex around the session table and the lobby, which the loops share. Stopping is a
 * chain of posted steps: Shutdown on the main loop, a last read on each loop, then FinishShutdown,
 * which saves and ends the loops.
 */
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
// The least time between two looks for unsaved changes, so a crash can lose about this much.
constexpr auto kSaveInterval = std::chrono::seconds(5);

}  // namespace

namespace {

// The count is held to 1 to 64: 0 gives one loop and 200 gives 64. Each loop is allocated by
// itself, so references to it stay valid when the vector grows or moves.
std::vector<std::unique_ptr<Loop>> MakeLoops(unsigned count) {
    std::vector<std::unique_ptr<Loop>> loops;
    for (unsigned i = 0; i < std::clamp(count, 1u, 64u); ++i)
        loops.push_back(std::make_unique<Loop>());
    return loops;
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order of this list. The
// options must come before the loops, and the loops before the sockets and timers built on
// Main().io.
Server::Impl::Impl(ServerOptions o)
    : options(std::move(o)),
      loops(MakeLoops(options.threads)),
      acceptor(Main().io),
      udpSocket(Main().io),
      sweep(Main().io),
      acceptPause(Main().io),
      statsTimer(Main().io),
      lobby(*this, options.quotas, loops.size()) {}

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() {
    Stop();
}

// The order matters. An unwritable save fails before a port is taken, and a failed bind throws
// before the save file is read or moved aside.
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
    // Always throws, and the code after each check counts on that. It reads error by reference, so
    // it reports the latest failure, and it names the port actually bound once there is one, else
    // the one asked for.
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
        // Lets a restarted server bind while connections of the previous run are still winding
        // down. The result isn't checked: bind overwrites error.
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        // Lets an IPv6 wildcard address take IPv4 clients too.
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
        // Both sockets are closed before another try, since open fails on a socket that is already
        // open and the system must pick a new TCP port. Only a UDP port in use is worth retrying;
        // other errors would come back.
        udpSocket.close();
        acceptor.close();
        if (error != asio::error::address_in_use || attempt >= attempts)
            fail("bind UDP on");
    }
}

// The calling thread drives the main loop, so threads are made from index 1 on. The call returns
// when the main loop is stopped; Stop joins the other threads.
void Server::Run() {
    auto& d = *impl_;
    for (std::size_t i = 1; i < d.loops.size(); ++i)
        d.threads.emplace_back([loop = d.loops[i].get()] { loop->io.run(); });
    d.Main().io.run();
}

void Server::RunInThread() {
    auto& d = *impl_;
    for (auto& loop : d.loops)
        d.threads.emplace_back([loop = loop.get()] { loop->io.run(); });
}

void Server::Stop() {
    auto& d = *impl_;
    // Only the first call posts the shutdown; later ones, such as the destructor's, just wait for
    // the threads.
    if (!d.stopped.exchange(true))
        asio::post(d.Main().io, [&d] { d.Shutdown(); });
    for (auto& thread : d.threads) {
        // A loop's thread can't join itself, so a Stop called from a handler passes over its own
        // thread.
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
            thread.join();
    }
}

std::uint16_t Server::Port() const {
    return impl_->port;
}

// Takes no lock. The counters are loaded one after another, so they may not belong to exactly the
// same moment. Their order must match the fields of ServerStats.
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
    // Append mode creates the file if it is missing. Removing it afterwards also clears a
    // temporary file left by a save that was cut short.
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
    // A missing file is the normal first start, not an error.
    if (options.saveFile.empty() || !std::filesystem::exists(options.saveFile))
        return;
    try {
        auto channels = ReadSaveFile(options.saveFile);
        std::lock_guard lock(mutex);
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

// Reads the lobby without locking, so the caller must hold the mutex, as Sweep and FinishShutdown
// do. Failures are logged rather than thrown, because an exception would escape into the event
// loop.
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
    {
        std::lock_guard lock(mutex);
        for (auto& [id, s] : sessions) {
            // With a limit of 30000 ms, a client silent for exactly that long stays; it goes at
            // the first sweep after that.
            if (now - s->LastHeard() > TimeoutOf(*s)) {
                DropSoon(s, fmt::format("timed out after {} ms without a message",
                                        TimeoutOf(*s).count()));
            }
        }
        if (now - lastSave > kSaveInterval) {
            // Moved on even when nothing has changed, so the lobby is asked once per interval and
            // not at every sweep.
            lastSave = now;
            if (lobby.TakePersistentChange())
                WriteSave();
        }
    }
    // Hands on a leftover count once a second has passed since the last log line, so it need not
    // wait for another bad datagram.
    if (badDatagramsSinceLog > 0 && now - lastBadDatagramLog >= std::chrono::seconds(1))
        BadDatagram({});
    sweep.expires_after(kSweepInterval);
    // A cancelled wait arrives with an error and isn't rearmed, which is how Shutdown ends the
    // cycle.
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
    // The rate covers the time since the last line: 6000 more frames in 60 seconds gives 100 per
    // second.
    const double seconds = std::chrono::duration<double>(now - lastStats).count();
    const std::uint64_t out = framesOut.load();
    std::lock_guard lock(mutex);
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
    // What the clients sent before the stop is handled before the save: a client that set
    // data and left just before it keeps its data. Each loop reads its own connections.
    auto left = std::make_shared<std::atomic<std::size_t>>(loops.size());
    for (auto& loop : loops) {
        asio::post(loop->io, [this, loop = loop.get(), left] {
            ReadWhatArrived(*loop);
            if (--*left == 0)
                asio::post(Main().io, [this] { FinishShutdown(); });
        });
    }
}

// Runs on the thread of the given loop, which owns these sockets. The sessions are copied out
// under the lock and read after it is released; the shared pointers keep them alive even if they
// leave the table meanwhile.
void Server::Impl::ReadWhatArrived(Loop& loop) {
    std::vector<std::shared_ptr<Session>> mine;
    {
        std::lock_guard lock(mutex);
        for (auto& [id, s] : sessions) {
            if (&s->L() == &loop)
                mine.push_back(s);
        }
    }
    for (auto& s : mine) {
        try {
            // The cap keeps a client that never stops sending from holding up the stop. The
            // sockets are non-blocking, so an idle one ends the loop with an error at once.
            for (int reads = 0; reads < 64 && !s->closed; ++reads) {
                asio::error_code ec;
                const std::size_t n =
                    s->socket.read_some(asio::buffer(s->readBuffer.get(), kReadSize), ec);
                if (ec)
                    break;  // nothing more (would block), or gone
                s->splitter.Append(s->readBuffer.get(), n);
                // One read can bring several frames or part of one, so frames are taken until none
                // is complete.
                for (auto next = s->splitter.Next(); next.status == FrameSplitter::Status::Frame;
                     next = s->splitter.Next()) {
                    OnFrame(*s, next.body);
                    if (s->closed)
                        break;
                }
            }
        } catch (const std::exception& e) {
            // A failure ends the reading for this client only; the rest still get their turn.
            spdlog::warn("realtime: player #{} at the stop: {}", s->id, e.what());
        }
    }
}

void Server::Impl::FinishShutdown() {
    std::lock_guard lock(mutex);
    for (auto& entry : sessions) {
        // A copy of the shared pointer, so the session lives until the posted close has run.
        auto s = entry.second;
        s->closed = true;
        // The socket belongs to its loop; closing it there lets the peer see the end at once.
        asio::post(s->L().io, [s] {
            asio::error_code ignored;
            s->socket.close(ignored);
        });
    }
    // Every loop has finished reading by now, so the save includes what those last frames changed.
    WriteSave();
    // Each loop ends once it has run what is posted to it now, the closes above included.
    for (auto& loop : loops)
        asio::post(loop->io, [loop = loop.get()] { loop->io.stop(); });
}

}  // namespace services::realtime
