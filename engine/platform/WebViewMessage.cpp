#include "engine/platform/WebViewMessage.h"

#include <cctype>

namespace engine {
namespace {

constexpr std::size_t kMaxMessage = 64 * 1024;

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A '%' not followed by two hex digits stays as it is.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs both digits inside the text: "%41" becomes 4 * 16 + 1 = 65, 'A', while a trailing
        // "%4" is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

std::optional<WebViewMessage> ParseWebViewMessage(std::string_view raw) {
    if (raw.size() > kMaxMessage) {
        return std::nullopt;
    }
    const auto sep = raw.find("://");
    if (sep == std::string_view::npos || sep == 0) {
        return std::nullopt;
    }
    for (char c : raw.substr(0, sep)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
    }
    WebViewMessage message;
    message.raw = std::string(raw);
    message.scheme = std::string(raw.substr(0, sep));
    std::string_view rest = raw.substr(sep + 3);
    const auto query = rest.find('?');
    std::string_view path = rest.substr(0, query);
    // Trimmed before decoding, so an encoded trailing slash (%2F) survives.
    while (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    message.path = Decode(path);
    if (query != std::string_view::npos) {
        std::string_view args = rest.substr(query + 1);
        while (!args.empty()) {
            const auto amp = args.find('&');
            const std::string_view pair = args.substr(0, amp);
            if (!pair.empty()) {
                const auto eq = pair.find('=');
                const std::string key = Decode(pair.substr(0, eq));
                // The first value of a repeated key wins, and pairs without a key are dropped.
                if (!key.empty() && !message.args.contains(key)) {
                    message.args[key] =
                        eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
                }
            }
            // Without this break, npos + 1 would wrap to 0, remove nothing and loop forever.
            if (amp == std::string_view::npos) {
                break;
            }
            args.remove_prefix(amp + 1);
        }
    }
    return message;
}

}  // namespace engine
