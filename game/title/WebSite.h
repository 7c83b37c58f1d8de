#pragma once

#include "game/online/LocalDateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

// "?r=" and the local time as "yyMMddHH": a page's address changes every hour, so no cache
// holds a page longer than that.
std::string CacheBusterQuery(LocalDateTime now);

// The game's web site, where the in-app pages are: their addresses, and whether a page a view
// shows is one of the site's own (same scheme, host and port) or one it went to elsewhere.
class WebSite {
public:
    // Scheme and host, with no trailing slash.
    explicit WebSite(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

    const std::string& BaseUrl() const { return baseUrl_; }
    // Base + `path` + the cache-defeating query of `now`.
    std::string PageUrl(std::string_view path, LocalDateTime now) const;
    bool Owns(std::string_view pageUrl) const;

private:
    std::string baseUrl_;
};

// "https://" + `hostAndPath` (an address without its scheme, as pages send them) when that is
// a well-formed https address with a host and no user part; none otherwise.
std::optional<std::string> HttpsAddress(std::string_view hostAndPath);

}  // namespace game
