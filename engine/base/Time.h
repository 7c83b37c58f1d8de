#pragma once

namespace engine {

// The game clock. The frame loop advances it once per frame; the modules below the loop (streams,
// tasks, tweens) read it. Game time is scaled by `TimeScale`; unscaled and real time are not.
class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    static int FrameCount();
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled game seconds since the clock was reset.
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    // Wall-clock seconds since the clock was reset.
    static double RealTimeSinceStart();

    // Called by the frame loop, and by tests of the modules below it: starts the next frame,
    // `unscaledDelta` seconds after the previous one.
    static void AdvanceFrame(float unscaledDelta);
    static void Reset();
};

}  // namespace engine
