#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A message a page sends to the game in the form "<scheme>://<path>?<key>=<value>&...".
// Keys and values are percent-decoded; a path keeps no trailing slash.
struct WebViewMessage {
    std::string raw;
    std::string scheme;
    std::string path;
    std::map<std::string, std::string> args;
    // The address of the page that sent it, as the web view knew it; empty when unknown.
    std::string pageUrl;
};

// None when the text is not of that form or longer than 64 KiB (it comes from a web page).
std::optional<WebViewMessage> ParseWebViewMessage(std::string_view raw);

}  // namespace engine
