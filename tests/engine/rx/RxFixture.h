#pragma once

#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "engine/rx/Rx.h"

namespace engine {

// Runs frames the way the frame loop does: advance the clock, then the update and late
// signals.
class RxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        FrameStreams::Reset();
    }
    void TearDown() override {
        FrameStreams::Reset();
        Time::Reset();
    }
    static void Frame(float dt = 0.1f) {
        Time::AdvanceFrame(dt);
        FrameStreams::EmitFixedUpdate();
        FrameStreams::EmitUpdate();
        FrameStreams::EmitLateUpdate();
    }
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            Frame(dt);
        }
    }
};

}  // namespace engine
