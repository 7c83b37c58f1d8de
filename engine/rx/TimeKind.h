#pragma once

#include "engine/base/Time.h"

namespace engine {

// Which clock a timed operator or wait counts on. Game time follows the time scale (a pause
// at scale 0 stops it); unscaled time follows the frames' own durations.
enum class TimeKind { Scaled, Unscaled };

inline double ClockNow(TimeKind kind) {
    return kind == TimeKind::Scaled ? Time::TimeSinceStart() : Time::UnscaledTimeSinceStart();
}

}  // namespace engine
