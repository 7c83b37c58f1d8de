#include "services/web/HttpServer.h"

#include "services/web/FormFields.h"
#include "services/web/LogText.h"

#include <spdlog/spdlog.h>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

namespace services::web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 4096;
// After a refusal the rest of what the peer sent is read and dropped for a moment, so the
// reply is not lost to a reset from unread data.
constexpr std::size_t kLingerBytes = 256 * 1024;
constexpr std::chrono::seconds kLingerTime{1};
constexpr std::chrono::milliseconds kAcceptRetry{100};

bool IsParseError(const beast::error_code& ec) {
    return &ec.category() == &http::make_error_code(http::error::bad_method).category() &&
           ec != http::error::end_of_stream && ec != http::error::partial_message;
}

class ServerConnection;

}  // namespace

struct HttpServer::Core {
    Core(HttpServerLimits settings, Handler handle, RefusalHandler refuse)
        : limits(settings), handler(std::move(handle)), onRefused(std::move(refuse)) {}

    void Accept();
    void Admit(tcp::socket socket);
    void Forget(ServerConnection* connection, const std::string& address);

    HttpServerLimits limits;
    Handler handler;
    RefusalHandler onRefused;

    // Declared before the event loops: connections still queued in them when they go reach
    // these from their destructors.
    mutable std::mutex mutex;
    int open = 0;
    std::map<std::string, int, std::less<>> perAddress;
    std::unordered_map<ServerConnection*, std::weak_ptr<ServerConnection>> connections;
    std::atomic<bool> stopping = false;
    std::atomic<bool> running = false;

    // One event loop per thread, each connection on one of them: no thread wakes another to
    // run a connection's next step, and the handler runs where the request was read.
    using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<WorkGuard> keepRunning;
    std::size_t nextLoop = 0;
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> retry;
    std::vector<std::thread> threads;
};

namespace {

// One accepted connection: reads requests one at a time under the deadlines of the limits,
// hands each to the handler and writes its reply, all on its event loop's thread.
class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
public:
    ServerConnection(HttpServer::Core& core, tcp::socket socket, std::string address)
        : core_(core), stream_(std::move(socket)), address_(std::move(address)),
          buffer_(core.limits.maxHeaderBytes + core.limits.maxBodyBytes + kReadChunk) {}
    ~ServerConnection() {
        if (counted_) {
            core_.Forget(this, address_);
        }
    }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    void MarkCounted() { counted_ = true; }

    void Start() {
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->AwaitRequest(); });
    }

    // Ends the connection once the reply in hand, if any, is written.
    void Shutdown() {
        asio::post(stream_.get_executor(), [self = shared_from_this()] {
            self->stopping_ = true;
            if (!self->replying_) {
                self->Close();
            }
        });
    }

private:
    bool Stopping() const { return stopping_ || core_.stopping; }

    // Waits for the first byte of the next request, for the idle time at most.
    void AwaitRequest() {
        if (Stopping()) {
            return Close();
        }
        if (buffer_.size() > 0) {
            return ReadHeader();
        }
        stream_.expires_after(core_.limits.idleTimeout);
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    if (ec) {
                                        return self->Close();
                                    }
                                    self->buffer_.commit(n);
                                    self->ReadHeader();
                                });
    }

    void ReadHeader() {
        started_ = Clock::now();
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(core_.limits.maxHeaderBytes));
        parser_->body_limit(static_cast<std::uint64_t>(core_.limits.maxBodyBytes));
        stream_.expires_at(started_ + core_.limits.headerTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    self->OnHeader(ec);
                                });
    }

    void OnHeader(beast::error_code ec) {
        if (ec) {
            return Failed(ec);
        }
        if (parser_->is_done()) {
            return Handle();
        }
        const auto& header = parser_->get();
        if (beast::iequals(header[http::field::expect], "100-continue")) {
            auto goOn = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                          header.version());
            stream_.expires_at(started_ + core_.limits.requestTimeout);
            return http::async_write(stream_, *goOn,
                                     [self = shared_from_this(), goOn](beast::error_code e, std::size_t) {
                                         if (e) {
                                             return self->Close();
                                         }
                                         self->ReadBody();
                                     });
        }
        ReadBody();
    }

    void ReadBody() {
        stream_.expires_at(started_ + core_.limits.requestTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) {
                                 return self->Failed(ec);
                             }
                             self->Handle();
                         });
    }

    void Failed(const beast::error_code& ec) {
        if (ec == http::error::body_limit) {
            return Refuse(413);
        }
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
            return Refuse(431);
        }
        if (IsParseError(ec)) {
            return Refuse(400);
        }
        // Deadlines, resets and peers that went away: nothing to answer.
        Close();
    }

    void Handle() {
        auto& message = parser_->get();
        HttpRequest request;
        request.method = std::string(message.method_string());
        std::string_view target(message.target().data(), message.target().size());
        auto question = target.find('?');
        request.path = PercentDecode(target.substr(0, question), false);
        if (question != std::string_view::npos) {
            request.query = std::string(target.substr(question + 1));
        }
        for (const auto& field : message) {
            request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        request.body = std::move(message.body());
        request.remoteAddress = address_;

        HttpReply reply;
        try {
            core_.handler(request, reply);
        } catch (...) {
            std::string what = "unknown failure";
            try {
                throw;
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            spdlog::error("web: {0} {1} failed: {2}", EscapeForLog(request.method),
                          EscapeForLog(request.path), EscapeForLog(what));
            reply = HttpReply{};
            reply.status = 500;
            core_.onRefused(500, reply);
        }
        const bool head = message.method() == http::verb::head;
        Send(std::move(reply), message.version(), message.keep_alive(), head);
    }

    void Refuse(int status) {
        HttpReply reply;
        reply.status = status;
        core_.onRefused(status, reply);
        unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
        Send(std::move(reply), version, false, false);
    }

    void Send(HttpReply reply, unsigned version, bool keepAlive, bool head) {
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(version);
        response->result(static_cast<unsigned>(reply.status));
        for (auto& [name, value] : reply.headers) {
            response->insert(name, value);
        }
        const std::size_t length = reply.body.size();
        if (!reply.contentType.empty() && (length > 0 || reply.status != 204)) {
            response->set(http::field::content_type, reply.contentType);
        }
        if (!head) {
            response->body() = std::move(reply.body);
        }
        if (reply.status >= 200 && reply.status != 204 && reply.status != 304) {
            response->content_length(length);
        }
        const bool keep = keepAlive && !Stopping();
        response->keep_alive(keep);
        const bool refused = parser_ && !parser_->is_done();
        replying_ = true;
        stream_.expires_after(core_.limits.writeTimeout);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response, keep, refused](beast::error_code ec,
                                                                               std::size_t) {
                              self->replying_ = false;
                              if (ec) {
                                  return self->Close();
                              }
                              if (refused) {
                                  return self->Linger();
                              }
                              if (!keep || self->Stopping()) {
                                  return self->Close();
                              }
                              self->AwaitRequest();
                          });
    }

    void Linger() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(kLingerTime);
        DrainSome();
    }

    void DrainSome() {
        stream_.async_read_some(asio::buffer(drain_),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > kLingerBytes) {
                                        return self->Close();
                                    }
                                    self->DrainSome();
                                });
    }

    void Close() {
        if (closed_) {
            return;
        }
        closed_ = true;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    HttpServer::Core& core_;
    beast::tcp_stream stream_;
    std::string address_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Clock::time_point started_;
    std::array<char, kReadChunk> drain_{};
    std::size_t drained_ = 0;
    bool counted_ = false;
    bool replying_ = false;
    bool stopping_ = false;
    bool closed_ = false;
};

}  // namespace

void HttpServer::Core::Accept() {
    auto& loop = *loops[nextLoop++ % loops.size()];
    acceptor->async_accept(loop.get_executor(), [this](beast::error_code ec, tcp::socket socket) {
        if (stopping || !acceptor->is_open()) {
            return;
        }
        if (ec) {
            // Out of descriptors: wait for some to be given back rather than spin.
            if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
                ec == asio::error::no_memory) {
                retry->expires_after(kAcceptRetry);
                retry->async_wait([this](beast::error_code waited) {
                    if (!waited) {
                        Accept();
                    }
                });
                return;
            }
        } else {
            Admit(std::move(socket));
        }
        Accept();
    });
}

void HttpServer::Core::Admit(tcp::socket socket) {
    beast::error_code ec;
    auto remote = socket.remote_endpoint(ec);
    if (ec) {
        return;
    }
    socket.set_option(tcp::no_delay(true), ec);
    auto connection =
        std::make_shared<ServerConnection>(*this, std::move(socket), remote.address().to_string());
    {
        std::lock_guard lock(mutex);
        const std::string address = remote.address().to_string();
        auto it = perAddress.find(address);
        const int fromAddress = it == perAddress.end() ? 0 : it->second;
        if (stopping || open >= limits.maxConnections ||
            fromAddress >= limits.maxConnectionsPerAddress) {
            return;  // the connection closes as it goes
        }
        ++open;
        ++perAddress[address];
        connections[connection.get()] = connection;
        connection->MarkCounted();
    }
    connection->Start();
}

void HttpServer::Core::Forget(ServerConnection* connection, const std::string& address) {
    std::lock_guard lock(mutex);
    connections.erase(connection);
    --open;
    auto it = perAddress.find(address);
    if (it != perAddress.end() && --it->second <= 0) {
        perAddress.erase(it);
    }
}

HttpServer::HttpServer(HttpServerLimits limits, Handler handler, RefusalHandler onRefused)
    : core_(std::make_unique<Core>(limits, std::move(handler), std::move(onRefused))) {
    const int threads = std::max(1, core_->limits.threads);
    for (int i = 0; i < threads; ++i) {
        core_->loops.push_back(std::make_unique<asio::io_context>(1));
    }
}

HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::Listen(const std::string& address, int port) {
    if (core_->running) {
        throw std::logic_error("the HTTP server is already listening");
    }
    auto& firstLoop = *core_->loops.front();
    core_->acceptor.emplace(firstLoop);
    core_->retry.emplace(firstLoop);
    auto& acceptor = *core_->acceptor;
    beast::error_code ec;
    tcp::resolver resolver(firstLoop);
    auto found = resolver.resolve(address, std::to_string(port),
                                  tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) {
        throw std::runtime_error(ec ? ec.message() : "the address names no host");
    }
    tcp::endpoint endpoint = found.begin()->endpoint();
    auto fail = [&acceptor](const beast::error_code& why) {
        beast::error_code ignored;
        acceptor.close(ignored);
        throw std::runtime_error(why.message());
    };
    acceptor.open(endpoint.protocol(), ec);
    if (ec) {
        fail(ec);
    }
    acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    acceptor.bind(endpoint, ec);
    if (!ec) {
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        fail(ec);
    }
    const int bound = acceptor.local_endpoint(ec).port();
    core_->stopping = false;
    core_->running = true;
    core_->Accept();
    for (auto& loop : core_->loops) {
        loop->restart();
        core_->keepRunning.push_back(asio::make_work_guard(*loop));
        core_->threads.emplace_back([&io = *loop] {
            try {
                io.run();
            } catch (const std::exception& e) {
                spdlog::error("web: the server thread failed: {0}", e.what());
            }
        });
    }
    return bound;
}

void HttpServer::Stop() {
    if (!core_->running.exchange(false)) {
        return;
    }
    core_->stopping = true;
    asio::post(core_->acceptor->get_executor(), [core = core_.get()] {
        beast::error_code ignored;
        core->acceptor->close(ignored);
        core->retry->cancel();
    });
    std::vector<std::shared_ptr<ServerConnection>> live;
    {
        std::lock_guard lock(core_->mutex);
        for (auto& [key, weak] : core_->connections) {
            if (auto connection = weak.lock()) {
                live.push_back(std::move(connection));
            }
        }
    }
    for (auto& connection : live) {
        connection->Shutdown();
    }
    live.clear();
    // Each loop ends once its connections are gone.
    core_->keepRunning.clear();
    for (auto& thread : core_->threads) {
        thread.join();
    }
    core_->threads.clear();
}

bool HttpServer::IsRunning() const {
    return core_->running;
}

int HttpServer::OpenConnections() const {
    std::lock_guard lock(core_->mutex);
    return core_->open;
}

}  // namespace services::web
