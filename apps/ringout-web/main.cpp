// ringout-web: the reference web service as a process of its own.

#include "services/web/ServiceConfig.h"
#include "services/web/WebService.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Every connection the caps allow needs a descriptor: take as many as the system grants.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("ringout-web"));
    spdlog::set_pattern("%H:%M:%S.%e %^%l%$ %v");
    using namespace services::web;
    ServiceConfig config;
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
    RaiseDescriptorLimit();

    try {
        WebService service(config);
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
