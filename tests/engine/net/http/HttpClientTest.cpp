/*
 * Exercises the HTTP client over real loopback sockets, with one well-behaved server and one that
 * misbehaves by path. A test fills in a request, sends it and drains the main-thread queue until
 * the callback has delivered the reply on the test's own thread. Replies with a status are told
 * apart from failures, which carry status 0, an error kind and the network error flag. File URLs
 * go through the same call and are answered from disk. Several tests depend on the order of time
 * limits: the request's own must run out before the server's hold and before the drain limit.
 */
#include "engine/net/http/HttpClient.h"

#include "tests/engine/net/http/TestLoop.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using engine::testing::DrainUntil;

// A port that was free a moment ago and has no listener now.
// A loopback port bound but never listened on, held while the reservation lives, so no other
// test process can take it and a connection to it is refused.
struct ReservedLoopbackPort {
    int fd = -1;
    int port = 0;
    ReservedLoopbackPort();
    ~ReservedLoopbackPort() { ::close(fd); }
};

// Binding to port 0 lets the system pick a free port, and getsockname then reads back which one it
// was. There is no listen call, and that is what makes a connection fail.
ReservedLoopbackPort::ReservedLoopbackPort() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
}

// A real server on an ephemeral loopback port with the few routes the tests need.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("auth=" + req.get_header_value("Authorization") + ";cache=" +
                                req.get_header_value("Cache-Control") + ";method=" + req.method,
                            "text/plain");
        });
        server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("type=" + req.get_header_value("Content-Type") +
                                ";nickname=" + req.get_param_value("nickname") +
                                ";flagId=" + req.get_param_value("flagId") + ";body=" + req.body,
                            "text/plain");
        });
        server_.Put("/put", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("type=" + req.get_header_value("Content-Type") + ";body=" + req.body,
                            "text/plain");
        });
        // The path says which status to answer with. 204 and 205 must not carry a body, so those
        // two are sent without one.
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            if (res.status != 204 && res.status != 205) {
                res.set_content("body of " + std::string(req.matches[1]), "text/plain");
            }
        });
        // Each request counts itself in, wakes those already waiting and then waits for enough
        // company. The predicate is checked under the lock, so the last arrival cannot be missed.
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++inside_;
            changed_.notify_all();
            // The wait ends after three seconds at the latest, so a handler cannot block the
            // server for good.
            bool met = changed_.wait_for(lock, std::chrono::seconds(3),
                                         [this] { return released_ || inside_ >= together_; });
            // "together" means that the count was reached. A wait that ran out and a release both
            // answer "released".
            res.set_content(met && !released_ ? "together" : "released", "text/plain");
        });
        // Binding happens here, before the thread starts, so port_ is set by the time the
        // constructor returns and Url can be used at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Waiting handlers are let go first. Otherwise stopping and joining could take until their
        // three seconds are over.
        Release();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // "/hold" answers once this many requests are inside it at the same time.
    void HoldUntil(int together) {
        // Waiters are not notified, so call this before sending the requests that it is meant for.
        std::lock_guard lock(mutex_);
        together_ = together;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Only ever counts up: a request that has left is still included, so a server can test one
    // meeting only.
    int inside_ = 0;
    // High enough that "/hold" just waits unless a test calls HoldUntil.
    int together_ = 1000;
    bool released_ = false;
};

// Gives each test a fresh server and client. The client is declared last and so is destroyed
// first, while the server is still there.
class HttpClientTest : public ::testing::Test {
protected:
    // Sends and plays the frame loop until the reply arrives on this thread.
    HttpResponse Run(HttpRequest request) {
        // Both locals are filled in by the callback, which runs inside DrainUntil on this thread,
        // so they need no lock.
        std::optional<HttpResponse> reply;
        std::thread::id ranOn;
        client_.Send(std::move(request), [&](HttpResponse response) {
            ranOn = std::this_thread::get_id();
            reply = std::move(response);
        });
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // On a timeout the caller gets an empty response.
        EXPECT_TRUE(DrainUntil([&] { return reply.has_value(); }));
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        return reply.value_or(HttpResponse{});
    }

    LoopbackServer server_;
    HttpClient client_;
};

TEST_F(HttpClientTest, GetCarriesRequestHeadersAndReturnsReplyHeaders) {
    HttpRequest request;
    request.url = server_.Url("/echo");
    // The token is sent as it is, with no scheme put in front, and the echoed text below shows
    // that nothing was added.
    request.headers = {{"Authorization", "raw-token"}, {"Cache-Control", "no-cache"}};
    HttpResponse reply = Run(request);
    EXPECT_EQ(reply.status, 200);
    EXPECT_FALSE(reply.networkError);
    EXPECT_EQ(reply.body, "auth=raw-token;cache=no-cache;method=GET");
    // The server sends "X-Reply" and the lookup asks for "x-reply": header names are matched
    // without regard to case.
    EXPECT_EQ(reply.Header("x-reply"), "yes");
    EXPECT_FALSE(reply.HasHeader("InMaintenance"));
}

TEST_F(HttpClientTest, PostSendsUrlEncodedFormFields) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = server_.Url("/form");
    // Holds a space, "&", "=", "+" and non-ASCII letters, which would split or change the field if
    // they were sent without escaping.
    request.form = {{"nickname", "う さ&ぎ=+"}, {"flagId", "201"}};
    HttpResponse reply = Run(request);
    EXPECT_EQ(reply.status, 200);
    // The semicolon right after the type is part of the check: no charset or other parameter may
    // follow it.
    EXPECT_NE(reply.body.find("type=application/x-www-form-urlencoded;"), std::string::npos);
    EXPECT_NE(reply.body.find(";nickname=う さ&ぎ=+;flagId=201;"), std::string::npos) << reply.body;
}

TEST_F(HttpClientTest, PutSendsTheBodyWithItsContentType) {
    HttpRequest request;
    request.method = HttpMethod::Put;
    request.url = server_.Url("/put");
    request.body = "a=1&b=2";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    // A body given directly is passed on untouched. Its "=" and "&" are not escaped, unlike the
    // values of form fields.
    EXPECT_EQ(Run(request).body, "type=application/x-www-form-urlencoded;body=a=1&b=2");
}

TEST_F(HttpClientTest, EveryStatusIsReportedAsReceived) {
    // 404 and 500 are answers from a server that was reached, so they must not be reported as
    // network errors.
    for (int status : {200, 204, 205, 404, 500}) {
        HttpRequest request;
        request.url = server_.Url("/status/" + std::to_string(status));
        HttpResponse reply = Run(request);
        EXPECT_EQ(reply.status, status);
        EXPECT_FALSE(reply.networkError) << status;
        EXPECT_EQ(reply.error, HttpError::None) << status;
        bool empty = status == 204 || status == 205;
        EXPECT_EQ(reply.body.empty(), empty) << status;
    }
}

TEST_F(HttpClientTest, NoListenerIsANetworkErrorWithStatusZero) {
    // Kept in scope until the reply is in, so the port cannot be given to a listener in the
    // meantime.
    const ReservedLoopbackPort reserved;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(reserved.port) + "/players/me";
    HttpResponse reply = Run(request);
    EXPECT_TRUE(reply.networkError);
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(reply.error, HttpError::ConnectionFailed);
    EXPECT_TRUE(reply.body.empty());
}

TEST_F(HttpClientTest, ASilentServerTimesOut) {
    HttpRequest request;
    request.url = server_.Url("/hold");
    // One second is shorter than the three that "/hold" waits and the five that the drain allows,
    // so the client's own limit is the one that ends this.
    request.timeoutSeconds = 1;
    HttpResponse reply = Run(request);
    EXPECT_TRUE(reply.networkError);
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(reply.error, HttpError::TimedOut) << reply.errorText;
}

TEST_F(HttpClientTest, SeveralRequestsRunTogetherAndAllComplete) {
    constexpr int kCount = 3;
    // Set before the first send. If the client ran the requests one after another, the first would
    // wait out its three seconds alone and answer "released".
    server_.HoldUntil(kCount);
    std::vector<std::string> bodies;
    for (int i = 0; i < kCount; ++i) {
        HttpRequest request;
        request.url = server_.Url("/hold");
        // The callbacks run on this thread while it drains, so they can share the vector without a
        // lock.
        client_.Send(request, [&](HttpResponse reply) { bodies.push_back(reply.body); });
    }
    ASSERT_TRUE(DrainUntil([&] { return bodies.size() == kCount; }));
    EXPECT_EQ(bodies, std::vector<std::string>(kCount, "together"));
}

TEST_F(HttpClientTest, FileModeReadsTheBodyFromDisk) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    auto folder = std::filesystem::temp_directory_path() /
                  ("ringout-http-file-mode-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the request reads it.
    std::ofstream(folder / "players_all_flag.json") << R"([{"id":1}])";

    HttpRequest request;
    request.method = HttpMethod::Post;  // the method does not matter for a file
    request.url = "file://" + (folder / "players_all_flag.json").string();
    HttpResponse found = Run(request);
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body, R"([{"id":1}])");

    request.url = "file://" + (folder / "players_me.json").string();
    HttpResponse missing = Run(request);
    // A missing file looks like a server's 404, and the error kind tells the two apart.
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.error, HttpError::FileNotFound);
    EXPECT_TRUE(missing.body.empty());
    std::filesystem::remove_all(folder);
}

TEST_F(HttpClientTest, ABadUrlCompletesWithAnErrorInsteadOfSending) {
    // Empty, without a scheme, with an unsupported scheme, and with a port above 65535. Each must
    // still complete through the callback, like a request that was sent.
    for (const char* url : {"", "not a url", "gopher://host/", "http://host:70000/"}) {
        HttpRequest request;
        request.url = url;
        HttpResponse reply = Run(request);
        EXPECT_EQ(reply.error, HttpError::BadUrl) << url;
        EXPECT_TRUE(reply.networkError) << url;
        EXPECT_EQ(reply.status, 0) << url;
        EXPECT_FALSE(reply.errorText.empty()) << url;
    }
}

// A loopback server that answers badly on purpose, one behaviour a path, written byte by
// byte over a raw socket: too large with and without a declared length, dripping, not HTTP,
// or never.
class HostileServer {
public:
    HostileServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The thread starts last, once the listener and port it relies on are set.
        thread_ = std::thread([this] { AcceptLoop(); });
    }
    ~HostileServer() {
        // The order matters: the accept thread is joined first because it is the one that adds to
        // answers_. After that the list cannot change while its threads are joined.
        stopping_ = true;
        thread_.join();
        for (auto& answer : answers_) {
            answer.join();
        }
        ::close(listener_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void AcceptLoop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            // The wait is limited to 20 milliseconds so that the loop soon notices stopping_ even
            // when nobody connects.
            if (::poll(&p, 1, 20) > 0) {
                int fd = ::accept(listener_, nullptr, nullptr);
                // One thread for each connection, so a reply that drips or hangs does not hold up
                // the next case.
                answers_.emplace_back([this, fd] { Answer(fd); });
            }
        }
    }
    // Asks without waiting whether the client is still there. Readable with nothing to read means
    // that it closed or failed, and MSG_PEEK leaves any real data in place. It is also false once
    // the server is stopping.
    bool Alive(int fd) {
        pollfd p{fd, POLLIN, 0};
        char byte;
        return !stopping_ && !(::poll(&p, 1, 0) > 0 && ::recv(fd, &byte, 1, MSG_PEEK) <= 0);
    }
    bool Write(int fd, const std::string& bytes) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return. Without it, a
        // client that gives up early would end the test process with SIGPIPE.
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
    }
    void Answer(int fd) {
        // A send gives up after a second, so a client that stops reading cannot keep this thread,
        // and the destructor that joins it, waiting.
        timeval wait{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        std::string request;
        char buffer[4096];
        // Headers may arrive in several pieces, so it reads until the blank line that ends them.
        while (request.find("\r\n\r\n") == std::string::npos && !stopping_) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // Skips the four characters of "GET " and takes the text up to the next space. In "GET
        // /drip HTTP/1.1" that space is at index 9, and 9 - 4 gives the five characters of
        // "/drip". It fits only methods of three letters.
        const std::string path = request.substr(4, request.find(' ', 4) - 4);
        // 65536 bytes, which is 10000 in hexadecimal, the size written in front of each chunk
        // below.
        const std::string chunk(64 * 1024, 'x');
        if (path == "/big-declared") {
            Write(fd, "HTTP/1.1 200 OK\r\nContent-Length: 3000000\r\n\r\n");
            // 46 pieces make 3014656 bytes, enough to cover the declared 3000000. A client that
            // stops early makes Write fail, which ends the loop.
            for (int i = 0; i < 46 && Write(fd, chunk); ++i) {
            }
        } else if (path == "/big-chunked") {
            Write(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
            // No length is announced here, so the client has to count what it receives. A cap of
            // 1048576 bytes is filled by 16 chunks and passed by the 17th.
            for (int i = 0; i < 46 && Write(fd, "10000\r\n" + chunk + "\r\n"); ++i) {
            }
        } else if (path == "/drip") {
            Write(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
            // At ten bytes a second the declared 1000 would take about 100 seconds. Data keeps
            // coming, so a limit on silence alone would not fire: the request's limit has to cover
            // the whole transfer.
            while (Alive(fd) && Write(fd, "x")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        } else if (path == "/garbage") {
            Write(fd, "NOT HTTP AT ALL\r\n\r\n");
        } else {
            while (Alive(fd)) {  // "/hang": the request is read and never answered
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it while the accept and answer threads read it.
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
    std::vector<std::thread> answers_;
};

TEST_F(HttpClientTest, HostileRepliesEndAsFailedRepliesWithBoundedBodies) {
    HostileServer hostile;
    struct Case {
        const char* path;
        HttpError error;
    };
    const Case cases[] = {
        {"/big-declared", HttpError::TooLarge},
        {"/big-chunked", HttpError::TooLarge},
        {"/drip", HttpError::TimedOut},
        {"/garbage", HttpError::Transfer},
        {"/hang", HttpError::TimedOut},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.url = hostile.Url(c.path);
        request.timeoutSeconds = 1;
        request.maxReplyBytes = 1024 * 1024;
        HttpResponse reply = Run(request);
        // A failed transfer gives up what it had already received: the status is 0 and the body
        // empty, even after a "200 OK" line and part of the data.
        EXPECT_EQ(reply.error, c.error) << c.path << ": " << reply.errorText;
        EXPECT_TRUE(reply.networkError) << c.path;
        EXPECT_EQ(reply.status, 0) << c.path;
        EXPECT_TRUE(reply.body.empty()) << c.path;
    }
    // Within the cap the same server's reply is read whole.
    HttpRequest small;
    small.url = server_.Url("/echo");
    // The echo reply is 23 bytes when neither header was sent: "auth=;cache=;method=GET". That is
    // within 64.
    small.maxReplyBytes = 64;
    EXPECT_EQ(Run(small).error, HttpError::None);
}

TEST_F(HttpClientTest, CancellingEndsQueuedAndRunningRequestsAtOnce) {
    HostileServer hostile;
    // Runs one request at a time, so of the two sent the second is still queued when the cancel
    // comes.
    HttpClient one(1);
    std::vector<HttpResponse> replies;
    for (int i = 0; i < 2; ++i) {
        HttpRequest request;
        request.url = hostile.Url("/hang");
        // Far longer than the three seconds allowed after the cancel, so replies that arrive in
        // time cannot be timeouts.
        request.timeoutSeconds = 30;
        one.Send(request, [&](HttpResponse reply) { replies.push_back(std::move(reply)); });
    }
    // Outstanding counts the queued request as well as the running one.
    ASSERT_TRUE(DrainUntil([&] { return one.Outstanding() == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the first one is waiting
    one.CancelAll();
    ASSERT_TRUE(DrainUntil([&] { return replies.size() == 2; }, std::chrono::seconds(3)));
    for (const auto& reply : replies) {
        EXPECT_EQ(reply.error, HttpError::Cancelled) << reply.errorText;
    }
    // The client still serves what comes after.
    std::optional<HttpResponse> later;
    HttpRequest request;
    request.url = server_.Url("/echo");
    one.Send(request, [&](HttpResponse reply) { later = std::move(reply); });
    ASSERT_TRUE(DrainUntil([&] { return later.has_value(); }));
    EXPECT_EQ(later->status, 200);
}

}  // namespace
}  // namespace engine
