#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ringout {

// What the client was asked to do on its command line.
struct ClientOptions {
    bool headless = false;
    bool help = false;
    std::optional<double> seconds;  // stop after this much play; none runs until quit
    std::optional<int> matches;     // stop back at the title after this many battles
    // The real-time game server; none runs one inside the client (local host mode).
    std::optional<std::string> serverHost;
    std::optional<std::uint16_t> serverPort;
    // The local server takes players from other machines too (else loopback only).
    bool localServerOnAllInterfaces = false;
    // The scene the client starts in: the title, or "Start" for the capture mode.
    std::string scene = "Start2";
    // "--web-url", "--web-magic" and "--web-site-url" with their values, for the web settings'
    // own reader.
    std::vector<std::string> webArgs;

    int windowWidth = 450;  // the window's size unless headless (portrait by default)
    int windowHeight = 800;

    static constexpr const char* kUsage =
        "usage: ringout [options]\n"
        "  --headless               run without graphics (the bots' and tests' mode)\n"
        "  --seconds N              quit after N seconds of play\n"
        "  --matches N              quit back at the title after N battles\n"
        "  --window WxH             the window's size in pixels (default 450x800)\n"
        "  --server HOST[:PORT]     play on this real-time server (default port 5127)\n"
        "  --local-server           run the real-time server inside the client (default)\n"
        "  --local-server-interface loopback|any\n"
        "                           where the local server listens (default loopback)\n"
        "  --scene NAME             start in this scene: Start2 (the title, default) or Start\n"
        "                           (the capture mode, which plays on --server)\n"
        "  --web-url URL            the web service (default: run one inside the client)\n"
        "  --web-magic VALUE        the value the client sends with players/auth\n"
        "  --web-site-url URL       the site of the in-app pages (default: the web service)\n"
        "  --help                   show this text\n";
};

// Throws std::invalid_argument with a message naming the bad argument.
ClientOptions ParseClientOptions(const std::vector<std::string>& args);

}  // namespace ringout
