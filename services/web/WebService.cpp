#include "services/web/WebService.h"

#include "services/web/Api.h"
#include "services/web/Database.h"
#include "services/web/FlagCatalogue.h"
#include "services/web/PlayerStore.h"

#include <spdlog/spdlog.h>

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace services::web {

struct WebService::Parts {
    explicit Parts(ServiceConfig settings)
        : config((settings.Validate(), std::move(settings))),
          flags(FlagCatalogue::Load(config.flagCataloguePath)),
          database(config.databasePath, static_cast<std::size_t>(config.threads)),
          players(database, flags, config.startingMoney),
          api(config, flags, players) {}

    ServiceConfig config;
    FlagCatalogue flags;
    Database database;
    PlayerStore players;
    Api api;
    httplib::Server server;
};

WebService::WebService(ServiceConfig config) : parts_(std::make_unique<Parts>(std::move(config))) {
    auto& server = parts_->server;
    std::size_t threads = static_cast<std::size_t>(parts_->config.threads);
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Address reuse for quick restarts, but never a second listener on a port in use.
    server.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_payload_max_length(parts_->config.maxBodyBytes);
    server.set_keep_alive_max_count(1000);
    server.set_tcp_nodelay(true);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    parts_->api.Register(server);
}

WebService::~WebService() {
    Stop();
}

int WebService::Start() {
    if (thread_.joinable()) {
        throw std::logic_error("the web service is already running");
    }
    const auto& config = parts_->config;
    auto& server = parts_->server;
    if (config.port == 0) {
        port_ = server.bind_to_any_port(config.bindAddress);
    } else {
        port_ = server.bind_to_port(config.bindAddress, config.port) ? config.port : -1;
    }
    if (port_ <= 0) {
        port_ = 0;
        throw std::runtime_error("the web service cannot listen on " + config.bindAddress + ":" +
                                 std::to_string(config.port));
    }
    thread_ = std::thread([&server] { server.listen_after_bind(); });
    spdlog::info("web: listening on {0}:{1}", config.bindAddress, port_);
    return port_;
}

void WebService::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    // stop() only acts once the accept loop runs; the loop may not have started yet.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!parts_->server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    parts_->server.stop();
    thread_.join();
}

std::string WebService::BaseUrl() const {
    const std::string& host = parts_->config.bindAddress;
    bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port_);
}

const ServiceConfig& WebService::Config() const {
    return parts_->config;
}

}  // namespace services::web
