// ringout-web: the reference web service as a process of its own.

#include "services/web/ServiceConfig.h"
#include "services/web/WebService.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path WebResources() {
    if (const char* resources = std::getenv("RINGOUT_RESOURCES_DIR")) {
        return std::filesystem::path(resources) / "web";
    }
    return "resources/web";
}

// The pages where the resources have them; a service without them still serves the API.
std::filesystem::path DefaultPages() {
    std::filesystem::path pages = WebResources() / "pages";
    std::error_code error;
    return std::filesystem::is_directory(pages, error) ? pages : std::filesystem::path();
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("ringout-web"));
    spdlog::set_pattern("%H:%M:%S.%e %^%l%$ %v");
    using namespace services::web;
    ServiceConfig config;
    config.flagCataloguePath = WebResources() / "flags.json";
    config.pagesFolder = DefaultPages();
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (!ParseCommandLine(args, config)) {
            std::fputs(CommandLineHelp().c_str(), stdout);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ringout-web: %s\n%s", e.what(), CommandLineHelp().c_str());
        return 2;
    }

    // Block the stop signals before any thread starts, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        WebService service(config);
        if (config.pagesFolder.empty()) {
            spdlog::warn("web: no pages folder (--pages); the in-app pages are not served");
        }
        int port = service.Start();
        std::printf("ringout-web listening on %s port %d\n", config.bindAddress.c_str(), port);
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        spdlog::info("web: stopping on signal {0}", received);
        service.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ringout-web: %s\n", e.what());
        return 1;
    }
    return 0;
}
