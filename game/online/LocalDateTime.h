#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace game {

// A date and time on the local wall clock, without a time zone, as the number of
// 100-nanosecond ticks since 0001-01-01 00:00. Stored times are written in this form.
struct LocalDateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    // 9999-12-31 23:59:59.9999999, the last tick of the calendar.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;

    // Proleptic Gregorian calendar; the fields are not checked beyond what the tests need.
    static LocalDateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                   int second = 0);
    // The time of a tick count within the calendar, else none.
    static std::optional<LocalDateTime> FromTicks(std::int64_t ticks);
    // Decimal tick text as stored; none for anything else or a count outside the calendar.
    static std::optional<LocalDateTime> ParseTicks(std::string_view text);
    // The system clock read as local wall-clock time.
    static LocalDateTime Now();

    LocalDateTime AddMinutes(double minutes) const;
    // Fractional minutes from `earlier` to this time (negative when `earlier` is later).
    double MinutesSince(LocalDateTime earlier) const;

    auto operator<=>(const LocalDateTime&) const = default;
};

// What the player models read as "now"; tests hand in one they move by hand.
using LocalClock = std::function<LocalDateTime()>;

}  // namespace game
