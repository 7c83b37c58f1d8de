/*
 * Tests the free helpers of CommonExtensions, GameUtility and QuaternionUtil. The first test is
 * pure computation and needs no engine; the others use the fixture's engine and count frames to
 * see when delayed work runs. Most timing checks come in pairs, one just before the moment and one
 * after it, at 30 frames per second. The path tests add a navigation mesh, on which an agent plans
 * its way between frames.
 */
#include "game/core/CommonExtensions.h"
#include "game/core/GameUtility.h"
#include "game/core/QuaternionUtil.h"

#include "CoreFixture.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavScene.h"
#include "engine/nav/NavShapes.h"
#include "engine/tween/Tweens.h"

#include <set>
#include <stdexcept>

namespace game {
namespace {

using engine::GameObject;

// Adds nothing to Component; it only gives the delays and waits an owner whose object can be
// deactivated.
class Probe : public engine::Component {};

class ExtensionsTest : public CoreFixture {
protected:
    Probe* MakeProbe(const char* name = "Probe") {
        return GameObject::Create(name)->AddComponent<Probe>();
    }
};

TEST(CommonExtensionsTest, ProductsAndSlices) {
    EXPECT_FLOAT_EQ(CommonExtensions::Product({1.0f, 0.5f}), 0.5f);
    // An empty list gives 0, not the 1 usual for an empty product.
    EXPECT_FLOAT_EQ(CommonExtensions::Product({}), 0.0f);
    EXPECT_FLOAT_EQ(CommonExtensions::Product({2.0f, 3.0f}), 6.0f);

    const std::vector<int> v = {0, 1, 2, 3, 4};
    struct Case {
        int start, end;
        std::vector<int> expected;
    };
    // Negative positions count from the end, and the end is exclusive. With five elements, -2
    // becomes 3 and gives {3, 4}; an end of -1 becomes 4 and gives the first four. A start at or
    // past the end gives an empty result instead of an error.
    for (const auto& c : std::vector<Case>{{1, 3, {1, 2}},
                                           {-2, 5, {3, 4}},
                                           {0, -1, {0, 1, 2, 3}},
                                           {3, 3, {}},
                                           {4, 2, {}},
                                           {5, 5, {}}}) {
        EXPECT_EQ(CommonExtensions::Slice(v, c.start, c.end), c.expected)
            << c.start << ":" << c.end;
    }
    EXPECT_EQ(CommonExtensions::SliceFrom(v, -1), std::vector<int>{4});
    EXPECT_TRUE(CommonExtensions::SliceFrom(v, 5).empty());
    // A start equal to the size is still valid and empty; one further throws. In the next line -7
    // + 5 = -2 is still negative, so it throws as well.
    EXPECT_THROW(CommonExtensions::SliceFrom(v, 6), std::out_of_range);
    EXPECT_THROW(CommonExtensions::Slice(v, -7, 2), std::out_of_range);

    EXPECT_THROW(CommonExtensions::RandomElement(std::vector<int>{}), std::out_of_range);
    std::set<int> seen;
    // With 200 even draws from five values, the chance of missing one is negligible, so the size
    // check below is stable although the draws are random.
    for (int i = 0; i < 200; ++i) {
        seen.insert(CommonExtensions::RandomElement(v));
    }
    EXPECT_EQ(seen.size(), v.size());
    EXPECT_THROW(CommonExtensions::MinBy(std::vector<int>{}, [](int x) { return x; }),
                 std::out_of_range);
    // The keys 1 and 3 both occur twice, so the letters tell which one was taken: on a tie the
    // earlier element wins, for MinBy and MaxBy alike.
    const std::vector<std::pair<int, char>> keyed = {
        {2, 'a'}, {1, 'b'}, {3, 'c'}, {1, 'd'}, {3, 'e'}};
    EXPECT_EQ(CommonExtensions::MinBy(keyed, [](auto& p) { return p.first; }).second, 'b');
    EXPECT_EQ(CommonExtensions::MaxBy(keyed, [](auto& p) { return p.first; }).second, 'c');
}

TEST_F(ExtensionsTest, DelayBelongsToItsComponent) {
    // The delays on the live probe add different powers of ten, so the sum tells which ones ran.
    // The final 1001 is the first and the last.
    int ran = 0;
    Probe* inactive = MakeProbe("Inactive");
    inactive->GetGameObject().SetActive(false);
    // An inactive or null owner gets no handle, and nothing is scheduled: neither increment shows
    // up in the counts below.
    EXPECT_FALSE(CommonExtensions::Delay(inactive, 0.0f, [&] { ++ran; }));
    EXPECT_FALSE(CommonExtensions::Delay(nullptr, 0.0f, [&] { ++ran; }));

    Probe* probe = MakeProbe();
    ASSERT_TRUE(CommonExtensions::Delay(probe, 0.0f, [&] { ++ran; }));
    EXPECT_EQ(ran, 0);  // not within the call
    Frames(1);
    EXPECT_EQ(ran, 1);

    // Deactivated before the time is up: never runs, also after reactivation.
    CommonExtensions::Delay(probe, 0.5f, [&] { ran += 10; });
    // Five frames are about 0.17 s of the 0.5 s. The 30 frames after reactivation last a full
    // second, so a delay that had merely been paused would run.
    Frames(5);
    probe->GetGameObject().SetActive(false);
    probe->GetGameObject().SetActive(true);
    Frames(30);
    EXPECT_EQ(ran, 1);

    // Stopped through its handle.
    auto handle = CommonExtensions::Delay(probe, 0.1f, [&] { ran += 100; });
    handle->Dispose();
    Frames(10);
    EXPECT_EQ(ran, 1);

    // Game time: at half speed 0.5 s takes about a second.
    engine::Time::SetTimeScale(0.5f);
    CommonExtensions::Delay(probe, 0.5f, [&] { ran += 1000; });
    // 25 frames at half speed are about 0.42 s of game time, still short of 0.5 s. Ten more make
    // it about 0.58 s.
    Frames(25);
    EXPECT_EQ(ran, 1);
    Frames(10);
    EXPECT_EQ(ran, 1001);
    // The time scale is static state, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ExtensionsTest, WaitWhileThenRunsWithinTheCallWhenTheConditionIsAlreadyFalse) {
    Probe* probe = MakeProbe();
    int ran = 0;
    CommonExtensions::WaitWhileThen(
        probe, [] { return false; }, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    bool hold = true;
    CommonExtensions::WaitWhileThen(
        probe, [&] { return hold; }, [&] { ++ran; });
    // The condition is looked at again as frames pass; once it turns false, one frame is enough
    // for the action to run.
    Frames(3);
    EXPECT_EQ(ran, 1);
    hold = false;
    Frames(1);
    EXPECT_EQ(ran, 2);
}

TEST_F(ExtensionsTest, ShakeEveryOtherFrameEndsExactlyWhereItStarted) {
    GameObject* target = GameObject::Create("Target");
    const glm::vec3 start(1, 2, 3);
    target->GetTransform().SetLocalPosition(start);
    Frames(1);
    CommonExtensions::Forget(GameUtility::Shake(target->GetTransform(), 0.5f, 0.3f, 1));
    int moves = 0;
    int frames = 0;
    glm::vec3 last = target->GetTransform().LocalPosition();
    // Being back at the exact start position is the sign that the shake is over. This needs Shake
    // to move the target within its call, or the loop would end at zero frames. The limit of 100
    // stops a shake that never returns.
    while (target->GetTransform().LocalPosition() != start && frames < 100) {
        Frames(1);
        ++frames;
        const glm::vec3 now = target->GetTransform().LocalPosition();
        // The offset stays within the strength of 0.3, with a little room for rounding, and z is
        // not touched.
        EXPECT_LE(glm::distance(now, start), 0.3f + 1e-5f);
        EXPECT_FLOAT_EQ(now.z, start.z);
        if (now != last) {
            ++moves;
        }
        last = now;
    }
    // 0.5 s at 30 fps is 15 frames; every second one moves the target.
    EXPECT_NEAR(frames, 16, 1);
    EXPECT_NEAR(moves, 8, 1);
    EXPECT_EQ(target->GetTransform().LocalPosition(), start);
}

TEST_F(ExtensionsTest, ShakeStopsWhenItsObjectIsDeactivated) {
    GameObject* target = GameObject::Create("Target");
    CommonExtensions::Forget(GameUtility::Shake(target->GetTransform(), 10.0f));
    Frames(3);
    // The shake would last 10 s, so only the deactivation can end it this early. The target must
    // be back at its starting place, the origin, not left at the last offset.
    target->SetActive(false);
    Frames(2);
    EXPECT_EQ(target->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(ExtensionsTest, WaitFramesCountsFromItsCreation) {
    // Starting from a known frame number makes the resume frame exact.
    while (engine::Time::FrameCount() < 100) {
        Frames(1);
    }
    ASSERT_EQ(engine::Time::FrameCount(), 100);
    int resumedAt = -1;
    // The captures live in the lambda object, not in the coroutine, so the lambda needs a name and
    // must outlive the task.
    auto routine = [&]() -> engine::Task<> {
        co_await GameUtility::WaitFrames(10);
        resumedAt = engine::Time::FrameCount();
        co_await GameUtility::WaitFrames(0);
        resumedAt += 1000;
    };
    auto task = routine();
    Frames(12);
    // Created at frame 100, the wait ends at 110. The wait of zero frames then also completes, and
    // 1000 is added.
    EXPECT_EQ(resumedAt, 1110);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(ExtensionsTest, TasksStreamsAndTweens) {
    auto faulty = []() -> engine::Task<> {
        co_await engine::Wait::NextFrame();
        throw std::runtime_error("lost connection");
    };
    // Nobody awaits a forgotten task, so its exception must end up in the log instead of being
    // lost.
    CommonExtensions::Forget(faulty());
    Frames(2);
    EXPECT_TRUE(log.Contains("lost connection"));

    engine::Subject<int> subject;
    std::exception_ptr seen;
    auto hooked = CommonExtensions::HookError<int>(subject.AsObservable(),
                                                   [&](std::exception_ptr e) { seen = e; });
    // Subscribed without an error handler, so the error comes out of OnError. The hook sees it on
    // the way but does not swallow it.
    auto subscription = hooked.Subscribe([](const int&) {});
    EXPECT_THROW(subject.OnError(std::make_exception_ptr(std::logic_error("bad"))),
                 std::logic_error);
    EXPECT_TRUE(seen);
    subscription.Dispose();

    float value = 0.0f;
    auto tween = engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.2f);
    auto done = CommonExtensions::GetAwaiter(tween);
    // Four frames are about 0.13 s of the tween's 0.2 s; eight are about 0.27 s.
    Frames(4);
    EXPECT_FALSE(done.IsCompleted());
    Frames(4);
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_TRUE(done.GetResult());
}

TEST_F(ExtensionsTest, ResetUnderAndQuaternionBlends) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({5, 0, 0});
    GameObject* child = GameObject::Create("Child");
    child->GetTransform().SetLocalPosition({1, 2, 3});
    child->GetTransform().SetLocalScale({2, 2, 2});
    child->GetTransform().SetLocalEulerAngles({0, 90, 0});
    CommonExtensions::ResetUnder(child->GetTransform(), nullptr);
    EXPECT_EQ(child->GetTransform().Parent(), nullptr);
    EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(child->GetTransform().LocalScale(), glm::vec3(1.0f));
    CommonExtensions::ResetUnder(child->GetTransform(), &parent->GetTransform());
    EXPECT_EQ(child->GetTransform().Parent(), &parent->GetTransform());
    // The world position equals the parent's, so the child's local offset is zero.
    EXPECT_EQ(child->GetTransform().Position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(CommonExtensions::WithoutY({1, 2, 3}), glm::vec3(1, 0, 3));

    const glm::quat a(1, 0, 0, 0);
    const glm::quat b(-1, 0, 0, 0);  // the same rotation, the other sign
    // The plain midpoint of two opposite signs is all zeros, and Lerp returns it as it is. With
    // the last argument true, the first operand is negated to match the second, so the result
    // carries b's sign.
    EXPECT_EQ(QuaternionUtil::Lerp(a, b, 0.5f, false), glm::quat(0, 0, 0, 0));
    EXPECT_EQ(QuaternionUtil::Lerp(a, b, 0.5f, true), glm::quat(-1, 0, 0, 0));
    const glm::quat yaw = engine::QuaternionFromEuler({0, 90, 0});
    const glm::quat half = QuaternionUtil::Slerp(a, yaw, 0.5f, true);
    EXPECT_NEAR(engine::EulerFromQuaternion(half).y, 45.0f, 1e-3f);
}

class PathTest : public ExtensionsTest {
protected:
    // The base constructors have run by now, so the engine exists, and the mesh is built before a
    // test creates an agent.
    PathTest() { engine::NavScene::Current().Build(engine::MakeDiscInSquareGeometry()); }
    engine::NavMeshAgent* MakeAgent() {
        GameObject* o = GameObject::Create("Agent");
        return o->AddComponent<engine::NavMeshAgent>();
    }
};

TEST_F(PathTest, StopOnPathChangeStopsAtTheNextPathWithinItsTime) {
    engine::NavMeshAgent* agent = MakeAgent();
    Frames(1);
    // The watch begins before the destination is set, so the path planned for it counts as the
    // change.
    CommonExtensions::StopOnPathChange(*agent);
    ASSERT_TRUE(agent->SetDestination({2, 0, 0}));
    Frames(1);  // the crowd plans the path after this frame's update
    EXPECT_FALSE(agent->IsStopped());
    Frames(1);
    EXPECT_TRUE(agent->IsStopped());

    // After the watch is over a new path is left alone.
    Frames(70);
    // The 70 frames, about 2.3 s, outlast the watch. The agent is released by hand, so being
    // stopped afterwards could only come from a watch still running.
    agent->SetStopped(false);
    ASSERT_TRUE(agent->SetDestination({-2, 0, 0}));
    Frames(3);
    EXPECT_FALSE(agent->IsStopped());

    // A condition that no longer holds ends the watch before anything is stopped.
    CommonExtensions::StopOnPathChange(*agent, [] { return false; });
    ASSERT_TRUE(agent->SetDestination({0, 0, 2}));
    Frames(3);
    EXPECT_FALSE(agent->IsStopped());
}

TEST_F(PathTest, PathLengthIsZeroWhenThereIsNoPath) {
    engine::NavMeshAgent* agent = MakeAgent();
    Frames(1);
    // The agent stands at the origin, so the straight way is 3 long; the tolerance allows for the
    // mesh. The second target, 500 away, is out of reach and gives exactly 0.
    EXPECT_NEAR(CommonExtensions::PathLength(*agent, {3, 0, 0}), 3.0f, 0.2f);
    EXPECT_EQ(CommonExtensions::PathLength(*agent, {500, 0, 0}), 0.0f);
}

}  // namespace
}  // namespace game
