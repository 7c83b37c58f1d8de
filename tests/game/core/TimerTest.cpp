/*
 * Measures the timers by counting fixed frames, 30 to the second unless a test passes its own
 * step. Reactive timers are observed through subscriptions and run on a global time scale, which
 * the fixture puts back after each test. The component timers are checked on game objects instead,
 * by their active state or rotation.
 */
#include "game/core/ReactiveTimer.h"
#include "game/core/SmallBehaviours.h"

#include "CoreFixture.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"

#include <stdexcept>

namespace game {
namespace {

class TimerTest : public CoreFixture {
protected:
    // The time scale is static and outlives the test. Resetting it in the destructor works even
    // when an assertion has ended the test early.
    ~TimerTest() override { ReactiveTimer::TimeScale.SetValue(1.0f); }

    // The frames (at 30 fps) until the first emission, or -1 within `limit`.
    int FramesUntilFired(engine::Observable<engine::Unit> timer, int limit,
                         bool* completed = nullptr) {
        int fired = 0;
        // The callbacks write to locals of this function by reference, so both ways out dispose of
        // the subscription first.
        auto subscription = timer.Subscribe([&](const engine::Unit&) { ++fired; }, {},
                                            [&] {
                                                if (completed) {
                                                    *completed = true;
                                                }
                                            });
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (fired) {
                subscription.Dispose();
                return i;
            }
        }
        subscription.Dispose();
        return -1;
    }
};

TEST_F(TimerTest, RefusesDurationsOfZeroOrLess) {
    for (float d : {0.0f, -1.0f}) {
        try {
            ReactiveTimer::Create(d);
            // Reached only when Create did not throw.
            FAIL() << d;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Timer duration is smaller than 0.");
        }
    }
}

TEST_F(TimerTest, FiresOnceAfterItsDurationScaledByTheGlobalTimeScale) {
    struct Case {
        float timeScale;
        float duration;
        int expectedFrames;  // -1: never
    };
    // At full speed 1.5 s are 45 frames, plus one. At half speed 1 s takes 60 frames, plus one. At
    // scale 0 nothing may fire within 150 frames.
    for (const Case c : {Case{1.0f, 1.5f, 46}, Case{0.5f, 1.0f, 61}, Case{0.0f, 1.0f, -1}}) {
        ReactiveTimer::TimeScale.SetValue(c.timeScale);
        bool completed = false;
        const int frames = FramesUntilFired(ReactiveTimer::Create(c.duration), 150, &completed);
        if (c.expectedFrames < 0) {
            EXPECT_EQ(frames, -1);
        } else {
            EXPECT_NEAR(frames, c.expectedFrames, 1) << c.timeScale;
            EXPECT_TRUE(completed);
        }
    }
}

TEST_F(TimerTest, ALoopingTimerFiresAboutOncePerSecondUntilUnsubscribed) {
    auto timer = ReactiveTimer::Make(1.0f, true);
    int fired = 0;
    auto subscription = timer->AsObservable().Subscribe([&](const engine::Unit&) { ++fired; });
    // Firings fall near frames 30, 60 and 90, so 95 leaves some slack after the third and stays
    // well short of a fourth.
    Frames(95);
    EXPECT_EQ(fired, 3);
    subscription.Dispose();
    Frames(60);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->IsFinished);
}

TEST_F(TimerTest, DeactivateTimerCountsFromTheLatestActivation) {
    engine::GameObject* object = engine::GameObject::Create("Effect");
    object->SetActive(false);
    object->AddComponent<DeactivateTimer>()->time = 1.0f;
    object->SetActive(true);
    Frames(15);
    // Switching off and on has to restart the count: 40 frames after the first activation only 25
    // have passed since the second, and ten more exceed the 30 needed.
    object->SetActive(false);
    object->SetActive(true);
    Frames(25);  // 1.3 s after the first activation
    EXPECT_TRUE(object->ActiveSelf());
    Frames(10);
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(TimerTest, SpinnerTurnsAFixedStepPerFrame) {
    engine::GameObject* object = engine::GameObject::Create("Wheel");
    object->AddComponent<Spinner>()->rotateValue = {0, 10, 0};
    // Three steps of 10 degrees make 30 whatever the frame length. A speed per second would give
    // only 3 degrees in these 0.3 s.
    Frames(3, 0.1f);
    EXPECT_NEAR(object->GetTransform().EulerAngles().y, 30.0f, 1e-3f);
}

}  // namespace
}  // namespace game
