#pragma once

#include "engine/data/Log.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace engine::testing {

// Resets the module around each test and steps it with fixed frames.
class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Tweens::Reset();
        Debug::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Tweens::Reset();
        Debug::SetConsoleEnabled(true);
    }

    // `frames` frames of `dt` seconds, scaled and unscaled alike.
    static void Run(float seconds, float dt = 0.01f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            Tweens::Update(dt, dt);
    }
};

}  // namespace engine::testing
