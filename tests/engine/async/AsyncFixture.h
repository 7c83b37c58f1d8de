#pragma once

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "engine/base/Time.h"
#include "engine/rx/Rx.h"

namespace engine {

// Runs frames in the loop's order: fixed, update streams, task resumption, late streams,
// end of frame.
class AsyncFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        FrameStreams::Reset();
    }
    void TearDown() override {
        TaskScheduler::Reset();
        FrameStreams::Reset();
        Time::Reset();
    }
    static void Frame(float dt = 0.1f) {
        Time::AdvanceFrame(dt);
        FrameStreams::EmitFixedUpdate();
        FrameStreams::EmitUpdate();
        TaskScheduler::RunUpdate();
        FrameStreams::EmitLateUpdate();
        TaskScheduler::RunEndOfFrame();
    }
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            Frame(dt);
        }
    }
};

// Counts its own destruction, to show a frame's locals were freed.
struct Probe {
    int* destroyed;
    explicit Probe(int* counter) : destroyed(counter) {}
    Probe(const Probe&) = delete;
    ~Probe() { ++*destroyed; }
};

}  // namespace engine
