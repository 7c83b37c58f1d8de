#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ringout {

// What the client was asked to do on its command line.
struct ClientOptions {
    bool headless = false;
    bool help = false;
    std::optional<double> seconds;  // stop after this much play; none runs until quit
    int windowWidth = 450;          // the window's size unless headless (portrait by default)
    int windowHeight = 800;

    static constexpr const char* kUsage =
        "usage: ringout [options]\n"
        "  --headless     run without graphics (the bots' and tests' mode)\n"
        "  --seconds N    quit after N seconds of play\n"
        "  --window WxH   the window's size in pixels (default 450x800)\n"
        "  --help         show this text\n";
};

// Throws std::invalid_argument with a message naming the bad argument.
ClientOptions ParseClientOptions(const std::vector<std::string>& args);

}  // namespace ringout
