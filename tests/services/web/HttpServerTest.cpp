/*
 * Runs a real HttpServer on loopback and checks that slow or idle clients do not starve others and
 * that timeouts and connection caps hold. A test sets limits_ first and then calls Start, which
 * builds the server from them and keeps the port it got. RawConnection opens plain sockets from
 * chosen addresses to misbehave with, while Probe sends an ordinary request to show that the
 * server still answers. WaitForOpen bridges the gap between a client's connect and the server's
 * own count.
 */
#include "services/web/HttpServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace services::web {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A client socket from a chosen loopback address (all of 127/8 is this machine), so the
// per-address cap can be met without touching the prober's own address.
class RawConnection {
public:
    // The source port stays 0, so the system picks one and only the address is fixed. A failed
    // bind or connect does not throw; it shows in Connected.
    RawConnection(int port, const std::string& from) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    }
    ~RawConnection() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // Lets a vector move its elements when it grows. The source gives up its descriptor, or its
    // destructor would close the socket that now belongs to the new object.
    RawConnection(RawConnection&& other) noexcept : fd_(other.fd_), connected_(other.connected_) {
        other.fd_ = -1;
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the whole test process. A partial write counts as a failure too.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // True when the server closed the connection within `limit`; replies before it are read
    // and dropped.
    bool ClosedWithin(milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        char buffer[4096];
        while (Clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
            // The timeout is at least 1 ms: the deadline may pass between the loop test and this
            // call, and a negative timeout would make poll wait without end.
            if (::poll(&p, 1, static_cast<int>(std::max<long>(1, left.count()))) <= 0) {
                continue;
            }
            // 0 is an orderly close and -1 an error such as a reset; both count as closed.
            if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) {
                return true;
            }
        }
        return false;
    }
    // Sends a request and returns the first line of the reply ("" when none came).
    std::string StatusLine(const std::string& request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n") {
        if (!Send(request)) {
            return "";
        }
        std::string reply;
        char buffer[4096];
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        while (reply.find("\r\n") == std::string::npos && Clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) {
                continue;
            }
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        // When no line end arrived, find returns npos and substr gives back everything read so
        // far, so a cut-off reply shows as it is.
        return reply.substr(0, reply.find("\r\n"));
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

class HttpServerTest : public ::testing::Test {
protected:
    // The first handler answers each request with the same body, which Probe compares, so an error
    // reply cannot pass for a good one.
    void Start() {
        server_ = std::make_unique<HttpServer>(
            limits_,
            [](const HttpRequest&, HttpReply& reply) { reply.SetContent("ok", "text/plain"); },
            [](int status, HttpReply& reply) { reply.status = status; });
        port_ = server_->Listen("127.0.0.1", 0);
    }
    // The system can complete a client's connect before the server has accepted it, so a test that
    // relies on the count waits here first. The result comes from a fresh comparison after the
    // loop, not from the clock.
    bool WaitForOpen(int count) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (server_->OpenConnections() != count && Clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(5));
        }
        return server_->OpenConnections() == count;
    }
    // A normal client on its own address: how long its request took, or nothing on failure.
    std::optional<milliseconds> Probe() {
        httplib::Client client("127.0.0.1", port_);
        client.set_connection_timeout(3, 0);
        client.set_read_timeout(3, 0);
        const auto started = Clock::now();
        auto result = client.Get("/");
        if (!result || result->status != 200 || result->body != "ok") {
            return std::nullopt;
        }
        return std::chrono::duration_cast<milliseconds>(Clock::now() - started);
    }

    HttpServerLimits limits_;
    std::unique_ptr<HttpServer> server_;
    int port_ = 0;
};

TEST_F(HttpServerTest, SlowAndIdleConnectionsLeaveOthersAnswered) {
    constexpr int kIdle = 500;
    constexpr int kSlow = 32;
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    // Both ends of each connection live in this process, so each costs two descriptors: 2 * (500 +
    // 32) + 200 = 1264 are needed. Raising the soft limit to the hard one makes a skip less
    // likely.
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 2 * (kIdle + kSlow) + 200) {
        GTEST_SKIP() << "needs " << 2 * (kIdle + kSlow) + 200 << " descriptors";
    }
    // Fewer threads than slow clients: a thread per connection would be starved at once.
    limits_.threads = 2;
    Start();
    std::vector<RawConnection> held;
    for (int i = 0; i < kIdle; ++i) {
        held.emplace_back(port_, "127.0.0." + std::to_string(2 + i / 50));
        ASSERT_TRUE(held.back().Connected()) << i;
    }
    std::vector<RawConnection> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.emplace_back(port_, "127.0.0." + std::to_string(20 + i / 16));
        ASSERT_TRUE(slow.back().Connected());
        // The blank line that ends the headers is never sent, so these requests stay unfinished
        // however many bytes follow.
        slow.back().Send("GET / HTTP/1.1\r\n");
    }
    ASSERT_TRUE(WaitForOpen(kIdle + kSlow));

    std::atomic<bool> dripping = true;
    // Each slow client gets another byte about every 200 ms, so it keeps its request alive without
    // completing it.
    std::thread drip([&] {
        while (dripping) {
            for (auto& connection : slow) {
                connection.Send("X");
            }
            std::this_thread::sleep_for(milliseconds(200));
        }
    });
    for (int i = 0; i < 10; ++i) {
        auto took = Probe();
        ASSERT_TRUE(took.has_value()) << "probe " << i;
        // 2 s is below the 3 s read timeout of the client, so an answer that is merely late fails
        // here and a missing one fails the check above.
        EXPECT_LT(took->count(), 2000) << "probe " << i;
        std::this_thread::sleep_for(milliseconds(100));
    }
    dripping = false;
    drip.join();
}

TEST_F(HttpServerTest, ARequestMustArriveWholeInTimeAndIdleConnectionsClose) {
    // A body dripped at 50 ms a byte would take 60 * 50 ms = 3 s, far beyond the 600 ms a request
    // may last, while each single gap is well below the 300 ms of idle time.
    limits_.headerTimeout = milliseconds(300);
    limits_.requestTimeout = milliseconds(600);
    limits_.idleTimeout = milliseconds(300);
    Start();
    struct Case {
        const char* name;
        std::string opening;  // sent at once
        std::string drip;     // then one byte every 50 ms, for 3 s at most
    };
    const Case cases[] = {
        {"silent from the start", "", ""},
        {"headers dripped", "GET / HTTP/1.1\r\n", std::string(60, 'x')},
        {"body dripped", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 60\r\n\r\n",
         std::string(60, 'x')},
        {"idle after a reply", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", ""},
    };
    for (const auto& c : cases) {
        RawConnection connection(port_, "127.0.0.2");
        ASSERT_TRUE(connection.Connected());
        connection.Send(c.opening);
        bool closed = false;
        for (char byte : c.drip) {
            // ClosedWithin doubles as the 50 ms pause between two bytes and returns early when the
            // server hangs up.
            if (connection.ClosedWithin(milliseconds(50))) {
                closed = true;
                break;
            }
            connection.Send(std::string(1, byte));
        }
        // Each byte came well within any idle time: only a deadline for the whole request
        // ends the dripping ones.
        EXPECT_TRUE(closed || connection.ClosedWithin(std::chrono::seconds(2))) << c.name;
    }
    EXPECT_TRUE(Probe().has_value());
}

TEST_F(HttpServerTest, ConnectionCapsHoldAtTheirLimitAndRefuseOnePast) {
    limits_.maxConnectionsPerAddress = 3;
    limits_.maxConnections = 5;
    Start();
    std::vector<RawConnection> fromOne;
    for (int i = 0; i < 3; ++i) {
        fromOne.emplace_back(port_, "127.0.0.2");
    }
    ASSERT_TRUE(WaitForOpen(3));
    RawConnection pastAddress(port_, "127.0.0.2");
    EXPECT_TRUE(pastAddress.ClosedWithin(std::chrono::seconds(2)));
    for (auto& connection : fromOne) {
        // Turning one connection away must not disturb those already held. They also stay open
        // after their replies, which the count of 5 below relies on.
        EXPECT_EQ(connection.StatusLine(), "HTTP/1.1 200 OK");
    }

    RawConnection fourth(port_, "127.0.0.3");
    RawConnection fifth(port_, "127.0.0.4");
    ASSERT_TRUE(WaitForOpen(5));
    EXPECT_EQ(fifth.StatusLine(), "HTTP/1.1 200 OK");
    RawConnection pastTotal(port_, "127.0.0.5");
    EXPECT_TRUE(pastTotal.ClosedWithin(std::chrono::seconds(2)));

    // A connection that goes gives its place back.
    fromOne.pop_back();
    ASSERT_TRUE(WaitForOpen(4));
    RawConnection again(port_, "127.0.0.5");
    EXPECT_EQ(again.StatusLine(), "HTTP/1.1 200 OK");
}

TEST_F(HttpServerTest, ABindThatFailsSaysWhy) {
    Start();
    // The handlers are empty because this server never gets to serve: its Listen has to throw on
    // the port that the fixture's server holds.
    HttpServer second(limits_, [](const HttpRequest&, HttpReply&) {}, [](int, HttpReply&) {});
    try {
        second.Listen("127.0.0.1", port_);
        FAIL() << "a second listener on a port in use";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace services::web
