// The real-time game server: ringout-realtime [--port N] [--bind ADDRESS] [--timeout-ms N]
// [--save FILE] [--config FILE]
#include "services/realtime/Server.h"
#include "services/realtime/ServerConfig.h"

#include "engine/data/Log.h"

#include <asio/signal_set.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace services::realtime;
    ServerOptions options;
    try {
        options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ringout-realtime: %s\n", e.what());
        return 2;
    }
    try {
        Server server(options);
        const auto port = server.Start();
        // Scripts that start the server on port 0 read the bound port from this line.
        std::printf("port %u\n", static_cast<unsigned>(port));
        std::fflush(stdout);
        server.RunInThread();
        asio::io_context signals;
        asio::signal_set set(signals, SIGINT, SIGTERM);
        set.async_wait([&](const asio::error_code&, int) { server.Stop(); });
        signals.run();
    } catch (const std::exception& e) {
        engine::Debug::LogError("ringout-realtime: {}", e.what());
        return 1;
    }
    return 0;
}
