/*
 * Drives Engine::Step by hand and checks the order of the phases, the number of fixed steps and
 * the handling of hooks. A Recorder component and the hooks write to one log, which shows how the
 * two interleave. The parameterised test feeds scaled frame times and counts the resulting
 * FixedUpdate calls. Time scale is static state, so a test that changes it has to put it back.
 */
#include "Recorder.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

using testing::AddRecorder;
using Log = std::vector<std::string>;

TEST(FrameLoopTest, PhasesRunInTheDocumentedOrder) {
    Log log;  // outlives the engine, whose teardown still records
    Engine engine;
    GameObject* o = GameObject::Create("A");
    AddRecorder(*o, "c", log);
    // Registered out of phase order on purpose: the log can then match only if the phase, not the
    // order of registration, decides when a hook runs.
    for (auto [phase, name] : {std::pair{FramePhase::Render, "render"},
                               std::pair{FramePhase::Input, "input"},
                               std::pair{FramePhase::AfterLateUpdate, "afterLate"},
                               std::pair{FramePhase::FixedStep, "physics"},
                               std::pair{FramePhase::AfterUpdate, "afterUpdate"}}) {
        engine.AddHook(phase, [&log, name = std::string(name)] { log.push_back(name); });
    }
    // Gets the component's Start out of the way, so the log after the clear holds one ordinary
    // frame.
    engine.Step(0.0f);
    log.clear();
    // Work posted between frames runs in the next Step, after input and before the first fixed
    // step.
    MainThreadQueue::Post([&] { log.push_back("queue"); });
    engine.Step(0.02f);
    EXPECT_EQ(log, (Log{"input", "queue", "c.FixedUpdate", "physics", "c.Update", "afterUpdate",
                        "c.LateUpdate", "afterLate", "render"}));
}

struct FixedCase {
    const char* name;
    float timeScale;
    int frames;
    float delta;
    int expectedFixedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, AccumulatesScaledTime) {
    const auto& c = GetParam();
    Log log;  // outlives the engine, whose teardown still records
    Engine engine;
    AddRecorder(*GameObject::Create("A"), "c", log);
    Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) {
        engine.Step(c.delta);
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.FixedUpdate"), c.expectedFixedSteps);
    // Update runs once per frame whatever the scale, so the paused case still expects 30.
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.Update"), c.frames);
    EXPECT_EQ(Time::FrameCount(), c.frames);
    Time::SetTimeScale(1.0f);
}

// A fixed step is 0.02 s. Thirty frames of 1/30 s make 1 s, so 50 steps, or 25 at half scale. The
// stall of 5 s is cut to about 0.333 s, which holds 16 whole steps of 0.02 s, or 0.32 s; the
// remainder is too short for another.
INSTANTIATE_TEST_SUITE_P(Cases, FixedStepTest,
                         ::testing::Values(FixedCase{"normal", 1.0f, 30, 1.0f / 30.0f, 50},
                                           FixedCase{"half", 0.5f, 30, 1.0f / 30.0f, 25},
                                           FixedCase{"paused", 0.0f, 30, 1.0f / 30.0f, 0},
                                           // A stall counts as a third of a second at most.
                                           FixedCase{"stall", 1.0f, 1, 5.0f, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameLoopTest, RemovedHookStopsRunning) {
    Engine engine;
    int runs = 0;
    const int id = engine.AddHook(FramePhase::AfterUpdate, [&] { ++runs; });
    engine.Step(0.0f);
    engine.RemoveHook(id);
    engine.Step(0.0f);
    EXPECT_EQ(runs, 1);
}

TEST(FrameLoopTest, OnlyOneEngineAtATime) {
    Engine engine;
    EXPECT_THROW(Engine second, std::logic_error);
    // The refused second engine must not displace the first as the current one.
    EXPECT_EQ(&Engine::Current(), &engine);
}

}  // namespace
}  // namespace engine
