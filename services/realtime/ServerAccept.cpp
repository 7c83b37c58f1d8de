// Connections coming in: the per-address cap, and the pause after the system runs out of
// descriptors or buffers (the pending connection stays ready, so retrying at once would spin).
#include "services/realtime/ServerImpl.h"

#include <spdlog/spdlog.h>

#include <sys/random.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace services::realtime {

namespace {

constexpr auto kFirstAcceptPause = std::chrono::milliseconds(100);
constexpr auto kLongestAcceptPause = std::chrono::milliseconds(1000);

// Tells shortages, which need a pause, from failures of a single connection. ENFILE, the
// system-wide file limit, is compared by number; no_descriptors stands for the limit of this
// process.
bool OutOfResources(const asio::error_code& ec) {
    return ec == asio::error::no_descriptors || ec.value() == ENFILE ||
           ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
}

}  // namespace

// Fills eight bytes from the kernel's random source. A call may be interrupted or return fewer
// bytes, so it continues from where it got to; any other failure throws rather than give a partly
// filled token.
std::uint64_t NewUdpToken() {
    std::uint64_t token = 0;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&token);
    std::size_t got = 0;
    while (got < sizeof token) {
        const ssize_t n = ::getrandom(bytes + got, sizeof token - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::system_error(errno, std::generic_category(), "getrandom");
        got += static_cast<std::size_t>(n);
    }
    return token;
}

void Server::Impl::Accept() {
    // Connections are dealt to the loops in turn.
    Loop& loop = *loops[nextLoop++ % loops.size()];
    // The new socket belongs to the chosen loop, but this handler runs on the acceptor's loop, the
    // main one. One accept is pending at a time, and each outcome except an abort leads to the
    // next.
    acceptor.async_accept(loop.io, [this, &loop](const asio::error_code& ec, tcp::socket socket) {
        // The acceptor was closed by the shutdown, so no further accept is queued.
        if (ec == asio::error::operation_aborted)
            return;
        if (ec)
            return OnAcceptError(ec);
        if (acceptDelay.count() > 0) {
            spdlog::info("realtime: accepting connections again after {} failed tries",
                         acceptFailures);
            acceptDelay = std::chrono::milliseconds(0);
            acceptFailures = 0;
        }
        // An exception costs this one connection. If it got past here, the Accept below would be
        // skipped and the server would take no more clients.
        try {
            OnAccepted(std::move(socket), loop);
        } catch (const std::exception& e) {
            spdlog::error("realtime: could not take a connection: {}", e.what());
        }
        Accept();
    });
}

void Server::Impl::OnAcceptError(const asio::error_code& ec) {
    if (!OutOfResources(ec)) {
        spdlog::warn("realtime: accept failed: {}", ec.message());
        return Accept();
    }
    ++acceptFailures;
    if (acceptDelay.count() == 0) {
        acceptDelay = kFirstAcceptPause;
        spdlog::warn(
            "realtime: accept failed: {}; pausing accepts for {} ms, then up to {} ms "
            "between tries until one succeeds",
            ec.message(), acceptDelay.count(), kLongestAcceptPause.count());
    } else {
        // Successive failures wait 100, 200, 400, 800 and then 1000 ms.
        acceptDelay = std::min(acceptDelay * 2, kLongestAcceptPause);
    }
    acceptPause.expires_after(acceptDelay);
    acceptPause.async_wait([this](const asio::error_code& wait) {
        if (!wait)
            Accept();
    });
}

void Server::Impl::OnAccepted(tcp::socket socket, Loop& loop) {
    asio::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    if (ec)
        return;  // gone before we looked
    auto ip = remote.address();
    // An IPv4 client on an IPv6 socket shows up with a mapped address. Turning it back gives one
    // spelling per client for the count and the logs.
    if (ip.is_v6() && ip.to_v6().is_v4_mapped())
        ip = asio::ip::make_address_v4(asio::ip::v4_mapped, ip.to_v6());
    const std::string address = ip.to_string();
    std::unique_lock lock(mutex);
    auto& count = perAddress[address];
    // With a limit of 32 the 32nd connection finds a count of 31 and is let in; the 33rd is
    // refused.
    if (count >= options.quotas.connectionsPerAddress) {
        // The lookup above creates an entry at zero. This is reached only with a limit of 0, where
        // refused addresses would otherwise pile up in the map.
        if (count == 0)
            perAddress.erase(address);
        lock.unlock();
        ++refusedSinceLog;
        const auto now = Clock::now();
        // At most one line a second; refusals in between are added to the count in the next line.
        if (now - lastRefusedLog >= std::chrono::seconds(1)) {
            spdlog::warn(
                "realtime: refused {} connections over the limit of {} per address "
                "(the last from {})",
                refusedSinceLog, options.quotas.connectionsPerAddress, address);
            refusedSinceLog = 0;
            lastRefusedLog = now;
        }
        // Told why, not dropped silently; the write can't block and a full buffer loses it.
        socket.non_blocking(true, ec);
        const auto frame =
            EncodeFrame(msg::Error{fmt::format("too many connections from {} (limit {})", address,
                                               options.quotas.connectionsPerAddress)});
        socket.write_some(asio::buffer(frame), ec);
        socket.shutdown(tcp::socket::shutdown_both, ec);
        return;
    }
    auto session = std::make_shared<Session>(std::move(socket), loop);
    session->socket.set_option(tcp::no_delay(true), ec);
    // ReadWhatArrived depends on this: its direct reads must return at once when nothing is
    // waiting.
    session->socket.non_blocking(true, ec);
    session->address = address;
    session->remote = fmt::format("{}:{}", address, remote.port());
    session->id = nextPlayer++;
    session->token = NewUdpToken();
    // Raised only after the token is made, which can throw, so a failed connection takes up no
    // place.
    ++count;
    sessions.emplace(session->id, session);
    peerCount = sessions.size();
    lock.unlock();
    // Reading starts on the session's own loop, since this code runs on the acceptor's. The
    // captured pointer keeps the session alive until then.
    asio::post(loop.io, [this, session] { Read(session); });
}

}  // namespace services::realtime
