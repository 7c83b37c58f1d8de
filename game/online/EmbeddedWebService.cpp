/*
 * Gives the client a web service to talk to: when the loaded settings hold no base address, one is
 * started in this process and its address and magic value are put into the settings. ApiClient is
 * configured last, so it sees the final values in either case. The magic comes from the caller,
 * else from the settings file, else it is newly made and stored; service and client must hold the
 * same one.
 */
#include "game/online/EmbeddedWebService.h"

#include "game/online/ApiClient.h"

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/Json.h"
#include "engine/data/Log.h"
#include "services/web/Secrets.h"
#include "services/web/ServiceConfig.h"
#include "services/web/WebService.h"

#include <sys/stat.h>

#include <stdexcept>
#include <utility>

namespace game {
namespace {

// 16 random bytes as hex: 32 letters and digits, as the service wants.
std::string NewMagic() {
    return services::web::RandomHex(16);
}

std::string StoredMagic(const std::filesystem::path& file) {
    std::string error;
    auto text = engine::ReadWholeFile(file, error);
    if (!text) {
        // No text and no error counts as nothing stored yet, which leads to a new value. A real
        // read error throws instead, so an existing value is not replaced just because it couldn't
        // be read.
        if (!error.empty()) {
            throw std::runtime_error("cannot read " + file.string() + ": " + error);
        }
        return {};
    }
    auto doc = engine::ParseJson(*text);
    if (!doc || !doc.Value().is_object()) {
        throw std::runtime_error(file.string() +
                                 " is not a JSON object; move it away to start afresh");
    }
    auto it = doc.Value().find("magic");
    return it != doc.Value().end() && it->is_string() ? it->get<std::string>() : std::string();
}

void StoreMagic(const std::filesystem::path& file, const std::string& magic) {
    nlohmann::json doc = nlohmann::json::object();
    std::string error;
    // Starts from what the file already holds, so its other keys survive the rewrite; content that
    // is not a JSON object is dropped.
    if (auto text = engine::ReadWholeFile(file, error)) {
        if (auto parsed = engine::ParseJson(*text); parsed && parsed.Value().is_object()) {
            doc = std::move(parsed).Value();
        }
    }
    doc["magic"] = magic;
    if (auto failure = engine::WriteFileAtomically(file, engine::DumpJson(doc))) {
        throw std::runtime_error("cannot write " + file.string() + ": " + *failure);
    }
    // The value lets anyone act as a genuine client of this service: the owner's alone.
    ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
}

}  // namespace

EmbeddedWebService::EmbeddedWebService(std::filesystem::path folder,
                                       std::filesystem::path flagCatalogue, std::string magic,
                                       std::filesystem::path pagesFolder)
    : magic_(std::move(magic)) {
    std::filesystem::create_directories(folder);
    const auto settingsFile = folder / kSettingsFile;
    // A magic given by the caller wins and is not written to the settings file; only one made here
    // is stored.
    if (magic_.empty()) {
        magic_ = StoredMagic(settingsFile);
        if (magic_.empty()) {
            magic_ = NewMagic();
            StoreMagic(settingsFile, magic_);
        }
    }
    auto config = services::web::ServiceConfig::InFolder(folder);
    config.bindAddress = "127.0.0.1";
    // Port 0 lets the system pick a free port, so the address is known only once the service has
    // started.
    config.port = 0;
    config.magic = magic_;
    // Unless given, the pages stand beside the catalogue in the web resources.
    config.pagesFolder =
        pagesFolder.empty() ? flagCatalogue.parent_path() / "pages" : std::move(pagesFolder);
    // Moved only now, because the default pages folder above is derived from this path.
    config.flagCataloguePath = std::move(flagCatalogue);
    service_ = std::make_unique<services::web::WebService>(std::move(config));
    service_->Start();
}

// Defined here, where WebService is a complete type; the header only forward-declares it, and
// unique_ptr can't delete an incomplete type.
EmbeddedWebService::~EmbeddedWebService() = default;

std::string EmbeddedWebService::BaseUrl() const {
    return service_->BaseUrl();
}

std::unique_ptr<EmbeddedWebService> ConfigureWebService(std::vector<std::string>& args) {
    WebSettings settings = WebSettings::Load(WebSettings::DefaultFile(), args);
    std::unique_ptr<EmbeddedWebService> embedded;
    if (settings.baseUrl.empty()) {
        const auto resources = engine::Resources::Root() / "web";
        embedded = std::make_unique<EmbeddedWebService>(
            engine::Application::PersistentDataPath() / "web", resources / "flags.json",
            settings.magic, resources / "pages");
        // Both values are read back from the started service object, since the port was chosen by
        // the system and the magic may have just been made.
        settings.baseUrl = embedded->BaseUrl();
        settings.magic = embedded->Magic();
        engine::Debug::Log("web service: running the reference service at {0}", settings.baseUrl);
    }
    ApiClient::I().Configure(std::move(settings));
    return embedded;
}

std::unique_ptr<EmbeddedWebService> ConfigureWebService() {
    std::vector<std::string> none;
    return ConfigureWebService(none);
}

}  // namespace game
