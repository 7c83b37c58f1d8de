/*
 * Checks that the time scale changes game time but not unscaled time, and that Reset restores the
 * defaults.
 */
#include "engine/base/Time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TimeTest, ScaleAppliesToGameTimeOnly) {
    Time::Reset();
    Time::SetTimeScale(0.5f);
    Time::AdvanceFrame(0.1f);
    Time::AdvanceFrame(0.1f);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.1, 1e-6);
    EXPECT_NEAR(Time::UnscaledTimeSinceStart(), 0.2, 1e-6);
    // A negative scale becomes 0, so game time can stop but not run backwards.
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::Reset();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

}  // namespace
}  // namespace engine
