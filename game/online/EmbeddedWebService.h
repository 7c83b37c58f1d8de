#pragma once

#include "game/online/WebSettings.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace services::web {
class WebService;
}

namespace game {

// The reference web service run inside the client, for a client given no web service: it
// listens on a free loopback port, keeps its database in `folder`, and uses the "magic" value
// stored there (made from the system's cryptographic source on the first run), unless one is
// given.
class EmbeddedWebService {
public:
    static constexpr const char* kSettingsFile = "web-service.json";

    // Starts the service, with the in-app pages from `pagesFolder` when one is given; throws
    // std::runtime_error (or the service's own error) when it can't.
    EmbeddedWebService(std::filesystem::path folder, std::filesystem::path flagCatalogue,
                       std::string magic = "", std::filesystem::path pagesFolder = {});
    ~EmbeddedWebService();
    EmbeddedWebService(const EmbeddedWebService&) = delete;
    EmbeddedWebService& operator=(const EmbeddedWebService&) = delete;

    std::string BaseUrl() const;
    const std::string& Magic() const { return magic_; }

private:
    std::string magic_;
    std::unique_ptr<services::web::WebService> service_;
};

// Settles where the client's web service and web site are and configures ApiClient with them:
// the settings file and the command line (their options are taken out of `args`), and when
// they give no base address, the reference service started here with its data in the
// application's data folder, serving the in-app pages too. The returned service (none when a base
// address was given) must outlive the run.
std::unique_ptr<EmbeddedWebService> ConfigureWebService(std::vector<std::string>& args);
// The same from the settings file alone.
std::unique_ptr<EmbeddedWebService> ConfigureWebService();

}  // namespace game
