// The real-time game server; `ringout-realtime --help` lists the options.
#include "services/realtime/Server.h"
#include "services/realtime/ServerConfig.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <asio/signal_set.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

// The exit code is 0 after help or a signalled stop, 1 when the server throws and 2 for bad
// options.
int main(int argc, char** argv) {
    // Log lines go to stderr, so stdout carries just the help text or the port line that scripts
    // parse.
    spdlog::set_default_logger(spdlog::stderr_color_mt("ringout-realtime"));
    spdlog::set_pattern("%H:%M:%S.%e %^%l%$ %v");
    using namespace services::realtime;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (WantsHelp(args)) {
        std::fputs(ServerUsage(), stdout);
        return 0;
    }
    ServerOptions options;
    try {
        options = ParseServerOptions(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ringout-realtime: %s (see --help)\n", e.what());
        return 2;
    }
    try {
        Server server(options);
        const auto port = server.Start();
        // Scripts that start the server on port 0 read the bound port from this line.
        std::printf("port %u\n", static_cast<unsigned>(port));
        // Stdout into a pipe is block-buffered, so without the flush a waiting script would not
        // see the port while the server runs.
        std::fflush(stdout);
        server.RunInThread();
        asio::io_context signals;
        asio::signal_set set(signals, SIGINT, SIGTERM);
        // One wait is queued, so run() blocks the main thread until the first signal, calls Stop
        // and returns for lack of further work.
        set.async_wait([&](const asio::error_code&, int) { server.Stop(); });
        signals.run();
    } catch (const std::exception& e) {
        spdlog::error("ringout-realtime: {}", e.what());
        return 1;
    }
    return 0;
}
