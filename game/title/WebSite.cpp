/*
 * Builds page addresses whose query changes with the local hour, and compares origins to tell the
 * site's own pages from others.
 */
#include "game/title/WebSite.h"

#include "engine/net/http/Url.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace game {
namespace {

// The host is lowered so that addresses differing only in its case compare equal.
std::optional<std::string> OriginOf(std::string_view url) {
    auto parsed = engine::ParseUrl(url);
    if (!parsed) {
        return std::nullopt;
    }
    std::transform(parsed->host.begin(), parsed->host.end(), parsed->host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return parsed->Origin();
}

}  // namespace

// For example, 5 March 2024 at 14:59 gives "?r=24030514". One tick before 1970 divides to day 0
// with a negative remainder, so it is moved to day -1 and comes out as hour 23 of 31 December
// 1969.
std::string CacheBusterQuery(LocalDateTime now) {
    using namespace std::chrono;
    constexpr std::int64_t kTicksPerHour = 60 * LocalDateTime::kTicksPerMinute;
    constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
    const std::int64_t sinceEpoch = now.ticks - LocalDateTime::FromCivil(1970, 1, 1).ticks;
    // Whole days before the time, counted down for times before 1970.
    const std::int64_t dayCount =
        sinceEpoch / kTicksPerDay - (sinceEpoch % kTicksPerDay < 0 ? 1 : 0);
    const year_month_day date{sys_days{days{dayCount}}};
    const std::int64_t hour = (sinceEpoch - dayCount * kTicksPerDay) / kTicksPerHour;
    return fmt::format("?r={:02}{:02}{:02}{:02}", static_cast<int>(date.year()) % 100,
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       hour);
}

std::string WebSite::PageUrl(std::string_view path, LocalDateTime now) const {
    return baseUrl_ + std::string(path) + CacheBusterQuery(now);
}

// False when the base address does not parse, so two unparsable addresses never count as a match.
bool WebSite::Owns(std::string_view pageUrl) const {
    const auto site = OriginOf(baseUrl_);
    return site && OriginOf(pageUrl) == site;
}

std::optional<std::string> HttpsAddress(std::string_view hostAndPath) {
    std::string address = "https://" + std::string(hostAndPath);
    auto parsed = engine::ParseUrl(address);
    if (!parsed || parsed->scheme != "https") {
        return std::nullopt;
    }
    // The address goes back as it was joined, not rebuilt from the parsed parts.
    return address;
}

}  // namespace game
