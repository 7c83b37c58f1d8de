#pragma once

#include "services/web/HttpMessage.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace services::web {

// What one connection may take from the server, so a slow or idle one can't hold more.
struct HttpServerLimits {
    int threads = 16;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 16 * 1024;
    // From the first byte of a request to its last header line.
    std::chrono::milliseconds headerTimeout{5000};
    // From the first byte of a request to the last byte of its body.
    std::chrono::milliseconds requestTimeout{10000};
    // A kept-alive connection that sends nothing for this long is closed.
    std::chrono::milliseconds idleTimeout{5000};
    // A reply the peer doesn't take in this long ends its connection.
    std::chrono::milliseconds writeTimeout{10000};
    // Connections over either cap are closed as soon as they are accepted.
    int maxConnections = 1024;
    int maxConnectionsPerAddress = 64;
};

// The HTTP/1.1 server under the web service: connections are multiplexed over a few threads
// (Boost.Beast on Boost.Asio), each bounded by HttpServerLimits. The handler runs on one of
// those threads for every request that arrived whole; requests the server can't take (too
// large, unreadable) go to `onRefused` with the status to answer, and the connection closes
// after that reply.
//
//   HttpServer server(limits, handler, onRefused);
//   int port = server.Listen("127.0.0.1", 0);   // throws std::runtime_error with the reason
//   server.Stop();                              // replies in hand are finished first
class HttpServer {
public:
    using Handler = std::function<void(const HttpRequest&, HttpReply&)>;
    using RefusalHandler = std::function<void(int status, HttpReply&)>;

    HttpServer(HttpServerLimits limits, Handler handler, RefusalHandler onRefused);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds (address reuse for quick restarts, never a second listener on a port in use) and
    // starts serving. Returns the bound port, the chosen one for port 0.
    int Listen(const std::string& address, int port);
    void Stop();
    bool IsRunning() const;

    // Connections open now; for the tests of the caps.
    int OpenConnections() const;

    // The state the server's threads share; defined with the server.
    struct Core;

private:
    std::unique_ptr<Core> core_;
};

}  // namespace services::web
