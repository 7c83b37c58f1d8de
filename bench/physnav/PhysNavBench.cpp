// One fixed step of a full match: 16 agents walking the ring stage, each carrying a trigger box
// that follows it, plus the navigation rebuild that placing an obstacle costs.

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavShapes.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <vector>

namespace {

constexpr int kCharacters = 16;

// Spreads the indices evenly over a circle at height 0: index 4 of 16 is a quarter turn, (0, 0,
// radius). Indices past 15 wrap round through the cosine and sine, so callers can add offsets
// freely.
glm::vec3 OnRing(int i, float radius) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kCharacters;
    return {radius * std::cos(a), 0.0f, radius * std::sin(a)};
}

void BM_FixedStep16Characters(benchmark::State& state) {
    engine::NavSurface surface;
    surface.Build(engine::MakeDiscInSquareGeometry());
    engine::NavCrowd crowd(surface);
    engine::PhysicsWorld physics;
    std::vector<engine::NavAgentId> agents;
    std::vector<engine::ColliderId> triggers;
    std::vector<int> legs(kCharacters, 0);
    long contacts = 0;
    for (int i = 0; i < kCharacters; ++i) {
        agents.push_back(crowd.CreateAgent(OnRing(i, 4.5f)));
        // Half the count further on lies straight across the ring: agent 0 heads for point 8.
        crowd.SetDestination(agents.back(), OnRing(i + kCharacters / 2, 4.5f));
        engine::ColliderDesc d;
        d.size = glm::vec3(0.8f, 1.6f, 0.8f);
        // Half the height, so that the box spans 0 to 1.6 above the agent's position.
        d.center = glm::vec3(0.0f, 0.8f, 0.0f);
        d.isTrigger = true;
        d.position = crowd.Position(agents.back());
        triggers.push_back(physics.CreateCollider(d));
        physics.SetTriggerCallbacks(
            triggers.back(), [&](engine::ColliderId, engine::ColliderId) { ++contacts; }, nullptr);
    }
    for (auto _ : state) {
        // Agents move first, the boxes then take the new poses, and physics steps last, so
        // contacts are found for this step's positions.
        crowd.Update(engine::kFixedPhysicsStep);
        for (int i = 0; i < kCharacters; ++i) {
            physics.SetPose(triggers[i], crowd.Position(agents[i]), crowd.Rotation(agents[i]));
            // Agent 0 goes on to points 5, 10, 15, then 20, which is point 4. As 5 and 16 share no
            // factor, it takes in all 16 points before one repeats.
            if (crowd.HasPath(agents[i]) && crowd.RemainingDistance(agents[i]) < 0.2f) {
                // Off to another point of the ring, so that the crowd keeps walking.
                crowd.SetDestination(agents[i], OnRing(i + 5 * ++legs[i], 4.5f));
            }
        }
        physics.Step();
    }
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FixedStep16Characters)->Unit(benchmark::kMicrosecond);

void BM_RebuildWithObstacle(benchmark::State& state) {
    engine::NavSurface surface;
    surface.Build(engine::MakeDiscInSquareGeometry());
    engine::NavObstacleDesc box;
    box.center = glm::vec3(2.0f, 0.5f, 1.0f);
    for (auto _ : state) {
        const engine::NavObstacleId id = surface.AddObstacle(box);
        // Removal stays out of the timing, and gives each pass a surface without the box again.
        state.PauseTiming();
        surface.RemoveObstacle(id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildWithObstacle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
