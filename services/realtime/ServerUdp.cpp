// Datagrams: UDP hellos and pings from connected clients. Anyone can send datagrams, so a bad
// one costs a counter, and the log hears of them at most once a second.
#include "services/realtime/ServerImpl.h"

#include <spdlog/spdlog.h>

namespace services::realtime {

// Keeps one receive pending. udpBuffer and udpFrom are shared by all of them, so the next starts
// only after OnDatagram is done with both. Closing or cancelling ends the chain; after other
// errors it goes on.
void Server::Impl::ReceiveUdp() {
    udpSocket.async_receive_from(asio::buffer(udpBuffer), udpFrom,
                                 [this](const asio::error_code& ec, std::size_t n) {
                                     if (ec == asio::error::operation_aborted)
                                         return;
                                     if (!ec) {
                                         try {
                                             OnDatagram(n);
                                         } catch (const std::exception& e) {
                                             BadDatagram(e.what());
                                         }
                                     }
                                     ReceiveUdp();
                                 });
}

// Empty text adds nothing to the count and only reports what is waiting. If one bad datagram is
// logged at 0 s, three more within that second are just counted, and one at 1.3 s logs "ignored 4"
// with its own text.
void Server::Impl::BadDatagram(const std::string& text) {
    const auto now = Clock::now();
    if (!text.empty())
        ++badDatagramsSinceLog;
    if (now - lastBadDatagramLog < std::chrono::seconds(1))
        return;
    if (!text.empty() && badDatagramsSinceLog == 1) {
        // The text goes in as an argument, so braces in it are not read as a format.
        spdlog::warn("{}", text);
    } else if (badDatagramsSinceLog > 0) {
        spdlog::warn("realtime: ignored {} bad datagrams in the last second{}",
                     badDatagramsSinceLog, text.empty() ? "" : fmt::format("; the last: {}", text));
    }
    badDatagramsSinceLog = 0;
    lastBadDatagramLog = now;
}

void Server::Impl::OnDatagram(std::size_t size) {
    auto d = DecodeDatagram(std::span<const std::uint8_t>(udpBuffer.data(), size));
    std::shared_ptr<Session> session;
    {
        // The lock covers only the look-up; the copied pointer keeps the session alive if it is
        // dropped meanwhile.
        std::lock_guard lock(mutex);
        if (auto it = sessions.find(d.player); it != sessions.end())
            session = it->second;
    }
    // Datagrams are not trusted to name their sender: a wrong token is ignored, not obeyed.
    if (!session || session->token != d.token || !session->hello) {
        return BadDatagram(
            fmt::format("realtime: ignored datagram from {}: unknown player or token",
                        udpFrom.address().to_string()));
    }
    Session& s = *session;
    if (!d.decoded.message) {
        return BadDatagram(
            fmt::format("realtime: ignored datagram from player #{}: {}", s.id, d.decoded.error));
    }
    // Only after token and content have passed, so a stray datagram cannot hold off a client's
    // time-out. lastHeard is atomic, as the session may live on another loop.
    s.Heard();
    std::vector<std::uint8_t> reply;
    if (std::holds_alternative<msg::UdpHello>(*d.decoded.message)) {
        reply = EncodeDatagram(s.id, s.token, msg::UdpWelcome{});
    } else if (auto* ping = std::get_if<msg::Ping>(&*d.decoded.message)) {
        reply = EncodeDatagram(s.id, s.token, msg::Pong{ping->sequence});
    } else {
        // Other messages count as a sign of life but get no answer.
        return;
    }
    asio::error_code ignored;
    // A reply that cannot be sent is simply lost, as any datagram may be.
    udpSocket.send_to(asio::buffer(reply), udpFrom, 0, ignored);
}

}  // namespace services::realtime
