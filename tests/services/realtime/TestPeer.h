#pragma once

#include "services/realtime/ProtocolNames.h"
#include "services/realtime/Server.h"

#include "engine/data/Log.h"

#include <asio.hpp>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace services::realtime::test {

// A bare protocol client for server tests: blocking, one socket, every wait bounded.
class TestPeer {
public:
    explicit TestPeer(std::uint16_t port, bool hello = true);
    ~TestPeer();

    void Send(const Message& message) { SendRaw(EncodeFrame(message)); }
    void SendRaw(const std::vector<std::uint8_t>& bytes);
    // The next message, or nothing when none came within `wait` or the server hung up.
    std::optional<Message> Receive(std::chrono::milliseconds wait = std::chrono::seconds(2));
    // Every message that arrives until the line stays quiet for `quiet`.
    std::vector<Message> ReceiveAll(
        std::chrono::milliseconds quiet = std::chrono::milliseconds(150));
    // The next message, which must be a T (the test fails otherwise).
    template <class T>
    T Expect() {
        auto m = Receive();
        if (!m || !std::holds_alternative<T>(*m)) {
            throw std::runtime_error(std::string("expected ") + NameOf(TypeOf(Message(T{}))) +
                                     ", got " + (m ? NameOf(TypeOf(*m)) : "nothing"));
        }
        return std::get<T>(*m);
    }
    // True once the server has closed the connection (within `wait`).
    bool WaitClosed(std::chrono::milliseconds wait = std::chrono::seconds(3));

    msg::Joined Join(const std::string& name, std::uint16_t limit = 16, std::int32_t build = 8,
                     const std::string& password = {}, bool persistent = false);
    msg::ObjectCreated Create(ChannelId channel, std::int32_t callId, const std::string& resource,
                              ValueList args = {}, bool persistent = false);

    PlayerId id = 0;
    std::uint64_t token = 0;

private:
    bool Fill(std::chrono::milliseconds wait);
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    FrameSplitter splitter_;
    bool closed_ = false;
};

// A server on a free loopback port, served on a thread of its own until the end of the scope.
class RunningServer {
public:
    explicit RunningServer(ServerOptions options = {});
    ~RunningServer() { server_.Stop(); }
    std::uint16_t Port() const { return port_; }
    Server& Get() { return server_; }

private:
    Server server_;
    std::uint16_t port_ = 0;
};

// Collects log lines from any thread.
class SafeLogCapture {
public:
    SafeLogCapture();
    ~SafeLogCapture();
    bool Contains(const std::string& fragment) const;
    std::size_t Count(const std::string& fragment) const;
    // Waits until a line with `fragment` was logged.
    bool WaitFor(const std::string& fragment,
                 std::chrono::milliseconds wait = std::chrono::seconds(3)) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::size_t id_;
};

template <class T>
std::vector<T> OfType(const std::vector<Message>& messages) {
    std::vector<T> out;
    for (const auto& m : messages) {
        if (auto* t = std::get_if<T>(&m))
            out.push_back(*t);
    }
    return out;
}

}  // namespace services::realtime::test
