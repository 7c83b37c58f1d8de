// Frames per second in the window, at three phone-shaped sizes. BattleFrame draws a generated
// battle-like scene: the ring, 16 characters of both models in four colours walking about, a
// particle effect, nameplate texts and a score label. Battle2Frame runs the game's own battle
// scene offline: 16 CPU characters and the own one, with the whole battle behind each frame.
// Run it under a display (xvfb-run -a) to measure the software rasteriser.
#include "game/core/Game.h"
#include "game/title/TitleComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/WindowHost.h"
#include "tests/engine/window/PrimitiveScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace engine;

// Opens a hidden window sized by the benchmark's two arguments. The environment defaults are set
// without overwriting, so values already exported win. Callers must test the result, which is null
// when no window could be opened.
std::unique_ptr<WindowHost> OpenWindow(const benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    WindowOptions options;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.hidden = true;
    return WindowHost::Open(options);
}

void BattleFrame(benchmark::State& state) {
    auto host = OpenWindow(state);
    if (!host) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    {
        // The inner block ends the engine's life before UiSystem::Reset() runs, while the host,
        // declared outside it, outlives the engine.
        Engine engine;
        host->Attach(engine);
        UiSystem::Install(engine);
        testing::AddStage();
        const glm::vec4 colours[4] = {{0.9f, 0.2f, 0.2f, 1},
                                      {0.2f, 0.4f, 0.95f, 1},
                                      {0.2f, 0.8f, 0.3f, 1},
                                      {0.95f, 0.85f, 0.2f, 1}};
        std::vector<GameObject*> characters;
        Canvas& canvas = UiObjects::CreateCanvas("Canvas", {1080.0f, 1920.0f});
        for (int i = 0; i < 16; ++i) {
            // Spreads the characters evenly on a circle of radius 3.5: i = 4 is a quarter turn and
            // lands at about (0, 0, 3.5).
            const float a = static_cast<float>(i) / 16.0f * 6.2831853f;
            const glm::vec3 at{std::cos(a) * 3.5f, 0.0f, std::sin(a) * 3.5f};
            // Model and colour both follow the index, so even characters take colours 0 and 2, and
            // odd ones 1 and 3.
            characters.push_back(i % 2 ? &testing::AddUsagi(at, colours[i % 4])
                                       : &testing::AddKaeru(at, colours[i % 4]));
            auto& plate =
                UiObjects::CreateElement("Plate", canvas.GetTransform(), {0, 0}, {0, 0}, {200, 50});
            auto* text = plate.GetGameObject().AddComponent<Text>();
            // The number runs from 1 to 15 and the last plate, i = 15, starts again at 1.
            text->text = std::to_string(i % 15 + 1) + " 横綱";
            text->fontSize = 36;
            text->alignment = TextAnchor::MiddleCenter;
        }
        auto& score = UiObjects::CreateElement("Score", canvas.GetTransform(), {0, 1}, {1, 1},
                                               {0, 120}, {0, -60});
        score.GetGameObject().AddComponent<Text>()->text = "<b>SCORE</b> 1234";
        auto* effect = GameObject::Create("Dust")->AddComponent<ParticleSystemComponent>();
        effect->loop = true;
        effect->rateOverTime = 40;
        testing::AddMainCamera();
        double t = 0;
        for (auto _ : state) {
            // Game time moves a fixed 1/30 s per frame however long the frame took to draw, so a
            // slow machine goes through the same poses as a fast one.
            t += 1.0 / 30.0;
            for (std::size_t i = 0; i < characters.size(); ++i) {
                // Adds a common turn of half a radian per game second to each starting angle,
                // which keeps the spacing. A full circle takes about 12.6 game seconds, or 377
                // frames.
                const float a =
                    static_cast<float>(i) / 16.0f * 6.2831853f + static_cast<float>(t) * 0.5f;
                characters[i]->GetTransform().SetPosition(
                    {std::cos(a) * 3.5f, 0.0f, std::sin(a) * 3.5f});
            }
            // Runs after the characters are placed, so the frame works with this iteration's
            // positions.
            engine.Step(1.0f / 30.0f);
        }
        // The rate flag divides the frame count by the measured time: 120 frames in 2 seconds give
        // 60.
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        // Detaching comes while the engine still exists; it is destroyed at the end of this block.
        host->Detach();
    }
    UiSystem::Reset();
}

void Battle2Frame(benchmark::State& state) {
    auto host = OpenWindow(state);
    if (!host) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    // The flag is static and shared with whatever runs later in the process, so it is put back at
    // the end. The return for a missing display comes before it is changed.
    const bool wasOnline = game::Game::isOnline;
    game::Game::isOnline = false;
    {
        Engine engine;
        host->Attach(engine);
        UiSystem::Install(engine);
        game::RegisterTitleComponents();
        // A failed load skips only the measuring; control still reaches the detach, the reset and
        // the restored flag below.
        if (!engine.LoadSceneNow("Battle2")) {
            state.SkipWithError("the Battle2 scene did not load");
        } else {
            // Past the start: everyone activated and on the move.
            for (int i = 0; i < 30; ++i) {
                // Thirty steps of 1/30 s make one game second, spent outside the timed loop and so
                // not part of the result.
                engine.Step(1.0f / 30.0f);
            }
            for (auto _ : state) {
                engine.Step(1.0f / 30.0f);
            }
            state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
        }
        host->Detach();
    }
    UiSystem::Reset();
    game::Game::isOnline = wasOnline;
}

// Phone-shaped window sizes, timed by the clock on the wall: the rasteriser's time counts.
void PortraitSizes(benchmark::internal::Benchmark* b) {
    // The first number is the width and the second the height, as OpenWindow reads them. The three
    // sizes share the 9:16 shape, so results differ by pixel count and not by proportions.
    b->Args({450, 800})
        ->Args({720, 1280})
        ->Args({1080, 1920})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
}

BENCHMARK(BattleFrame)->Apply(PortraitSizes);
BENCHMARK(Battle2Frame)->Apply(PortraitSizes);

}  // namespace

BENCHMARK_MAIN();
