// The frame loop drives streams, tasks and tweens, and components own routines and
// subscriptions.
#include "engine/async/Async.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Adds nothing to Component; the tests need it only as an owner for routines and subscriptions.
class Owner : public Component {};

// The loop has no exit of its own and the body never reads the token, so it is at the co_await
// that a cancelled routine has to stop. The counter behind ticks must outlive the last resume.
Task<> CountFrames(CancellationToken token, int* ticks) {
    while (true) {
        co_await Wait::NextFrame();
        ++*ticks;
    }
}

Task<> AfterSeconds(double seconds, bool* done) {
    co_await Wait::Seconds(seconds);
    *done = true;
}

TEST(ModulesTest, RoutineOwnedByAComponentStopsWhenItsObjectIsDeactivated) {
    Engine engine;
    GameObject* o = GameObject::Create("A");
    auto* owner = o->AddComponent<Owner>();
    int ticks = 0;
    CountFrames(owner->RoutineToken(), &ticks).Forget();
    for (int i = 0; i < 3; ++i) {
        engine.Step(0.033f);
    }
    EXPECT_EQ(ticks, 3);
    // Switching off and on again within one frame still ends the routine, and activation does not
    // revive it, so the count stays at 3.
    o->SetActive(false);
    o->SetActive(true);
    for (int i = 0; i < 3; ++i) {
        engine.Step(0.033f);
    }
    EXPECT_EQ(ticks, 3);
    // A component that is off hands out a token that is already cancelled.
    o->SetActive(false);
    EXPECT_TRUE(owner->RoutineToken().IsCancellationRequested());
}

struct ScaleCase {
    const char* name;
    float timeScale;
    int framesOfATenth;  // frames of 0.1 s real time
    bool done;
};

class TimeScaleWaitTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScaleWaitTest, GameSecondsFollowTheTimeScale) {
    const auto& c = GetParam();
    Engine engine;
    Time::SetTimeScale(c.timeScale);
    bool done = false;
    AfterSeconds(1.0, &done).Forget();
    for (int i = 0; i < c.framesOfATenth; ++i) {
        engine.Step(0.1f);
    }
    EXPECT_EQ(done, c.done);
    Time::SetTimeScale(1.0f);
}

// Game time is frames times 0.1 s times scale: 9 frames give 0.9 s and 11 give 1.1 s, while at
// half scale 19 give 0.95 s and 21 give 1.05 s. The counts avoid landing on exactly 1 s, where
// rounding in the sum could decide the result.
INSTANTIATE_TEST_SUITE_P(Cases, TimeScaleWaitTest,
                         ::testing::Values(ScaleCase{"fullBefore", 1.0f, 9, false},
                                           ScaleCase{"fullAfter", 1.0f, 11, true},
                                           ScaleCase{"halfBefore", 0.5f, 19, false},
                                           ScaleCase{"halfAfter", 0.5f, 21, true},
                                           ScaleCase{"paused", 0.0f, 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModulesTest, SubscriptionAddedToAComponentEndsWithIt) {
    Engine engine;
    GameObject* o = GameObject::Create("A");
    auto* owner = o->AddComponent<Owner>();
    int updates = 0;
    Rx::EveryUpdate().Subscribe([&](const std::int64_t&) { ++updates; }).AddTo(*owner);
    engine.Step(0.0f);
    engine.Step(0.0f);
    // Destruction waits for the end of the frame, so the third step still counts and the fourth
    // does not: 2 + 1 = 3.
    o->Destroy();
    engine.Step(0.0f);  // still alive during this frame's updates
    engine.Step(0.0f);
    EXPECT_EQ(updates, 3);
}

TEST(ModulesTest, TweensAdvanceWithTheFrame) {
    Engine engine;
    float value = 0.0f;
    // Linear from 0 to 10 over 1 s: the first 0.5 s reach 5, the paused step adds nothing, and the
    // last 0.5 s reach 10.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        ->SetEase(Ease::Linear);
    engine.Step(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Time::SetTimeScale(0.0f);
    engine.Step(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Time::SetTimeScale(1.0f);
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

}  // namespace
}  // namespace engine
