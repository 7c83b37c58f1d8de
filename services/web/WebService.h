#pragma once

#include "services/web/ServiceConfig.h"

#include <memory>
#include <string>

namespace services::web {

// The reference web service: the game's HTTP API over a SQLite database. Runs inside the
// game (loopback, ephemeral port, database in the game's data folder) or as ringout-web.
//
//   WebService service(config);   // opens the database, reads the catalogue: throws on fault
//   service.Start();              // binds and serves on its own threads: throws the reason
//   service.BaseUrl();            // "http://127.0.0.1:PORT", the client's base address
//   service.Stop();               // finishes the requests in hand; also done by the destructor
class WebService {
public:
    explicit WebService(ServiceConfig config);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Returns the bound port (the chosen one when the configured port is 0).
    int Start();
    void Stop();

    int Port() const { return port_; }
    std::string BaseUrl() const;
    const ServiceConfig& Config() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    int port_ = 0;
};

}  // namespace services::web
