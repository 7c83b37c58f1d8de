// One frame of the battle scene with sixteen CPU characters: physics steps, navigation,
// animators, behaviour trees and the characters' own streams, at the game's 30 frames per
// second.
#include "game/battle/match/LocalUnitRegistry.h"
#include "game/core/Game.h"
#include "game/title/TitleComponents.h"

#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BattleFrameSixteenCpus(benchmark::State& state) {
    // Every type the scene names, the screen and the pools included.
    game::RegisterTitleComponents();
    game::Game::isOnline = false;
    engine::Engine engine;
    if (!engine.LoadSceneNow("Battle2")) {
        state.SkipWithError("no Battle2 scene");
        return;
    }
    // Past the start: everyone activated and on the move.
    for (int i = 0; i < 90; ++i) {
        engine.Step(1.0f / 30.0f);
    }
    for (auto _ : state) {
        engine.Step(1.0f / 30.0f);
    }
    const auto* registry = engine.FindFirstObjectOfType<game::LocalUnitRegistry>();
    state.counters["characters"] = registry ? static_cast<double>(registry->Units().size()) : 0;
}
BENCHMARK(BM_BattleFrameSixteenCpus)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
