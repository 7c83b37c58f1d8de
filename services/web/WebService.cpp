#include "services/web/WebService.h"

#include "services/web/Api.h"
#include "services/web/Database.h"
#include "services/web/FlagCatalogue.h"
#include "services/web/HttpServer.h"
#include "services/web/Pages.h"
#include "services/web/PlayerStore.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <stdexcept>

namespace services::web {

namespace {

HttpServerLimits LimitsOf(const ServiceConfig& config) {
    HttpServerLimits limits;
    limits.threads = config.threads;
    limits.maxBodyBytes = config.maxBodyBytes;
    limits.maxHeaderBytes = config.maxHeaderBytes;
    limits.headerTimeout = std::chrono::milliseconds(config.headerTimeoutMs);
    limits.requestTimeout = std::chrono::milliseconds(config.requestTimeoutMs);
    limits.idleTimeout = std::chrono::milliseconds(config.idleTimeoutMs);
    limits.writeTimeout = std::chrono::milliseconds(config.requestTimeoutMs);
    limits.maxConnections = config.maxConnections;
    limits.maxConnectionsPerAddress = config.maxConnectionsPerAddress;
    return limits;
}

}  // namespace

struct WebService::Parts {
    explicit Parts(ServiceConfig settings)
        : config((settings.Validate(), std::move(settings))),
          flags(FlagCatalogue::Load(config.flagCataloguePath)),
          database(config.databasePath, static_cast<std::size_t>(config.threads)),
          players(database, flags, config.startingMoney),
          api(config, flags, players),
          server(
              LimitsOf(config), [this](const HttpRequest& q, HttpReply& r) { api.Dispatch(q, r); },
              [this](int status, HttpReply& r) { api.Refused(status, r); }) {}

    ServiceConfig config;
    FlagCatalogue flags;
    Database database;
    PlayerStore players;
    Api api;
    HttpServer server;
};

WebService::WebService(ServiceConfig config) : parts_(std::make_unique<Parts>(std::move(config))) {
    if (const std::filesystem::path& pages = parts_->config.pagesFolder; !pages.empty()) {
        parts_->api.SetPageSource(
            [pages](std::string_view path) { return ServePage(pages, path); });
    }
}

WebService::~WebService() {
    Stop();
}

int WebService::Start() {
    if (parts_->server.IsRunning()) {
        throw std::logic_error("the web service is already running");
    }
    const auto& config = parts_->config;
    try {
        port_ = parts_->server.Listen(config.bindAddress, config.port);
    } catch (const std::runtime_error& e) {
        port_ = 0;
        throw std::runtime_error("the web service cannot listen on " + config.bindAddress + ":" +
                                 std::to_string(config.port) + ": " + e.what());
    }
    spdlog::info("web: listening on {0}:{1}", config.bindAddress, port_);
    return port_;
}

void WebService::Stop() {
    parts_->server.Stop();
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
