/*
 * Keeps one process-wide clock, without locking, that AdvanceFrame moves and the getters read.
 * Frame values therefore stay constant between two advances, while RealTimeSinceStart asks the
 * steady clock on each call.
 */
#include "engine/base/Time.h"

#include <chrono>

namespace engine {
namespace {

struct Clock {
    int frameCount = 0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float fixedDelta = Time::kDefaultFixedDeltaTime;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

}  // namespace

int Time::FrameCount() { return TheClock().frameCount; }
float Time::DeltaTime() { return TheClock().delta; }
float Time::UnscaledDeltaTime() { return TheClock().unscaledDelta; }
float Time::FixedDeltaTime() { return TheClock().fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) { TheClock().fixedDelta = seconds; }
float Time::TimeScale() { return TheClock().timeScale; }
// A negative scale becomes 0, which freezes game time instead of running it backwards.
void Time::SetTimeScale(float scale) { TheClock().timeScale = scale < 0.0f ? 0.0f : scale; }
double Time::TimeSinceStart() { return TheClock().time; }
double Time::UnscaledTimeSinceStart() { return TheClock().unscaledTime; }

double Time::RealTimeSinceStart() {
    using Seconds = std::chrono::duration<double>;
    return Seconds(std::chrono::steady_clock::now() - TheClock().start).count();
}

void Time::AdvanceFrame(float unscaledDelta) {
    auto& c = TheClock();
    c.frameCount += 1;
    c.unscaledDelta = unscaledDelta;
    // With a scale of 0.5, a 0.02 s frame adds 0.01 to time and 0.02 to unscaledTime.
    c.delta = unscaledDelta * c.timeScale;
    c.time += c.delta;
    c.unscaledTime += unscaledDelta;
}

// Also restores the default scale and fixed step, and takes a new real-time start.
void Time::Reset() { TheClock() = Clock{}; }

}  // namespace engine
