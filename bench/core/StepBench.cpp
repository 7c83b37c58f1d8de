// The cost of the frame loop itself: one Step over 10,000 active components whose Update does
// nothing, beside a bare loop of virtual Update calls over the same components.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kComponents = 10000;

class Empty : public engine::Component {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

struct World {
    engine::Engine engine;
    std::vector<engine::Component*> components;

    World() {
        for (int i = 0; i < kComponents; ++i) {
            components.push_back(engine::GameObject::Create("o")->AddComponent<Empty>());
        }
        engine.Step(0.0f);  // runs every Start once
    }
};

void BM_Step(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        // No fixed step falls in a zero-length frame, so this is update and late update.
        world.engine.Step(0.0f);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_Step);

void BM_StepWithFixedStep(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        world.engine.Step(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_StepWithFixedStep);

void BM_BareVirtualLoop(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        for (engine::Component* c : world.components) {
            c->Update();
        }
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_BareVirtualLoop);

}  // namespace

BENCHMARK_MAIN();
