/*
 * Converts between calendar fields, stored tick text and the system clock, all meeting in one
 * signed 64-bit tick count. FromCivil and Now both build on the Unix epoch and shift it by
 * kUnixEpochTicks. Only FromTicks, and ParseTicks through it, check the calendar's range; the
 * other functions return whatever the arithmetic gives.
 */
#include "game/online/LocalDateTime.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

namespace game {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t kTicksPerDay = 24LL * 60 * LocalDateTime::kTicksPerMinute;

// Days from 1970-01-01 to the given civil date (the usual era-based conversion).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last in
    // the shifted year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969: era 4, year 369 of it, day 306 of that year, so doe
    // is 135080 and 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

LocalDateTime LocalDateTime::FromCivil(int year, int month, int day, int hour, int minute,
                                       int second) {
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t seconds = hour * 3600LL + minute * 60LL + second;
    return LocalDateTime{kUnixEpochTicks + days * kTicksPerDay + seconds * kTicksPerSecond};
}

std::optional<LocalDateTime> LocalDateTime::FromTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks) {
        return std::nullopt;
    }
    return LocalDateTime{ticks};
}

std::optional<LocalDateTime> LocalDateTime::ParseTicks(std::string_view text) {
    std::int64_t ticks = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [stop, error] = std::from_chars(begin, end, ticks);
    // The whole text must be the number: "12x" stops early and is refused. A minus sign parses,
    // and FromTicks then turns negative counts away.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return FromTicks(ticks);
}

LocalDateTime LocalDateTime::Now() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const std::time_t seconds = duration_cast<std::chrono::seconds>(sinceEpoch).count();
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ticks =
        duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(sinceEpoch).count();
    // Adding the zone's offset turns UTC into wall-clock time: at UTC+9, tm_gmtoff is 32400
    // seconds, or 324,000,000,000 ticks.
    return LocalDateTime{kUnixEpochTicks + ticks +
                         static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond};
}

LocalDateTime LocalDateTime::AddMinutes(double minutes) const {
    return LocalDateTime{ticks +
                         static_cast<std::int64_t>(std::llround(minutes * kTicksPerMinute))};
}

double LocalDateTime::MinutesSince(LocalDateTime earlier) const {
    return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(kTicksPerMinute);
}

}  // namespace game
