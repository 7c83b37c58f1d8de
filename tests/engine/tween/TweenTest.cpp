/*
 * Steps tweens by hand with fixed frames and checks the values they write, the callbacks they
 * raise and how many stay active. Most getters and setters capture test locals by reference, so a
 * tween acts on plain variables that the test reads back after Run or Update. The tweens live in
 * module-wide state, which the fixture resets around each test so that exact active counts hold.
 * Values in mid-flight are compared with a tolerance, because frame times add up with rounding.
 */
#include "engine/tween/Tweens.h"

#include "TweenFixture.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using TweenTest = testing::TweenFixture;

TEST_F(TweenTest, FloatTweenFollowsItsEaseAndEndsExactly) {
    float x = 2.0f;
    auto t = Tweens::To([&] { return x; }, [&](const float& v) { x = v; }, 6.0f, 1.0f);
    t->SetEase(Ease::OutCubic);
    Run(0.5f);
    EXPECT_NEAR(x, 2.0f + 4.0f * Evaluate(Ease::OutCubic, 0.5f), 1e-4f);
    // The extra 0.1 s past the duration absorbs rounding in the summed frame times. The exact
    // comparison then demands the end value itself, not one close to it.
    Run(0.6f);
    EXPECT_EQ(x, 6.0f);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float x = 0.0f;
    auto t = Tweens::To([&] { return x; }, [&](const float& v) { x = v; }, 10.0f, 1.0f);
    t->SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.3f);
    EXPECT_EQ(x, 0.0f);
    x = 5.0f;  // moved by someone else during the delay
    // The last 0.2 s of delay pass first, leaving 0.5 s of a 1 s tween: from 5 to 10 that is 7.5.
    // A start value read at creation would give 5.
    Run(0.2f + 0.5f);
    EXPECT_NEAR(x, 7.5f, 1e-3f);
}

TEST_F(TweenTest, RelativeAndFromForms) {
    glm::vec3 a(1, 2, 3), b(1, 2, 3);
    // SetRelative adds the end value to the start, so a heads for (1, 2, 3) + (0, 10, 0).
    Tweens::To([&] { return a; }, [&](const glm::vec3& v) { a = v; }, glm::vec3(0, 10, 0), 1.0f)
        ->SetRelative();
    auto from =
        Tweens::To([&] { return b; }, [&](const glm::vec3& v) { b = v; }, glm::vec3(0, 0, 0), 1.0f);
    from->From().SetEase(Ease::Linear);
    Run(0.01f);
    EXPECT_NEAR(b.x, 0.01f, 1e-4f);  // starts at the given value
    Run(1.0f);
    EXPECT_EQ(a, glm::vec3(1, 12, 3));
    EXPECT_EQ(b, glm::vec3(1, 2, 3));  // ends at the value found at the start
}

TEST_F(TweenTest, ColourAndQuaternionTweens) {
    glm::vec4 colour(1, 1, 1, 1);
    glm::quat q(1, 0, 0, 0);
    const glm::quat end = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Tweens::To([&] { return colour; }, [&](const glm::vec4& v) { colour = v; },
               glm::vec4(1, 1, 1, 0), 1.0f)
        ->SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](const glm::quat& v) { q = v; }, end, 1.0f)
        ->SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(colour.w, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-2f);
    Run(0.6f);
    EXPECT_EQ(colour, glm::vec4(1, 1, 1, 0));
    EXPECT_NEAR(glm::dot(q, end), 1.0f, 1e-5f);
}

TEST_F(TweenTest, ValueTweenDrivesACallback) {
    std::vector<float> seen;
    Tweens::Value(0.0f, 1.0f, 0.75f, [&](float v) { seen.push_back(v); })->SetEase(Ease::Linear);
    // Three frames give 1/3, 2/3 and 1. The start value gets no call of its own, which would make
    // four entries with 0 first.
    Run(0.75f, 0.25f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
    float r = 0.0f, y = 0.0f;
    auto restart = Tweens::To([&] { return r; }, [&](const float& v) { r = v; }, 1.0f, 1.0f);
    restart->SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    auto yoyo = Tweens::To([&] { return y; }, [&](const float& v) { y = v; }, 1.0f, 1.0f);
    yoyo->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // Both are 0.25 s into their second loop: Restart has jumped back to 0 and climbed again, Yoyo
    // is coming down from 1.
    Run(1.25f);
    EXPECT_NEAR(r, 0.25f, 1e-3f);
    EXPECT_NEAR(y, 0.75f, 1e-3f);
    EXPECT_EQ(restart->CompletedLoops(), 1);
    Run(1.0f);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(y, 0.0f);  // there and back
    EXPECT_TRUE(restart->IsComplete());
    EXPECT_TRUE(yoyo->IsComplete());
}

TEST_F(TweenTest, InfiniteYoyoNeverCompletes) {
    float a = 0.0f;
    int completions = 0;
    auto t = Tweens::To([&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 0.6f);
    t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Run(6.3f);  // ten and a half legs
    EXPECT_TRUE(t->IsActive());
    EXPECT_EQ(completions, 0);
    // 6.3 / 0.6 = 10.5, so the eleventh leg is half done. The wider tolerance leaves room for
    // rounding over 630 frames.
    EXPECT_NEAR(a, 0.5f, 1e-2f);
    t->Kill();
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    struct Case {
        bool complete;
        float value;
        int completions;
    };
    // 25 frames take x to 0.25. A plain kill leaves it there, while a completing kill writes the
    // end value and runs OnComplete once. OnKill runs once either way.
    for (const Case c : {Case{false, 0.25f, 0}, Case{true, 1.0f, 1}}) {
        float x = 0.0f;
        int completions = 0, kills = 0;
        auto t = Tweens::To([&] { return x; }, [&](const float& v) { x = v; }, 1.0f, 1.0f);
        t->SetEase(Ease::Linear).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
        Run(0.25f);
        t->Kill(c.complete);
        Run(0.5f);
        EXPECT_NEAR(x, c.value, 1e-4f) << c.complete;
        EXPECT_EQ(completions, c.completions) << c.complete;
        EXPECT_EQ(kills, 1) << c.complete;
        EXPECT_EQ(t->IsComplete(), c.complete);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(TweenTest, TweenOfADeadTargetIsKilledWithoutTouchingIt) {
    auto target = std::make_shared<float>(0.0f);
    std::weak_ptr<float> weak = target;
    int setterCalls = 0, callbacks = 0;
    // The lambdas hold weak pointers, so they don't keep the target alive, and they dereference
    // lock() directly. The link therefore has to be tested before the getter or setter runs.
    auto t = Tweens::To([weak] { return *weak.lock(); },
                        [weak, &setterCalls](const float& v) {
                            ++setterCalls;
                            *weak.lock() = v;
                        },
                        1.0f, 1.0f);
    t->SetLink(weak).OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
    // OnKill counts too, so the unchanged total below shows that a tween dropped for a dead link
    // doesn't even announce its kill.
    t->OnKill([&] { ++callbacks; });
    Run(0.1f);
    const int before = setterCalls;
    const int callbacksBefore = callbacks;
    EXPECT_GT(before, 0);
    target.reset();
    Run(0.1f);
    EXPECT_EQ(setterCalls, before);
    EXPECT_EQ(callbacks, callbacksBefore);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(t->IsComplete());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, TargetDestroyedByItsOwnCallbackIsNotTouchedAgain) {
    bool alive = true;
    int afterDeath = 0;
    auto t = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) {
        if (!alive)
            ++afterDeath;
    });
    // OnStart fires in the first frame, ahead of the value callback, and breaks the link. The link
    // has to be asked again after it, or that same frame would still deliver a value and raise
    // afterDeath.
    t->SetLink([&] { return alive; }).OnStart([&] { alive = false; });
    Run(0.5f);
    EXPECT_EQ(afterDeath, 0);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, CallbacksRunInOrderAndCanBeRemoved) {
    std::vector<std::string> log;
    // A null setter is accepted; the tween then only keeps time and raises callbacks.
    auto t = Tweens::Value(0.0f, 1.0f, 0.5f, nullptr);
    t->OnStart([&] { log.push_back("start"); }).OnUpdate([&] { log.push_back("update"); });
    const auto removed = t->AddOnComplete([&] { log.push_back("removed"); });
    // A one-shot completion that removes itself while it runs, as an awaiter does.
    Tween::CallbackId self = 0;
    // self is captured by reference because the id exists only once AddOnComplete has returned.
    self = t->AddOnComplete([&] {
        log.push_back("complete");
        EXPECT_TRUE(t->RemoveCallback(self));
    });
    EXPECT_TRUE(t->RemoveCallback(removed));
    EXPECT_FALSE(t->RemoveCallback(removed));
    // The 0.5 s tween ends in the second of three frames, hence two updates, then the completion,
    // and nothing from the third.
    Run(0.75f, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "complete"}));
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersGoOn) {
    LogCapture capture;
    float x = 0.0f;
    Tweens::Value(0.0f, 1.0f, 0.1f, nullptr)->OnStart([] { throw std::runtime_error("boom"); });
    Tweens::Value(0.0f, 1.0f, 0.1f, [&](float v) { x = v; });
    Run(0.2f);
    EXPECT_TRUE(capture.Contains("Tween callback failed: boom"));
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameMovesFromTheNextUpdate) {
    float x = 0.0f;
    Tweens::Value(0.0f, 1.0f, 0.01f, nullptr)->OnComplete([&] {
        Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; })->SetEase(Ease::Linear);
    });
    Tweens::Update(0.01f, 0.01f);
    // The new tween counts as active but hasn't been stepped. Had it shared the frame that made
    // it, x would be 0.01 here and 0.26 after the next update.
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    Tweens::Update(0.25f, 0.25f);
    EXPECT_NEAR(x, 0.25f, 1e-5f);
}

TEST_F(TweenTest, GlobalAndOwnTimeScales) {
    float game = 0.0f, own = 0.0f, unscaled = 0.0f;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { game = v; })->SetEase(Ease::Linear);
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { own = v; })
        ->SetTimeScale(2.0f)
        .SetEase(Ease::Linear);
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; })
        ->SetIgnoreTimeScale()
        .SetEase(Ease::Linear);
    // This scale multiplies unscaled tweens too: SetIgnoreTimeScale only makes a tween use the
    // second argument of Update instead of the first.
    Tweens::SetTimeScale(0.5f);
    // The game runs at half speed: 0.1 s of real time is 0.05 s of game time.
    for (int i = 0; i < 4; ++i)
        Tweens::Update(0.05f, 0.1f);
    EXPECT_NEAR(game, 0.1f, 1e-4f);      // 0.2 game s x 0.5
    EXPECT_NEAR(own, 0.2f, 1e-4f);       // 0.2 game s x 0.5 x 2
    EXPECT_NEAR(unscaled, 0.2f, 1e-4f);  // 0.4 real s x 0.5
    Tweens::SetTimeScale(0.0f);
    Tweens::Update(0.05f, 0.1f);
    EXPECT_NEAR(game, 0.1f, 1e-4f);
    Tweens::Init();
    EXPECT_EQ(Tweens::TimeScale(), 1.0f);
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
    int a = 0, b = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, nullptr)->SetTarget(&a).OnComplete([&] { ++a; });
    Tweens::Value(0.0f, 1.0f, 1.0f, nullptr)->SetTarget(&a);
    Tweens::Value(0.0f, 1.0f, 1.0f, nullptr)->SetTarget(&b).OnComplete([&] { ++b; });
    // Both tweens tagged with &a are killed and counted, but only one has OnComplete, so a rises
    // by one.
    EXPECT_EQ(Tweens::Kill(&a, true), 2u);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    EXPECT_EQ(Tweens::KillAll(), 1u);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, CompleteOnAnInfiniteLoopEndsTheCurrentLoop) {
    float x = 0.0f;
    auto t = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; });
    t->SetLoops(-1, LoopType::Yoyo);
    Run(1.5f);  // on the way back
    // The second leg is running from 1 to 0, and Complete jumps to the end of that leg.
    t->Complete();
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive());
}

}  // namespace
}  // namespace engine
